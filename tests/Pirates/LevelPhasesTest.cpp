// The level's phases: the battle with its ship progression, both sides'
// shots and the battle's input, the dive, the build phase and the end; the
// results and the raft stored when the level is complete.

#include <cmath>
#include <string>
#include <vector>

#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/Penguin.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "framework/InputEvent.h"
#include "gui/game/LevelComplete.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"

namespace {

using pirates::Level;
using pirates_testing::BattleTest;
using pirates_testing::STEP;
using pirates_testing::TestShipSet;

bool backgroundOpen() { return marova2_testing::isPageOpen(u"backgroundDayCloudyHigh"); }

// ---- the phases -----------------------------------------------------------------------------------------

TEST_F(BattleTest, TheLevelsBackdropOpensInItsLayerWithoutAWord) {
    testing_support::CaptureStream log;
    battle();
    EXPECT_TRUE(backgroundOpen());
    EXPECT_EQ(log.text().find("which does not exist"), std::string::npos) << log.text();
}

TEST_F(BattleTest, WithoutShipsTheBattleDivesAtOnceAndTheDiveEndsInTheBuildPhase) {
    // Not the path's first level: no tutorial hints, the dive shows its message.
    // The raft covers the whole build area: nothing is left to build.
    playPath(2, 1);
    battle(6, 6);
    database->particleSystemFactory()->add(new ParticleSystemDefinition(Symbol(u"bubbleWipe")));
    video::RenderGroup group(Symbol(u"pirates"));
    video::RenderGroupTable::instance().add(&group);
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
    EXPECT_TRUE(backgroundOpen());
    // Even while the engine shows its intro.
    engine->setState(minigame::MinigameEngine::STATE_INTRO);
    takeNotes();
    level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_DIVE);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"showDiveMessage"}));
    EXPECT_EQ(level->camera(), &level->diveCamera());
    EXPECT_EQ(level->horatio().state(), pirates::Horatio::STATE_DIVING);
    EXPECT_TRUE(backgroundOpen());

    // The bubble wipe starts once, at 3 s, in the engine's render group; the
    // build phase at 3.5 s.
    while (level->phaseTime() + STEP < Level::BUBBLE_WIPE_TIME) level->update(STEP);
    EXPECT_EQ(group.count(), 0u);
    level->update(STEP);
    EXPECT_EQ(group.count(), 1u);
    while (level->phase() == Level::PHASE_DIVE) {
        const float reached = level->phaseTime() + STEP;
        level->update(STEP);
        if (level->phase() == Level::PHASE_BUILD) {
            EXPECT_GE(reached, Level::DIVE_TIME - 1e-4f);
        }
    }
    EXPECT_EQ(group.count(), 1u);
    video::RenderGroupTable::instance().remove(&group);
    EXPECT_EQ(level->phase(), Level::PHASE_BUILD);
    EXPECT_FALSE(backgroundOpen());
    EXPECT_EQ(level->camera(), &level->buildCamera());
    ASSERT_NE(level->raftBuilder(), nullptr);
    pirates::RaftBuilder& builder = *level->raftBuilder();
    EXPECT_EQ(builder.state(), pirates::RaftBuilder::STATE_BUILDING);
    // The penguin sets off from Horatio.
    EXPECT_EQ(builder.penguin().path().m_point.get(1), level->horatio().worldPosition());
    EXPECT_EQ(engine->defaultSoundscape(), Symbol(u"underwater"));

    // No hole and an empty tray: counting from the first update, a barrel every
    // 0.2 s, then finished a second later: the level is complete.
    level->update(STEP);
    EXPECT_EQ(builder.state(), pirates::RaftBuilder::STATE_COUNTING);
    EXPECT_EQ(builder.trayPieceCount(), 0u);
    float spent = 0.0f;
    while (level->phase() == Level::PHASE_BUILD && spent < 10.0f) {
        level->update(STEP);
        spent += STEP;
    }
    EXPECT_EQ(builder.countIndex(), raft->blockCount());
    // A barrel each time 0.2 s have run down, whole frames each.
    const float perBarrel = std::ceil(pirates::RaftBuilder::COUNT_INTERVAL / STEP) * STEP;
    EXPECT_NEAR(spent, perBarrel * static_cast<float>(raft->blockCount()) + pirates::RaftBuilder::FINISH_DELAY,
                2 * STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_COMPLETE);
    EXPECT_TRUE(level->isComplete());
    EXPECT_FALSE(level->isFailed());
    EXPECT_TRUE(backgroundOpen());
    EXPECT_EQ(engine->defaultSoundscape(), Symbol(u"default"));
    engine->end();
    EXPECT_EQ(engine->defaultSoundscape(), Symbol(u"default"));
}

