/*
 * Checks placed level objects made by the engine from dictionaries: how they draw, how their
 * collision shapes answer swept capsules, how states and contact scripts change them, and what
 * happens to keys of the wrong type and shapes of no known type. Drawing is observed through
 * MatrixProbe. drawProbed sets it as the override on a skeleton's root, so rendering the object
 * records the matrix it drew with. The fixture starts the engine in SetUp, so make can build
 * objects from the definitions the engine loaded.
 */
#include <cmath>
#include <memory>
#include <string>

#include "PufferPopper/source/CollisionGeometry.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "PufferPopperTesting.h"
#include "animation/Node.h"
#include "animation/SkeletonManager.h"
#include "math/MatrixStack.h"
#include "video/VideoTesting.h"

namespace pufferpopper_testing {
namespace {

// Notes the canvas matrix it is drawn with.
class MatrixProbe : public video::Renderable {
public:
    void update(float) override {}
    // Records the matrix on top of the canvas stack and counts the call. It draws nothing.
    void render(video::Canvas& canvas) override {
        seen = canvas.currentMatrixStack().top();
        ++draws;
    }
    // Where the matrix takes a point of the skeleton, less where it takes the origin.
    math::Vector3D direction(const math::Vector3D& point) const {
        // Subtracting where the origin lands removes the translation and leaves only rotation and
        // scale. For example, a matrix scaling by 2/32 takes (32, 0, 0) to a vector of length 2.
        return seen.transformPoint(point) - seen.transformPoint(math::Vector3D());
    }
    math::Matrix seen;
    unsigned draws = 0;
};

class LevelObjectTest : public PufferPopperTest {
protected:
    void SetUp() override {
        PufferPopperTest::SetUp();
        // Every test needs a running engine, and make uses this pointer.
        engine = &startEngine();
    }
    std::unique_ptr<pufferPopper::Object> make(const char16_t* script) {
        // The caller owns the object. The pointer is null when createObject rejects the
        // dictionary.
        return std::unique_ptr<pufferPopper::Object>(engine->createObject(dictionary(script)));
    }
    // Draws the object with the probe at the root of the skeleton of the name.
    MatrixProbe drawProbed(pufferPopper::Object& object, const char16_t* skeleton) {
        MatrixProbe probe;
        animation::Skeleton* posed = database->skeletonManager()->skeleton(Symbol(skeleton));
        // The skeleton comes from the shared database, so the override has to be cleared once
        // rendering is done. Otherwise the skeleton would keep pointing at this local probe after
        // it is gone.
        posed->root().setOverride(&probe);
        video_testing::RecordingCanvas canvas;
        object.render3D(canvas, Symbol::empty());
        posed->root().setOverride(nullptr);
        return probe;
    }

