// Heads: the poses of a head definition, the eyes that follow the look target
// on the screen, and the animal that places its head at its skeleton's "head"
// node, tells it where to look and draws it there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalTesting.h"
#include "animal/Head.h"
#include "support/TestSupport.h"

namespace {

using namespace animal_testing;
using math::Vector2D;
using math::Vector3D;

// A skull with an eye 5 to its right, both drawn as dots.
const char16_t* const HEAD_SKELETON =
    u"( root: ( name: 'skull' billboardChannel: ( billboard: ( prototype: 'dot' ) ) children: [ "
    u"  ( name: 'eye' animation: ( initialTranslation: [ 5 0 ] ) billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) "
    u"] ) )";
const char16_t* const HEAD =
    u"( poses: [ ( name: \"default\" skeleton: \"monkeyHead\" eyeRange: 3 ) ( name: \"calm\" skeleton: \"monkeyHead\" ) ] "
    u"  eyeNames: [ 'eye' ] )";

// The centre of each dot drawn (four vertices each), in the frame the
// drawing began in, in drawing order.
std::vector<Vector2D> centres(DrawingRecorder& canvas) {
    std::vector<Vector2D> found;
    for (const DrawingRecorder::Batch& batch : canvas.drawn()) {
        for (std::size_t first = 0; first + 4 <= batch.vertices.size(); first += 4) {
            Vector2D sum;
            for (std::size_t i = first; i < first + 4; ++i) {
                const auto& vertex = batch.vertices[i];
                const Vector3D at = batch.world.transformPoint(Vector3D(vertex.x, vertex.y, vertex.z));
                sum.x += at.x / 4;
                sum.y += at.y / 4;
            }
            found.push_back(sum);
        }
    }
    return found;
}

class HeadTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        island = makeIsland();
        ASSERT_NE(island, nullptr);
        addDot();
        addSkeletonFrom(u"monkeyHead", HEAD_SKELETON);
        definition.read(dictionary(HEAD));
    }

    // Where the head draws its skull and its eye, in its own frame.
    std::vector<Vector2D> drawnParts(animal::Head& head) {
        DrawingRecorder canvas;
        head.render(canvas);
        return centres(canvas);
    }
    // The head drawn at the window's centre (where the world origin appears).
    void placeAtCentre(animal::Head& head) {
        math::Matrix toScreen, fromScreen;
        toScreen.setTranslation(400, 300, 0);
        fromScreen.setTranslation(-400, -300, 0);
        head.setNodeMatrices(math::Matrix(), math::Matrix(), toScreen, fromScreen);
    }

    island::Island* island = nullptr;
    animal::HeadDefinition definition;
};

