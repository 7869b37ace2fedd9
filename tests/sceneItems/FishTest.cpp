// Fish: the glide step, the box of the wander state, following with
// separation, the mirror image turning over on the screen, darting off the
// screen, and the shadow in the shadow pass.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sceneItems/CreatureTesting.h"
#include "sceneItems/Fish.h"
#include "sceneItems/School.h"

namespace {

using namespace creature_testing;
using game::Fish;
using game::School;
using math::Vector3D;

class FishTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        addPictureSkeleton(u"fishBlueTang", 40, 20);
        camera.setPosition(Vector3D(0, 0, 0));
        canvas.setCamera(&camera);
    }
};

TEST_F(FishTest, AGlidingFishMovesAlongItsHeadingAndLosesSpeedByTheDrag) {
    School school;
    school.setDrag(0.5f);
    school.setNumFish(1);
    Fish& fish = *school.fish(0);
    fish.dart(10.0f);   // speed 10 and a heading, then back to gliding
    fish.glide();
    ASSERT_EQ(fish.state(), Fish::STATE_GLIDE);
    const Vector3D start = fish.position();
    fish.update(0.1f);
    const Vector3D moved = fish.position() - start;
    EXPECT_NEAR(moved.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(moved.dot(fish.heading()), 1.0f, 1e-5f);
    const Vector3D middle = fish.position();
    fish.update(0.1f);   // speed 5 now
    EXPECT_NEAR(distance(fish.position(), middle), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(fish.stateTime(), 0.2f);
}

TEST_F(FishTest, AWanderingFishTurnsBackBeforeTheBoxAndIsPutBackOntoItsBorder) {
    struct Case {
        const char* what;
        Vector3D start, direction, heading, end;
    };
    const float h = std::sqrt(0.55f * 0.55f + 0.8f * 0.8f);
    const float k = std::sqrt(0.05f * 0.05f * 2 + 1);
    const Case cases[] = {
        // The look-ahead point (64 further) is beyond +x only.
        {"turns back on x", {9, 0, 0}, {0.6f, 0.8f, 0}, {0.55f / h, 0.8f / h, 0}, {9, 0, 0}},
        {"inside", {0, -80, 0}, {0, 0.8f, 0.6f}, {0, 0.8f, 0.6f}, {0, -80, 0}},
        // Beyond +x and below -y: pushed back on both, then onto the border.
        {"put back", {15, -200, 3}, {0, 0, 1}, {-0.05f / k, 0.05f / k, 1 / k}, {10, -100, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        School school;
        school.setAttractorExtents(Vector3D(10, 100, 100));
        school.setMeanderScale(Vector3D(0, 0, 0));            // no meandering: the heading is the aim
        school.setDirectionChangeDelayRange({0.0f, 0.0f});     // takes up the direction at once
        school.setSpeedRange({0.0f, 0.0f});                    // and does not move
        school.setNumFish(1);
        Fish& fish = *school.fish(0);
        fish.setPosition(c.start);
        fish.setWanderDirection(c.direction);
        EXPECT_EQ(fish.state(), Fish::STATE_WANDER);
        fish.update(0.1f);
        EXPECT_NEAR(fish.heading().x, c.heading.x, 1e-5f);
        EXPECT_NEAR(fish.heading().y, c.heading.y, 1e-5f);
        EXPECT_NEAR(fish.heading().z, c.heading.z, 1e-5f);
        EXPECT_NEAR(distance(fish.position(), c.end), 0.0f, 1e-4f);
    }
}

TEST_F(FishTest, FollowingFishArePushedApartToTwiceTheirRadius) {
    School school;
    school.setFishScale(2.0f);
    school.setFollowSpeedMax(0.0f);   // no motion of their own: only the separation moves them
    school.setNumFish(2);
    school.fish(0)->setPosition(Vector3D(0, 0, 0));
    school.fish(1)->setPosition(Vector3D(50, 0, 0));
    school.setMode(School::MODE_FOLLOW);
    school.update(0.1f);
    EXPECT_EQ(school.fish(0)->state(), Fish::STATE_FOLLOW);
    // The first moves away from the second to 96 x 2; the second is then clear.
    EXPECT_NEAR(school.fish(0)->position().x, 50.0f - 192.0f, 1e-3f);
    EXPECT_EQ(school.fish(1)->position(), Vector3D(50, 0, 0));
    // Moved more than 5 x scale: the first now faces the way it was pushed.
    EXPECT_NEAR(school.fish(0)->heading().x, -1.0f, 1e-5f);
}

TEST_F(FishTest, AFishNearItsTargetIsNotPulledAndAFarOneIsPulledAtMostTheLimit) {
    struct Case {
        Vector3D target;
        float expectedX;
    };
    // Spacing 10: within 20 of the target nothing pulls; beyond, the pull is
    // the smaller of 1 x dt x distance and 30 x dt.
    const Case cases[] = {{{15, 0, 0}, 0.0f}, {{25, 0, 0}, 25.0f}, {{1000, 0, 0}, 30.0f}};
    for (const Case& c : cases) {
        School school;
        school.setSpacing(10.0f);
        school.setDrag(0.0f);
        school.setFollowAcceleration(1.0f);
        school.setFollowAccelerationMax(30.0f);
        school.setFollowSpeedMax(1000.0f);
        school.setNumFish(1);
        Fish& fish = *school.fish(0);
        fish.setPosition(Vector3D(0, 0, 0));
        fish.setFollowTarget(c.target);
        fish.update(1.0f);
        EXPECT_NEAR(fish.position().x, c.expectedX, 1e-4f) << c.target.x;
    }
}

TEST_F(FishTest, TheMirrorImageTurnsOverInAFewFramesWhenTheFishTurnsAbout) {
    School school;
    school.setDrag(0.0f);
    school.setFollowAcceleration(1000.0f);
    school.setFollowAccelerationMax(1000.0f);
    school.setFollowSpeedMax(1000.0f);
    school.setNumFish(1);
    Fish& fish = *school.fish(0);
    fish.setPosition(Vector3D(0, 0, -500));
    fish.render3D(canvas, Symbol::empty());   // swimming to the right
    EXPECT_FLOAT_EQ(fish.drawFlip(), 1.0f);
    EXPECT_NEAR(fish.angle(), 0.0f, 1e-3f);

    fish.setFollowTarget(Vector3D(-1000, 0, -500));
    fish.update(0.1f);   // a jump of 100 to the left turns the heading about
    ASSERT_NEAR(fish.heading().x, -1.0f, 1e-5f);
    const float flips[] = {-0.2f, -0.68f, -0.872f, -1.0f, -1.0f};
    for (float flip : flips) {
        fish.render3D(canvas, Symbol::empty());
        EXPECT_NEAR(fish.drawFlip(), flip, 1e-5f);
        EXPECT_LT(fish.drawScale().x, 0.0f);
        EXPECT_NEAR(fish.angle(), 360.0f, 1e-3f);   // 180 on top of the raw 180
    }
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST_F(FishTest, ADartingFishOffTheScreenIsGoneForGoodAndAGlidingOneStays) {
    School school;
    school.setNumFish(2);
    Fish& darting = *school.fish(0);
    Fish& gliding = *school.fish(1);
    for (Fish* fish : {&darting, &gliding}) fish->setPosition(Vector3D(0, 0, -500));
    darting.dart(100.0f);
    for (Fish* fish : {&darting, &gliding}) fish->render3D(canvas, Symbol::empty());
    EXPECT_EQ(school.activeFishCount(), 2u);   // on the screen

    for (Fish* fish : {&darting, &gliding}) fish->setPosition(Vector3D(5000, 0, -500));
    canvas.drawnBatches();
    const size_t batchesBefore = canvas.batches.size();
    for (Fish* fish : {&darting, &gliding}) fish->render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.drawnBatches().size(), batchesBefore);   // nothing drawn off the screen
    EXPECT_FALSE(darting.active());
    EXPECT_TRUE(gliding.active());
    EXPECT_EQ(school.activeFishCount(), 1u);

    // Not even back on the screen; and it no longer moves.
    darting.setPosition(Vector3D(0, 0, -500));
    darting.update(1.0f);
    EXPECT_EQ(darting.position(), Vector3D(0, 0, -500));
    darting.render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.drawnBatches().size(), batchesBefore);
}

TEST_F(FishTest, TheShadowLiesFlatAtTheShadowHeightWhenTheFishIsAboveIt) {
    addPicture(u"shadow", 10, 10);
    Texture* shadow = texture(u"shadow");
    School school;
    school.setShadowHeight(5.0f);
    school.setFishScale(0.5f);
    school.setNumFish(1);
    Fish& fish = *school.fish(0);
    const Symbol shadowPass(u"shadow");

    fish.setPosition(Vector3D(20, 3, -7));
    fish.render3D(canvas, shadowPass);
    EXPECT_TRUE(canvas.drawnBatches().empty());

    fish.setPosition(Vector3D(20, 6, -7));
    fish.render3D(canvas, shadowPass);
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, shadow);
    ASSERT_EQ(batches[0].vertices.size(), 4u);
    Extent xz{1e9f, -1e9f, 1e9f, -1e9f};
    for (const video::ColoredTexturedVertex& v : batches[0].vertices) {
        EXPECT_FLOAT_EQ(v.y, 5.0f);
        EXPECT_EQ(alphaOf(v.color), 127u);
        xz.left = std::min(xz.left, v.x), xz.right = std::max(xz.right, v.x);
        xz.bottom = std::min(xz.bottom, v.z), xz.top = std::max(xz.top, v.z);
    }
    // 10 units at 4 x 0.5, around the fish.
    EXPECT_NEAR(xz.right - xz.left, 20.0f, 1e-4f);
    EXPECT_NEAR(xz.top - xz.bottom, 20.0f, 1e-4f);
    EXPECT_NEAR((xz.left + xz.right) / 2, 20.0f, 1e-4f);
    EXPECT_NEAR((xz.bottom + xz.top) / 2, -7.0f, 1e-4f);
}

TEST_F(FishTest, InViewModeTheFishIsDrawnFlatOnTheScreenAndHitTestedThere) {
    School school;
    school.setNumFish(1);
    Fish& fish = *school.fish(0);
    fish.setPosition(Vector3D(0, 0, -500));
    EXPECT_FALSE(fish.hitTest(math::Vector2D(400, 300)));   // not drawn yet

    canvas.setViewCamera(&camera);
    fish.render3D(canvas, Symbol::empty());
    ASSERT_TRUE(fish.viewMode());
    const math::Vector2D centre = fish.screenPosition();
    EXPECT_NEAR(centre.x, 400.0f, 0.01f);
    EXPECT_NEAR(centre.y, 300.0f, 0.01f);
    // The 40 by 20 picture scaled by the size of a unit at that depth.
    const float unit = fish.drawScale().y;
    EXPECT_GT(unit, 0.0f);
    EXPECT_TRUE(fish.hitTest(centre));
    EXPECT_TRUE(fish.hitTest(centre + math::Vector2D(19 * unit, 0)));
    EXPECT_FALSE(fish.hitTest(centre + math::Vector2D(21 * unit, 0)));
    EXPECT_FALSE(fish.hitTest(centre + math::Vector2D(0, 11 * unit)));
}

}  // namespace
