// The pickups of the board's special pieces, set off in a real level: the
// colour bomb and its sparks, the bumblebee bomb, the lightning, the sun, the
// flower, the ladybug, the hummingbirds, the fire beetle and its trails, and
// the cannon.

#include <gtest/gtest.h>

#include <map>

#include "Cascade/CascadeTesting.h"
#include "Cascade/source/PickupBombs.h"
#include "Cascade/source/PickupCreatures.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"

namespace {

using namespace cascade_testing;
using cascade::Address;
using cascade::Board;
using cascade::Level;
using cascade::Piece;
using cascade::Pickup;

constexpr float PICKUP_STEP = 0.02f;

class PickupTest : public CascadeFixture {
protected:
    void SetUp() override {
        CascadeFixture::SetUp();
        player->setGameLevel(Symbol(u"cascade"), 1);
    }
    // A level of 9 by 9 cells without sources (nothing refills) and no critter.
    Level& board9(const char16_t* extra = u"") {
        return makeLevel((std::u16string(u"( numColors: 5 gridWidth: 9 gridHeight: 9 fruitCatcherDefinition: 'none' ") +
                          extra + u" )")
                             .c_str());
    }
    // Sets off the special piece of the kind placed at the cell; the pickup
    // now running.
    Pickup& setOff(Level& level, int kind, const Address& cell) {
        level.board().piece(cell).setPickupKind(kind);
        const std::size_t before = level.board().activePickupCount();
        level.activatePowerup(cell.x, cell.y);
        EXPECT_EQ(level.board().activePickupCount(), before + 1);
        // The new pickup is taken to be the last one in the active list. The expectation above has
        // already checked that exactly one pickup was added.
        return level.board().activePickup(level.board().activePickupCount() - 1);
    }
    // The cells whose pieces pop now, and have not been counted yet.
    std::vector<Address> newlyPopping(Level& level, std::map<std::pair<int, int>, bool>& seen) {
        // Scans column by column, with x outer and y inner, so the cells come back in that order.
        // The map remembers cells already reported, so a piece that stays POPPING over many
        // updates is counted once.
        std::vector<Address> found;
        for (int x = 0; x < level.board().width(); ++x)
            for (int y = 0; y < level.board().height(); ++y)
                if (level.board().piece(x, y).state == Piece::POPPING && !seen[{x, y}]) {
                    // Marking the cell keeps it from being reported again by later calls. The
                    // lookup in the condition above has already inserted false for any cell not
                    // yet seen.
                    seen[{x, y}] = true;
                    found.push_back(Address{x, y});
                }
        return found;
    }
};

// Every piece but the bomb's own has colour 0. The bomb's cell has colour 3, which no other piece
// shares, so the bomb finds no target and finishes on being set off.
TEST_F(PickupTest, AColourBombWithoutTargetsFinishesAtOnce) {
    Level& level = board9();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) level.board().piece(x, y).setColour(0);
    level.board().piece(4, 4).setColour(3);
    Pickup& bomb = setOff(level, cascade::PICKUP_COLOR_BOMB, Address{4, 4});
    EXPECT_TRUE(bomb.isFinished());
    // A single board update is enough to drop the finished pickup from the active list.
    level.board().update(PICKUP_STEP);
    EXPECT_EQ(level.board().activePickupCount(), 0u);
    EXPECT_EQ(engine->score(), 0u);
}