TEST_F(HeadTest, APoseIsFoundByNameAndAMissingOneGivesDefault) {
    const animal::HeadPose* fallback = definition.pose(Symbol(u"default"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->skeleton, Symbol(u"monkeyHead"));
    EXPECT_EQ(fallback->eyeRange, 3.0f);
    EXPECT_EQ(definition.pose(Symbol(u"calm"))->eyeRange, 0.0f);
    EXPECT_TRUE(definition.isEye(Symbol(u"eye")));
    EXPECT_FALSE(definition.isEye(Symbol(u"skull")));

    testing_support::CaptureStream log;
    EXPECT_EQ(definition.pose(Symbol(u"sleepy")), fallback);
    const std::string reported = log.text();
    EXPECT_NE(reported.find("WARNING"), std::string::npos);
    EXPECT_NE(reported.find("Pose not found: sleepy"), std::string::npos) << reported;

    // A head starts in "default"; another pose restarts its clock, the same does not.
    animal::Head head(definition);
    EXPECT_EQ(head.pose(), fallback);
    head.setPose(Symbol(u"calm"));
    head.update(1.5f);
    head.setPose(Symbol(u"calm"));
    EXPECT_EQ(head.time(), 1.5f);
    head.setPose(Symbol(u"default"));
    EXPECT_EQ(head.time(), 0.0f);
}

TEST_F(HeadTest, TheEyesMoveUpToTheEyeRangeTowardsTheTargetOnTheScreen) {
    animal::Head head(definition);
    placeAtCentre(head);
    head.setLooking(false);
    const std::vector<Vector2D> centred = drawnParts(head);
    ASSERT_EQ(centred.size(), 2u);
    expectNear(centred[1] - centred[0], Vector2D(5, 0));

    // The camera draws a world unit higher than wide: towards the lower left
    // the eye moves along the direction on the screen, not the world's.
    Vector2D lowerLeft = island->camera().project(Vector3D(-100, -100, 0)) - Vector2D(400, 300);
    lowerLeft.normalize();
    lowerLeft *= 3.0f;
    EXPECT_GT(lowerLeft.x, -2.1f);
    struct Case {
        const char* what;
        Vector3D target;
        bool looking;
        const char16_t* pose;
        Vector2D eyeMoved;
    };
    const Case cases[] = {
        {"to the right", {100, 0, 0}, true, u"default", {3, 0}},
        {"far up", {0, 1000, 0}, true, u"default", {0, 3}},
        {"to the lower left", {-100, -100, 0}, true, u"default", lowerLeft},
        {"at the head's own origin", {0, 0, 0}, true, u"default", {0, 0}},
        {"not looking", {100, 0, 0}, false, u"default", {0, 0}},
        {"an eye range of 0", {100, 0, 0}, true, u"calm", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        head.setPose(Symbol(c.pose));
        head.setLooking(c.looking);
        head.setLookTarget(c.target);
        const std::vector<Vector2D> parts = drawnParts(head);
        ASSERT_EQ(parts.size(), 2u);
        expectNear(parts[0], centred[0]);
        expectNear(parts[1] - centred[1], c.eyeMoved);
    }
}

TEST_F(HeadTest, AMissingPoseIsToldOncePerNameHoweverOftenItIsAsked) {
    animal::Head head(definition);
    testing_support::CaptureStream log;
    // A hundred frames asking for it, each after another pose.
    for (int frame = 0; frame < 100; ++frame) {
        head.setPose(Symbol(u"calm"));
        head.setPose(Symbol(u"sleepy"));
        head.update(0.033f);
    }
    head.setPose(Symbol(u"drowsy"));
    EXPECT_EQ(testing_support::countOf(log.text(), "Pose not found: sleepy"), 1u) << log.text();
    EXPECT_EQ(testing_support::countOf(log.text(), "Pose not found: drowsy"), 1u) << log.text();
    EXPECT_EQ(head.pose(), definition.pose(Symbol(u"default")));
}

TEST_F(HeadTest, AHeadWithoutADefaultPoseDrawsNothing) {
    animal::HeadDefinition odd;
    odd.read(dictionary(u"( poses: [ ( name: \"calm\" skeleton: \"monkeyHead\" ) ] )"));
    testing_support::CaptureStream log;
    animal::Head head(odd);
    EXPECT_NE(log.text().find("Pose not found: default"), std::string::npos);
    EXPECT_EQ(head.pose(), nullptr);
    EXPECT_TRUE(drawnParts(head).empty());
}

TEST_F(HeadTest, TheAnimalDrawsItsHeadAtItsHeadNodeLookingWhereItsBehaviourLooks) {
    addSkeletonFrom(u"monkeyBody",
                    u"( root: ( name: 'body' billboardChannel: ( billboard: ( prototype: 'dot' ) ) children: [ "
                    u"  ( name: 'head' animation: ( initialTranslation: [ 0 40 ] ) "
                    u"    billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) ] ) )");
    const String script = String(u"( name: 'monkey' head: ") + String(HEAD) +
                          String(u" actions: ( default: ( skeleton: 'monkeyBody' ) "
                                 u"bare: ( skeleton: 'monkeyBody' swapHead: 'false' ) ) )");
    std::unique_ptr<animal::Animal> monkey(addDefinition(script.text())->createAnimal());
    monkey->setPosition(Vector3D(60, 0, 0));

    // Nothing to look at with an empty queue, or a behaviour no longer running.
    monkey->update(0.1f);
    EXPECT_FALSE(monkey->head().isLooking());
    auto* looking = new TestBehavior(*monkey, animal::WAIT, "wait");
    looking->looks = true;
    looking->target = Vector3D(-300, 0, 0);
    monkey->pushBehavior(looking);
    monkey->update(0.1f);
    EXPECT_TRUE(monkey->head().isLooking());
    expectNear(monkey->head().lookTarget(), Vector3D(-300, 0, 0));
    // On the screen the body's frame is scaled by the perspective at its place.
    const Vector2D bodyOnScreen = island->camera().project(monkey->position());
    const Vector2D headOnScreen = bodyOnScreen + Vector2D(0, 40 * island->perspectiveScale(monkey->position()).y);
    expectNear(monkey->head().nodeToScreen().transformPoint(Vector2D(0, 0)), headOnScreen);
    expectNear(monkey->head().nodeToWorld().transformPoint(Vector3D(0, 0, 0)), Vector3D(60, 40, 0));
    looking->setState(animal::Behavior::DONE);
    monkey->update(0.1f);
    EXPECT_FALSE(monkey->head().isLooking());

    // Drawn: the body, then the head's skull and its eye (looking left) in
    // place of the head node's dot.
    looking->setState(animal::Behavior::RUNNING);
    monkey->update(0.1f);
    DrawingRecorder canvas;
    monkey->draw2D(canvas);
    std::vector<Vector2D> parts = centres(canvas);
    ASSERT_EQ(parts.size(), 3u);
    expectNear(parts[0], bodyOnScreen, 0.01f);
    expectNear(parts[1], headOnScreen, 0.01f);
    EXPECT_LT(parts[2].x - parts[1].x, 5.0f * (headOnScreen.y - bodyOnScreen.y) / 40.0f) << "the eye looks left";

    // An action that keeps the skeleton's own head draws its dot there.
    monkey->selectAction(Symbol(u"bare"));
    DrawingRecorder plain;
    monkey->draw2D(plain);
    parts = centres(plain);
    ASSERT_EQ(parts.size(), 2u);
    expectNear(parts[1], headOnScreen, 0.01f);
}

}  // namespace
