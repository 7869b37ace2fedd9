// A whole level played through the level's own input: a one-hit chick shot
// and sunk in the battle, the dive, the one dealt piece dragged into the
// build area's one hole, the barrels counted, the level complete.

#include "Pirates/source/Piece.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "framework/InputEvent.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "minigame/MinigameEngine.h"

#include <utility>
#include <vector>

namespace {

using pirates::Level;
using pirates_testing::BattleTest;
using pirates_testing::STEP;

class LevelPlayTest : public BattleTest {
protected:
    bool mouse(std::int32_t kind, std::int32_t button, const math::Vector3D& at) {
        mouseOver(at);
        framework::Event event(kind, math::Point(400, 300), button);
        event.setButton(button);
        return level->handleEvent(event);
    }
    // Frames until the condition holds or the time is up; the time spent.
    template <class Condition>
    float runUntil(Condition done, float most) {
        float spent = 0.0f;
        while (!done() && spent < most) {
            level->update(STEP);
            spent += STEP;
        }
        return spent;
    }
};

TEST_F(LevelPlayTest, AOneHitShipIsSunkThenTheOneDealtPieceFillsTheHoleAndTheLevelIsComplete) {
    // The second level of a stage of four: no hints; its raft is kept for the third.
    playPath(4, 1);
    engine = &startEngine();
    // The default raft's 6 by 6 cells and one more beside it, (2, 5); a chick to sink.
    std::u16string grid = u"[ ";
    for (int r = 0; r < 12; ++r) {
        grid += u"[ ";
        for (int c = 0; c < 12; ++c) {
            const bool build = (c >= 3 && c <= 8 && r >= 3 && r <= 8) || (c == 2 && r == 5);
            grid += build ? u"1 " : u"0 ";
        }
        grid += u"] ";
    }
    level = &readLevel(*engine, (u"( definition: ( gravity: [ 0 -100 0 ] grid: " + grid +
                                 u"] progression: ( minActiveShips: 1 maxActiveShips: 1 shipGroups: [ ( set: "
                                 u"'chicks' ) ] ) sandDollarPickupsPerRound: 0 ) )")
                                    .c_str());
    level->setTutorialHints(false);
    raft = level->raft();
    // The pages the engine opens at the end, and the engine at play.
    marova2_testing::addPage(u"levelComplete");
    marova2_testing::addPage(u"levelFailed");
    engine->setState(minigame::MinigameEngine::STATE_PLAY);

    // The chick sails in; the raft fires at it until it has sunk.
    runUntil([&] { return level->shipSetCount() == 1 && level->shipSet(0)->ship(0)->state() == pirates::STATE_DEFAULT; },
             5.0f);
    ASSERT_EQ(level->shipSetCount(), 1u);
    const float fighting = runUntil(
        [&] {
            if (level->shipsSunk() > 0) return true;
            if (level->shipSetCount() > 0 && level->shipSet(0)->shipCount() > 0 && raft->canFire()) {
                const pirates::Ship& chick = *level->shipSet(0)->ship(0);
                if (chick.isTargetable()) mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT,
                                                chick.sphere(0).center);
            }
            return false;
        },
        30.0f);
    EXPECT_LT(fighting, 30.0f) << level->shotsFired() << " shots fired, " << level->shotsHit() << " hit";
    EXPECT_EQ(level->shipsSunk(), 1);
    EXPECT_GT(level->shotsHit(), 0);