// Four pieces share colour 2: the bomb's own cell (4,4), (1,1), (7,7), and (7,1), which also
// carries a flower.
TEST_F(PickupTest, SparksPopTheirTargetsButNotOneThatPoppedFirst) {
    Level& level = board9();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) level.board().piece(x, y).setColour(0);
    level.board().piece(1, 1).setColour(2);
    level.board().piece(7, 7).setColour(2);
    level.board().piece(7, 1).setColour(2);
    level.board().piece(7, 1).setPickupKind(cascade::PICKUP_FLOWER);   // carries a pickup: no spark
    level.board().piece(4, 4).setColour(2);
    auto& bomb = static_cast<cascade::PickupColorBomb&>(setOff(level, cascade::PICKUP_COLOR_BOMB, Address{4, 4}));
    // There are two sparks, for (1,1) and (7,7). The bomb's own cell gets none, and neither does
    // the flowered (7,1).
    ASSERT_EQ(bomb.sparkCount(), 2u);
    // The one at (7, 7) pops before its spark arrives.
    level.board().piece(7, 7).pop(0, 10.0f, level);
    // Arrivals are counted before each update, so one more update runs after both sparks have
    // arrived. The cap of 2000 steps is 40 s.
    int arrived = 0;
    for (int i = 0; i < 2000 && arrived < 2; ++i) {
        arrived = 0;
        for (std::size_t s = 0; s < bomb.sparkCount(); ++s) arrived += bomb.spark(s).hasArrived() ? 1 : 0;
        bomb.update(PICKUP_STEP);
    }
    EXPECT_EQ(level.board().piece(1, 1).state, Piece::POPPING);
    EXPECT_EQ(level.board().piece(1, 1).popCause, Pickup::POPPED_BY_SPARK);
    // Only the spark at (1,1) adds powerupPoints. The spark reaching (7,7) finds a piece already
    // popping, with a 10 s delay, and scores nothing.
    EXPECT_EQ(engine->score(), static_cast<unsigned>(cascade::engineOptions().powerupPoints)) << "one spark scored";
    EXPECT_EQ(level.board().piece(7, 1).state, Piece::RESTING) << "a special piece is no target";
}

TEST_F(PickupTest, AnAreaBombAtTheEdgeStrikesItsNeighboursOneByOne) {
    Level& level = board9();
    const Address corner{0, 0};
    Pickup& bomb = setOff(level, cascade::PICKUP_AREA_BOMB, corner);
    std::vector<int> expected;
    // Holds one flag per direction: 1 where the corner (0,0) has a neighbour on the board, and 0
    // where neighbour returns none.
    for (int d = 0; d < Board::DIRECTIONS; ++d) expected.push_back(level.board().neighbour(0, 0, d).isNone() ? 0 : 1);
    std::map<std::pair<int, int>, bool> seen;
    std::vector<std::pair<Address, float>> strikes;
    float busyUntil = 0.0f;
    // 200 steps of 0.02 s give the bomb 4 s to strike.
    for (int i = 1; i <= 200; ++i) {
        bomb.update(PICKUP_STEP);
        // Keeps the last elapsed time at which the bomb still reported itself busy.
        if (bomb.isBusy()) busyUntil = bomb.elapsed();
        for (const Address& cell : newlyPopping(level, seen)) strikes.push_back({cell, bomb.elapsed()});
    }
    // These are the strike times of the six directions, after a 0.5 s lead. For example, direction
    // 2 strikes at 0.5 + 1.1 = 1.6 s, with a tolerance of 2.5 steps (0.05 s).
    const float times[6] = {0.78f, 0.96f, 1.1f, 1.24f, 1.35f, 1.44f};
    std::size_t k = 0;
    // Directions are taken in order and matched one by one with the strikes in time order,
    // skipping those with no neighbour. Strikes must therefore come in direction order.
    for (int d = 0; d < Board::DIRECTIONS; ++d) {
        if (!expected[d]) continue;
        ASSERT_LT(k, strikes.size());
        EXPECT_EQ(strikes[k].first, level.board().neighbour(0, 0, d));
        EXPECT_NEAR(strikes[k].second, 0.5f + times[d], 2.5f * PICKUP_STEP) << "direction " << d;
        ++k;
    }
    EXPECT_EQ(strikes.size(), k) << "only neighbours that exist";
    // Busy lasts until direction 5's time, 0.5 + 1.44 = 1.94 s, whichever directions actually have
    // a cell at this corner.
    EXPECT_NEAR(busyUntil, 0.5f + 1.44f, 2.5f * PICKUP_STEP) << "busy until its last direction";
    EXPECT_TRUE(bomb.isFinished() || bomb.elapsed() < 3.5f);
}