TEST_F(BattleTest, HoratioWaitsBetweenTheMiddleColumnsInTheLastFreeRowBeforeTheRaft) {
    struct Case {
        unsigned columns, rows;
        int a, b, row;   // the middle columns and the row he waits in
    };
    // The 6 by 6 raft around the centre: on 12 rows it starts at row 3; on 7
    // columns the middle pair is still 2 and 3 (the odd column left out).
    const Case cases[] = {{12, 12, 6, 5, 2}, {7, 12, 3, 2, 2}, {12, 6, 6, 5, 0}};
    for (const Case& c : cases) {
        battle(c.columns, c.rows);
        level->update(STEP);
        const pirates::LevelDefinition& definition = level->levelDefinition();
        const math::Vector3D expected =
            math::scaled(definition.positionOf(c.a, c.row) + definition.positionOf(c.b, c.row), 0.5f);
        EXPECT_EQ(level->horatio().worldPosition(), expected) << c.columns << " by " << c.rows;
    }
}

TEST_F(BattleTest, ARaftWithoutBarrelsLosesWhileShipsAreLeft) {
    battle();
    shipSetAt();
    while (raft->blockCount() > 0) {
        const math::GridAddress at = raft->block(0)->minAddress();
        delete raft->removeTile(at.x, at.y);
    }
    level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_FAILED);
    EXPECT_TRUE(level->isFailed());
    // The level goes on: the raft sinks.
    level->update(STEP);
    EXPECT_LT(raft->worldPosition().y, 0.0f);
}

TEST_F(BattleTest, ATimedDolphinsBattleEndsByItsGoalOrItsTime) {
    const char16_t* timed = u"timed: 'true' timeLimit: 2 winCondition: 'dolphins' dolphinGoal: 2";
    // Fed in time: complete, with no ship ever in play.
    battle(12, 12, timed);
    level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
    level->dolphinFed();
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
    level->dolphinFed();
    EXPECT_EQ(level->phase(), Level::PHASE_COMPLETE);

    // The time runs out first: failed, although no ship is left.
    battle(12, 12, timed);
    level->dolphinFed();
    for (int frame = 0; frame < 60; ++frame) level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
    EXPECT_NEAR(level->battleTime(), 1.98f, 1e-3f);
    level->update(STEP);
    level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_FAILED);

    // The intro's time does not count.
    battle(12, 12, timed);
    engine->setState(minigame::MinigameEngine::STATE_INTRO);
    level->update(STEP);
    EXPECT_FLOAT_EQ(level->battleTime(), 0.0f);

    // A normal level only counts its dolphins.
    battle();
    shipSetAt();
    for (int i = 0; i < 5; ++i) level->dolphinFed();
    EXPECT_EQ(level->dolphinsFed(), 5);
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
}

TEST_F(BattleTest, EffectsGoIntoTheThreeListsTheOnesAboveTheWaterDepthTested) {
    battle();
    for (const char16_t* name : {u"aboveWater", u"belowWater", u"surface"}) {
        auto* effect = new video::Effect3D(Symbol(u"spray"), 1.0f);
        level->addToLayer(Symbol(name), effect);
        const video::Effect3DList* list = level->layers().list(Symbol(name));
        ASSERT_NE(list, nullptr) << String(name).toUtf8();
        ASSERT_EQ(list->count(), 1u);
        EXPECT_EQ(list->at(0)->depthTest(), std::u16string(name) == u"aboveWater") << String(name).toUtf8();
    }
}

