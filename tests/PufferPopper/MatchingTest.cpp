#include <algorithm>
#include <cctype>
#include <string>

#include "ChainTesting.h"

namespace pufferpopper_testing {
namespace {

class MatchingTest : public ChainTest {
protected:
    // The "match" scripts run so far whose arguments held the run's size and
    // the chain's combo count (the scripts run first).
    unsigned matches(unsigned count, unsigned combo) {
        runScripts();
        // The key's number, whole (not the start of a longer one).
        auto holds = [](const std::string& given, const std::string& key, unsigned value) {
            const std::string wanted = " " + key + ": " + std::to_string(value);
            for (std::size_t at = given.find(wanted); at != std::string::npos; at = given.find(wanted, at + 1)) {
                const std::size_t after = at + wanted.size();
                if (after == given.size() || !std::isdigit(static_cast<unsigned char>(given[after]))) return true;
            }
            return false;
        };
        unsigned found = 0;
        for (std::size_t i = 1; i < scriptNotes().size(); ++i) {
            const std::string& given = scriptNotes()[i - 1];
            if (scriptNotes()[i] == "match" && holds(given, "count", count) && holds(given, "comboCount", combo))
                ++found;
        }
        return found;
    }
    // Updates until no bubble pulls back or pops (at most 3 s).
    static void settle(pufferPopper::Chain& chain) {
        for (int i = 0; i < 90 && (i < 2 || chain.hasPullingBubble() || chain.hasPoppedBubble()); ++i) chain.update(STEP);
    }
};

TEST_F(MatchingTest, TwoNeverBurstThreeDo) {
    pufferPopper::Level& level = startLevel();
    level.setStopTime(100.0f);
    std::unique_ptr<pufferPopper::Chain> two = chainOf({1, 1, 2});
    EXPECT_FALSE(two->checkMatch(0));
    EXPECT_FALSE(two->bubbleAt(0).isPopped());
    std::unique_ptr<pufferPopper::Chain> three = chainOf({2, 1, 1, 1, 2});
    EXPECT_TRUE(three->checkMatch(2));
    EXPECT_FALSE(three->bubbleAt(0).isPopped());
    for (std::uint32_t i = 1; i <= 3; ++i) EXPECT_TRUE(three->bubbleAt(i).isPopped());
    EXPECT_FALSE(three->bubbleAt(4).isPopped());
    EXPECT_EQ(noteCount("bubblePop"), 3u);

    // The match script runs as a process after the pops.
    EXPECT_EQ(noteCount("match"), 0u);
    runScripts();
    ASSERT_EQ(noteCount("match"), 1u);
    const std::string& given = scriptNotes()[scriptNotes().size() - 2];
    for (const char* part : {"count: 3", "colorName: green", "color: [0.3 1 0.3 1]", "comboCount: 0",
                             "matchedPickup: 'false'", "x: ", "y: "})
        EXPECT_NE(given.find(part), std::string::npos) << part << " in " << given;
}

TEST_F(MatchingTest, GapsCloseAtThePufferOrBetweenEqualColoursUnlessAllClose) {
    struct Case {
        bool closeAllGaps;
        std::vector<std::int32_t> colors;
        std::uint32_t popped;
        bool closes;
    };
    const Case cases[] = {
        {false, {1, 2, 3}, 1, false},
        {false, {1, 2, 1}, 1, true},
        {false, {2, 1, 3}, 0, true},
        {true, {1, 2, 3}, 1, true},
    };
    for (const Case& c : cases) {
        pufferPopper::Level& level = startLevel();
        level.setStopTime(100.0f);
        pufferPopper::options().closeAllGaps = c.closeAllGaps;
        std::unique_ptr<pufferPopper::Chain> chain = chainOf(c.colors);
        chain->bubbleAt(c.popped).pop();
        chain->update(STEP);
        ASSERT_EQ(chain->bubbleCount(), 2u);
        EXPECT_EQ(chain->bubbleAt(c.popped).isPullingBack(), c.closes) << c.closeAllGaps << " " << c.popped;
    }
}

TEST_F(MatchingTest, ClosingGapsBurstAgainAndCountCombos) {
    pufferPopper::Level& level = startLevel();
    level.setStopTime(100.0f);
    // B B A A x A B: popping x brings A A and A together (combo 1), which
    // brings B B and B together (combo 2).
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({2, 2, 0, 0, 5, 0, 2});
    chain->bubbleAt(4).pop();
    settle(*chain);
    EXPECT_EQ(matches(3, 1), 1u);
    EXPECT_EQ(matches(3, 2), 1u);
    EXPECT_EQ(chain->bubbleCount(), 0u);
    EXPECT_EQ(level.bestCombo(), 2);
    EXPECT_EQ(level.results().biggestCombo, 2u);
    chain->update(STEP);
    EXPECT_EQ(chain->comboCount(), 0u);

    // A later combo of 1 leaves the best combo as it was.
    std::unique_ptr<pufferPopper::Chain> again = chainOf({0, 0, 5, 0});
    again->bubbleAt(2).pop();
    settle(*again);
    EXPECT_EQ(matches(3, 1), 2u);
    EXPECT_EQ(level.bestCombo(), 2);
}

TEST_F(MatchingTest, AClosingWithoutABurstMovesTheChainAndPufferBack) {
    pufferPopper::Level& level = startLevel();
    level.setStopTime(100.0f);
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({1, 5, 3, 4}, 3.0f);
    chain->bubbleAt(1).pop();
    float impact = 0.0f;
    for (int i = 0; i < 60 && impact == 0.0f; ++i) {
        chain->update(STEP);
        if (chain->bubbleCount() == 3 && !chain->hasPullingBubble() && chain->speed() < 0.0f) impact = chain->speed();
    }
    ASSERT_LT(impact, 0.0f);
    // Every bubble moves back at the impact speed; the puffer took it too and
    // already speeds up again at the pusher's acceleration.
    const float back = chain->bubbleAt(0).velocity();
    EXPECT_LT(back, 0.0f);
    for (std::uint32_t i = 0; i < chain->bubbleCount(); ++i) EXPECT_NEAR(chain->bubbleAt(i).velocity(), back, 1e-4f) << i;
    EXPECT_NEAR(impact, back + 30.0f * STEP, 1e-4f);
    EXPECT_EQ(matches(3, 1), 0u);
}

TEST_F(MatchingTest, ABurstPickupStopsThePushersAndRunsItsScriptFirst) {
    pufferPopper::Level& level = startLevel();
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({3, 3, 3});
    chain->bubbleAt(1).setPickup(pufferPopper::PICKUP_SHOWER);
    EXPECT_TRUE(chain->checkMatch(0));
    EXPECT_FLOAT_EQ(level.stopTime(), 0.3f);
    // Freed while the level still reveals its tracks and the launcher is
    // ready: the pickup waits for the shot in flight to end.
    EXPECT_EQ(level.pendingPickup(), pufferPopper::PICKUP_SHOWER);
    EXPECT_EQ(noteCount("bubblePickupPop"), 1u);
    EXPECT_EQ(noteCount("bubblePop"), 2u);
    const std::string* pickupArguments = nullptr;
    for (std::size_t i = 1; i < scriptNotes().size(); ++i)
        if (scriptNotes()[i] == "bubblePickupPop") pickupArguments = &scriptNotes()[i - 1];
    ASSERT_NE(pickupArguments, nullptr);
    EXPECT_NE(pickupArguments->find("pickup: shower"), std::string::npos) << *pickupArguments;
    EXPECT_NE(pickupArguments->find("color: 'magenta'"), std::string::npos) << *pickupArguments;
    runScripts();
    EXPECT_NE(scriptNotes()[scriptNotes().size() - 2].find("matchedPickup: 'true'"), std::string::npos);
}

TEST_F(MatchingTest, AbsorbingPutsTheOlderBubblesInFrontAndTheFirstFallsBack) {
    startLevel();
    std::unique_ptr<pufferPopper::Chain> older = chainOf({1, 2}, 10.0f);
    std::unique_ptr<pufferPopper::Chain> newer = chainOf({3, 4});
    newer->absorb(*older);
    EXPECT_EQ(colorsOf(*newer), (std::vector<std::int32_t>{3, 4, 1, 2}));
    EXPECT_TRUE(newer->bubbleAt(2).isPullingBack());
    EXPECT_FALSE(newer->bubbleAt(3).isPullingBack());
    EXPECT_FLOAT_EQ(newer->bubbleAt(2).distance(), 10.0f);
    EXPECT_EQ(older->bubbleCount(), 2u);
    EXPECT_FALSE(older->bubbleAt(0).isPullingBack());
}

TEST_F(MatchingTest, ChainsRollIntoTheCastleAndThaw) {
    pufferPopper::Level& level = startLevel(u"( )", 10.0f);
    std::unique_ptr<pufferPopper::Chain> chain = chainOf({0, 1, 2}, 6.0f);
    for (int i = 0; i < 70; ++i) chain->update(STEP);   // past the rising
    chain->freeze(10.0f);
    chain->runIntoCastle(STEP);
    EXPECT_FALSE(chain->puffer().isFrozen());
    float fastest = 0.0f;
    for (int i = 0; i < 200 && chain->bubbleCount() > 0; ++i) {
        chain->runIntoCastle(STEP);
        fastest = std::max(fastest, chain->speed());
    }
    EXPECT_EQ(chain->bubbleCount(), 0u);
    EXPECT_FLOAT_EQ(fastest, 12.5f);
    EXPECT_EQ(noteCount("smashCastle"), 3u);
    // Screen x, then y, of the path's end.
    const math::Vector2D end = level.camera()->project(path->endPoint());
    std::size_t at = 0;
    for (std::size_t i = 0; i < scriptNotes().size(); ++i)
        if (scriptNotes()[i] == "smashCastle") at = i;
    ASSERT_GE(at, 2u);
    EXPECT_NEAR(std::stof(scriptNotes()[at - 1]), end.x, 0.01f);
    EXPECT_NEAR(std::stof(scriptNotes()[at - 2]), end.y, 0.01f);
}

}  // namespace
}  // namespace pufferpopper_testing