TEST_F(PickupTest, AStruckSpecialPieceIsSetOffAndRunsInTheSamePass) {
    Level& level = board9();
    const Address bombAt{4, 4};
    // Direction 0 from (4,4) is struck 0.5 + 0.78 = 1.28 s in, by the timings of the test above.
    const Address next = level.board().neighbour(4, 4, 0);
    level.board().piece(next).setPickupKind(cascade::PICKUP_HEAT_WAVE);
    setOff(level, cascade::PICKUP_AREA_BOMB, bombAt);
    // Board updates run until the struck heat-wave piece adds a second active pickup, for at most
    // 200 steps (4 s).
    for (int i = 0; i < 200 && level.board().activePickupCount() < 2; ++i) level.board().update(PICKUP_STEP);
    ASSERT_EQ(level.board().activePickupCount(), 2u);
    // An elapsed of exactly one step shows that the new pickup was updated in the same board pass
    // that set it off.
    EXPECT_FLOAT_EQ(level.board().activePickup(1).elapsed(), PICKUP_STEP) << "updated in the pass that set it off";
    EXPECT_EQ(level.board().piece(next).state, Piece::EMPTY) << "set off, not popped";
}

TEST_F(PickupTest, ALightningThatChoosesNothingStillFlashesShakesAndEnds) {
    Level& level = board9();
    // A probability below zero lets no piece through, so the bolt chooses nothing.
    cascade::engineOptions().lightningShakeProbability = -1.0f;
    auto& shake = static_cast<cascade::PickupShake&>(setOff(level, cascade::PICKUP_SHAKE, Address{4, 4}));
    EXPECT_TRUE(shake.chosen().empty());
    EXPECT_FLOAT_EQ(level.flashOver().duration(), 0.5f);
    EXPECT_FLOAT_EQ(level.flashUnder().duration(), 1.0f);
    shake.update(PICKUP_STEP);
    EXPECT_EQ(shake.phase(), 1);
    EXPECT_FLOAT_EQ(level.shakeTime(), 1.0f);
    // This counts the update already made above, so updates times the step gives the whole run
    // time.
    int updates = 1;
    while (!shake.isFinished() && updates < 1000) {
        shake.update(PICKUP_STEP);
        ++updates;
    }
    // 0.02 s steps: each of its three changes of phase comes up to a step late.
    EXPECT_NEAR(updates * PICKUP_STEP, 1.8f, 4.0f * PICKUP_STEP);
    // Nothing was chosen and nothing popped, so there is no score.
    EXPECT_EQ(engine->score(), 0u);

    // Every eligible piece chosen: each shakes, then pops with a delay.
    cascade::engineOptions().lightningShakeProbability = 1.0f;
    Level& full = board9();
    // The corner piece is fully frozen, which keeps it out of the bolt's choice.
    full.board().piece(0, 0).setFreezeLevel(cascade::engineOptions().fullFreeze);
    auto& all = static_cast<cascade::PickupShake&>(setOff(full, cascade::PICKUP_SHAKE, Address{4, 4}));
    // The 81 cells, less the bolt's own (4,4) and the frozen (0,0), leave 79.
    EXPECT_EQ(all.chosen().size(), 79u) << "not the bolt's own cell nor the fully frozen piece";
    all.update(PICKUP_STEP);
    EXPECT_GT(full.board().piece(1, 1).shakeMagnitude, 0.0f);
    // 80 more steps (1.6 s) bring the chosen pieces to their pop, which carries a 0.3 s delay.
    for (int i = 0; i < 80; ++i) all.update(PICKUP_STEP);
    EXPECT_EQ(full.board().piece(1, 1).state, Piece::POPPING);
    EXPECT_FLOAT_EQ(full.board().piece(1, 1).popDelay, 0.3f);
    // The fully frozen corner was never chosen, so it still rests.
    EXPECT_EQ(full.board().piece(0, 0).state, Piece::RESTING);
}

