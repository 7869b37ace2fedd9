// The mermaid and the pearl: the discard and its swap, idling with and
// without the fan's flourish, the glide between rooms, the celebration, and
// the pearl from resting to following her.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/Mermaid.h"
#include "FishSwap/source/Pearl.h"
#include "particleSystem/ParticleSystem.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Level;
using fishSwap::Mermaid;
using fishSwap::Pearl;

class MermaidTest : public SwapLevelTest {
protected:
    // Two rooms; the mermaid left of the first room's middle, right of the second's.
    Level& twoRooms() {
        return readLevel("( size: [ 6 1 ] genericWeights: ( species0: 1 ) pearlPosition: [ 200 -80 0 ] "
                         "  rooms: [ ( cameraPosition: [ 64 0 600 ] mermaidPosition: [ -100 0 0 ] firstColumn: 0 ) "
                         "           ( cameraPosition: [ 256 0 600 ] mermaidPosition: [ 400 50 0 ] firstColumn: 3 ) ] "
                         "  grid: " + fullGrid(6, 1) + " )");
    }
    Mermaid& mermaid() { return swap().mermaid(); }
};

// The level update hands her a fish that matches nowhere, so she starts a discard. The loop runs
// at most 150 updates, about 5 s at the 0.033 s step, while she is busy. It logs each script note
// and the first update on which the selector's fish is no longer attracted. The expected timing is
// 2 s of discard, then her 1 s swap, with the new fish appearing halfway through the swap.
TEST_F(MermaidTest, ADiscardTakesTwoSecondsAndHerSwapTheNewFishPlacedOnceAtItsHalf) {
    Level& level = twoRooms();
    fill({"111111"});
    level.update(STEP);   // she is given a fish of species 0, which matches nowhere
    ASSERT_EQ(level.state(), Level::DISCARDING);
    ASSERT_EQ(mermaid().state(), Mermaid::PRE_DISCARD);
    const Vector3D hand = mermaid().swapPoint();
    // Her point (-100, 0, 0) lies left of the first room's camera at x 64, so she faces right and
    // the hand sits at the scaled (30, 20) offset on her right.
    EXPECT_EQ(hand, Vector3D(-100 + 30 * Mermaid::SCALE, 20 * Mermaid::SCALE, 0)) << "facing right";
    takeNotes();
    std::vector<std::pair<std::string, float>> seen;
    float time = 0.0f;
    // After the first update the preDiscardFish script must still have a live interpreter, since
    // the discard is only starting.
    EXPECT_NE(engine->scriptManager().findInterpreter(Symbol(u"preDiscardFish")), nullptr) << "left to run";
    bool replaced = false;
    for (int i = 0; i < 150 && mermaid().isBusy(); ++i) {
        level.update(STEP);
        time += STEP;
        for (const std::string& note : takeNotes()) seen.push_back({note, time});
        // The flag records the replacement only once, on the first update the held fish stops
        // being attracted, and checks it appears exactly at her hand.
        if (!replaced && !level.selector().fish()->isAttracted()) {
            replaced = true;
            seen.push_back({"new fish", time});
            EXPECT_EQ(level.selector().fish()->position(), hand);
        }
    }
    EXPECT_NEAR(time, 3.0f, 2 * STEP) << "2 s and the 1 s of her swap";
    ASSERT_EQ(seen.size(), 2u) << "the swap once";
    EXPECT_EQ(seen[0].first, "discardFishTransformed");
    EXPECT_NEAR(seen[0].second, 2.5f, 2 * STEP) << "2 s, then half of the swap";
    EXPECT_EQ(seen[1].first, "new fish");
    // Exact float equality means the new fish is placed on the same update that emits
    // discardFishTransformed.
    EXPECT_EQ(seen[1].second, seen[0].second);
    EXPECT_EQ(mermaid().state(), Mermaid::IDLE);
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidFanRaised"));
}

// The defined script writes its world position as a note, which lets the place where the fan's
// script runs be read back from the notes.
TEST_F(MermaidTest, IdlingAfterASwapRaisesTheFanAtOnceOtherwiseTheFanOpensFirst) {
    define(u"mermaidOpenFan", u"'worldPosition' lookup fishSwapNote");
    twoRooms();
    // Fresh: the fan opens (0.5 s), then its script runs at the fan's bubbles.
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidOpenFan"));
    unsigned updates = 0;
    while (mermaid().skeleton() == Symbol(u"mermaidOpenFan") && updates < 100) {
        mermaid().update(STEP);
        ++updates;
    }
    // Counting updates until the skeleton changes measures the opening: about 15 updates of 0.033
    // s give 0.5 s, within one step.
    EXPECT_NEAR(updates * STEP, 0.5f, STEP);
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidFanRaised"));
    // The bubbles sit at her x with a height of 10 scaled units, and the note is that vector's
    // token display string.
    const std::string bubbles = bang::Token(Vector3D(-100, 10 * Mermaid::SCALE, 0).toArray()).toDisplayString().toUtf8();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{bubbles}));

    // After the swap of a discard: raised at once, no flourish.
    mermaid().setState(Mermaid::DISCARD);
    // Entering DISCARD shows the swap skeleton; going idle from there must skip the open-fan
    // flourish, which 30 further updates (about 1 s) confirm.
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidSwap"));
    mermaid().goIdle();
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidFanRaised"));
    for (int i = 0; i < 30; ++i) mermaid().update(STEP);
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidFanRaised"));
}