    pufferPopper::PufferPopper* engine = nullptr;
};

TEST_F(LevelObjectTest, ScaleTwoDrawsAtTwoThirtySecondsAndCollidesAtTwice) {
    std::unique_ptr<pufferPopper::Object> flower = make(u"( definition: 'flower' scale: 2 translation: [ 5 0 0 ] )");
    const MatrixProbe probe = drawProbed(*flower, u"shellSpin");
    ASSERT_EQ(probe.draws, 1u);
    // At scale 2, 32 skeleton units come out as length 2, so the object draws at 2/32.
    EXPECT_NEAR(probe.direction(math::Vector3D(32, 0, 0)).length(), 2.0f, 1e-4f);

    // The rock's sphere has radius 3: at scale 2 it reaches 6 from its centre.
    std::unique_ptr<pufferPopper::Object> rock = make(u"( definition: 'rock' scale: 2 )");
    math::Vector3D contact;
    // A capsule at height 5.5 with radius 0.4 reaches the rock's sphere, which extends 6 from the
    // centre, because 5.5 < 6. The contact is reported at x 0, straight above the centre.
    EXPECT_TRUE(rock->sweptContact(math::Capsule(math::Vector3D(-10, 5.5f, 0), math::Vector3D(10, 5.5f, 0), 0.4f), contact));
    EXPECT_NEAR(contact.x, 0.0f, 1e-4f);
    EXPECT_NEAR(contact.y, 5.5f, 1e-4f);
    // At height 6.5 the capsule's near side is at 6.5 - 0.4 = 6.1, beyond 6, so there is no
    // contact.
    EXPECT_FALSE(rock->sweptContact(math::Capsule(math::Vector3D(-10, 6.5f, 0), math::Vector3D(10, 6.5f, 0), 0.4f), contact));
}

TEST_F(LevelObjectTest, ACapsuleContactIsTheMidpointOfTheClosestPoints) {
    std::unique_ptr<pufferPopper::Object> clam = make(u"( definition: 'clam' translation: [ 10 0 0 ] )");
    math::Vector3D contact;
    // The capsule runs along z at x 10.5 and height 1, with radius 0.6. The contact is expected
    // halfway down, at height 0.5. A capsule at height 2 misses.
    ASSERT_TRUE(clam->sweptContact(math::Capsule(math::Vector3D(10.5f, 1, -5), math::Vector3D(10.5f, 1, 5), 0.6f), contact));
    EXPECT_NEAR(contact.x, 10.5f, 1e-4f);
    EXPECT_NEAR(contact.y, 0.5f, 1e-4f);
    EXPECT_NEAR(contact.z, 0.0f, 1e-4f);
    EXPECT_FALSE(clam->sweptContact(math::Capsule(math::Vector3D(10.5f, 2, -5), math::Vector3D(10.5f, 2, 5), 0.6f), contact));
}

TEST_F(LevelObjectTest, AStateHitAgainKeepsARunningAnimationAndRestartsAnEndedOne) {
    std::unique_ptr<pufferPopper::Object> made = make(u"( definition: 'clam' )");
    auto* clam = dynamic_cast<pufferPopper::FixedObject*>(made.get());
    ASSERT_NE(clam, nullptr);
    EXPECT_EQ(clam->state(), 0u);
    clam->update(0.5f);
    clam->setState(0);   // the closing animation lasts 1 s
    // Setting the same state while its animation is still running keeps the state time at 0.5.
    EXPECT_FLOAT_EQ(clam->stateTime(), 0.5f);
    clam->update(0.75f);
    clam->setState(0);
    // By now 0.5 + 0.75 = 1.25 s have passed, more than the 1 s animation, so setting the state
    // again restarts it at 0.
    EXPECT_FLOAT_EQ(clam->stateTime(), 0.0f);
    clam->update(0.5f);
    // 'open' names state 1, and setting it resets the state time.
    clam->setStateByName(Symbol(u"open"));
    EXPECT_EQ(clam->state(), 1u);
    EXPECT_FLOAT_EQ(clam->stateTime(), 0.0f);
    clam->setStateByName(Symbol(u"ajar"));   // no such state
    EXPECT_EQ(clam->state(), 1u);
}

TEST_F(LevelObjectTest, ContactScriptsSetStatesDeactivateAndLeaveTheRestAlone) {
    std::unique_ptr<pufferPopper::Object> made = make(u"( definition: 'clam' translation: [ 1 2 3 ] )");
    auto* clam = dynamic_cast<pufferPopper::FixedObject*>(made.get());
    ASSERT_NE(clam, nullptr);
    EXPECT_TRUE(clam->popsBubbles());
    clam->update(0.25f);
    // The first contact runs the script of state 0. Its note holds the object's world position,
    // its state time of 0.25 and a screen position. The script moves the clam to state 1 and stops
    // it popping bubbles.
    clam->onContact(1.0f);
    ASSERT_EQ(scriptNotes().size(), 1u);
    EXPECT_NE(scriptNotes()[0].find("worldPosition: [1 2 3]"), std::string::npos) << scriptNotes()[0];
    EXPECT_NE(scriptNotes()[0].find("time: 0.25"), std::string::npos) << scriptNotes()[0];
    EXPECT_NE(scriptNotes()[0].find("screenPosition"), std::string::npos) << scriptNotes()[0];
    EXPECT_EQ(clam->state(), 1u);
    EXPECT_FALSE(clam->popsBubbles());
    EXPECT_TRUE(clam->isActive());
    // A contact in state 1 deactivates the clam.
    clam->onContact(1.0f);
    EXPECT_FALSE(clam->isActive());

    // A number left is reported; two values left change nothing.
    clam->setActive(true);
    // State 2's script leaves a number on the stack, which is reported. The state stays 2.
    clam->setStateByName(Symbol(u"odd"));
    {
        testing_support::CaptureStream log;
        clam->onContact(1.0f);
        const std::string text = log.text();
        EXPECT_NE(text.find("should leave a dictionary"), std::string::npos) << text;
    }
    EXPECT_EQ(clam->state(), 2u);
    // State 3's script leaves two values, which change neither the state nor the active flag.
    clam->setStateByName(Symbol(u"quiet"));
    clam->onContact(1.0f);
    EXPECT_EQ(clam->state(), 3u);
    EXPECT_TRUE(clam->isActive());
}

TEST_F(LevelObjectTest, PathObjectsLieFlatUnlessTheyFaceTheCamera) {
    struct Case {
        const char16_t* definition;
        bool upright;
    };
    // The shell lies flat, so its skeleton's y axis is drawn along z. The flower faces the camera
    // and stays upright along y.
    for (const Case& c : {Case{u"( definition: 'shell' )", false}, Case{u"( definition: 'flower' )", true}}) {
        std::unique_ptr<pufferPopper::Object> path = make(c.definition);
        EXPECT_FALSE(path->popsBubbles());
        const MatrixProbe probe = drawProbed(*path, u"shellSpin");
        ASSERT_EQ(probe.draws, 1u) << String(c.definition).toUtf8();
        const math::Vector3D up = probe.direction(math::Vector3D(0, 32, 0));
        // The canvas has no camera, so facing it turns nothing.
        EXPECT_NEAR(std::fabs(up.y), c.upright ? 1.0f : 0.0f, 1e-4f) << String(c.definition).toUtf8();
        EXPECT_NEAR(std::fabs(up.z), c.upright ? 0.0f : 1.0f, 1e-4f) << String(c.definition).toUtf8();
    }
    std::unique_ptr<pufferPopper::Object> whirlpool = make(u"( definition: 'whirlpool' )");
    // The whirlpool, drawn with its own skeleton, also lies flat.
    const MatrixProbe probe = drawProbed(*whirlpool, u"whirlpool");
    ASSERT_EQ(probe.draws, 1u);
    EXPECT_NEAR(std::fabs(probe.direction(math::Vector3D(0, 32, 0)).z), 1.0f, 1e-4f);
}

TEST_F(LevelObjectTest, ObjectsDrawOnlyInTheUnnamedPass) {
    std::unique_ptr<pufferPopper::Object> flower = make(u"( definition: 'flower' )");
    MatrixProbe probe;
    animation::Skeleton* posed = database->skeletonManager()->skeleton(Symbol(u"shellSpin"));
    posed->root().setOverride(&probe);
    video_testing::RecordingCanvas canvas;
    // A named pass such as 'shadow' draws nothing.
    flower->render3D(canvas, Symbol(u"shadow"));
    posed->root().setOverride(nullptr);
    EXPECT_EQ(probe.draws, 0u);
}

TEST_F(LevelObjectTest, KeysOfTheWrongTypeAreLeftAside) {
    testing_support::CaptureStream log;
    std::unique_ptr<pufferPopper::Object> rock =
        make(u"( definition: 'rock' tag: 'reef' translation: 4 angle: 'steep' scale: 3 depthTestOverride: 'yes' )");
    const std::string text = log.text();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->tag(), Symbol(u"reef"));
    EXPECT_EQ(rock->translation(), math::Vector3D(0, 0, 0));
    EXPECT_FLOAT_EQ(rock->angle(), 0.0f);
    EXPECT_FLOAT_EQ(rock->scale(), 3.0f);
    EXPECT_TRUE(rock->depthTestOverride());
    EXPECT_EQ(rock->axis(), math::Vector3D(0, -1, 0));
    EXPECT_NE(text.find("translation"), std::string::npos) << text;
    EXPECT_NE(text.find("angle"), std::string::npos) << text;
}

TEST_F(LevelObjectTest, ShapesOfNoKnownTypeAreLeftOut) {
    testing_support::CaptureStream log;
    // 'cube' is no known shape type and is reported, and 7 is not a dictionary. Only the sphere is
    // kept.
    std::unique_ptr<pufferPopper::ObjectDefinition> definition(pufferPopper::createObjectDefinition(dictionary(
        u"( type: 'default' name: 'reef' geometry: [ ( type: 'cube' ) 7 ( type: 'sphere' radius: 2 ) ] )")));
    const std::string text = log.text();
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->geometry().size(), 1u);
    EXPECT_EQ(definition->geometry().get(0)->typeName(), Symbol(u"sphere"));
    EXPECT_NE(text.find("cube"), std::string::npos) << text;
}

}  // namespace
}  // namespace pufferpopper_testing
