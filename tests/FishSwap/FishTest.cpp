// The swap level's fish: moving into a slot, following the hand with a bubble
// trail, turning and facing, dimming, wandering, being pushed, the pop-in,
// and the fish set's order and ownership.

#include <gtest/gtest.h>

#include <cmath>

#include "FishSwap/source/School.h"
#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/FishType.h"
#include "support/TestSupport.h"

namespace {

using namespace fishswap_testing;

class SwapFishTest : public FishSwapTest {
protected:
    // Position and home start equal, so the fish has no distance to cover until a test moves its
    // home.
    Fish* newFish(int type = 0, const Vector3D& at = Vector3D(0, 0, 0)) {
        Fish* made = fish->createFish(type);
        made->setPosition(at);
        made->setHome(at);
        return made;
    }
    // The point 100 units from the origin in the direction of the heading.
    static Vector3D along(float heading) {
        // Heading 0 points along +x and headings grow toward -y: along(0) is (100, 0, 0) and
        // along(90) is (0, -100, 0).
        const double radians = heading * 3.14159265358979 / 180.0;
        return Vector3D(static_cast<float>(100.0 * std::cos(radians)), static_cast<float>(-100.0 * std::sin(radians)),
                        0.0f);
    }
};

// Fifteen updates of 12.8 units cover 192 of the 200. The sixteenth has only 8 left, lands exactly
// on the home and switches to idle.
TEST_F(SwapFishTest, AFishMovingInLandsOnItsSlotInItsSixteenthUpdateAndTurnsIdleThen) {
    Fish* swimmer = newFish();
    swimmer->setHome(Vector3D(200, 0, 0));
    ASSERT_EQ(swimmer->state(), Fish::MOVING_IN);
    for (int update = 1; update <= 15; ++update) swimmer->update(STEP);
    EXPECT_EQ(swimmer->state(), Fish::MOVING_IN);
    EXPECT_NEAR(swimmer->position().x, 192.0f, 1e-3f);   // 12.8 units an update
    swimmer->update(STEP);
    EXPECT_EQ(swimmer->state(), Fish::IDLE);
    EXPECT_EQ(swimmer->position(), Vector3D(200, 0, 0));
}

// The first pull is capped at 40, though half of the 100 would be 50. The remaining 60 then halves
// each update, and the bubble trail emits only while the step exceeds 0.25.
TEST_F(SwapFishTest, AHeldFishHalvesItsWayToTheHandAtMostFortyAnUpdateAndItsTrailStopsOnSmallSteps) {
    addParticleSystem(u"bubbleTrail");
    Fish* held = newFish();
    held->setState(Fish::HELD);
    held->setHome(Vector3D(100, 0, 0));
    held->update(STEP);
    EXPECT_FLOAT_EQ(held->position().x, 40.0f);
    ASSERT_NE(held->bubbleTrail(), nullptr);
    EXPECT_TRUE(held->bubbleTrail()->emitter(0)->emitting);
    // 30, 15, 7.5, ... : the ninth step is 0.234.
    float step = 30.0f;
    // Updates 2 to 9 step from 30 down to 0.234, so the trail is still on at 0.47 and goes off
    // only at the ninth.
    for (int update = 2; update <= 9; ++update, step /= 2) {
        held->update(STEP);
        EXPECT_EQ(held->bubbleTrail()->emitter(0)->emitting, step > 0.25f) << "step " << step;
    }
    // Moving the home 100 further gives a large step again, which restarts the trail.
    held->setHome(Vector3D(200, 0, 0));
    held->update(STEP);
    EXPECT_TRUE(held->bubbleTrail()->emitter(0)->emitting) << "pulled again";
    held->setState(Fish::SWAPPING);
    EXPECT_FALSE(held->bubbleTrail()->emitter(0)->emitting) << "a new state stops the trail";
}

TEST_F(SwapFishTest, FacingTurnsWithHysteresisAroundTheLeftAndRightHeadings) {
    struct Case {
        float heading;
        bool facingLeft;
        float looking;   // the turn goes half way there
        bool expectLeft;
    };
    // The new heading is the mean of the set heading and one 0.2 degrees off it. The cases sit one
    // degree either side of where the facing flips: near 110 and 250 for a fish facing right, near
    // 70 and 290 for one facing left.
    const Case cases[] = {
        {250.0f, false, 250.2f, false}, {249.0f, false, 249.2f, true},  {110.0f, false, 110.2f, true},
        {109.0f, false, 109.2f, false}, {289.0f, true, 289.2f, true},   {290.0f, true, 290.2f, false},
        {71.0f, true, 70.8f, true},     {70.0f, true, 69.8f, false},    {180.0f, false, 180.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " looking " << c.looking);
        Fish* turning = newFish();
        turning->setState(Fish::IDLE);
        turning->setHeading(c.facingLeft ? 180.0f : 0.0f);
        turning->setHome(along(c.facingLeft ? 180.0f : 0.0f));
        // Looking straight along the preset side keeps the heading and settles the facing before
        // the case.
        turning->update(0.0f);   // face the side first
        ASSERT_EQ(turning->isFacingLeft(), c.facingLeft);
        turning->setHeading(c.heading);
        turning->setHome(along(c.looking));
        turning->update(0.0f);
        EXPECT_NEAR(turning->heading(), (c.heading + c.looking) / 2, 1e-3f);
        EXPECT_EQ(turning->isFacingLeft(), c.expectLeft);
        // Deleting each fish keeps the set from growing across cases.
        fish->deleteFish(turning);
    }
}

// From 0, a 90 degree turn is halved to 45, while the turn to 200 is taken whole. In the swapping
// state, a heading of 200 halves to 100 and the fish faces right.
TEST_F(SwapFishTest, TurnsAreHalvedUnderAHundredDegreesAndWholeAboveAndSwappedFishStraightenUp) {
    Fish* turning = newFish();
    turning->setState(Fish::IDLE);
    turning->setHome(along(90.0f));
    turning->update(0.0f);
    EXPECT_NEAR(turning->heading(), 45.0f, 1e-3f);
    turning->setHeading(0.0f);
    turning->setHome(along(200.0f));   // -160: whole
    turning->update(0.0f);
    EXPECT_NEAR(turning->heading(), 200.0f, 1e-3f);
    turning->setState(Fish::SWAPPING);
    turning->update(0.0f);
    EXPECT_NEAR(turning->heading(), 100.0f, 1e-3f);
    EXPECT_FALSE(turning->isFacingLeft());
}

// The home, hand and mermaid lie at headings 0, 90 and 270. The heading is preset to the expected
// one, so the half-way turn keeps it only when the fish looks at that point.
TEST_F(SwapFishTest, WhatAFishLooksAt) {
    Fish* looking = newFish();
    looking->setHome(along(0.0f));
    level.selector = along(90.0f);
    level.swapPoint = along(270.0f);
    struct Case {
        const char* what;
        int state;
        bool attracted;
        float expected;
    };
    const Case cases[] = {
        {"its swim point", Fish::IDLE, false, 0.0f},
        {"the mermaid while attracted", Fish::IDLE, true, 270.0f},
        {"the hand while matched", Fish::MATCHED, false, 90.0f},
        {"the hand while popped, even attracted", Fish::POPPED, true, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        looking->setState(c.state);
        looking->setAttracted(c.attracted);
        looking->setHeading(c.expected);
        looking->setPosition(Vector3D(0, 0, 0));
        looking->update(0.0f);
        EXPECT_NEAR(looking->heading(), c.expected, 1e-3f);
    }
}

// Dimmed, 0.1 s takes the brightness from 1 to 0.6, and the next update stops at the target 0.5.
// Undimmed, 0.05 s adds 0.2. A matched fish rises from 0.2 to 0.6 even while the board dims.
TEST_F(SwapFishTest, ADimmedBoardHoldsTheFishAtTheirTargetAndOtherwiseTheyBrightenFourUnitsASecond) {
    Fish* dimmed = newFish();
    dimmed->setTargetBrightness(0.5f);
    level.dims = true;
    dimmed->update(0.1f);
    EXPECT_NEAR(dimmed->brightness(), 0.6f, 1e-5f);
    dimmed->update(0.1f);
    EXPECT_NEAR(dimmed->brightness(), 0.5f, 1e-5f);
    level.dims = false;
    dimmed->update(0.05f);
    EXPECT_NEAR(dimmed->brightness(), 0.7f, 1e-5f);
    dimmed->setBrightness(0.2f);
    dimmed->setTargetBrightness(0.2f);
    level.dims = true;
    dimmed->setState(Fish::MATCHED);
    dimmed->update(0.1f);
    EXPECT_NEAR(dimmed->brightness(), 0.6f, 1e-5f) << "a matched fish brightens again";
}

TEST_F(SwapFishTest, OnlyLeavingFishWanderAboutTheirHome) {
    Fish* wandering = newFish();
    wandering->setHome(Vector3D(10, 20, 30));
    struct Case {
        int state;
        float amplitude;
    };
    const Case cases[] = {{Fish::IDLE, 0},          {Fish::TO_GEM, 120},    {Fish::NIBBLING, 60},
                          {Fish::SWIMMING_AWAY, 100}, {Fish::DISCARDED, 50}, {Fish::PUSHED, 0}};
    // One fish goes through the states in turn, with 6 s of updates in each. Its swim point keeps
    // the home's z, and its largest x or y offset is non-zero only where an amplitude is given,
    // staying within that amplitude plus a tenth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        wandering->setState(c.state);
        float furthest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            wandering->update(0.1f);
            const Vector3D point = wandering->swimPoint();
            EXPECT_FLOAT_EQ(point.z, 30.0f);
            furthest = std::max(furthest, std::max(std::fabs(point.x - 10), std::fabs(point.y - 20)));
        }
        EXPECT_EQ(furthest > 0.0f, c.amplitude > 0);
        EXPECT_LE(furthest, c.amplitude * 1.1f);
    }
}

