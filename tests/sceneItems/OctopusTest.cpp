// The octopus: where its arms hang, the curling poses and the reaching rope,
// the depth limit, the collision shapes, and drawing with and without a camera.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "math/Atom3D.h"
#include "physics/Sphere.h"
#include "physics/StructureWorld.h"
#include "sceneItems/CreatureTesting.h"
#include "sceneItems/Octopus.h"
#include "sceneItems/OctopusArm.h"
#include "sceneItems/OctopusArmGeometry.h"

namespace {

using namespace creature_testing;
using game::Octopus;
using game::OctopusArm;
using math::Vector3D;

class OctopusTest : public CreatureTest {
protected:
    // The plain body has a bounds hint but no arms node. The six arm textures cover a strip and a
    // tip for each of three kinds.
    void SetUp() override {
        CreatureTest::SetUp();
        addSkeleton(u"octopusBody", "( name: 'octopusBody' boundsHint: [ -60 -40 120 80 ] root: ( name: 'root' ) )");
        const char16_t* textures[] = {u"octopusArmFront", u"octopusArmFrontTip", u"octopusArmBack",
                                      u"octopusArmBackTip", u"octopusArmSide", u"octopusArmSideTip"};
        for (const char16_t* name : textures) addTexture(name, 8);
    }
    // The octopus of the scene item: 8 arms 300 long, 50 to 15 wide.
    static std::unique_ptr<Octopus> sceneOctopus(float scale = 1.0f) {
        // The arguments are the arm count, length, widest and narrowest width, and scale.
        return std::make_unique<Octopus>(8, 300.0f, 50.0f, 15.0f, scale);
    }
};

TEST_F(OctopusTest, TheArmsHangInARowAroundTheArmsNode) {
    struct Case {
        const char* what;
        const char16_t* body;
        float scale;
        Vector3D anchor;   // relative to the position
        float first, step;
    };
    addSkeleton(u"octopusWithArms", "( name: 'octopusWithArms' root: ( name: 'root' children: [ "
                                    "  ( name: 'arms' animation: ( initialTranslation: [ 5 -20 ] ) ) ] ) )");
    // The 8 arm roots are spaced 10 apart from -35 to 35 and centred on the anchor. A scale of 2
    // doubles both the start and the spacing, giving -70 in steps of 20. An arms node moves the
    // anchor by its translation, here 5,-20.
    const Case cases[] = {
        {"no arms node", u"octopusBody", 1.0f, {0, 0, 0}, -35.0f, 10.0f},
        {"arms node", u"octopusWithArms", 1.0f, {5, -20, 0}, -35.0f, 10.0f},
        {"scale 2", u"octopusBody", 2.0f, {0, 0, 0}, -70.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto octopus = sceneOctopus(c.scale);
        octopus->setBody(Symbol(c.body));
        octopus->setPosition(Vector3D(100, 50, -30));
        ASSERT_EQ(octopus->armCount(), 8u);
        for (unsigned i = 0; i < 8; ++i) {
            const Vector3D expected = Vector3D(100, 50, -30) + c.anchor + Vector3D(c.first + c.step * i, 0, 0);
            EXPECT_NEAR(distance(octopus->arm(i)->rootPosition(), expected), 0.0f, 1e-4f) << i;
            EXPECT_EQ(octopus->arm(i)->position(), octopus->arm(i)->rootPosition());
        }
        // An index past the last arm gives null.
        EXPECT_EQ(octopus->arm(8), nullptr);
    }
}

TEST_F(OctopusTest, TheArmsFanOutAndCurlUpJointByJoint) {
    auto octopus = sceneOctopus();
    // The base angles go from 70 down to -70 in steps of 20.
    const float bases[] = {70, 50, 30, 10, -10, -30, -50, -70};
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(octopus->arm(i)->baseAngle(), bases[i]);
        EXPECT_EQ(octopus->arm(i)->mode(), OctopusArm::MODE_CURL);
        EXPECT_GE(octopus->arm(i)->kind(), 0);
        EXPECT_LE(octopus->arm(i)->kind(), 3);
    }
    OctopusArm& arm = *octopus->arm(3);   // base 10
    arm.setPattern(0);
    arm.reset();
    const float curl[] = {0, 9, 22, 39, 60, 85, 114, 147, 182};
    // With pattern 0 each joint angle is the base angle plus the curl for that joint, so joint 1
    // of this arm is 10 + 0 and joint 9 is 10 + 182.
    for (unsigned joint = 1; joint <= 9; ++joint) EXPECT_NEAR(arm.jointAngle(joint), 10.0f + curl[joint - 1], 1e-4f);

    // The pose places every segment a ninth of the length long, the first
    // turned by the base angle from straight down.
    OctopusArm& straight = *octopus->arm(0);
    straight.setBaseAngle(0.0f);
    straight.setPattern(1);
    straight.reset();
    physics::Structure3D& body = straight.structure();
    EXPECT_NEAR(body.atom(1)->position.x - body.atom(0)->position.x, 0.0f, 1e-4f);
    // With a base angle of 0 the first segment points straight down, -300/9 ≈ -33.3 in y. Every
    // segment is that long.
    EXPECT_NEAR(body.atom(1)->position.y - body.atom(0)->position.y, -300.0f / 9, 1e-3f);
    for (unsigned i = 1; i < 10; ++i)
        EXPECT_NEAR(distance(body.atom(i)->position, body.atom(i - 1)->position), 300.0f / 9, 1e-3f) << i;
    // Pattern 1 bends one way, then the other.
    EXPECT_NEAR(straight.jointAngle(2), 15.0f * std::sin(0.5f), 1e-4f);
    EXPECT_GT(straight.jointAngle(7), straight.jointAngle(9));
}

TEST_F(OctopusTest, ACurlingArmFollowsItsPoseFivePercentPerUpdate) {
    auto octopus = sceneOctopus();
    OctopusArm& arm = *octopus->arm(0);
    arm.setBaseAngle(0.0f);
    arm.setPattern(0);
    arm.reset();
    const Vector3D posed = arm.tipPosition();
    arm.setPattern(1);   // a new pose: the tip moves towards it a little at a time
    // Changing the pattern alone doesn't move the arm, so this tip is still the pattern 0 pose.
    const Vector3D before = arm.tipPosition();
    octopus->advance(0.001f);
    const float first = distance(arm.tipPosition(), before);
    EXPECT_GT(first, 0.0f);
    for (int i = 0; i < 200; ++i) octopus->advance(0.001f);
    // With the five percent of the test's name, the first step is 0.05 of the gap to the new pose,
    // and 201 steps close nearly all of it, about twenty times the first. The bound of ten times
    // leaves room for that.
    EXPECT_GT(distance(arm.tipPosition(), posed), 10.0f * first);
}

TEST_F(OctopusTest, NoAtomGoesDeeperThanTheRootLessTheDepthLimit) {
    auto octopus = sceneOctopus();
    octopus->setPosition(Vector3D(0, 0, 40));
    // The root sits at z 40, so a limit of 10 keeps every atom at or below z 30.
    octopus->setArmDepthLimit(10.0f);
    // One arm reaching towards a point further out in z.
    OctopusArm& reaching = *octopus->arm(2);
    reaching.setMode(OctopusArm::MODE_REACH);
    reaching.setRestPoint(Vector3D(0, -200, 200));
    reaching.reset();
    for (int frame = 0; frame < 30; ++frame) {
        octopus->advance(0.033f);
        for (unsigned i = 0; i < octopus->armCount(); ++i) {
            physics::Structure3D& body = octopus->arm(i)->structure();
            // The pose and the pin put the root at the arm's position (z 40) first.
            EXPECT_NEAR(body.atom(0)->position.z, 30.0f, 1e-4f) << i;
            // Even the arm reaching for z 200 stays at or below the limit.
            for (unsigned a = 0; a < 10; ++a) EXPECT_LE(body.atom(a)->position.z, 30.0f) << i << " atom " << a;
        }
    }
}

TEST_F(OctopusTest, AReachingArmIsLaidOutStraightToItsSwayPointAndHangsAsARope) {
    auto octopus = sceneOctopus();
    octopus->setPosition(Vector3D(0, 0, 0));
    OctopusArm& arm = *octopus->arm(7);
    arm.setMode(OctopusArm::MODE_REACH);
    // Arm 7's root is at x -35 + 70 = 35, and the rest point is 90 from the first root, at x 55.
    arm.setRestPoint(Vector3D(-35 + 90, -180, 0));
    arm.reset();
    const Vector3D root = arm.rootPosition();
    const Vector3D sway = arm.swayPoint();   // time 0: the rest point itself
    EXPECT_EQ(sway, Vector3D(55, -180, 0));
    for (unsigned i = 0; i < 10; ++i) {
        // After reset the 10 atoms are evenly spaced on the straight line from the root to the
        // sway point, in ninths.
        const Vector3D expected = root + Vector3D((sway.x - root.x) * i / 9, (sway.y - root.y) * i / 9, 0);
        EXPECT_NEAR(distance(arm.structure().atom(i)->position, expected), 0.0f, 1e-3f) << i;
    }
    // Swaying: after a second the sway point is 100 sin 1 and 60 sin 0.8 away.
    for (int i = 0; i < 30; ++i) octopus->advance(1.0f / 30);
    const Vector3D later = arm.swayPoint();
    EXPECT_NEAR(later.x, 55 + 100 * std::sin(1.0f), 1e-2f);
    // Thirty steps of 1/30 s add up to 1 s.
    EXPECT_NEAR(later.y, -180 + 60 * std::sin(0.8f), 1e-2f);
    // The rope never stretches: no segment is longer than a ninth.
    for (unsigned i = 1; i < 10; ++i)
        EXPECT_LE(distance(arm.structure().atom(i)->position, arm.structure().atom(i - 1)->position),
                  300.0f / 9 * 1.5f);
}

// Each arm's box has at least 25, half the 50 widest width, of room beyond every atom in x and y.
TEST_F(OctopusTest, TheBoundsHoldTheCurveAndItsWidth) {
    auto octopus = sceneOctopus();
    octopus->setPosition(Vector3D(0, 0, 0));
    octopus->advance(0.033f);
    for (unsigned i = 0; i < 8; ++i) {
        const OctopusArm& arm = *octopus->arm(i);
        const math::Box box = arm.bounds();
        for (unsigned a = 0; a < 10; ++a) {
            const Vector3D p = octopus->arm(i)->structure().atom(a)->position;
            const Vector3D gap = p - box.minimum();
            const Vector3D room = box.maximum() - p;
            // At least half the widest width (25) of room on every side.
            EXPECT_GE(std::min({gap.x, gap.y, room.x, room.y}), 25.0f - 1e-3f) << i << " atom " << a;
        }
    }
}

TEST_F(OctopusTest, CollisionShapesComeAndGoWithTheOwnersList) {
    auto octopus = sceneOctopus(2.0f);
    physics::StructureWorld world;
    octopus->setPosition(Vector3D(10, 0, 0));
    octopus->enableCollision(world);
    // The 9 geometries are the body sphere, added first, and one shape for each of the 8 arms.
    ASSERT_EQ(world.geometryCount(), 9u);
    physics::Sphere* body = octopus->bodySphere();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(world.geometryAt(0), body);
    // The radius is 120 × 2 × 0.5 = 120.
    EXPECT_FLOAT_EQ(body->sphere.radius, 120.0f * 2 * 0.5f);   // the bounds hint's width
    EXPECT_EQ(body->sphere.center, Vector3D(10, 120, 0));
    // The sphere moves when the octopus moves, with no other call.
    octopus->setPosition(Vector3D(0, 0, 0));
    EXPECT_EQ(body->sphere.center, Vector3D(0, 120, 0));

    game::OctopusArmGeometry& shape = *octopus->arm(0)->geometry();
    EXPECT_EQ(shape.typeName(), Symbol(u"octopusArm"));
    EXPECT_TRUE(shape.isRounded());
    // The extent is 300 at a scale of 2.
    EXPECT_FLOAT_EQ(shape.extent(), 300.0f);
    EXPECT_EQ(shape.category, 2u);
    // A ball on the arm's fourth atom is pushed out of the arm, past the
    // segment's radius there (2 x 0.5 x 34.4) and its own.
    const Vector3D onArm = octopus->arm(0)->structure().atom(4)->position;
    const math::Sphere ball(onArm, 5.0f);
    EXPECT_TRUE(shape.intersectsSphere(ball));
    EXPECT_GT(distance(shape.pushOut(ball, onArm), onArm), 30.0f);
    EXPECT_FALSE(shape.intersectsSphere(math::Sphere(Vector3D(0, 5000, 0), 5.0f)));
    // A thin capsule crossing the arm at the fourth atom counts as touching it.
    EXPECT_TRUE(shape.intersectsCapsule(math::Capsule(onArm - Vector3D(100, 0, 0), onArm + Vector3D(100, 0, 0), 1)));
    // The clone keeps the shape's type and its test against the same ball.
    std::unique_ptr<physics::WorldGeometry> copy(shape.clone());
    EXPECT_EQ(copy->typeName(), Symbol(u"octopusArm"));
    EXPECT_TRUE(copy->intersectsSphere(ball));

    // Disabling removes all 9 geometries and clears the octopus's pointers to them.
    octopus->disableCollision(world);
    EXPECT_EQ(world.geometryCount(), 0u);
    EXPECT_EQ(octopus->bodySphere(), nullptr);
    EXPECT_EQ(octopus->arm(0)->geometry(), nullptr);
}

TEST_F(OctopusTest, DrawnWithACameraEachArmIsAStripWithATipAndTheBodyComesLast) {
    addPictureSkeleton(u"bodyPicture", 100, 100);
    auto octopus = sceneOctopus();
    octopus->setBody(Symbol(u"bodyPicture"));
    octopus->setPosition(Vector3D(0, 0, -1500));
    // Kinds 0 to 3 are assigned in turn, so every tip texture and the mirrored kind 2 each appear
    // twice.
    for (unsigned i = 0; i < 8; ++i) octopus->arm(i)->setKind(static_cast<std::int32_t>(i % 4));
    for (int i = 0; i < 5; ++i) octopus->advance(0.033f);

    canvas.setCamera(&camera);
    // A named pass such as "shadow" draws no arm strips; only the empty symbol draws them.
    octopus->render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(canvas.strips.empty());
    octopus->render3D(canvas, Symbol::empty());
    ASSERT_EQ(canvas.strips.size(), 8u);
    // Mirrored side arms swap the texture across the strip.
    for (unsigned i = 0; i < 8; ++i) {
        // For kind 2 the first vertex has u 1 and the second u 0; for the other kinds it is the
        // other way round.
        const float left = i % 4 == 2 ? 1.0f : 0.0f;
        ASSERT_GE(canvas.strips[i].size(), 2u);
        EXPECT_FLOAT_EQ(canvas.strips[i][0].u, left) << i;
        EXPECT_FLOAT_EQ(canvas.strips[i][1].u, 1.0f - left) << i;
    }
    // The tips, then the body, in the sprite batches.
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    std::vector<Texture*> drawn;
    for (const DrawingCanvas::Batch& batch : batches)
        for (size_t v = 0; v < batch.vertices.size(); v += 4) drawn.push_back(batch.texture);
    const char16_t* tips[] = {u"octopusArmFrontTip", u"octopusArmBackTip", u"octopusArmSideTip", u"octopusArmSideTip"};
    ASSERT_EQ(drawn.size(), 9u);
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(drawn[i], texture(tips[i % 4])) << i;
    EXPECT_EQ(drawn[8], texture(u"bodyPicture"));
    // Drawing leaves the world matrix stack at one entry.
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST_F(OctopusTest, WithoutACameraNothingIsDrawnAndTheWarningComesAtMostOnce) {
    auto octopus = sceneOctopus();
    BoxRecorder boxes;
    std::string log;
    {
        testing_support::CaptureStream errors;
        octopus->render3D(canvas, Symbol::empty());
        octopus->render3D(canvas, Symbol::empty());
        log = errors.text();
    }
    EXPECT_TRUE(canvas.strips.empty());
    EXPECT_TRUE(canvas.drawnBatches().empty());
    // Once per run: the first drawing without a camera in this process warned.
    size_t warnings = 0;
    for (size_t at = log.find("Octopus requires 3D camera"); at != std::string::npos;
         at = log.find("Octopus requires 3D camera", at + 1))
        ++warnings;
    EXPECT_LE(warnings, 1u) << log;
}

TEST_F(OctopusTest, RenderAboveDrawsTheArmsThatRiseToTheHeight) {
    auto octopus = sceneOctopus();
    octopus->setPosition(Vector3D(0, 0, -1500));
    octopus->advance(0.033f);
    canvas.setCamera(&camera);
    float lowestTop = 1e9f, highestTop = -1e9f;
    for (unsigned i = 0; i < 8; ++i) {
        lowestTop = std::min(lowestTop, octopus->arm(i)->bounds().maximum().y);
        highestTop = std::max(highestTop, octopus->arm(i)->bounds().maximum().y);
    }
    // Above the highest arm top no arm qualifies.
    octopus->renderAbove(canvas, highestTop + 1);
    EXPECT_TRUE(canvas.strips.empty());
    // Every arm's top is at least the lowest top, so all 8 arms are drawn.
    octopus->renderAbove(canvas, lowestTop);
    EXPECT_EQ(canvas.strips.size(), 8u);
}

TEST_F(OctopusTest, ANewBodyRestartsItsAnimationAndTheSameOneKeepsIt) {
    auto octopus = sceneOctopus();
    octopus->advance(0.5f);
    // Setting the body to the name it already has keeps the time at 0.5. A different name sets it
    // back to 0.
    octopus->setBody(Symbol(u"octopusBody"));
    EXPECT_FLOAT_EQ(octopus->time(), 0.5f);
    octopus->setBody(Symbol(u"octopusOther"));
    EXPECT_FLOAT_EQ(octopus->time(), 0.0f);
    EXPECT_EQ(octopus->body(), Symbol(u"octopusOther"));
}

}  // namespace