// With door 0 open and the grid full, one update moves the level into room 1. She swims toward
// that room's point, and her x must never decrease on the way.
TEST_F(MermaidTest, AMoveEndsExactlyAtTheRoomsPointOnTheFirstUpdateAfterItsDuration) {
    Level& level = twoRooms();
    door(0).setState(fishSwap::Door::OPEN, level.grid());
    fill({"111111"});
    level.setState(Level::PLAYING);
    // Into the last room: she swims there, facing right, then celebrates.
    level.update(STEP);
    ASSERT_EQ(level.currentRoomIndex(), 1u);
    ASSERT_EQ(mermaid().state(), Mermaid::MOVING);
    EXPECT_EQ(mermaid().skeleton(), Symbol(u"mermaidSwim"));
    EXPECT_TRUE(mermaid().isFacingRight());
    float last = mermaid().position().x;
    unsigned updates = 0;
    while (mermaid().state() == Mermaid::MOVING && updates < 100) {
        mermaid().update(STEP);
        ++updates;
        EXPECT_GE(mermaid().position().x, last);
        last = mermaid().position().x;
    }
    // Thirty updates give 0.99 s, still short of the 1 s move, so the thirty-first update, at
    // 1.023 s, is the one that snaps her onto the point.
    EXPECT_EQ(updates, 31u) << "1.023 s: the first update after 1 s";
    EXPECT_EQ(mermaid().position(), Vector3D(400, 50, 0));
    EXPECT_EQ(mermaid().state(), Mermaid::CELEBRATING) << "the level is completing";
    // At the second room her point x 400 is right of its camera at 256, so she turns to face left.
    EXPECT_FALSE(mermaid().isFacingRight()) << "her point lies right of the room's camera";
    // Ninety-two more updates (about 3 s) of celebration bring her to swimming away.
    for (int i = 0; i < 92; ++i) mermaid().update(STEP);
    EXPECT_EQ(mermaid().state(), Mermaid::SWIMMING_AWAY);
    const float away = mermaid().position().x;
    mermaid().update(STEP);
    // One step moves her by 400 times STEP, a speed of 400 units per second. After another 152
    // updates she is gone and stays put.
    EXPECT_NEAR(mermaid().position().x - away, 400.0f * STEP, 1e-3f);
    for (int i = 0; i < 152; ++i) mermaid().update(STEP);
    EXPECT_EQ(mermaid().state(), Mermaid::GONE);
    const Vector3D gone = mermaid().position();
    mermaid().update(STEP);
    EXPECT_EQ(mermaid().position(), gone);
}

TEST_F(MermaidTest, ThePearlRestsStillThenIsCapturedFliesToTheMermaidAndFollowsHer) {
    // Registering the pearlSparkle particle system lets the pearl create its sparkle, which is
    // asserted non-null below.
    addParticleSystem(u"pearlSparkle");
    Level& level = twoRooms();
    Pearl& pearl = level.pearl();
    ASSERT_EQ(pearl.state(), Pearl::RESTING);
    ASSERT_NE(pearl.sparkle(), nullptr);
    for (int i = 0; i < 30; ++i) pearl.update(STEP);
    // While resting, the sparkle's first emitter does not age and the pearl stays at the level's
    // pearlPosition.
    EXPECT_EQ(pearl.sparkle()->emitter(0)->age, 0.0f) << "its sparkle stands still";
    EXPECT_EQ(pearl.position(), Vector3D(200, -80, 0));
    EXPECT_EQ(pearl.skeleton(), Symbol(u"pearl"));

    pearl.setState(Pearl::CAPTURED);
    EXPECT_EQ(pearl.skeleton(), Symbol(u"pearlCaptured"));
    pearl.update(STEP);
    EXPECT_GT(pearl.sparkle()->emitter(0)->age, 0.0f);
    // The 16 updates since capture bring it to FLYING, and 91 more bring it to FOLLOWING at the
    // first room's mermaid point plus MERMAID_OFFSET.
    for (int i = 0; i < 15; ++i) pearl.update(STEP);
    EXPECT_EQ(pearl.state(), Pearl::FLYING);
    for (int i = 0; i < 91; ++i) pearl.update(STEP);
    EXPECT_EQ(pearl.state(), Pearl::FOLLOWING);
    EXPECT_EQ(pearl.position(), Vector3D(-100, 0, 0) + Pearl::MERMAID_OFFSET) << "by the current room's mermaid point";
    mermaid().setPosition(Vector3D(10, 20, 0));
    pearl.update(STEP);
    // One update after she is moved, the pearl is at her new position plus the same offset. Both
    // expectations together give an offset of (-50, -100, 0), so (10, 20, 0) becomes (-40, -80,
    // 0).
    EXPECT_EQ(pearl.position(), Vector3D(-40, -80, 0));
}

}  // namespace