    // The battle ends, the dive, then the build phase with one piece for the hole.
    runUntil([&] { return level->phase() == Level::PHASE_BUILD; }, 10.0f);
    ASSERT_EQ(level->phase(), Level::PHASE_BUILD);
    pirates::RaftBuilder& builder = *level->raftBuilder();
    ASSERT_EQ(builder.trayPieceCount(), 1u);
    EXPECT_EQ(builder.trayPiece(0)->tileCount(), 1u);
    runUntil([] { return false; }, 1.0f);
    mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT, builder.trayPiece(0)->tile(0)->worldPosition());
    ASSERT_NE(builder.heldPiece(), nullptr);
    EXPECT_TRUE(builder.isMarked(2, 5));
    const math::Vector3D hole = level->levelDefinition().positionOf(2, 5);
    mouse(framework::Event::MOUSE_MOTION, 0, hole);
    // Still from its wobble in the tray before it is let go.
    runUntil([] { return false; }, 0.3f);
    mouse(framework::Event::MOUSE_MOTION, 0, hole);
    mouse(framework::Event::MOUSE_BUTTON_UP, framework::MOUSE_BUTTON_LEFT, hole);
    EXPECT_EQ(builder.heldPiece(), nullptr);
    EXPECT_TRUE(raft->hasTile(2, 5));

    // Nothing fits any more: the barrels are counted and the level is complete.
    const std::uint32_t score = engine->score();
    runUntil([&] { return level->isComplete(); }, 10.0f);
    EXPECT_TRUE(level->isComplete());
    EXPECT_EQ(builder.countIndex(), raft->blockCount());
    EXPECT_EQ(engine->score() - score, raft->blockCount() * pirates::tunables().pointsPerBarrel);

    // The engine sees it and opens the level-complete page.
    {
        testing_support::CaptureStream quiet;   // the test has no characters to show
        engine->update(STEP);
    }
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"levelFailed"));

    // The raft is kept under the level's number, and the next level of the
    // stage starts with it: every tile where it was, the same barrels.
    ASSERT_EQ(engine->levelIndex(), 1u);
    const bang::Token* rafts = user::UserManager::currentProfile()->subDictionary(Symbol(u"pirates")).lookup(Symbol(u"savedRafts"));
    ASSERT_NE(rafts, nullptr);
    ASSERT_EQ(rafts->type(), bang::TYPE_DICT);
    EXPECT_NE(rafts->dictionary().lookup(Symbol(u"1")), nullptr);
    bang::Dictionary kept = pirates::SavedRaft::savedRaft(1);
    EXPECT_FALSE(kept.isEmpty());
    const auto tilesOf = [](const pirates::Raft& of) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> cells;
        for (std::uint32_t x = 0; x < of.gridSize().x; ++x)
            for (std::uint32_t y = 0; y < of.gridSize().y; ++y)
                if (of.hasTile(x, y)) cells.emplace_back(x, y);
        return cells;
    };
    const auto built = tilesOf(*raft);
    const unsigned barrels = raft->blockCount();
    user::UserManager::currentProfile()->setGameLevel(Symbol(u"pirates"), 2);
    level = &readLevel(*engine, (u"( definition: ( gravity: [ 0 -100 0 ] grid: " + grid + u"] ) )").c_str());
    EXPECT_TRUE(level->raft()->hasTile(2, 5));
    EXPECT_EQ(tilesOf(*level->raft()), built);
    EXPECT_EQ(level->raft()->blockCount(), barrels);
}

// A timed level left alone: its time runs out with the goal unmet, the level
// fails and the engine opens the level-failed page.
TEST_F(LevelPlayTest, ATimedLevelWithoutInputFailsAndOpensTheLevelFailedPage) {
    playPath(4, 1);
    engine = &startEngine();
    marova2_testing::addPage(u"levelComplete");
    marova2_testing::addPage(u"levelFailed");
    level = &readLevel(*engine, u"( definition: ( gravity: [ 0 -100 0 ] timed: 'true' timeLimit: 2 "
                                u"winCondition: 'dolphins' dolphinGoal: 3 grid: [ [ 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 ] "
                                u"[ 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 ] ] ) )");
    level->setTutorialHints(false);
    engine->setState(minigame::MinigameEngine::STATE_PLAY);
    {
        testing_support::CaptureStream quiet;   // the test has no characters to show
        for (int frame = 0; frame < 90 && engine->state() == minigame::MinigameEngine::STATE_PLAY; ++frame)
            engine->update(STEP);
    }
    EXPECT_TRUE(level->isFailed());
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_FAILED);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelFailed"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"levelComplete"));
}

}  // namespace
