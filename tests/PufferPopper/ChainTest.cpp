/*
 * Tests of a puffer chain. They cover how its queue of bubbles is drawn from a level's colours and
 * pickup weights, when bubbles come out, and how the pusher's speed rises, drops and slows near
 * the path's end. They also cover where a shot is inserted and how it slides in, how the per-frame
 * walk places bubbles after a removal, colour counts, and a bubble's fade near the far edge of the
 * screen. Each test starts a level through the fixture's startLevel, optionally with level text
 * and a path length. The chain is then either generated by the level's random rules or built from
 * a list of colours with chainOf.
 */
#include <set>
#include <string>

#include "ChainTesting.h"
#include "video/VideoTesting.h"

namespace pufferpopper_testing {
namespace {


// An empty chain is finished at once, never spawns, and reports colour 6 as its most common.
TEST_F(ChainTest, AChainOfLengthZeroIsFinishedAtOnce) {
    startLevel();
    pufferPopper::Chain chain(*path, 0);
    EXPECT_EQ(chain.queueSize(), 0u);
    EXPECT_TRUE(chain.isFinished());
    EXPECT_FALSE(chain.isSpawning());
    EXPECT_EQ(chain.mostCommonColor(), 6);
}

// With two colours and one combo per chain, each seed gives a chain of five made of two runs.
TEST_F(ChainTest, ARunIsSplitByTheNextRunInItsMiddle) {
    startLevel(u"( combosPerChain: 1 numColors: 2 )");
    std::set<unsigned> firstRuns;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        math::seedRandom(seed);
        pufferPopper::Chain chain(*path, 5);
        ASSERT_EQ(chain.queueSize(), 5u);
        // A run of r, then (when r < 5) the rest of the other colour inside it
        // after floor(r / 2) bubbles.
        const std::int32_t first = chain.queuedAt(0).color();
        unsigned firstCount = 0;
        for (std::uint32_t i = 0; i < 5; ++i) firstCount += chain.queuedAt(i).color() == first ? 1 : 0;
        firstRuns.insert(firstCount);
        // For example, a first run of 3 gives split 1. Bubble 0 is the first colour, bubbles 1–2
        // are the other, and bubbles 3–4 are the first again.
        const unsigned split = firstCount / 2;
        for (std::uint32_t i = 0; i < 5; ++i) {
            const bool inFirst = i < split || i >= split + (5 - firstCount);
            EXPECT_EQ(chain.queuedAt(i).color() == first, inFirst) << "seed " << seed << " bubble " << i;
        }
    }
    // The run of 4 then another run: 2, the run, 2.
    EXPECT_EQ(firstRuns.count(4), 1u);
    // Across the forty seeds, a first run of 4 and a first run of 3 must each turn up.
    EXPECT_EQ(firstRuns.count(3), 1u);
}

TEST_F(ChainTest, OneColourGivesColourZeroAndAtMostOnePickupBubble) {
    // A single colour gives only colour 0, and a level with no pickup weights puts no pickup on
    // any of the 30 bubbles.
    startLevel(u"( numColors: 1 )");
    pufferPopper::Chain plain(*path, 30);
    unsigned pickups = 0;
    for (std::uint32_t i = 0; i < plain.queueSize(); ++i) {
        EXPECT_EQ(plain.queuedAt(i).color(), 0);
        pickups += plain.queuedAt(i).pickup() != 0 ? 1 : 0;
    }
    EXPECT_EQ(plain.queueSize(), 30u);
    EXPECT_EQ(pickups, 0u);

    // With only a bomb weighted, every seeded chain of 20 carries exactly one pickup. It is a bomb
    // whose target radius is 0.75, and all colours stay below 7.
    startLevel(u"( pickupWeights: ( bomb: 1 ) )");
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        math::seedRandom(seed);
        pufferPopper::Chain chain(*path, 20);
        unsigned carried = 0;
        for (std::uint32_t i = 0; i < chain.queueSize(); ++i) {
            const pufferPopper::Bubble& bubble = chain.queuedAt(i);
            EXPECT_LT(bubble.color(), 7);
            if (bubble.pickup() == 0) continue;
            ++carried;
            EXPECT_EQ(bubble.pickup(), pufferPopper::PICKUP_BOMB);
            EXPECT_FLOAT_EQ(bubble.targetRadius(), 0.75f);
        }
        EXPECT_EQ(carried, 1u);
    }
}