// ---- the ship progression -----------------------------------------------------------------------------------

class ProgressionTest : public BattleTest {
protected:
    // A level of four to eight sets in play, its groups the sets named.
    void progression(const std::string& groups) {
        const std::string keys =
            "progression: ( minActiveShips: 4 maxActiveShips: 8 shipGroups: [ " + groups + " ] )";
        battle(12, 12, string::fromUtf8(keys).text());
    }
    const pirates::ShipProgression& groups() { return level->levelDefinition().progression(); }
    // Sets in play made by the test.
    void putInPlay(unsigned count) {
        for (unsigned i = 0; i < count; ++i) shipSetAt();
    }
};

TEST_F(ProgressionTest, BelowTheLeastInPlayAGroupStartsAtOnceAtTheMostNever) {
    progression("( set: 'slow' ) ( set: 'slow' ) ( set: 'slow' )");
    putInPlay(2);
    level->update(STEP);
    ASSERT_EQ(level->shipSetCount(), 3u);
    // Launched: its ship runs in.
    ASSERT_EQ(level->shipSet(2)->shipCount(), 1u);
    EXPECT_EQ(level->shipSet(2)->ship(0)->state(), pirates::STATE_ENTERING);
    // The set asked for 5 s; with three in play the next starts anyway.
    EXPECT_NEAR(groups().timer(), 5.0f, 1e-4f);
    level->update(STEP);
    EXPECT_EQ(groups().groupIndex(), 2);
    EXPECT_EQ(level->shipSetCount(), 4u);
    EXPECT_NEAR(groups().timer(), 5.0f - STEP + 5.0f, 1e-3f);
    EXPECT_EQ(level->shipSet(3)->entranceTimeExtend(), 5.0f);

    // Eight in play: none starts, however long.
    progression("( set: 'single' )");
    putInPlay(8);
    runFor(3.0f);
    EXPECT_EQ(groups().groupIndex(), 0);
    EXPECT_EQ(level->shipSetCount(), 8u);
}

TEST_F(ProgressionTest, WithFourInPlayTheNextGroupWaitsForItsTimeOrForFewerSets) {
    // Waiting out the time.
    progression("( set: 'slow' ) ( set: 'single' )");
    putInPlay(3);
    level->update(STEP);
    ASSERT_EQ(level->shipSetCount(), 4u);
    float waited = 0.0f;
    while (groups().groupIndex() == 1 && waited < 10.0f) waited += runFor(STEP);
    EXPECT_NEAR(waited, 5.0f, 2 * STEP);

    // A set going first.
    progression("( set: 'slow' ) ( set: 'single' )");
    putInPlay(3);
    level->update(STEP);
    runFor(1.0f);
    EXPECT_EQ(groups().groupIndex(), 1);
    // The set goes after the progression's turn in the frame: the group
    // starts in the next.
    TestShipSet::made().front()->finished = true;
    level->update(STEP);
    EXPECT_EQ(groups().groupIndex(), 1);
    EXPECT_EQ(level->shipSetCount(), 3u);
    level->update(STEP);
    EXPECT_EQ(groups().groupIndex(), 2);
    EXPECT_EQ(level->shipSetCount(), 4u);
}

TEST_F(ProgressionTest, AGroupWithoutASetItCanStartStartsNothingAndAsksNoWait) {
    progression("( ) ( set: 'armada' ) ( set: 'slow' )");
    testing_support::CaptureStream log;
    level->update(STEP);
    level->update(STEP);
    EXPECT_EQ(testing_support::countOf(log.text(), "pirates::ShipGroup::start"), 2u) << log.text();
    EXPECT_EQ(level->shipSetCount(), 0u);
    EXPECT_FLOAT_EQ(groups().timer(), 0.0f);
    level->update(STEP);
    EXPECT_EQ(level->shipSetCount(), 1u);

    // A set of no kind.
    progression("( set: 'mystery' )");
    level->update(STEP);
    EXPECT_EQ(level->shipSetCount(), 0u);
    EXPECT_EQ(groups().groupIndex(), 1);
    // With nothing left to come, the battle is over in the same frame.
    EXPECT_EQ(level->phase(), Level::PHASE_DIVE);
}