TEST_F(PickupTest, TheSunThawsOnlyPiecesRestingAtThreeSeconds) {
    Level& level = board9();
    level.board().piece(1, 1).setFreezeLevel(2);
    Pickup& sun = setOff(level, cascade::PICKUP_HEAT_WAVE, Address{4, 4});
    while (sun.elapsed() < 2.9f) sun.update(PICKUP_STEP);
    // At 2.9 s the thaw has not yet come.
    EXPECT_EQ(level.board().piece(1, 1).freezeLevel, 2);
    while (sun.elapsed() < 3.1f) sun.update(PICKUP_STEP);
    EXPECT_EQ(level.board().piece(1, 1).freezeLevel, 0);
    // This piece is frozen after the 3 s thaw, so the sun must leave it as it is.
    level.board().piece(2, 2).setFreezeLevel(3);
    while (!sun.isFinished()) sun.update(PICKUP_STEP);
    EXPECT_EQ(level.board().piece(2, 2).freezeLevel, 3) << "frozen after the thaw";
    EXPECT_NEAR(sun.elapsed(), 4.0f, 2.0f * PICKUP_STEP);
    frame();
    // Exactly one unfreezePiece note is taken, matching the single thaw of (1,1).
    EXPECT_EQ(takeNotes("unfreezePiece").size(), 1u);
}

TEST_F(PickupTest, TheFlowerStrikesSixThenTwelve) {
    Level& level = board9();
    Pickup& flower = setOff(level, cascade::PICKUP_FLOWER, Address{4, 4});
    std::map<std::pair<int, int>, bool> seen;
    std::vector<std::size_t> waves;
    for (int i = 0; i < 150; ++i) {
        flower.update(PICKUP_STEP);
        const std::size_t popped = newlyPopping(level, seen).size();
        // Each entry is the number of pieces that began popping in one update. {6, 12} therefore
        // means two waves, each landing in a single update, within 150 steps (3 s).
        if (popped) waves.push_back(popped);
    }
    EXPECT_EQ(waves, (std::vector<std::size_t>{6, 12}));
    EXPECT_EQ(takeNotes("pollenBurst").size(), 1u);
    EXPECT_TRUE(flower.isFinished());
    // Each of the 18 struck pieces scores powerupPoints.
    EXPECT_EQ(engine->score(), 18u * static_cast<unsigned>(cascade::engineOptions().powerupPoints));
}

// ---- creatures -------------------------------------------------------------------------------------------

TEST_F(PickupTest, AnEnclosedLadybugStrikesItsCellUntilItsBouncesAreUsed) {
    // A single cell amid holes.
    Level& level = makeLevel(u"( numColors: 3 gridWidth: 3 gridHeight: 3 fruitCatcherDefinition: 'none' grid: [ "
                             u"[ [ 2 0 ] [ 2 0 ] [ 2 0 ] ] [ [ 2 0 ] [ 0 0 ] [ 2 0 ] ] [ [ 2 0 ] [ 2 0 ] [ 2 0 ] ] ] )");
    // Every neighbour of (1,1) is a hole, so the ladybug's next cell is its own.
    auto& bug = static_cast<cascade::PickupBouncer&>(setOff(level, cascade::PICKUP_BOUNCER, Address{1, 1}));
    EXPECT_EQ(bug.next(), (Address{1, 1})) << "nowhere to go";
    int strikes = 0;
    float lastStrike = 0.0f;
    for (int i = 0; i < 200 && bug.phase() != cascade::PickupBouncer::FLYING_AWAY; ++i) {
        // Refilled at once, a plain piece.
        level.board().piece(1, 1).setState(Piece::RESTING);
        level.board().piece(1, 1).setPickupKind(cascade::PICKUP_NORMAL);
        level.board().piece(1, 1).setColour(1);
        bug.update(PICKUP_STEP);
        if (level.board().piece(1, 1).state == Piece::POPPING) {
            ++strikes;
            // A lastStrike of 0 means no strike yet, since elapsed is above 0 after any update.
            // Later strikes must come 0.1 s apart, within 1.5 steps.
            if (lastStrike > 0.0f) {
                EXPECT_NEAR(bug.elapsed() - lastStrike, 0.1f, 1.5f * PICKUP_STEP);
            }
            lastStrike = bug.elapsed();
        }
    }
    EXPECT_EQ(strikes, 5) << "a strike for each of its four bounces and the last";
    EXPECT_EQ(bug.phase(), cascade::PickupBouncer::FLYING_AWAY);
    EXPECT_FALSE(bug.isBusy());
}