TEST_F(ChainTest, BubblesComeOutEveryTenthOfASecondFromTheSecondSecondAndThePufferWaits) {
    pufferPopper::Level& level = startLevel();
    level.setHintsEnabled(true);
    pufferPopper::Chain chain(*path, 5);
    float age = 0.0f;
    // For the first two seconds no bubble is out yet.
    while (age + STEP <= 2.0f) {
        chain.update(STEP);
        age += STEP;
        EXPECT_EQ(chain.bubbleCount(), 0u) << age;
    }
    std::uint32_t out = 0;
    for (int frame = 0; frame < 20; ++frame) {
        chain.update(STEP);
        age += STEP;
        // After that, at most one bubble comes out per frame, and the rear holds at distance 0
        // until all five are out.
        EXPECT_LE(chain.spawnedCount(), out + 1);
        out = chain.spawnedCount();
        if (out < 5) { EXPECT_FLOAT_EQ(chain.rearDistance(), 0.0f) << age; }
    }
    EXPECT_EQ(out, 5u);
    EXPECT_EQ(chain.bubbleCount(), 5u);
    // Spread over 0.4 s after the first: at 0.1 s each, within a frame.
    // The first level's hints: the puffer's, then "matchThree" once all are
    // out, which unlocks the launcher.
    EXPECT_TRUE(level.introPufferShown());
    EXPECT_TRUE(level.matchThreeShown());
    EXPECT_TRUE(level.mayShoot());
}

TEST_F(ChainTest, ThePusherRisesAtItsAccelerationDropsAtOnceAndSlowsNearTheEnd) {
    pufferPopper::Level& level = startLevel(u"( pushSpeed: 2 )");
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({0, 1, 2});
    for (int frame = 1; frame <= 3; ++frame) {
        chain->update(STEP);
        // The speed grows by 30 per second each frame, up to the pushSpeed of 2. Frame n gives
        // min(2, 30 × STEP × n).
        EXPECT_NEAR(chain->speed(), std::min(2.0f, 30.0f * STEP * frame), 1e-4f) << frame;
    }
    // Level state 1 with a running stop time makes the speed drop to 0 in a single update, with no
    // deceleration.
    level.setState(1);
    level.setStopTime(1.0f);
    level.update(STEP);   // the roll factor falls to 0 while the stop time runs
    chain->update(STEP);
    EXPECT_NEAR(chain->speed(), 0.0f, 1e-6f);

    // Over the last 25 units the target falls in proportion, not below 0.1.
    struct Case {
        float length;
        float target;
    };
    // On a 20-unit path the cap is 2 × (20 − 1.5) / 25 = 1.48. On a 1-unit path the proportion
    // would fall below 0.1, so the floor of 0.1 holds.
    for (const Case& c : {Case{20.0f, 2.0f * (20.0f - 1.5f) / 25.0f}, Case{1.0f, 0.1f}}) {
        startLevel(u"( pushSpeed: 2 )", c.length);
        std::unique_ptr<pufferPopper::Chain> near = chainOf({0});
        float fastest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            near->update(STEP);
            fastest = std::max(fastest, near->speed());
        }
        EXPECT_LE(fastest, c.target + 1e-3f) << c.length;
        // However near the end, the speed never drops below 0.1.
        EXPECT_GE(near->speed(), 0.1f - 1e-6f) << c.length;
        EXPECT_GT(fastest, 0.0f);
    }
}

TEST_F(ChainTest, FreezingIsIgnoredWhileThePufferRises) {
    startLevel();
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({0, 1});
    // A freeze asked for while the puffer is still rising is dropped, not deferred.
    chain->freeze(5.0f);
    EXPECT_FALSE(chain->puffer().isFrozen());
    // After 61 steps the freeze takes: the rear stops moving and the bubbles report frozen.
    for (int i = 0; i < 61; ++i) chain->update(STEP);
    chain->freeze(5.0f);
    EXPECT_TRUE(chain->puffer().isFrozen());
    const float rear = chain->rearDistance();
    chain->update(STEP);
    EXPECT_FLOAT_EQ(chain->rearDistance(), rear);
    EXPECT_TRUE(chain->bubbleAt(0).isFrozen());
}