TEST_F(ProgressionTest, TheBattleGoesOnWhileSetsArePlayingOrPiratesShotsFly) {
    progression("( set: 'single' )");
    level->update(STEP);
    ASSERT_EQ(level->shipSetCount(), 1u);
    runFor(1.0f);
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
    // The set is done; a pirate's shot still flies towards the raft.
    sinkAll(*level->shipSet(0));
    shotAt(u"coconut", 0, math::Vector3D(0.0f, 200.0f, -400.0f), false);
    level->update(STEP);
    EXPECT_EQ(level->shipSetCount(), 0u);
    EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
    while (level->pirateShotCount() > 0) level->update(STEP);
    level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_DIVE);
}

// ---- shots and results ------------------------------------------------------------------------------------

TEST_F(BattleTest, AShotCountsAsAHitOnceWhateverItsProjectilesHit) {
    battle();
    const math::Vector3D ship(0.0f, 30.0f, -300.0f);
    shipSetAt(ship);
    const std::int32_t both = level->nextShotId();
    level->shotFired(both);
    shotAt(u"coconut", both, ship);
    shotAt(u"coconut", both, ship + math::Vector3D(5.0f, 0.0f, 0.0f));
    const std::int32_t astray = level->nextShotId();
    level->shotFired(astray);
    shotAt(u"coconut", astray, math::Vector3D(300.0f, 300.0f, -300.0f));
    level->update(STEP);
    EXPECT_EQ(level->shotsFired(), 2);
    EXPECT_EQ(level->shotsHit(), 1);
    EXPECT_EQ(level->playerShotCount(), 1u);
    EXPECT_FLOAT_EQ(level->accuracy(), 0.5f);
    EXPECT_EQ(level->results().hits, 1u);
    EXPECT_EQ(level->results().shots, 2u);
    EXPECT_EQ(level->results().barrels, 8u);
}

TEST_F(BattleTest, TheBonusFollowsTheShareOfShotsThatHit) {
    struct Case {
        int shots, hits;
        std::uint32_t bonus;
    };
    const Case cases[] = {{0, 0, 0},   {4, 1, 0},   {10, 3, 50},  {2, 1, 50},
                          {4, 3, 100}, {10, 9, 200}, {3, 3, 500}};
    const math::Vector3D ship(0.0f, 30.0f, -300.0f);
    for (const Case& c : cases) {
        battle();
        shipSetAt(ship);
        for (int i = 0; i < c.shots; ++i) {
            const std::int32_t id = level->nextShotId();
            level->shotFired(id);
            if (i < c.hits) shotAt(u"coconut", id, ship);
        }
        level->update(STEP);
        EXPECT_EQ(level->shotsHit(), c.hits) << c.shots << " " << c.hits;
        EXPECT_EQ(level->bonusSandDollars(), c.bonus) << c.shots << " " << c.hits;
    }
}

TEST_F(BattleTest, TheRaftsRatingIsTheShareOfBuildCellsItCovers) {
    struct Case {
        unsigned removed;   // of the ten build cells the raft covers
        const char* text;
    };
    // 10 cells: above 7 is "75", above 5 "50", above 2 "25".
    const Case cases[] = {{0, "Perfect raft"}, {2, "Fine raft"}, {3, "Half a raft"}, {4, "Half a raft"},
                          {5, "Some raft"},     {7, "Some raft"}, {8, "Hardly a raft"}};
    for (const Case& c : cases) {
        battle(5, 2);
        // The breakable tiles go first, right to left.
        unsigned removed = 0;
        for (int x = 4; x >= 0 && removed < c.removed; --x)
            for (std::uint32_t y = 0; y < 2 && removed < c.removed; ++y)
                if (raft->hasTile(x, y)) {
                    delete raft->removeTile(x, y);
                    ++removed;
                }
        ASSERT_EQ(removed, c.removed);
        EXPECT_EQ(level->raftRatingText().toUtf8(), c.text) << c.removed;
    }
}