TEST_F(PickupTest, ALadybugNeverTurnsBackWhileAnotherWayIsOpen) {
    // A corridor two cells wide: at its end the way back is not the only way.
    for (int seed = 1; seed <= 20; ++seed) {
        // Each seed gives a different random walk on the same 9 by 9 board.
        math::seedRandom(static_cast<std::uint32_t>(seed));
        Level& level = board9();
        auto& bug = static_cast<cascade::PickupBouncer&>(setOff(level, cascade::PICKUP_BOUNCER, Address{4, 4}));
        int previous = bug.heading();
        for (int i = 0; i < 400 && bug.phase() != cascade::PickupBouncer::FLYING_AWAY; ++i) {
            bug.update(PICKUP_STEP);
            if (bug.heading() != previous) {
                // With six directions, (h + 3) % 6 is the reverse of h. For example, a change from
                // heading 1 to heading 4 is a turn back.
                EXPECT_NE(bug.heading(), (previous + 3) % 6) << "seed " << seed;
                previous = bug.heading();
            }
        }
    }
}

TEST_F(PickupTest, HummingbirdsFinishWhenBothHaveLeftTheScreen) {
    Level& level = board9();
    auto& birds =
        static_cast<cascade::PickupHummingbird&>(setOff(level, cascade::PICKUP_HUMMINGBIRD, Address{0, 0}));
    int firstGone = -1;
    int i = 0;
    for (; i < 1000 && !birds.isFinished(); ++i) {
        // The birds must report busy on every update until they finish.
        EXPECT_TRUE(birds.isBusy());
        birds.update(PICKUP_STEP);
        // Records the first update index after which either bird is off screen.
        if (firstGone < 0 && (!birds.isOnScreen(0) || !birds.isOnScreen(1))) firstGone = i;
    }
    EXPECT_TRUE(birds.isFinished());
    EXPECT_GT(i, firstGone) << "the second bird leaves later";
    EXPECT_GT(engine->score(), 0u);
}

TEST_F(PickupTest, ATopRowFireBeetleBreathesAtNothing) {
    Level& level = board9();
    auto& beetle = static_cast<cascade::PickupFire&>(setOff(level, cascade::PICKUP_FIRE, Address{4, 8}));
    float busy = 0.0f;
    while (!beetle.isFinished() && beetle.elapsed() < 20.0f) {
        beetle.update(PICKUP_STEP);
        if (beetle.isBusy()) busy = beetle.elapsed();
        // The beetle sits on the top row, y = 8, and no trail is ever placed, even after it
        // breathes.
        EXPECT_EQ(level.board().fireTrailCount(), 0u);
    }
    EXPECT_TRUE(beetle.hasBreathed());
    // Busy ends near 2 s, but the beetle runs on until about 7 s.
    EXPECT_NEAR(busy, 2.0f, 2.0f * PICKUP_STEP);
    EXPECT_NEAR(beetle.elapsed(), 7.0f, 3.0f * PICKUP_STEP);
}

