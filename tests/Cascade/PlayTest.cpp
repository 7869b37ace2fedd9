// Whole levels played headless by a scripted player (the hint's move, or a
// special piece when one rests): a catcher level, a tower level and a level
// full of pickups each end.

#include <gtest/gtest.h>

#include "Cascade/BoardTesting.h"
#include "Cascade/CascadeTesting.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"

namespace {

using namespace cascade_testing;
using cascade::Address;
using cascade::Level;

// Fixture for levels played headless: play() steps a level frame by frame and acts only when it is
// ready for a move.
class PlayTest : public CascadeFixture {
protected:
    void SetUp() override {
        CascadeFixture::SetUp();
        player->setGameLevel(Symbol(u"cascade"), 1);
        // A fixed seed makes the random draws repeat from run to run, so each run plays the same
        // game.
        math::seedRandom(11);
    }
    // Plays until the level is over or `frames` pass; the moves made.
    int play(Level& level, int frames, bool useSpecials = false) {
        int moves = 0;
        // The loop ends after `frames` frames or as soon as the level completes or fails, so the
        // move count covers only play before the end.
        for (int i = 0; i < frames && !level.isComplete() && !level.isFailed(); ++i) {
            // Clicks happen only while the level is playing, waiting for input, stable and still;
            // in any other frame the loop just advances time.
            if (level.state() == Level::PLAYING && level.isWaitingForInput() && level.board().isStable() &&
                !level.board().anyMoving()) {
                Address special;
                // The outer condition stops the column scan once a special piece is found, and the
                // inner break leaves the column. So the pick is the selectable special piece with
                // the lowest x, then the lowest y. With useSpecials false this loop never runs.
                for (int x = 0; x < level.board().width() && useSpecials && special.isNone(); ++x)
                    for (int y = 0; y < level.board().height(); ++y)
                        if (level.board().piece(x, y).isSpecial() && level.canSelect(Address{x, y})) {
                            special = Address{x, y};
                            break;
                        }
                // A special piece is set off by one click and counts as one move.
                if (!special.isNone()) {
                    click(special);
                    ++moves;
                } else {
                    // Without a special piece, the hint's cell and its partner are clicked as a
                    // swap. If partnerOf gives none, nothing is clicked this frame.
                    const Address from = level.board().findMove();
                    const Address to = partnerOf(level.board(), from);
                    if (!to.isNone()) {
                        click(from);
                        click(to);
                        ++moves;
                    }
                }
            }
            // Every pass advances exactly one frame, whether or not a move was made.
            frame();
        }
        return moves;
    }
};

TEST_F(PlayTest, ACatcherLevelCompletesWhenTheCatcherCelebratesAtItsFlag) {
    Level& level = makeLevel(u"( numColors: 4 goal: 12 gridWidth: 7 gridHeight: 6 "
                             u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] ] )");
    EXPECT_GT(play(level, 6000), 0);
    EXPECT_TRUE(level.isComplete());
    EXPECT_TRUE(level.fruitCatcher()->isCelebrating());
    // At the end the catcher must stand within 0.01 of pathX(1.25).
    EXPECT_NEAR(level.fruitCatcher()->position().x, level.fruitCatcher()->pathX(1.25f), 0.01f);
}

TEST_F(PlayTest, ATowerLevelCompletesWhenTheTowerCollapses) {
    Level& level = makeLevel(u"( numColors: 4 goal: 5 gridWidth: 7 gridHeight: 6 includeFruitCatcher: 'false' "
                             u"pirateTowerNumCannons: 2 "
                             u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] ] )");
    EXPECT_GT(play(level, 6000), 0);
    EXPECT_TRUE(level.isComplete());
    EXPECT_TRUE(level.pirateTower()->isCollapsed());
}

TEST_F(PlayTest, ALevelOfEveryPickupSetsThemOffAndEnds) {
    // The first pass keeps the level's default catcher. The second turns the catcher off and uses
    // a three-cannon tower. Both passes use the same pickup mix.
    for (const char16_t* critter : {u"", u"includeFruitCatcher: 'false' pirateTowerNumCannons: 3 "}) {
        Level& level = makeLevel(
            (std::u16string(u"( numColors: 8 goal: 150 gridWidth: 8 gridHeight: 8 pickupFrequency: 1 maxPickups: 6 "
                            u"pickupTypes: ( fire: 1 colorBomb: 1 areaBomb: 1 shake: 1 bouncer: 1 heatWave: 1 "
                            u"hummingbird: 1 flower: 1 cannon: 1 ) ") +
             critter + u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] ] )")
                .c_str());
        takeNotes("activatePowerup");
        const int moves = play(level, 20000, true);
        EXPECT_TRUE(level.isComplete() || level.isFailed());
        // The message reports moves, popped fruit and state, so a run that never set off a pickup
        // can be diagnosed.
        EXPECT_FALSE(takeNotes("activatePowerup").empty()) << moves << " moves, " << level.poppedFruit() << " popped, state " << level.state();
    }
}

}  // namespace