// Starting 10 units right of the pull point, the fish moves along +x. By the 122nd update its
// speed has dropped to 3.6 a second, a fifth of 18: 0.036 units in 0.01 s.
TEST_F(SwapFishTest, APushedFishSpeedsAwayFromThePullPointAndSlowsToAFifthOverASecond) {
    Fish* pushed = newFish(3, Vector3D(10, 0, 0));
    pushed->setPullPoint(Vector3D(0, 0, 0));
    pushed->setState(Fish::PUSHED);
    pushed->update(0.01f);   // almost the whole speed, 18 units a second, at the start
    EXPECT_NEAR(pushed->position().x, 10.0f + 0.01f * (18.0f - 14.4f * std::sin(0.005f * 3.14159265f)), 1e-4f);
    for (int i = 0; i < 120; ++i) pushed->update(0.01f);
    const float before = pushed->position().x;
    pushed->update(0.01f);
    EXPECT_NEAR(pushed->position().x - before, 0.036f, 1e-4f);
    EXPECT_NEAR(pushed->position().y, 0.0f, 1e-5f);

    // A fish exactly on the pull point has no direction away from it, yet it still moves toward
    // +x.
    Fish* onThePoint = newFish(3, Vector3D(0, 0, 0));
    onThePoint->setPullPoint(Vector3D(0, 0, 0));
    onThePoint->setState(Fish::PUSHED);
    onThePoint->update(0.01f);
    EXPECT_GT(onThePoint->position().x, 0.0f) << "pushed to the right from its own place";
}