TEST_F(BattleTest, PiratesShotsBreakTheirTargetCellsOrTheTilesTheyTouch) {
    battle();
    // Listed cells: one good, one broken already, one empty, one outside the grid.
    delete raft->removeTile(3, 8);
    raft->tile(4, 8)->setState(pirates::Tile::STATE_BROKEN);
    pirates::Ammo& listed = shotAt(u"coconut", 0, raft->tile(5, 8)->worldPosition(), false);
    listed.setTargetCells(new std::vector<math::GridAddress>{math::GridAddress(5, 8), math::GridAddress(4, 8),
                                                            math::GridAddress(3, 8), math::GridAddress(40, 2)});
    testing_support::CaptureStream log;
    level->update(STEP);
    EXPECT_EQ(testing_support::countOf(log.text(), "Tile already broken"), 1u) << log.text();
    EXPECT_EQ(testing_support::countOf(log.text(), "No tile at the target address 3,8"), 1u) << log.text();
    EXPECT_EQ(testing_support::countOf(log.text(), "No tile at the target address 40,2"), 1u) << log.text();
    EXPECT_FALSE(raft->hasTile(5, 8));
    EXPECT_FALSE(raft->hasTile(4, 8));
    EXPECT_EQ(level->pirateShotCount(), 0u);
    EXPECT_GT(raft->shakeAmount(), 0.0f);

    // Without a list: the tiles touched.
    battle();
    const math::Vector3D between =
        math::scaled(raft->tile(3, 3)->worldPosition() + raft->tile(4, 3)->worldPosition(), 0.5f);
    shotAt(u"fish", 1, between, false);
    level->update(STEP);
    EXPECT_FALSE(raft->hasTile(3, 3));
    EXPECT_FALSE(raft->hasTile(4, 3));
    EXPECT_TRUE(raft->hasTile(5, 3));
}

TEST_F(BattleTest, APiratesShotAimedOnlyWhereNoWholeTileIsWarnsOnceWhileItCrossesTheRaft) {
    // Without gravity the slow shot stays over the raft for every frame.
    battle(12, 12, u"", u"[ 0 0 0 ]");
    delete raft->removeTile(3, 8);
    raft->tile(4, 8)->setState(pirates::Tile::STATE_BROKEN);
    pirates::Ammo& aimed = shotAt(u"coconut", 0, raft->tile(5, 8)->worldPosition(), false);
    aimed.setTargetCells(new std::vector<math::GridAddress>{math::GridAddress(3, 8), math::GridAddress(4, 8)});
    testing_support::CaptureStream log;
    for (int frame = 0; frame < 100; ++frame) level->update(STEP);
    ASSERT_EQ(level->pirateShotCount(), 1u) << "still in flight";
    EXPECT_FALSE(aimed.hasNotHit(raft));
    EXPECT_EQ(testing_support::countOf(log.text(), "No tile at the target address 3,8"), 1u) << log.text();
    EXPECT_EQ(testing_support::countOf(log.text(), "Tile already broken"), 1u) << log.text();
    EXPECT_TRUE(raft->hasTile(5, 8)) << "nothing struck";
    EXPECT_EQ(raft->shakeAmount(), 0.0f);
}

