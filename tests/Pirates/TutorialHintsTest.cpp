// The first level's tutorial hints: what they show and what they hold back,
// off and on, with the engine's tutorial, the ship sets and the raft.

#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/TutorialHints.h"
#include "ShipTesting.h"
#include "minigame/Tutorial.h"

namespace {

using pirates::Ship;
using pirates_testing::ShipTest;

class HintsTest : public ShipTest {
protected:
    // The display the engine's tutorial shows now; empty for none.
    std::string shown() const {
        const minigame::Tutorial* tutorial = engine->tutorial();
        const minigame::TutorialDisplay* current = tutorial ? tutorial->current() : nullptr;
        return current && current->isShown() ? current->name().toNonNullString().toUtf8() : std::string();
    }
    pirates::TutorialHints& hints() { return level->tutorialHints(); }
    void hide() { engine->hideTutorialDisplay(); }
    // A level with the hints on or off.
    void hinted(bool on) {
        battle();
        level->setTutorialHints(on);
    }
};

TEST_F(HintsTest, OffTheyShowNothingAndHoldNothingBack) {
    hinted(false);
    const pirates::ShipDefinition& sloop = define(u"( name: 'sloop' )");
    Ship& ship = shipOf(sloop, math::Vector3D(0.0f, 0.0f, -300.0f));
    pirates::TutorialHints& off = hints();
    off.showIntro();
    off.blockBroken();
    off.shipHit(&ship);
    off.shipSunk(&ship);
    off.endBattle();
    off.beginBuild();
    std::unique_ptr<pirates::Piece> piece(off.tutorialPiece(0));
    ASSERT_NE(piece, nullptr);
    off.pieceGrabbed(*piece);
    off.pieceRotated(*piece);
    off.piecePlaced(*piece);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(off.introDone());
    EXPECT_TRUE(off.mayFire());
    EXPECT_TRUE(off.mayHitShip(&ship));
    EXPECT_FALSE(off.firstPieceOnly());
    EXPECT_TRUE(off.pieceTutorialDone());
    EXPECT_EQ(off.blocksBroken(), 0);
}

TEST_F(HintsTest, TheBattleWaitsForTheIntroFiringForABrokenBlockAndHitsForTheChick) {
    hinted(true);
    pirates::TutorialHints& on = hints();
    // The engine's play shows the intro; closing it lets the ships come.
    engine->play();
    EXPECT_EQ(shown(), "introRaft");
    EXPECT_FALSE(on.introDone());
    on.displayHidden(Symbol(u"beginBattle"));
    EXPECT_FALSE(on.introDone());
    on.displayHidden(Symbol(u"introRaft"));
    EXPECT_TRUE(on.introDone());

    // Firing waits for a pirate to break a block of the raft.
    EXPECT_FALSE(on.mayFire());
    ASSERT_GT(raft->blockCount(), 0u);
    const unsigned blocks = raft->blockCount();
    hide();
    for (std::uint32_t x = 0; x < 12 && raft->blockCount() == blocks; ++x)
        for (std::uint32_t y = 0; y < 12 && raft->blockCount() == blocks; ++y)
            if (raft->hasTile(x, y) && raft->tile(x, y)->isBreakable()) delete raft->removeTile(x, y);
    raft->tilesChanged();
    EXPECT_EQ(on.blocksBroken(), 1);
    EXPECT_TRUE(on.mayFire());
    EXPECT_EQ(shown(), "beginBattle");
    hide();
    on.blockBroken();
    EXPECT_EQ(shown(), "");

    // Shots hit only the chick until "shipHit" has shown.
    const pirates::ShipDefinition& chick = *engine->shipDefinition(Symbol(u"chick"));
    const pirates::ShipDefinition& sloop =
        define(u"( name: 'sloop' initialHealth: 9 collisionSpheres: [ ( center: [ 0 0 0 ] radius: 20 ) ] )");
    const math::Vector3D at(0.0f, 0.0f, -300.0f);
    Ship& sailing = shipOf(sloop, at);
    Ship& target = shipOf(chick, at);
    EXPECT_FALSE(on.mayHitShip(&sailing));
    EXPECT_TRUE(on.mayHitShip(&target));
    auto first = projectile(u"coconut", at);
    EXPECT_TRUE(held->hitByAmmo(*first));
    EXPECT_EQ(held->hits, 1u);
    EXPECT_EQ(sailing.health(), 9u);
    EXPECT_EQ(shown(), "shipHit");
    auto second = projectile(u"coconut", at);
    held->hitByAmmo(*second);
    EXPECT_EQ(sailing.health(), 8u);

    // The once-only displays show once; "beginBuild" every time.
    for (int round = 0; round < 2; ++round) {
        hide();
        on.shipSunk(&sailing);
        EXPECT_EQ(shown(), round == 0 ? "shipSunk" : "");
        on.endBattle();
        EXPECT_EQ(shown(), round == 0 ? "endBattle" : "");
        hide();
        on.beginBuild();
        EXPECT_EQ(shown(), "beginBuild");
    }
}

TEST_F(HintsTest, TheTrayTeachesTakingTurningAndPlacingAPiece) {
    hinted(true);
    pirates::TutorialHints& on = hints();
    EXPECT_EQ(on.tutorialPieceCount(), 3u);
    const char* const names[] = {"fourStraight", "fourZFlipped", "fourT"};
    for (unsigned i = 0; i < 3; ++i) {
        std::unique_ptr<pirates::Piece> piece(on.tutorialPiece(i));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->layout()->name().toNonNullString().toUtf8(), names[i]);
        EXPECT_EQ(piece->shapeIndex(), 0u);
    }
    EXPECT_EQ(on.tutorialPiece(3), nullptr);

    std::unique_ptr<pirates::Piece> held(on.tutorialPiece(0));
    EXPECT_TRUE(on.firstPieceOnly());
    EXPECT_FALSE(on.pieceTutorialDone());
    on.pieceGrabbed(*held);
    EXPECT_EQ(shown(), "rotatePiece");
    held->rotate();
    on.pieceRotated(*held);
    EXPECT_EQ(shown(), "placePiece");
    // Turned back to its first orientation: "rotatePiece" again.
    held->rotate();
    ASSERT_EQ(held->shapeIndex(), 0u);
    on.pieceRotated(*held);
    EXPECT_EQ(shown(), "rotatePiece");
    on.piecePlaced(*held);
    EXPECT_EQ(shown(), "piecePlaced");
    EXPECT_FALSE(on.firstPieceOnly());
    EXPECT_TRUE(on.pieceTutorialDone());
    // Nothing more about pieces; counting hides what shows.
    hide();
    on.pieceGrabbed(*held);
    on.pieceRotated(*held);
    on.piecePlaced(*held);
    EXPECT_EQ(shown(), "");
    on.beginBuild();
    on.hideForCounting();
    EXPECT_EQ(shown(), "");
}

}  // namespace