// The fish is moved from the set into a school before it is sent to the gem.
TEST_F(SwapFishTest, AFishSwimmingToTheGemNibblesOnArrival) {
    fishSwap::School school(level);
    Fish* leaving = fish->createFish(2);
    fish->removeFish(leaving);
    school.add(leaving);
    leaving->setPosition(Vector3D(0, 0, 0));
    leaving->setState(Fish::TO_GEM);
    leaving->setHome(Vector3D(0.5f, 0, 0));   // within an update's 0.6 units; the wander starts at the home
    leaving->update(STEP);
    EXPECT_EQ(leaving->state(), Fish::NIBBLING);
    EXPECT_EQ(leaving->position(), Vector3D(0.5f, 0, 0));
}

// The scale is the square root of the elapsed part of 0.1 s. After 0.05 s it is the root of 0.5,
// about 0.707, and it reaches 1 at 0.1 s.
TEST_F(SwapFishTest, ANewFishPopsInOverATenthOfASecond) {
    Fish* young = newFish();
    EXPECT_FLOAT_EQ(young->popInScale(), 0.0f);
    young->update(0.05f);
    EXPECT_NEAR(young->popInScale(), std::sqrt(0.5f), 1e-5f);
    young->update(0.05f);
    EXPECT_FLOAT_EQ(young->popInScale(), 1.0f);
}