TEST_F(BattleTest, ATargetThatGoesLeavesNoShotsHitListOrMover) {
    battle();
    const math::Vector3D at(0.0f, 30.0f, -300.0f);
    TestShipSet& set = shipSetAt(at);
    const pirates::Target* sunk = set.ship(0);
    pirates::Ammo& player = shotAt(u"coconut", level->nextShotId(), at);
    ammo(u"coconut").expiresOnContact = false;
    pirates::Ammo& pirate = shotAt(u"coconut", 0, math::Vector3D(300.0f, 300.0f, -300.0f), false);
    level->update(STEP);
    ASSERT_FALSE(player.hasNotHit(sunk));
    pirate.passed(sunk);
    // The ship sinks and its set takes it out: a ship made later at its
    // address is a new one to every shot.
    level->shipSunk(set.ship(0));
    EXPECT_TRUE(player.hasNotHit(sunk));
    EXPECT_TRUE(pirate.hasNotHit(sunk));

    // So does a ship left afloat in a set that finishes.
    TestShipSet& other = shipSetAt(at + math::Vector3D(0.0f, 0.0f, -1.0f));
    const pirates::Target* afloat = other.ship(0);
    level->update(STEP);
    ASSERT_FALSE(player.hasNotHit(afloat));
    set.finished = true;
    other.finished = true;
    level->update(STEP);
    EXPECT_EQ(level->shipSetCount(), 0u);
    EXPECT_TRUE(player.hasNotHit(afloat));
}

TEST_F(BattleTest, AProjectileThatNeverLandsIsOutOfPlayInTimeOrFarAway) {
    // Without gravity nothing comes down: a shot straight up goes far away,
    // one that hardly moves grows old.
    battle(12, 12, u"", u"[ 0 0 0 ]");
    shipSetAt();
    auto* fast = new pirates::Ammo(&ammo(u"fish"), level->nextShotId());
    fast->launch(math::Vector3D(0.0f, 30.0f, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f), 1000.0f, 0.0f);
    level->addPlayerAmmo(fast);
    auto* slow = new pirates::Ammo(&ammo(u"fish"), level->nextShotId());
    slow->launch(math::Vector3D(0.0f, 30.0f, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f), 0.0f, 0.0f);
    level->addPirateAmmo(slow);
    runFor(5.5f);
    EXPECT_EQ(level->playerShotCount(), 0u);
    EXPECT_EQ(level->pirateShotCount(), 1u);
    runFor(Level::MAX_SHOT_AGE - 5.0f);
    EXPECT_EQ(level->pirateShotCount(), 0u);
    // With the set gone the battle can end.
    TestShipSet::made().front()->finished = true;
    level->update(STEP);
    level->update(STEP);
    EXPECT_EQ(level->phase(), Level::PHASE_DIVE);
}

// ---- input ---------------------------------------------------------------------------------------------------

TEST_F(BattleTest, TheLeftButtonAloneFiresAndHeldDownFiresAgain) {
    battle();
    shipSetAt();
    const math::Vector3D water(20.0f, 0.0f, -200.0f);
    mouseOver(water);
    const auto event = [](std::int32_t kind, std::int32_t buttons) {
        return framework::Event(kind, math::Point(400, 300), buttons);
    };
    const std::int32_t left = framework::MOUSE_BUTTON_LEFT;
    const std::int32_t both = framework::MOUSE_BUTTON_LEFT | framework::MOUSE_BUTTON_RIGHT;

    // Held before any press, or a press with both buttons: nothing.
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, left)));
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_DOWN, both)));
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, left)));
    EXPECT_EQ(level->shotsFired(), 0);
    EXPECT_NEAR(level->mouseWaterPoint().x, water.x, 0.5f);
    EXPECT_NEAR(level->mouseWaterPoint().z, water.z, 0.5f);

    level->update(STEP);
    EXPECT_TRUE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_DOWN, left)));
    EXPECT_EQ(level->shotsFired(), 1);
    // Reloading with the shot in flight: holding is not taken.
    level->update(STEP);
    ASSERT_TRUE(level->hasPlayerShotsInFlight());
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, left)));
    runFor(1.0f);
    // Held with both buttons: nothing; with the left alone: again.
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, both)));
    EXPECT_TRUE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, left)));
    EXPECT_EQ(level->shotsFired(), 2);
    // A release does not end it: holding keeps firing after the next reload.
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_UP, 0)));
    runFor(1.0f);
    EXPECT_TRUE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, left)));
    EXPECT_EQ(level->shotsFired(), 3);

    // No other phase fires.
    level->setPhase(Level::PHASE_DIVE);
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_DOWN, left)));
    level->setPhase(Level::PHASE_BUILD);
    EXPECT_FALSE(level->handleEvent(event(framework::Event::MOUSE_BUTTON_DOWN, left)));
    EXPECT_EQ(level->shotsFired(), 3);
}