TEST_F(PickupTest, FireTrailsClimbAndSetOffAPickupAbove) {
    Level& level = board9();
    const Address beetleAt{4, 2};
    // Directions 5 and 0 from the beetle are the two cells it breathes at. aboveTrail is one more
    // step in direction 0, beyond the right trail.
    const Address upLeft = level.board().neighbour(4, 2, 5);
    const Address upRight = level.board().neighbour(4, 2, 0);
    const Address aboveTrail = level.board().neighbour(upRight.x, upRight.y, 0);
    level.board().piece(aboveTrail).setPickupKind(cascade::PICKUP_HEAT_WAVE);
    auto& beetle = static_cast<cascade::PickupFire&>(setOff(level, cascade::PICKUP_FIRE, beetleAt));
    while (!beetle.hasBreathed()) beetle.update(PICKUP_STEP);
    // There is one trail for each of the two cells.
    EXPECT_EQ(level.board().fireTrailCount(), 2u);
    EXPECT_EQ(level.board().piece(upLeft).popCause, Pickup::POPPED_BY_FIRE);
    EXPECT_EQ(level.board().piece(upRight).state, Piece::POPPING);
    // The trails burn on the board: scoring, then spreading after 0.25 s.
    const std::size_t pickups = level.board().activePickupCount();
    // 20 board updates are 0.4 s, enough for the right trail to reach the heat-wave piece above
    // it.
    for (int i = 0; i < 20; ++i) level.board().update(PICKUP_STEP);
    EXPECT_EQ(level.board().activePickupCount(), pickups + 1) << "the sun above was set off";
    // The heat-wave piece is set off, not popped, as in the struck-piece test above.
    EXPECT_EQ(level.board().piece(aboveTrail).state, Piece::EMPTY);
    frame();
    EXPECT_GE(takeNotes("powerupFire").size(), 2u);
}

TEST_F(PickupTest, TheCannonRisesTurnsFiresAndSinks) {
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 9 gridHeight: 9 includeFruitCatcher: 'false' goal: 40 )");
    ASSERT_NE(level.pirateTower(), nullptr);
    auto& cannon = static_cast<cascade::PickupCannon&>(setOff(level, cascade::PICKUP_CANNON, Address{4, 4}));
    ASSERT_TRUE(cannon.hasTarget());
    float rose = 0.0f, aimed = 0.0f, shot = 0.0f, sank = 0.0f;
    while (!cannon.isFinished() && cannon.elapsed() < 30.0f) {
        const int before = cannon.phase();
        // The cannon's state is read before the update, so a change to FIRING is caught in the
        // step where it happens.
        const bool firing = cannon.cannon().state() == cascade::Cannon::FIRING;
        cannon.update(PICKUP_STEP);
        if (before == 0 && cannon.phase() == 1) rose = cannon.elapsed();
        if (!firing && cannon.cannon().state() == cascade::Cannon::FIRING) aimed = cannon.elapsed();
        if (before == 1 && cannon.phase() == 2) shot = cannon.elapsed();
        if (before == 2 && cannon.phase() == 3) sank = cannon.elapsed();
    }
    EXPECT_NEAR(rose, 1.0f, 1.5f * PICKUP_STEP);
    // For example, a 45-degree target should take 0.5 s of turning after the rise.
    EXPECT_NEAR(aimed - rose, cannon.cannon().targetAngle() / 90.0f, 2.0f * PICKUP_STEP)
        << "from angle 0 at 90 degrees a second";
    EXPECT_NEAR(shot - aimed, 0.76f, 2.0f * PICKUP_STEP);
    EXPECT_NEAR(cannon.elapsed() - sank, 1.0f, 1.5f * PICKUP_STEP);
    EXPECT_EQ(level.pirateTower()->health(), 20u);
    EXPECT_EQ(takeNotes("cannonBlast").size(), 1u);

    // Without a tower it finishes without firing.
    Level& catcher = board9();
    // board9 has no pirate tower, so the cannon has no target.
    auto& idle = static_cast<cascade::PickupCannon&>(setOff(catcher, cascade::PICKUP_CANNON, Address{4, 4}));
    EXPECT_FALSE(idle.hasTarget());
    // 60 steps (1.2 s) are enough for the idle cannon to end.
    for (int i = 0; i < 60; ++i) idle.update(PICKUP_STEP);
    EXPECT_TRUE(idle.isFinished());
    EXPECT_TRUE(takeNotes("cannonBlast").empty());
}

}  // namespace