// Setting the same state again keeps the 0.5 s already counted, while a different state resets the
// clock to zero.
TEST_F(SwapFishTest, StatesRestartTheirClockOnlyWhenTheyChange) {
    Fish* changing = newFish();
    changing->setState(Fish::MATCHED);
    changing->update(0.5f);
    changing->setState(Fish::MATCHED);
    EXPECT_FLOAT_EQ(changing->stateTime(), 0.5f);
    changing->setState(Fish::POPPED);
    EXPECT_FLOAT_EQ(changing->stateTime(), 0.0f);
}

// The radius lies between 18.38, the distance to (87, 87), and 18.5.
TEST_F(SwapFishTest, ThePickupCircleReachesFourTenthsOfACell) {
    Fish* catcher = newFish(0, Vector3D(100, 100, 0));
    EXPECT_TRUE(catcher->inPickupCircle(Vector3D(100, 118.3f, 0)));
    EXPECT_FALSE(catcher->inPickupCircle(Vector3D(100, 118.5f, 0)));
    EXPECT_TRUE(catcher->inPickupCircle(Vector3D(87, 87, 0)));
}

// After the set's update, every neighbouring pair is in descending x. The held fish stays at 40
// despite its far home, and neither the held nor the swapping fish's state clock has run.
TEST_F(SwapFishTest, TheSetSortsByXLargestFirstAndLeavesHeldAndSwappedFishToTheirOwners) {
    const float xs[] = {5, 50, -3, 20, 70, 1, 33};
    for (float x : xs) newFish(0, Vector3D(x, 0, 0))->setState(Fish::IDLE);
    Fish* held = newFish(1, Vector3D(40, 0, 0));
    held->setState(Fish::HELD);
    held->setHome(Vector3D(500, 0, 0));
    Fish* swapped = newFish(1, Vector3D(10, 0, 0));
    swapped->setState(Fish::SWAPPING);
    fish->update(STEP);
    for (unsigned i = 1; i < fish->fishCount(); ++i)
        EXPECT_GE(fish->fishAt(i - 1)->position().x, fish->fishAt(i)->position().x);
    EXPECT_FLOAT_EQ(held->position().x, 40.0f) << "the hand moves it, not the set";
    EXPECT_FLOAT_EQ(held->stateTime(), 0.0f);
    EXPECT_FLOAT_EQ(swapped->stateTime(), 0.0f);
    // Idle and moving fish collect pickups, the others do not.
    EXPECT_EQ(level.collectedFor.size(), 7u);
}

// Types 0 to 12 are made, while 13 and -1 give null and a logged report. The count of 13 shows the
// rejected requests added nothing.
TEST_F(SwapFishTest, TheSetMakesTheThirteenTypesAndNothingElse) {
    for (int type = 0; type < fishSwap::FISH_TYPE_COUNT; ++type) {
        Fish* made = fish->createFish(type);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type(), type);
    }
    testing_support::CaptureStream log;
    EXPECT_EQ(fish->createFish(13), nullptr);
    EXPECT_EQ(fish->createFish(-1), nullptr);
    EXPECT_NE(log.text().find("no fish type 13"), std::string::npos);
    EXPECT_EQ(fish->fishCount(), 13u);
}

TEST_F(SwapFishTest, AFishAndItsSlotUnlinkEachOtherWhicheverGoesFirst) {
    makeGrid(2, 1, "[ [ 0 0 0 ] [ 1 0 0 ] ]");
    Fish* first = placeFish(0, GridAddress(0, 0));
    Fish* second = placeFish(1, GridAddress(1, 0));
    ASSERT_EQ(grid->slot(GridAddress(0, 0))->fish(), first);
    fish->deleteFish(first);
    EXPECT_EQ(grid->slot(GridAddress(0, 0))->fish(), nullptr);
    // The level's grid pointer is cleared with the grid, and the second fish must lose its slot
    // link as the grid goes.
    grid.reset();
    level.levelGrid = nullptr;
    EXPECT_FALSE(second->hasSlot());
}

}  // namespace