// The landed level-complete display reads the figures of the running level.
TEST_F(BattleTest, TheLevelCompleteDisplayShowsTheBattlesFiguresAndPaysScoreAndBonus) {
    playPath(3, 1);
    battle();
    const math::Vector3D ship(0.0f, 30.0f, -300.0f);
    shipSetAt(ship);
    for (int i = 0; i < 3; ++i) {
        const std::int32_t id = level->nextShotId();
        level->shotFired(id);
        if (i < 2) shotAt(u"coconut", id, ship);
    }
    level->update(STEP);
    level->shipSunk(nullptr);
    engine->addScore(120);
    level->setPhase(Level::PHASE_COMPLETE);

    GUI::LevelComplete display;
    display.read(dictionary(u"( name: 'complete' stats: [ ( stat: 'firingAccuracy' ) ( stat: 'shipsSunk' ) "
                            u"( stat: 'barrels' ) ( stat: 'raftRating' ) ] )"));
    // 2 of 3 shots: 67 % and a bonus of 100; the default raft's eight
    // barrels, on a quarter of the build cells.
    const char* const shown[] = {"67%", "1", "8", "Hardly a raft"};
    ASSERT_EQ(display.stats().rowCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(display.stats().row(i)->valueText().toUtf8(), shown[i]) << i;

    user::Profile* player = user::UserManager::currentProfile();
    player->setSandDollars(1000);
    testing_support::CaptureStream quiet;   // the test has no dialog or characters to show
    display.read(dictionary(u"( action: ( method: 'enter' ) )"));
    EXPECT_EQ(player->sandDollars(), 1000u + 120u + 100u);
}

// ---- completion -----------------------------------------------------------------------------------------------

TEST_F(BattleTest, ACompletedLevelStoresItsRaftAndWritesTheProfileAtOnce) {
    playPath(3, 1);
    battle();
    raft->addAmmoPile(new pirates::AmmoPile(&ammo(u"banana"), 4));
    level->setPhase(Level::PHASE_COMPLETE);
    EXPECT_EQ(level->results().raftRating.toUtf8(), "Hardly a raft");

    // The profile's file, read as the game reads it, holds the raft.
    user::Profile* player = user::UserManager::currentProfile();
    user::Profile read(player->name(), player->fileIndex());
    {
        testing_support::CaptureStream quiet;   // the test's islands are bare
        ASSERT_TRUE(read.load(user::UserManager::profilePath(player->fileIndex())));
    }
    const bang::Dictionary record = read.subDictionary(Symbol(u"pirates"));
    const bang::Token* rafts = record.lookup(Symbol(u"savedRafts"));
    ASSERT_NE(rafts, nullptr);
    ASSERT_EQ(rafts->type(), bang::TYPE_DICT);
    const bang::Token* stored = rafts->dictionary().lookup(Symbol(u"1"));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->type(), bang::TYPE_DICT);
    const bang::Token* ammo = stored->dictionary().lookup(Symbol(u"ammo"));
    ASSERT_NE(ammo, nullptr);
    ASSERT_EQ(ammo->type(), bang::TYPE_ARRAY);
    ASSERT_EQ(ammo->array().size(), 1u);
    EXPECT_EQ(pirates_testing::shown(ammo->array().get(0)), "(count: 4 type: 'banana')");
}

}  // namespace
