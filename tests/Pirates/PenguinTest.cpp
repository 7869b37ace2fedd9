// The builder's penguin and the bubbles under the raft.

#include "Pirates/source/Block.h"
#include "Pirates/source/Bubbles.h"
#include "Pirates/source/Penguin.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "PiratesBattleTesting.h"
#include "video/VideoTesting.h"

namespace {

using pirates::Bubble;
using pirates::RaftBuilder;
using pirates_testing::BattleTest;
using pirates_testing::STEP;

using Penguin = RaftBuilder::Penguin;

// The tunable is cleared only after battle() has built the level, then one cruise from below the
// surface is run to rest and 600 more steps check that the penguin stays idle.
TEST_F(BattleTest, WithoutIdleSwimmingThePenguinRestsAfterACruise) {
    battle();
    pirates::tunables().penguinSwimIdly = false;
    Penguin& penguin = level->raftBuilder()->penguin();
    penguin.enterAt(math::Vector3D(0.0f, -10.0f, 0.0f));
    EXPECT_EQ(penguin.state(), Penguin::STATE_SWIMMING);
    EXPECT_FLOAT_EQ(penguin.bubbleAmount(), 20.0f);
    float spent = 0.0f;
    // The 10 second cap makes a penguin that never rests fail the assertion below instead of
    // hanging the loop.
    for (; penguin.state() != Penguin::STATE_IDLE && spent < 10.0f; spent += STEP) penguin.update(STEP);
    ASSERT_EQ(penguin.state(), Penguin::STATE_IDLE);
    // At the far side of the water.
    EXPECT_NEAR(std::fabs(penguin.position().x), level->visibleWaterExtents().x - 40.0f, 10.0f + 1e-3f);
    for (int i = 0; i < 600; ++i) penguin.update(STEP);
    EXPECT_EQ(penguin.state(), Penguin::STATE_IDLE);
    // With it on, it cruises again within 12 seconds.
    pirates::tunables().penguinSwimIdly = true;
    bool cruised = false;
    // The budget of 12.5 seconds leaves half a second of slack over the stated 12, and the loop
    // stops at the first step that finds the penguin swimming.
    for (int i = 0; i < 12.5f / STEP && !cruised; ++i) {
        penguin.update(STEP);
        cruised = penguin.state() == Penguin::STATE_SWIMMING;
    }
    EXPECT_TRUE(cruised);
}

TEST_F(BattleTest, ThePenguinServesBlocksOldestFirstFasterTheMoreWait) {
    battle();
    ASSERT_GE(raft->blockCount(), 2u);
    pirates::Block* first = raft->block(0);
    pirates::Block* second = raft->block(1);
    Penguin& penguin = level->raftBuilder()->penguin();
    penguin.enterAt(math::Vector3D(0.0f, -10.0f, 0.0f));
    penguin.addTarget(first);
    penguin.addTarget(second);
    EXPECT_TRUE(first->awaitingBarrel());
    EXPECT_TRUE(second->awaitingBarrel());
    // One update is enough to switch to fetching, and the speed after the next update equals a
    // single step's acceleration doubled for the two waiting blocks.
    penguin.update(STEP);
    ASSERT_EQ(penguin.state(), Penguin::STATE_FETCHING);
    penguin.update(STEP);
    // Two waiting: twice the acceleration (300 a second, per second).
    EXPECT_NEAR(penguin.speed(), 2.0f * 300.0f * STEP, 1e-3f);

    float spent = 0.0f;
    // Both waiting loops add to the same spent total, so the two deliveries share a 40 second cap.
    while (first->awaitingBarrel() && spent < 20.0f) {
        penguin.update(STEP);
        spent += STEP;
    }
    EXPECT_FALSE(first->awaitingBarrel());
    EXPECT_TRUE(second->awaitingBarrel());
    // A served block leaves the target list, so one target remains.
    EXPECT_EQ(penguin.targetCount(), 1u);
    while (penguin.hasTargets() && spent < 40.0f) {
        penguin.update(STEP);
        spent += STEP;
    }
    EXPECT_FALSE(second->awaitingBarrel());
    EXPECT_EQ(penguin.state(), Penguin::STATE_SWIMMING);
}

TEST_F(BattleTest, ATrailOfLessThanOneStillSpawnsABubbleAndASurfacedBubbleRingsForASecond) {
    battle();
    pirates::BubbleEmitter& bubbles = level->raftBuilder()->bubbles();
    // Counts below one still yield exactly one bubble, and a count of exactly 1.0 yields one as
    // well.
    for (float count : {0.5f, 0.99f, 1.0f}) {
        const unsigned before = bubbles.bubbleCount();
        bubbles.spawn(math::Vector3D(0.0f, -20.0f, 0.0f), count, 10.0f);
        EXPECT_EQ(bubbles.bubbleCount() - before, 1u) << count;
    }
    bubbles.spawn(math::Vector3D(0.0f, -20.0f, 0.0f), 4.0f, 10.0f);
    // The limit of 7 leaves room for the three bubbles above plus at most four from a count of 4.
    EXPECT_LE(bubbles.bubbleCount(), 7u);

    Bubble bubble;
    bubble.setPosition(math::Vector3D(3.0f, -1.0f, 4.0f));
    float spent = 0.0f;
    // A bubble starting 1 below the surface must reach it within the 5 second cap.
    while (bubble.state() == Bubble::STATE_RISING && spent < 5.0f) {
        bubble.update(STEP);
        spent += STEP;
    }
    ASSERT_EQ(bubble.state(), Bubble::STATE_BURST);
    // Bursting puts y at 0 while keeping x and z, and stops the bubble.
    EXPECT_EQ(bubble.position(), math::Vector3D(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(bubble.velocity(), math::Vector3D());
    // Steps of 0.9 and then 0.1 add up to exactly one second, so the bubble is finished only once
    // the full second has passed.
    bubble.update(0.9f);
    EXPECT_FALSE(bubble.isFinished());
    bubble.update(0.1f);
    EXPECT_TRUE(bubble.isFinished());
}

TEST_F(BattleTest, ThePenguinsPathIsDrawnOnlyWhenAskedFor) {
    addFont(u"fontSmall");
    battle();
    level->setPhase(pirates::Level::PHASE_BUILD);
    Penguin& penguin = level->raftBuilder()->penguin();
    penguin.enterAt(math::Vector3D(0.0f, -10.0f, 0.0f));
    std::size_t drawn[2] = {0, 0};
    for (bool shown : {false, true}) {
        pirates::tunables().showPenguinPath = shown;
        video_testing::RecordingCanvas canvas;
        level->buildCamera().apply(canvas);
        penguin.render3D(canvas, Symbol::empty());
        // Nothing in the other passes.
        penguin.render3D(canvas, Symbol(u"shadow"));
        level->buildCamera().unapply(canvas);
        canvas.flushBatch();
        // The bool indexes the array, so drawn[0] holds the count with the path hidden and
        // drawn[1] the count with it shown.
        for (const auto& batch : canvas.batches) drawn[shown] += batch.vertices.size();
    }
    // Only the increase is checked, so any extra vertices when shown count as the path.
    EXPECT_GT(drawn[1], drawn[0]);
}

}  // namespace
