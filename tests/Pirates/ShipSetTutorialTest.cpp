// The first battle's ship set: entrances, the opening volley, the wait for
// the first hit on the chick, and the skirmish of harmless shots.

#include "Pirates/source/PiratesRaft.h"
#include "ShipTesting.h"

namespace {

using pirates::Ship;
using pirates::ShipSetTutorial;
using pirates_testing::ShipTest;
using pirates_testing::STEP;

class TutorialSetTest : public ShipTest {
protected:
    ShipSetTutorial& tutorial() {
        auto* set = static_cast<ShipSetTutorial*>(pirates::ShipSet::create(engine->shipSet(Symbol(u"tutorial"))));
        level->addShipSet(set);
        set->launch();
        return *set;
    }
    // The set's updates alone for the time.
    static void runSet(pirates::ShipSet& set, float seconds) {
        for (float spent = 0.0f; spent < seconds; spent += STEP) set.update(STEP);
    }
    // The listed cells of the pirates' shots from the one given on.
    std::vector<std::vector<math::GridAddress>> shotCells(unsigned from) const {
        std::vector<std::vector<math::GridAddress>> cells;
        for (unsigned i = from; i < level->pirateShotCount(); ++i) {
            const auto* listed = level->pirateShot(i)->targetCells();
            cells.push_back(listed ? *listed : std::vector<math::GridAddress>{{999, 999}});
        }
        return cells;
    }
};

TEST_F(TutorialSetTest, ThreeShipsEnterInactiveAndNoneFiresBeforeTheLastHasEntered) {
    battle(16, 12);
    ShipSetTutorial& set = tutorial();
    ASSERT_EQ(set.shipCount(), 3u);
    EXPECT_EQ(set.chick()->definition()->name(), Symbol(u"chick"));
    EXPECT_EQ(set.leftShip()->definition()->name(), Symbol(u"shipTwoSail"));
    EXPECT_EQ(set.rightShip()->definition()->name(), Symbol(u"shipTwoSail"));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(set.ship(i)->state(), pirates::STATE_ENTERING);
        EXPECT_FALSE(set.ship(i)->isActive());
    }
    // Two in, in either order: nothing fires.
    for (Ship* first : {set.rightShip(), set.chick()}) {
        set.shipEntered(first);
        set.update(STEP);
        EXPECT_EQ(set.phase(), ShipSetTutorial::ENTERING);
        EXPECT_EQ(level->pirateShotCount(), 0u);
    }
    EXPECT_NE(dynamic_cast<pirates::ShipMoverStill*>(set.chick()->mover()), nullptr);
    // The last in: the volley in the next update. The chick of the tests has
    // no cannons; the left ship's shot lists its four cells, the right one's none.
    runSet(set, 2.5f);
    EXPECT_EQ(set.phase(), ShipSetTutorial::WAITING);
    const auto cells = shotCells(0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], (std::vector<math::GridAddress>{{5, 5}, {5, 6}, {6, 4}, {6, 5}}));
    EXPECT_TRUE(cells[1].empty());
}

TEST_F(TutorialSetTest, OnlyAHitOnTheChickStartsTheSkirmishWhoseOnlyHarmfulShotIsTheOpeningOne) {
    battle(16, 12);
    ShipSetTutorial& set = tutorial();
    for (Ship* ship : {set.chick(), set.leftShip(), set.rightShip()}) set.shipEntered(ship);
    set.update(STEP);
    ASSERT_EQ(set.phase(), ShipSetTutorial::WAITING);
    const unsigned volley = level->pirateShotCount();
    set.onShipHit(set.leftShip());
    set.onShipHit(set.rightShip());
    EXPECT_EQ(set.phase(), ShipSetTutorial::WAITING);
    set.onShipHit(set.chick());
    EXPECT_EQ(set.phase(), ShipSetTutorial::SKIRMISH);
    EXPECT_NE(dynamic_cast<pirates::ShipMoverPace*>(set.leftShip()->mover()), nullptr);
    ASSERT_EQ(level->pirateShotCount(), volley + 1);
    EXPECT_EQ(shotCells(volley).front(), (std::vector<math::GridAddress>{{7, 8}, {8, 8}, {9, 8}, {8, 7}}));

    // Ships in their hit state hold their fire when the timer runs out.
    set.leftShip()->takeDamage(1);
    set.rightShip()->takeDamage(1);
    runSet(set, 1.5f);
    EXPECT_EQ(level->pirateShotCount(), volley + 1);
    EXPECT_LE(set.fireTimer(), 0.0f);
    set.leftShip()->setState(pirates::STATE_DEFAULT);
    set.update(STEP);
    ASSERT_EQ(level->pirateShotCount(), volley + 2);
    EXPECT_GE(set.fireTimer(), 0.5f);
    runSet(set, 5.0f);
    // Every later shot lists no cell: it aims beside the raft and hits no tile.
    const auto later = shotCells(volley + 1);
    EXPECT_GT(later.size(), 1u);
    for (const auto& listed : later) EXPECT_TRUE(listed.empty());

    // All sunk: finished.
    for (unsigned i = 0; i < set.shipCount(); ++i) set.ship(i)->setState(pirates::STATE_DEAD);
    set.update(STEP);
    set.update(STEP);
    EXPECT_TRUE(set.isFinished());
}

TEST_F(TutorialSetTest, ASkirmishWithAShipGoneGivesItsMoversAndVolleyToTheOthers) {
    battle(16, 12);
    ShipSetTutorial& set = tutorial();
    for (Ship* ship : {set.chick(), set.leftShip(), set.rightShip()}) set.shipEntered(ship);
    set.update(STEP);
    set.rightShip()->setState(pirates::STATE_DEAD);
    set.update(STEP);
    EXPECT_EQ(set.rightShip(), nullptr);
    const unsigned shots = level->pirateShotCount();
    set.onShipHit(set.chick());
    EXPECT_EQ(set.phase(), ShipSetTutorial::SKIRMISH);
    EXPECT_EQ(level->pirateShotCount(), shots);
    EXPECT_NE(dynamic_cast<pirates::ShipMoverPace*>(set.chick()->mover()), nullptr);
}

}  // namespace
