#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "scene/Actor.h"
#include "scene/AvatarController.h"
#include "scene/ControlTesting.h"
#include "scene/Graph.h"

namespace {

using math::Vector3D;
using scene_test::CTRL;
using scene_test::expectNear;
using scene_test::LEFT;
using scene_test::RIGHT;

// An actor with an avatar controller, read into the test world's scene and
// connected.
class ActorTest : public scene_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        AvatarController::setYaw(0.0f);
    }

    Actor* addActor(const char16_t* text) {
        game::Object3D* made = create(text);
        EXPECT_NE(made, nullptr);
        world->graph()->addChild(made);
        made->connect();
        return static_cast<Actor*>(made);
    }
    Actor* addAvatar(const char16_t* name = u"you") {
        return addActor(
            (std::u16string(u"( class: 'actor' name: '") + name + u"' controller: ( class: 'avatar' ) )").c_str());
    }
    AvatarController& avatarOf(Actor* actor) {
        auto* avatar = dynamic_cast<AvatarController*>(actor->controller());
        EXPECT_NE(avatar, nullptr);
        return *avatar;
    }
};

// ---- walking ---------------------------------------------------------------------------------------------

TEST_F(ActorTest, EachHeldKeyWalksFiveUnitsAFrameAlongTheActorsOwnAxes) {
    struct Case {
        std::initializer_list<int> keys;
        float turn;  // degrees about (0, 1, 0)
        Vector3D move;
    };
    const Case cases[] = {
        {{}, 0.0f, Vector3D()},
        {{'w'}, 0.0f, Vector3D(0.0f, 0.0f, -5.0f)},
        {{'s'}, 0.0f, Vector3D(0.0f, 0.0f, 5.0f)},
        {{'a'}, 0.0f, Vector3D(-5.0f, 0.0f, 0.0f)},
        {{'d'}, 0.0f, Vector3D(5.0f, 0.0f, 0.0f)},
        {{'q'}, 0.0f, Vector3D(0.0f, 5.0f, 0.0f)},
        {{CTRL}, 0.0f, Vector3D(0.0f, -5.0f, 0.0f)},
        {{'w', 's'}, 0.0f, Vector3D()},
        {{'a', 'd', 'q', CTRL}, 0.0f, Vector3D()},
        {{'w', 'd'}, 0.0f, Vector3D(5.0f, 0.0f, -5.0f)},
        {{'w', 'd', 'q'}, 0.0f, Vector3D(5.0f, 5.0f, -5.0f)},
        // Turned a quarter to the left, forward is -x and right is -z.
        {{'w'}, 90.0f, Vector3D(-5.0f, 0.0f, 0.0f)},
        {{'d'}, 90.0f, Vector3D(0.0f, 0.0f, -5.0f)},
        {{'x', 'W'}, 0.0f, Vector3D()},  // other keys do nothing
    };
    Actor* actor = addAvatar();
    for (const Case& c : cases) {
        actor->transform().setTranslation(Vector3D(1.0f, 2.0f, 3.0f));
        actor->transform().setAxis(Vector3D(0.0f, 1.0f, 0.0f));
        actor->transform().setAngle(c.turn);
        hold(c.keys);
        actor->update(0.033f);
        expectNear(actor->transform().translation() - Vector3D(1.0f, 2.0f, 3.0f), c.move);
        // The same distance whatever the frame's time.
        actor->update(1.0f);
        Vector3D twice = c.move;
        twice *= 2.0f;
        expectNear(actor->transform().translation() - Vector3D(1.0f, 2.0f, 3.0f), twice);
    }
}

TEST_F(ActorTest, OnlyTheControllerUpdates) {
    Actor* actor = addActor(
        u"( class: 'actor' name: 'you' controller: ( class: 'avatar' )"
        u"  children: [ ( class: 'probe' name: 'hat' finishAfter: 1 ) ] )");
    hold({'w'});
    world->update(0.033f);
    EXPECT_FALSE(scene_test::hasEvent("update:hat"));
    EXPECT_FALSE(scene_test::hasEvent("before:hat"));
    EXPECT_FALSE(scene_test::hasEvent("after:hat"));
    EXPECT_EQ(actor->childCount(), 1u);
    expectNear(actor->transform().translation(), Vector3D(0.0f, 0.0f, -5.0f));
}

