/*
 * Tests for the three camera controllers and how a video camera takes its view from them. Each
 * controller is made from script text, put in the test world's graph and connected, after which
 * the world finds it by name. attachController looks up the name a camera carries, enables that
 * controller and copies its view into the camera; detachController disables it again. The free
 * controller moves by held keys and turns by right-button drags through angles that every free
 * controller shares, so SetUp resets them. The tracking controller places the camera from a named
 * target, and the helicopter has an eased flight mode and a ground-following orbit mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "math/GeometryTestSupport.h"
#include "math/Segment.h"
#include "physics/PhysicsTestSupport.h"
#include "scene/CameraAttachment.h"
#include "scene/ControlTesting.h"
#include "scene/FreeCameraController.h"
#include "scene/Graph.h"
#include "scene/HeliCameraController.h"
#include "scene/TrackingCameraController.h"
#include "video/Camera.h"

namespace {

using geometry_test::unit;
using math::Vector3D;
using physics_test::STEP;
using scene_test::CTRL;
using scene_test::expectNear;
using scene_test::RIGHT;

class CameraControllerTest : public scene_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The angles are static state of the free controller; without this reset they would carry
        // over from an earlier test into the turning expectations.
        FreeCameraController::setAngles(0.0f, 0.0f);
    }

    // A new object of the entry, in the test world's scene and connected.
    template <class Kind>
    Kind* add(const char16_t* text, game::Object3D* parent = nullptr) {
        game::Object3D* made = create(text);
        EXPECT_NE(dynamic_cast<Kind*>(made), nullptr);
        (parent ? parent : world->graph())->addChild(made);
        made->connect();
        // The cast is unchecked: a wrong kind is reported only by the EXPECT above, and the
        // pointer is still returned.
        return static_cast<Kind*>(made);
    }

    // A camera somewhere, looking somewhere, named after a controller.
    static video::Camera cameraFor(const char16_t* controller) {
        video::Camera camera;
        camera.m_controller = Symbol(controller);
        // These values differ from anything a controller writes in these tests, so expectUntouched
        // can tell whether an attach changed any of the three vectors.
        camera.setPosition(Vector3D(-1.0f, -2.0f, -3.0f));
        camera.setForward(Vector3D(1.0f, 0.0f, 0.0f));
        camera.setUp(Vector3D(0.0f, 0.0f, 1.0f));
        return camera;
    }
    static void expectUntouched(const video::Camera& camera) {
        // Uses exact equality against the values cameraFor sets.
        EXPECT_EQ(camera.position(), Vector3D(-1.0f, -2.0f, -3.0f));
        EXPECT_EQ(camera.forward(), Vector3D(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(camera.up(), Vector3D(0.0f, 0.0f, 1.0f));
    }
};

// ---- the world's table -----------------------------------------------------------------------------------

TEST_F(CameraControllerTest, ControllersKeepTheirNamesInTheWorldsTable) {
    auto* free = add<FreeCameraController>(u"( class: 'freeCameraController' name: 'flyer' )");
    auto* tracking = add<TrackingCameraController>(u"( class: 'trackingCameraController' name: 'follower' )");
    auto* heli = add<video::HeliCameraController>(u"( class: 'heliCameraController' name: 'heli' )");
    EXPECT_EQ(free->className(), Symbol(u"freeCameraController"));
    EXPECT_EQ(tracking->className(), Symbol(u"trackingCameraController"));
    EXPECT_EQ(heli->className(), Symbol(u"heliCameraController"));
    // The world's controller table answers by name, and an unknown name gives null.
    EXPECT_EQ(world->findCameraController(Symbol(u"flyer")), free);
    EXPECT_EQ(world->findCameraController(Symbol(u"follower")), tracking);
    EXPECT_EQ(world->findCameraController(Symbol(u"heli")), heli);
    EXPECT_EQ(world->findObject(Symbol(u"heli")), heli);
    EXPECT_EQ(world->findCameraController(Symbol(u"nobody")), nullptr);

    // Renaming updates the lookups: afterwards the old name finds nothing and the new one finds
    // the same controller.
    free->setName(Symbol(u"glider"));
    EXPECT_EQ(world->findCameraController(Symbol(u"flyer")), nullptr);
    EXPECT_EQ(world->findCameraController(Symbol(u"glider")), free);
    EXPECT_EQ(world->findObject(Symbol(u"glider")), free);

    // Taking the controller out of the graph drops it from both lookups, and the test then deletes
    // it itself.
    world->graph()->removeChild(heli);
    EXPECT_EQ(world->findCameraController(Symbol(u"heli")), nullptr);
    EXPECT_EQ(world->findObject(Symbol(u"heli")), nullptr);
    delete heli;

    // Nothing of their own is written.
    bang::Dictionary written;
    tracking->write(written);
    // Only the class and the name appear in the written form.
    EXPECT_EQ(bang::Token(written).toDisplayString().toUtf8(), "(class: 'trackingCameraController' name: 'follower')");
}

TEST_F(CameraControllerTest, AttachingAppliesTheNamedControllerAndEnablesIt) {
    auto* free = add<FreeCameraController>(
        u"( class: 'freeCameraController' name: 'flyer' transform: ( translation: [ 4 5 6 ] ) )");
    free->setEnabled(false);
    video::Camera camera = cameraFor(u"flyer");
    // The controller starts disabled, and attaching enables it. It also copies the view: position
    // from the translation (4, 5, 6), up set to (0, 1, 0), and forward (0, 0, -1) from the
    // unrotated transform. These replace the camera's (0, 0, 1) up and (1, 0, 0) forward.
    scene::attachController(camera, world);
    EXPECT_TRUE(free->isEnabled());
    EXPECT_EQ(camera.position(), Vector3D(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(camera.up(), Vector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(camera.forward(), Vector3D(0.0f, 0.0f, -1.0f));
    scene::detachController(camera, world);
    EXPECT_FALSE(free->isEnabled());

    // A controller the world does not hold, no controller name and no world:
    // the camera stays as it is.
    for (const char16_t* name : {u"nobody", u""}) {
        video::Camera other = cameraFor(name);
        scene::attachController(other, world);
        expectUntouched(other);
        scene::detachController(other, world);
    }
    video::Camera lonely = cameraFor(u"flyer");
    free->setEnabled(false);
    // With no world there is nothing to look the name up in, so the camera is unchanged and the
    // controller stays disabled.
    scene::attachController(lonely, nullptr);
    expectUntouched(lonely);
    EXPECT_FALSE(free->isEnabled());
}

// ---- the free controller ---------------------------------------------------------------------------------

TEST_F(CameraControllerTest, TheFreeControllerMovesThreeUnitsAFrameWithOneKeyPerAxis) {
    struct Case {
        std::initializer_list<int> keys;
        Vector3D move;
    };
    // Each axis has two keys. When both keys of an axis are held, one direction wins as marked
    // rather than the two cancelling. Keys on different axes combine: w, d and Ctrl together give
    // (3, -3, -3).
    const Case cases[] = {
        {{}, Vector3D()},
        {{'w'}, Vector3D(0.0f, 0.0f, -3.0f)},
        {{'s'}, Vector3D(0.0f, 0.0f, 3.0f)},
        {{'w', 's'}, Vector3D(0.0f, 0.0f, -3.0f)},  // forward wins
        {{'a'}, Vector3D(-3.0f, 0.0f, 0.0f)},
        {{'d'}, Vector3D(3.0f, 0.0f, 0.0f)},
        {{'a', 'd'}, Vector3D(-3.0f, 0.0f, 0.0f)},  // left wins
        {{'q'}, Vector3D(0.0f, 3.0f, 0.0f)},
        {{CTRL}, Vector3D(0.0f, -3.0f, 0.0f)},
        {{'q', CTRL}, Vector3D(0.0f, 3.0f, 0.0f)},  // up wins
        {{'w', 'd', CTRL}, Vector3D(3.0f, -3.0f, -3.0f)},
    };
    auto* free = add<FreeCameraController>(
        u"( class: 'freeCameraController' name: 'flyer'"
        u"  children: [ ( class: 'probe' name: 'lamp' ) ] )");
    for (const Case& c : cases) {
        // Resetting the translation before every case makes each expected move a plain difference
        // from (1, 1, 1).
        free->transform().setTranslation(Vector3D(1.0f, 1.0f, 1.0f));
        hold(c.keys);
        // A step of 5 still moves exactly 3 units, so the distance per update does not scale with
        // the step passed in.
        free->update(5.0f);  // the step does not count
        expectNear(free->transform().translation() - Vector3D(1.0f, 1.0f, 1.0f), c.move);
    }
    // The child probe logs one update per controller update, so the count equals the eleven cases.
    EXPECT_EQ(scene_test::countEvents("update:lamp"), std::size(cases));
}

TEST_F(CameraControllerTest, TheFreeControllerTurnsWithTheRightButtonAndClampsTheVerticalAngle) {
    auto* free = add<FreeCameraController>(u"( class: 'freeCameraController' name: 'flyer' )");
    video::Camera camera;
    struct Step {
        int dx, dy, buttons;
        float h, v;
    };
    // From these cases, one pixel of drag turns 0.12 degrees with the sign flipped: dx = 100 gives
    // h = -12, and dy = -250 gives v = 30. v is clamped to [-85, 85] but h is not, so dx = -10000
    // from h = -12 adds 1200 and reaches 1188.
    const Step steps[] = {
        {100, 0, RIGHT, -12.0f, 0.0f},       {0, -250, RIGHT, -12.0f, 30.0f},
        {0, -10000, RIGHT, -12.0f, 85.0f},    // v stops at 85
        {0, 500, 0, -12.0f, 85.0f},           // no right button: nothing
        {0, 100000, RIGHT, -12.0f, -85.0f},   // and at -85
        {-10000, 0, RIGHT, 1188.0f, -85.0f},  // h is not bounded
    };
    for (const Step& s : steps) {
        // Motion events are never reported as handled, whether or not they turn the view.
        EXPECT_FALSE(free->handleEvent(motion(s.dx, s.dy, s.buttons), camera));
        EXPECT_NEAR(FreeCameraController::horizontalAngle(), s.h, 1e-3f);
        EXPECT_NEAR(FreeCameraController::verticalAngle(), s.v, 1e-3f);
    }

    // Sideways movement turns the view about the vertical axis and keeps it
    // level; vertical movement tips it, and a long drag stops at 85 degrees.
    const float pi = 3.14159265f;
    struct Turn {
        int dx, dy;
        Vector3D forward, up;
    };
    const float r12 = 12.0f * pi / 180.0f;
    const float r85 = 85.0f * pi / 180.0f;
    // Each turn starts from zero angles. dx = 100 gives h = -12, swinging forward from (0, 0, -1)
    // toward -x by 12 degrees. dx = -750 gives h = 90 and forward (1, 0, 0). Adding dy = -10000
    // clamps v at 85 and tips forward down toward -y; dy = 10000 clamps v at -85 and tips it up.
    // Up tilts to match in both cases.
    const Turn turns[] = {
        {100, 0, Vector3D(std::sin(-r12), 0.0f, -std::cos(r12)), Vector3D(0.0f, 1.0f, 0.0f)},
        {-750, 0, Vector3D(1.0f, 0.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f)},
        {-750, -10000, Vector3D(std::cos(r85), -std::sin(r85), 0.0f), Vector3D(std::sin(r85), std::cos(r85), 0.0f)},
        {-750, 10000, Vector3D(std::cos(r85), std::sin(r85), 0.0f), Vector3D(-std::sin(r85), std::cos(r85), 0.0f)},
    };
    for (const Turn& t : turns) {
        FreeCameraController::setAngles(0.0f, 0.0f);
        free->handleEvent(motion(t.dx, t.dy, RIGHT), camera);
        expectNear(free->transform().forward(), t.forward);
        expectNear(free->transform().up(), t.up);
    }

    // h = 90, v = 45: Q((0, -1, 0), 90) x Q((-1, 0, 0), 45) tips the view
    // (0, 0, -1) by 45 about -x, then turns it by 90 about -y.
    FreeCameraController::setAngles(0.0f, 0.0f);
    // At 0.12 degrees a pixel, dx = -750 and dy = -375 give h = 90 and v = 45.
    free->handleEvent(motion(-750, -375, RIGHT), camera);
    EXPECT_NEAR(FreeCameraController::horizontalAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(FreeCameraController::verticalAngle(), 45.0f, 1e-3f);
    const float r = std::sqrt(0.5f);
    expectNear(free->transform().forward(), Vector3D(r, -r, 0.0f));
    expectNear(free->transform().up(), Vector3D(r, r, 0.0f));
    scene::attachController(camera, world);  // the camera names no controller
    camera.m_controller = Symbol(u"flyer");
    // Now the forward (r, -r, 0) reaches the camera, but the camera's up is set to (0, 1, 0)
    // rather than the transform's up (r, r, 0).
    scene::attachController(camera, world);
    expectNear(camera.forward(), Vector3D(r, -r, 0.0f));
    EXPECT_EQ(camera.up(), Vector3D(0.0f, 1.0f, 0.0f));

    // Two free controllers share the angles.
    auto* other = add<FreeCameraController>(u"( class: 'freeCameraController' name: 'glider' )");
    // A zero drag with the right button applies the stored angles, h = 90 and v = 45 set through
    // the first controller, to the second one.
    other->handleEvent(motion(0, 0, RIGHT), camera);
    expectNear(other->transform().forward(), Vector3D(r, -r, 0.0f));

    // Moving after the turn goes along the new view: forward is (r, -r, 0).
    hold({'w'});
    // The controller was made without a translation, so one frame at three units puts it at three
    // times the new forward.
    free->update(STEP);
    expectNear(free->transform().translation(), Vector3D(3.0f * r, -3.0f * r, 0.0f));
}

TEST_F(CameraControllerTest, TheFreeControllerGrabsTheMouseWhileTheRightButtonIsDown) {
    auto* free = add<FreeCameraController>(u"( class: 'freeCameraController' name: 'flyer' )");
    video::Camera camera;
    input->setMousePosition(math::Point(3, 4));
    // A button-up with no button-down before it releases nothing and leaves the cursor at (3, 4).
    EXPECT_FALSE(free->handleEvent(button(framework::Event::MOUSE_BUTTON_UP, RIGHT), camera));
    EXPECT_EQ(input->cursorPosition(), math::Vector2D(3.0f, 4.0f));
    // Pressing the right button grabs the mouse, but the event is still not reported as handled.
    EXPECT_FALSE(free->handleEvent(button(framework::Event::MOUSE_BUTTON_DOWN, RIGHT), camera));
    EXPECT_TRUE(input->isMouseGrabbed());
    EXPECT_FALSE(free->handleEvent(button(framework::Event::MOUSE_BUTTON_UP, RIGHT), camera));
    EXPECT_FALSE(input->isMouseGrabbed());
    // Releasing the button puts the cursor at (400, 300), not back at (3, 4).
    EXPECT_EQ(input->cursorPosition(), math::Vector2D(400.0f, 300.0f));

    // The other controllers take no events.
    auto* heli = add<video::HeliCameraController>(u"( class: 'heliCameraController' name: 'heli' )");
    EXPECT_FALSE(heli->handleEvent(button(framework::Event::MOUSE_BUTTON_DOWN, RIGHT), camera));
    EXPECT_FALSE(input->isMouseGrabbed());
}

// ---- the tracking controller ---------------------------------------------------------------------------

TEST_F(CameraControllerTest, TheTrackingControllerLooksAtItsTargetFromBehindAndAbove) {
    // The target is a plain probe at (5, 0, -10), added to the graph without being connected; the
    // controller finds it through its target name.
    game::Object3D* target = create(u"( class: 'probe' name: 'walker' transform: ( translation: [ 5 0 -10 ] ) )");
    world->graph()->addChild(target);
    auto* tracking =
        add<TrackingCameraController>(u"( class: 'trackingCameraController' name: 'follower' target: 'walker' )");
    EXPECT_EQ(tracking->target(), Symbol(u"walker"));
    // Following the target's rotation is on by default.
    EXPECT_TRUE(tracking->followsRotation());
    const Vector3D t(5.0f, 0.0f, -10.0f);

    struct Case {
        float turn;  // the target's turn about (0, 1, 0)
        bool follow;
        Vector3D offset;
    };
    // Offsets are measured from the target. Unturned, the offset is (0, 50, 100). When following,
    // it turns with the target: 90 degrees about +y swings it to (100, 50, 0), and 180 degrees to
    // (0, 50, -100). With following off, the turn is ignored.
    const Case cases[] = {
        {0.0f, true, Vector3D(0.0f, 50.0f, 100.0f)},
        {90.0f, true, Vector3D(100.0f, 50.0f, 0.0f)},
        {90.0f, false, Vector3D(0.0f, 50.0f, 100.0f)},
        {180.0f, true, Vector3D(0.0f, 50.0f, -100.0f)},
    };
    for (const Case& c : cases) {
        target->transform().setAxis(Vector3D(0.0f, 1.0f, 0.0f));
        target->transform().setAngle(c.turn);
        tracking->setFollowRotation(c.follow);
        // Each case uses a fresh camera, so no expectation depends on the previous attach.
        video::Camera camera = cameraFor(u"follower");
        scene::attachController(camera, world);
        expectNear(camera.position(), t + c.offset, 1e-3f);
        Vector3D look = c.offset;
        look *= -1.0f;
        // Forward points from the camera back at the target, as the negated offset made unit
        // length; up stays (0, 1, 0) whatever the turn.
        expectNear(camera.forward(), unit(look));
        EXPECT_EQ(camera.up(), Vector3D(0.0f, 1.0f, 0.0f));
    }
}

TEST_F(CameraControllerTest, ATrackingControllerWithoutItsTargetLeavesTheCameraAlone) {
    for (const char16_t* text : {u"( class: 'trackingCameraController' name: 'follower' target: 'ghost' )",
                                 u"( class: 'trackingCameraController' name: 'follower' )"}) {
        // The two texts cover a target name that nothing in the world carries and no target name
        // at all.
        add<TrackingCameraController>(text);
        video::Camera camera = cameraFor(u"follower");
        scene::attachController(camera, world);
        expectUntouched(camera);
        // Clearing the graph empties the scene, so the next case can add a controller named
        // follower again.
        world->graph()->clear();
    }
    // A target that leaves the scene.
    game::Object3D* target = create(u"( class: 'probe' name: 'walker' )");
    world->graph()->addChild(target);
    add<TrackingCameraController>(u"( class: 'trackingCameraController' name: 'follower' target: 'walker' )");
    // The target is removed and deleted after the controller was connected, so the name no longer
    // resolves, and the camera must still be left alone.
    world->graph()->removeChild(target);
    delete target;
    video::Camera camera = cameraFor(u"follower");
    scene::attachController(camera, world);
    expectUntouched(camera);
}

// ---- the helicopter controller ---------------------------------------------------------------------------

TEST_F(CameraControllerTest, TheHelicopterFliesEasedToItsTravelsEnd) {
    // The helicopter becomes a child of base, so its local (0, 10, 0) is the world point (0, 10,
    // -20).
    game::Object3D* base = create(u"( class: 'probe' name: 'base' transform: ( translation: [ 0 0 -20 ] ) )");
    world->graph()->addChild(base);
    auto* heli = add<video::HeliCameraController>(
        u"( class: 'heliCameraController' name: 'heli' transform: ( translation: [ 0 10 0 ] ) )", base);
    // Before any flight it goes to the world point of the zero travel.
    heli->update(STEP);
    // The world position reaching the origin means a local translation of (0, 0, 20) under base;
    // the next line restores (0, 10, 0) before the flight.
    expectNear(heli->worldTransform().translation(), Vector3D());
    heli->transform().setTranslation(Vector3D(0.0f, 10.0f, 0.0f));

    // flyTo records the current world position as the start and switches to mode 0; the flight
    // then takes two seconds.
    heli->flyTo(Vector3D(100.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(heli->start(), Vector3D(0.0f, 10.0f, -20.0f));
    EXPECT_EQ(heli->mode(), 0);
    struct Step {
        float step, x;
    };
    // The flight is eased by half a cosine: x = 100 * (1 - cos(pi * t / 2)) / 2. So 0.5 s gives
    // 100 * (1 - 0.7071) / 2 = 14.64, 1 s gives 50, 1.5 s gives 85.36 and 2 s gives 100. Later
    // frames stay at the end.
    const Step steps[] = {{0.5f, 14.6446609f}, {0.5f, 50.0f}, {0.5f, 85.3553391f}, {0.5f, 100.0f}, {3.0f, 100.0f}};
    for (const Step& s : steps) {
        heli->update(s.step);
        expectNear(heli->worldTransform().translation(), Vector3D(s.x, 10.0f, -20.0f), 1e-3f);
    }
    // Mode time keeps counting past the flight's end: 4 × 0.5 + 3 = 5.
    EXPECT_FLOAT_EQ(heli->modeTime(), 5.0f);
    EXPECT_EQ(heli->transform().angle(), 0.0f);  // a flight does not turn

    video::Camera camera = cameraFor(u"heli");
    scene::attachController(camera, world);
    expectNear(camera.position(), Vector3D(100.0f, 10.0f, -20.0f), 1e-3f);
    // The camera takes the helicopter's unturned forward, (0, 0, -1).
    EXPECT_EQ(camera.forward(), Vector3D(0.0f, 0.0f, -1.0f));
}

// A helicopter 100 above flat ground, 500 behind the point below the
// segment's hit, looking along -z; the ground is the test terrain.
class HeliOrbitTest : public CameraControllerTest {
protected:
    void SetUp() override {
        CameraControllerTest::SetUp();
        // The probe terrain is used as a FlatTerrain so that tests can set its height directly.
        ground = static_cast<scene_test::FlatTerrain*>(create(u"( class: 'probeTerrain' name: 'ground' )"));
        world->graph()->addChild(ground);
        heli = add<video::HeliCameraController>(
            u"( class: 'heliCameraController' name: 'heli' transform: ( translation: [ 0 100 500 ] ) )");
    }
    // The segment runs from the helicopter's place through the origin to (0, -100, -500), so it
    // meets ground of height 0 at its midpoint, the origin.
    void orbit() { heli->orbitAt(math::Segment(Vector3D(0.0f, 100.0f, 500.0f), Vector3D(0.0f, -100.0f, -500.0f))); }

    scene_test::FlatTerrain* ground = nullptr;
    video::HeliCameraController* heli = nullptr;
};

TEST_F(HeliOrbitTest, OrbitingStartsWhereTheCameraIsAndClosesInToThirtyUnits) {
    orbit();
    EXPECT_EQ(heli->mode(), 1);
    EXPECT_EQ(heli->target(), Vector3D());
    // These values satisfy target - arm - approach = (0, 100, 500), the helicopter's place. The
    // approach covers the gap between the arm and the camera, which is why the first frame barely
    // moves it.
    expectNear(heli->approach(), Vector3D(0.0f, -100.0f, 0.0f), 1e-3f);
    EXPECT_FLOAT_EQ(heli->approachTime(), 1.0f);
    expectNear(heli->arm(), Vector3D(0.0f, 0.0f, -500.0f), 1e-3f);

    // The first frame barely moves the camera.
    heli->update(STEP);
    EXPECT_LT((heli->transform().translation() - Vector3D(0.0f, 100.0f, 500.0f)).length(), 5.0f);

    float shortest = heli->arm().length();
    // Together with the first frame this makes 400 updates of STEP to shorten the arm from 500 to
    // 30; shortest checks that it never dips below 30 on the way.
    for (int frame = 1; frame < 400; ++frame) {
        heli->update(STEP);
        shortest = std::min(shortest, heli->arm().length());
    }
    EXPECT_NEAR(heli->arm().length(), 30.0f, 1e-3f);
    EXPECT_GT(shortest, 30.0f - 1e-3f);
    // The approach is eased away: the camera sits on the arm (lifted to 20
    // above the ground where the arm dips lower) and looks at the target.
    const Vector3D at = heli->transform().translation();
    const Vector3D onArm = heli->target() - heli->arm();
    EXPECT_NEAR(at.x, onArm.x, 1e-3f);
    EXPECT_NEAR(at.z, onArm.z, 1e-3f);
    // Here y is the larger of the arm point's y and 20 above the flat ground at height 0.
    EXPECT_NEAR(at.y, std::max(onArm.y, 20.0f), 1e-3f);
    expectNear(heli->transform().forward(), unit(heli->target() - at), 1e-3f);
}

TEST_F(HeliOrbitTest, TheSpeedsGrowEachFrameUpToTheirCaps) {
    orbit();
    for (int frame = 1; frame <= 40; ++frame) {
        heli->update(STEP);
        // Each frame adds 1.2 * STEP to the turn speed and 4 * STEP to the closing speed. The turn
        // speed reaches its cap of 15 * STEP at frame 13 (1.2 × 13 = 15.6), and the closing speed
        // reaches 100 * STEP at frame 25, so both are capped by frame 40.
        EXPECT_NEAR(heli->turnSpeed(), std::min(1.2f * STEP * frame, 15.0f * STEP), 1e-4f) << frame;
        EXPECT_NEAR(heli->closeSpeed(), std::min(4.0f * STEP * frame, 100.0f * STEP), 1e-4f) << frame;
    }
    // The same mode, and a flight, keep the speeds; a new mode resets them.
    const float turn = heli->turnSpeed();
    // Setting the mode it already has changes nothing.
    heli->setMode(1);
    EXPECT_FLOAT_EQ(heli->turnSpeed(), turn);
    // A flight switches to mode 0 and zeroes the mode time but leaves both speeds as they were.
    heli->flyTo(Vector3D(1.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(heli->mode(), 0);
    EXPECT_EQ(heli->modeTime(), 0.0f);
    EXPECT_FLOAT_EQ(heli->turnSpeed(), turn);
    EXPECT_GT(heli->closeSpeed(), 0.0f);
    // Going from mode 0 to mode 1 counts as a new mode and zeroes both speeds and the mode time.
    heli->setMode(1);
    EXPECT_EQ(heli->turnSpeed(), 0.0f);
    EXPECT_EQ(heli->closeSpeed(), 0.0f);
    EXPECT_EQ(heli->modeTime(), 0.0f);
}

TEST_F(HeliOrbitTest, TheTurnFollowsTheTargetsPlace) {
    struct Case {
        float flightEndX;  // start.x + travel.x
        float targetY;     // the ground's height (the target's y)
        bool armRightOfTarget;
        bool armTipsUp;
    };
    // The segment ends at y = 2 * targetY - 100, so its midpoint has y = targetY, where the flat
    // ground is hit. The midpoint's x is flightEndX / 2: a flight ending at x = 10 puts the target
    // at x = 5, left of the flight's end.
    const Case cases[] = {
        {0.0f, 0.0f, false, true},     // target not left of the flight's end: +y turn; below: x turn too
        {10.0f, 0.0f, true, true},     // target left of it: -y turn
        {0.0f, 150.0f, false, false},  // target above the camera: no x turn
    };
    for (const Case& c : cases) {
        heli->transform().setTranslation(Vector3D(c.flightEndX, 100.0f, 500.0f));
        heli->transform().setAngle(0.0f);
        // A zero travel makes the flight's end the start itself, (flightEndX, 100, 500).
        heli->flyTo(Vector3D(), 0.0f);
        ground->height = c.targetY;
        heli->orbitAt(
            math::Segment(Vector3D(c.flightEndX, 100.0f, 500.0f), Vector3D(0.0f, 2 * c.targetY - 100.0f, -500.0f)));
        EXPECT_FLOAT_EQ(heli->target().y, c.targetY);
        // One update applies one turn step to the arm, which is enough to show the direction of
        // the turn.
        heli->update(STEP);
        // The arm ran along -z; a turn about +y swings its x negative.
        EXPECT_EQ(heli->arm().x > 0.0f, c.armRightOfTarget) << c.flightEndX << " " << c.targetY;
        EXPECT_EQ(heli->arm().y > 1e-4f, c.armTipsUp) << c.flightEndX << " " << c.targetY;
    }
}

TEST_F(HeliOrbitTest, TheOrbitKeepsTwentyUnitsAboveTheGround) {
    orbit();
    ground->height = 150.0f;  // above the camera now
    heli->update(STEP);
    // The ground at 150 now lies above the camera at 100, and the lift puts the camera at 150 +
    // 20.
    EXPECT_FLOAT_EQ(heli->transform().translation().y, 170.0f);

    // Without ground the target is the origin and nothing lifts the camera.
    world->graph()->removeChild(ground);
    delete ground;
    heli->transform().setTranslation(Vector3D(0.0f, -50.0f, 100.0f));
    heli->transform().setAngle(0.0f);
    // With the terrain gone, this segment hits nothing and the target falls back to the origin.
    heli->orbitAt(math::Segment(Vector3D(5.0f, 5.0f, 5.0f), Vector3D(6.0f, 6.0f, 6.0f)));
    EXPECT_EQ(heli->target(), Vector3D());
    heli->update(STEP);
    // The camera starts at y = -50 and stays below the origin, since no ground lifts it.
    EXPECT_LT(heli->transform().translation().y, 0.0f);
}

}  // namespace