TEST_F(ChainTest, AShotGoesInFrontOfTheHeadOrBehindTheRearAndSlidesIn) {
    startLevel();
    struct Case {
        std::uint32_t hit;
        math::Vector3D from;
        math::Vector3D to;
        std::uint32_t at;
    };
    // The chain lies at x 1, 2, 3 on the path along x.
    const Case cases[] = {
        {2, math::Vector3D(5, 0, -3), math::Vector3D(3.6f, 0, -0.5f), 3},
        {0, math::Vector3D(-2, 0, -3), math::Vector3D(0.4f, 0, -0.5f), 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<pufferPopper::Chain> chain = chainOf({0, 1, 2});
        pufferPopper::Bubble shot;
        shot.setColor(4);
        shot.setRadius(0.5f);
        shot.setPosition(c.to);
        const std::uint32_t at = chain->insertShot(c.hit, shot, c.from);
        EXPECT_EQ(at, c.at);
        ASSERT_EQ(chain->bubbleCount(), 4u);
        const pufferPopper::Bubble& inserted = chain->bubbleAt(at);
        EXPECT_EQ(inserted.color(), 4);
        EXPECT_TRUE(inserted.isSettling());
        const float offset = inserted.offsetAmount();
        EXPECT_GT(offset, 0.0f);
        // Drawn where it touched: one radius sum from the hit bubble's centre.
        EXPECT_NEAR((inserted.renderPosition() - chain->bubbleAt(c.hit == 0 ? 1 : c.hit).position()).length(), 1.0f,
                    1e-3f);
        // It slides into place at 5 units a second.
        pufferPopper::Bubble copy = inserted;
        copy.update(offset / 5.0f - 1e-4f);
        EXPECT_GT(copy.offsetAmount(), 0.0f);
        copy.update(2e-4f);
        EXPECT_FLOAT_EQ(copy.offsetAmount(), 0.0f);
    }
}

TEST_F(ChainTest, TheWalkVisitsTheBubbleThatTakesTheIndexOfARemovedOne) {
    startLevel();
    // Gap closing is turned off so that only the walk moves bubbles in this update.
    pufferPopper::options().closeAllGaps = false;
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({0, 1, 2});
    chain->bubbleAt(1).setPopped(true);
    // Popped bubble 1 is removed during the update, and bubble 2 slides into index 1. The walk
    // must still place it on the path, replacing the stale y of 5.
    chain->bubbleAt(2).setPosition(math::Vector3D(0, 5, 0));   // stale: the walk must place it
    chain->update(STEP);
    ASSERT_EQ(chain->bubbleCount(), 2u);
    const math::Vector3D placed = chain->bubbleAt(1).position();
    const math::Vector3D onPath = path->pointAt(chain->bubbleAt(1).distance());
    EXPECT_NEAR(placed.y, onPath.y, 1e-4f);
    EXPECT_NEAR(placed.x, onPath.x, 1e-4f);
}

TEST_F(ChainTest, CountsAndTheMostCommonColour) {
    startLevel();
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({2, 5, 5, 2, 3});
    EXPECT_EQ(chain->countColor(5), 2u);
    EXPECT_EQ(chain->countColor(2), 2u);
    // Colours 5 and 2 both appear twice.
    EXPECT_EQ(chain->mostCommonColor(), 5);   // ties go to the higher colour
    EXPECT_TRUE(chain->hasColor(3));
    // A popped bubble stays in the chain but no longer counts for its colour, so colour 3
    // disappears while a popped bubble is reported.
    chain->bubbleAt(4).setPopped(true);
    EXPECT_FALSE(chain->hasColor(3));
    EXPECT_TRUE(chain->hasPoppedBubble());
    EXPECT_FALSE(chain->hasPickupBubble());
}

}  // namespace
}  // namespace pufferpopper_testing

namespace pufferpopper_testing {
namespace {

// The alpha of the first vertex the bubble draws.
std::uint32_t drawnAlpha(pufferPopper::Bubble& bubble) {
    video_testing::RecordingCanvas canvas;
    bubble.render3D(canvas, Symbol::empty());
    canvas.flushBatch();
    // 1000 can't be an 8-bit alpha, so it marks that nothing was drawn.
    if (canvas.batches.empty() || canvas.batches[0].vertices.empty()) return 1000;
    // The alpha sits in the top byte of the packed colour.
    return canvas.batches[0].vertices[0].color >> 24;
}

TEST_F(ChainTest, PlainBubblesFadeNearTheFarEdgePickupBubblesNever) {
    // These pictures are registered before the level starts so the bubbles can draw with them.
    for (const char16_t* texture : {u"bubbleGreen", u"bubbleFullGreen", u"pickupCocoBombFill", u"pickupCocoBomb"})
        addTexture(texture);
    pufferPopper::Level& probe = startLevel();
    const math::Vector3D at(0.0f, 0.0f, -20.0f);
    // A first level finds the bubble's screen y. A second level is then read with a fade band from
    // 10 below that y to 40 above it.
    const float y = probe.camera()->project(at).y;
    // The band starts below the bubble's screen y and ends 40 pixels above it.
    const std::string band = "( fadeoutScreenY: [ " + std::to_string(y - 10.0f) + " " + std::to_string(y + 40.0f) + " ] )";
    pufferPopper::Level& level = readLevel(string::fromUtf8(band).text());
    // The second level's camera has to project the point to the same y, or the band would be
    // misplaced.
    ASSERT_NEAR(level.camera()->project(at).y, y, 1e-3f);
    pufferPopper::Bubble bubble;
    bubble.setColor(1);
    bubble.setRadius(0.5f);
    bubble.setPosition(at);
    // The bubble is 40 pixels short of the far end of a 50-pixel band, so its alpha is about 255 ×
    // 40 / 50 = 204.
    EXPECT_NEAR(static_cast<float>(drawnAlpha(bubble)), 255.0f * 40.0f / 50.0f, 2.0f);
    bubble.setPickup(pufferPopper::PICKUP_BOMB);
    // A pickup bubble at the same point is drawn fully opaque.
    EXPECT_EQ(drawnAlpha(bubble), 255u);
    // Below the band, a plain bubble is opaque.
    bubble.setPickup(0);
    // At z 5 the bubble lies below the band, so a plain bubble is opaque again.
    bubble.setPosition(math::Vector3D(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(drawnAlpha(bubble), 255u);
}

}  // namespace
}  // namespace pufferpopper_testing