TEST_F(ActorTest, ControllersOfOtherClassesLeaveTheActorStill) {
    for (const char16_t* text :
         {u"( class: 'actor' name: 'statue' controller: ( class: 'puppet' ) )",
          u"( class: 'actor' name: 'rock' controller: ( ) )", u"( class: 'actor' name: 'stone' )"}) {
        Actor* actor = addActor(text);
        EXPECT_EQ(actor->controller(), nullptr);
        EXPECT_EQ(actor->className(), Symbol(u"actor"));
        hold({'w'});
        world->update(0.033f);
        EXPECT_EQ(actor->transform().translation(), Vector3D());
    }
    EXPECT_EQ(world->graph()->eventHandlerCount(), 0u);
}

// ---- the mouse ---------------------------------------------------------------------------------------------

TEST_F(ActorTest, DraggingRightTurnsTheYawOnly) {
    Actor* actor = addAvatar();
    AvatarController& avatar = avatarOf(actor);
    struct Step {
        int dx, dy, buttons;
        float yaw;
    };
    const Step steps[] = {
        {100, 0, RIGHT, -12.0f},        {0, 300, RIGHT, -12.0f},  // vertical movement does not turn
        {-50, 0, LEFT, -12.0f},                                   // nor movement without the right button
        {-50, 40, RIGHT | LEFT, -6.0f}, {-25, 0, RIGHT, -3.0f},
    };
    for (const Step& s : steps) {
        EXPECT_FALSE(avatar.handleEvent(ActorTest::motion(s.dx, s.dy, s.buttons)));
        EXPECT_FLOAT_EQ(AvatarController::yaw(), s.yaw);
        // The yaw turns the actor about the vertical axis: forward stays level
        // (100 pixels to the right: 12 degrees) and up stays up.
        const float radians = s.yaw * 3.14159265f / 180.0f;
        expectNear(actor->transform().forward(), Vector3D(std::sin(radians), 0.0f, -std::cos(radians)));
        expectNear(actor->transform().up(), Vector3D(0.0f, 1.0f, 0.0f));
    }
    // The rotation is the turn by the yaw about (0, -1, 0): by -yaw about +y.
    EXPECT_NEAR(actor->transform().angle(), 3.0f, 1e-3f);
    expectNear(actor->transform().axis(), Vector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(actor->transform().translation(), Vector3D());
}

TEST_F(ActorTest, AvatarsShareOneYaw) {
    Actor* first = addAvatar(u"first");
    Actor* second = addAvatar(u"second");
    avatarOf(first).handleEvent(motion(50, 0, RIGHT));
    EXPECT_NEAR(first->transform().angle(), 6.0f, 1e-3f);
    avatarOf(second).handleEvent(motion(50, 0, RIGHT));
    EXPECT_NEAR(second->transform().angle(), 12.0f, 1e-3f);
    EXPECT_NEAR(first->transform().angle(), 6.0f, 1e-3f);  // not turned until its own next event
}

TEST_F(ActorTest, TheRightButtonGrabsTheMouseAndReleasingItCentresTheCursor) {
    AvatarController& avatar = avatarOf(addAvatar());
    const math::Point start(7, 9);
    input->setMousePosition(start);

    // Releasing without a grab moves nothing.
    EXPECT_FALSE(avatar.handleEvent(button(framework::Event::MOUSE_BUTTON_UP, RIGHT)));
    EXPECT_FALSE(input->isMouseGrabbed());
    EXPECT_EQ(input->cursorPosition(), math::Vector2D(7.0f, 9.0f));

    EXPECT_FALSE(avatar.handleEvent(button(framework::Event::MOUSE_BUTTON_DOWN, LEFT)));
    EXPECT_FALSE(input->isMouseGrabbed());
    EXPECT_FALSE(avatar.handleEvent(button(framework::Event::MOUSE_BUTTON_DOWN, RIGHT)));
    EXPECT_TRUE(input->isMouseGrabbed());
    EXPECT_FALSE(avatar.handleEvent(button(framework::Event::MOUSE_BUTTON_UP, LEFT)));
    EXPECT_TRUE(input->isMouseGrabbed());
    EXPECT_FALSE(avatar.handleEvent(button(framework::Event::MOUSE_BUTTON_UP, RIGHT)));
    EXPECT_FALSE(input->isMouseGrabbed());
    EXPECT_EQ(input->cursorPosition(), math::Vector2D(400.0f, 300.0f));  // half of 801 by 601, truncated
}

// ---- the scene graph ------------------------------------------------------------------------------------------

TEST_F(ActorTest, TheAvatarHearsTheWorldsEventsWhileConnected) {
    Actor* actor = addAvatar();
    AvatarController& avatar = avatarOf(actor);
    EXPECT_EQ(avatar.actor(), actor);
    EXPECT_EQ(avatar.graph(), world->graph());
    EXPECT_EQ(world->graph()->eventHandlerCount(), 1u);
    actor->connect();  // a second connect registers nothing more
    EXPECT_EQ(world->graph()->eventHandlerCount(), 1u);

    EXPECT_FALSE(world->handleEvent(motion(100, 0, RIGHT)));
    EXPECT_FLOAT_EQ(AvatarController::yaw(), -12.0f);

    // Out of the tree, it hears nothing more.
    world->graph()->removeChild(actor);
    EXPECT_EQ(world->graph()->eventHandlerCount(), 0u);
    world->handleEvent(motion(100, 0, RIGHT));
    EXPECT_FLOAT_EQ(AvatarController::yaw(), -12.0f);
    delete actor;
}

TEST_F(ActorTest, ASecondControllerTakesTheFirstOutOfTheSceneGraph) {
    Actor* actor = addAvatar();
    ASSERT_EQ(avatarOf(actor).graph(), world->graph());   // the first one is attached
    actor->read(nullptr, scene_test::scriptDictionary(u"( controller: ( class: 'avatar' ) )"));
    ASSERT_NE(actor->controller(), nullptr);
    // A new controller, not yet attached (an address comparison with the deleted
    // one would not tell: the allocator may give the new one the same place).
    EXPECT_EQ(avatarOf(actor).graph(), nullptr);
    EXPECT_EQ(world->graph()->eventHandlerCount(), 0u);
    // The deleted controller is not offered the event (the sanitizer would see it).
    world->handleEvent(motion(100, 0, RIGHT));
    EXPECT_FLOAT_EQ(AvatarController::yaw(), 0.0f);
    actor->connect();
    EXPECT_EQ(world->graph()->eventHandlerCount(), 1u);

    // A controller entry of another class leaves the actor without one.
    actor->read(nullptr, scene_test::scriptDictionary(u"( controller: ( class: 'puppet' ) )"));
    EXPECT_EQ(actor->controller(), nullptr);
    EXPECT_EQ(world->graph()->eventHandlerCount(), 0u);
    // Without a "controller" key the controller stays.
    actor->read(nullptr, scene_test::scriptDictionary(u"( controller: ( class: 'avatar' ) )"));
    ActorController* kept = actor->controller();
    actor->read(nullptr, scene_test::scriptDictionary(u"( name: 'me' )"));
    EXPECT_EQ(actor->controller(), kept);
}

TEST_F(ActorTest, AReplacedSceneTakesItsAvatarsAlong) {
    world->read(nullptr, scene_test::scriptDictionary(
                             u"( scene: ( children: [ ( class: 'actor' name: 'you' controller: ( class: 'avatar' ) )"
                             u"  ( class: 'actor' name: 'twin' controller: ( class: 'avatar' ) ) ] ) )"));
    EXPECT_EQ(world->graph()->eventHandlerCount(), 2u);
    world->read(nullptr,
                scene_test::scriptDictionary(
                    u"( scene: ( children: [ ( class: 'actor' name: 'other' controller: ( class: 'avatar' ) ) ] ) )"));
    EXPECT_EQ(world->graph()->eventHandlerCount(), 1u);
    world->handleEvent(motion(10, 0, RIGHT));
    EXPECT_NEAR(world->findObject(Symbol(u"other"))->transform().angle(), 1.2f, 1e-3f);
}

}  // namespace
