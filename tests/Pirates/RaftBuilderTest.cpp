// The raft builder: holes, the plan and the dealing, fitting at the grid's
// edge, grabbing and placing with the mouse, counting, and its drawing.

#include <algorithm>
#include <cmath>
#include <map>

#include "Pirates/source/Penguin.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "framework/InputEvent.h"
#include "video/VideoTesting.h"

namespace {

using pirates::RaftBuilder;
using pirates_testing::BattleTest;
using pirates_testing::noteCount;
using pirates_testing::STEP;

class BuilderTest : public BattleTest {
protected:
    // The level in its build phase.
    RaftBuilder& building() {
        level->setPhase(pirates::Level::PHASE_BUILD);
        return *level->raftBuilder();
    }
    // A mouse event of the kind with the button at the world point through the build camera.
    bool mouse(std::int32_t kind, std::int32_t button, const math::Vector3D& at) {
        mouseOver(at);
        framework::Event event(kind, math::Point(400, 300), button);
        event.setButton(button);
        return level->handleEvent(event);
    }
    unsigned tileCount() const {
        unsigned tiles = 0;
        for (std::uint32_t x = 0; x < raft->gridSize().x; ++x)
            for (std::uint32_t y = 0; y < raft->gridSize().y; ++y) tiles += raft->hasTile(x, y) ? 1 : 0;
        return tiles;
    }
};

TEST_F(BuilderTest, TheDealOffersEveryHolePieceOnceAndTheHolesAreTheFreeBuildCells) {
    battle();
    pirates::tunables().freeBuildPieces = 100;
    RaftBuilder& builder = building();
    unsigned holes = 0;
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y) {
            EXPECT_EQ(builder.isHole(x, y), !raft->hasTile(x, y)) << x << " " << y;
            holes += builder.isHole(x, y) ? 1 : 0;
        }
    ASSERT_EQ(holes, 144u - 36u);
    // The plan covers every hole once; the tray holds its layouts, no more.
    std::map<const pirates::PieceLayout*, int> planned;
    unsigned covered = 0;
    for (unsigned i = 0; i < builder.holePieceCount(); ++i) {
        ++planned[builder.holePiece(i).layout];
        covered += static_cast<unsigned>(builder.holePiece(i).shape->cellCount());
    }
    EXPECT_EQ(covered, holes);
    ASSERT_EQ(builder.trayPieceCount(), builder.holePieceCount());
    for (unsigned i = 0; i < builder.trayPieceCount(); ++i) --planned[builder.trayPiece(i)->layout()];
    for (const auto& [layout, left] : planned) EXPECT_EQ(left, 0);
    // Only extra pieces fall back to random ones.
    builder.addPieces(2, math::Vector3D(5.0f, 0.0f, 5.0f));
    EXPECT_EQ(builder.trayPieceCount(), builder.holePieceCount() + 2);
    // The tray's row: each piece beside the one before.
    for (unsigned i = 1; i < builder.holePieceCount(); ++i)
        EXPECT_GT(builder.trayPlace(i).x, builder.trayPlace(i - 1).x);
}

TEST_F(BuilderTest, ALayoutThatFitsOnlyAgainstTheLastColumnStillFits) {
    battle();
    RaftBuilder& builder = building();
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y)
            if (!(x == 11 && y < 4) && !raft->hasTile(x, y)) raft->addTile(math::GridAddress(x, y));
    builder.computeHoles();
    builder.computeFittingLayouts();
    for (const auto& [name, fits] : std::map<std::u16string, bool>{
             {u"fourStraight", true}, {u"one", true}, {u"fourT", false}, {u"fourZFlipped", false}}) {
        const pirates::Piece piece(engine->findPieceLayout(Symbol(name.c_str())), 0);
        EXPECT_EQ(builder.pieceFits(piece), fits) << String(name.c_str()).toUtf8();
    }
}

TEST_F(BuilderTest, AGrabbedPieceTurnsIsRefusedInTheTrayAndIsPlacedBesideTheRaft) {
    battle();
    pirates::tunables().freeBuildPieces = 100;
    RaftBuilder& builder = building();
    // A right click with nothing held is used and does nothing.
    const unsigned tray = builder.trayPieceCount();
    EXPECT_TRUE(mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_RIGHT, math::Vector3D()));
    EXPECT_EQ(builder.heldPiece(), nullptr);
    // The one-tile piece of the tray, grabbed where it lies.
    unsigned single = tray;
    for (unsigned i = 0; i < tray && single == tray; ++i)
        if (builder.trayPiece(i)->tileCount() == 1) single = i;
    ASSERT_LT(single, tray);
    for (int i = 0; i < 30; ++i) level->update(STEP);
    const math::Vector3D lying = builder.trayPiece(single)->tile(0)->worldPosition();
    const pirates::Piece* taken = builder.trayPiece(single);
    EXPECT_TRUE(mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT, lying));
    ASSERT_EQ(builder.heldPiece(), taken);
    EXPECT_EQ(builder.trayPieceCount(), tray - 1);
    // Marks: every free cell beside the raft.
    EXPECT_TRUE(builder.isMarked(2, 5));
    EXPECT_FALSE(builder.isMarked(5, 5));
    EXPECT_FALSE(builder.isMarked(0, 0));
    EXPECT_TRUE(mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_RIGHT, lying));
    // Released over the tray: refused, still in the hand.
    EXPECT_FALSE(mouse(framework::Event::MOUSE_BUTTON_UP, framework::MOUSE_BUTTON_LEFT, lying));
    EXPECT_EQ(builder.heldPiece(), taken);
    // Dropped beside the raft: placed, scored.
    const unsigned tiles = tileCount();
    const std::uint32_t score = engine->score();
    const math::Vector3D beside = level->levelDefinition().positionOf(2, 5);
    mouse(framework::Event::MOUSE_MOTION, 0, beside);
    // Settled from its turn first.
    for (int i = 0; i < 10; ++i) level->update(STEP);
    EXPECT_FALSE(mouse(framework::Event::MOUSE_BUTTON_UP, framework::MOUSE_BUTTON_LEFT, beside));
    EXPECT_EQ(builder.heldPiece(), nullptr);
    EXPECT_EQ(tileCount(), tiles + 1);
    EXPECT_TRUE(raft->hasTile(2, 5));
    EXPECT_FALSE(builder.isHole(2, 5));
    EXPECT_EQ(engine->score() - score, pirates::tunables().pointsPerPiece);
}

TEST_F(BuilderTest, APerfectRaftRunsItsScriptAndEveryBarrelIsCountedWithARisingPitch) {
    battle();
    RaftBuilder& builder = building();
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y)
            if (!raft->hasTile(x, y)) raft->addTile(math::GridAddress(x, y));
    std::vector<pirates::Block*> made;
    raft->placeBarrels(made);
    takeNotes();
    // The tray's pieces fit nowhere now.
    builder.computeHoles();
    builder.computeFittingLayouts();
    level->update(STEP);
    EXPECT_EQ(builder.state(), RaftBuilder::STATE_COUNTING);
    EXPECT_EQ(noteCount("raftBuiltPerfect"), 1u);
    const std::uint32_t score = engine->score();
    while (builder.state() == RaftBuilder::STATE_COUNTING) level->update(STEP);
    EXPECT_EQ(builder.countIndex(), raft->blockCount());
    EXPECT_EQ(engine->score() - score, raft->blockCount() * pirates::tunables().pointsPerBarrel);
    EXPECT_EQ(level->barrelMeter().count(), static_cast<std::int32_t>(raft->blockCount()) - 1);
    for (const auto& [index, pitch] : std::map<unsigned, float>{{0, 0.75f}, {1, 0.85f}, {12, 1.95f}, {13, 2.0f}, {30, 2.0f}})
        EXPECT_NEAR(RaftBuilder::countingPitch(index), pitch, 1e-5f) << index;
    EXPECT_FALSE(builder.isFinished());
    for (int i = 0; i < 31; ++i) level->update(STEP);
    EXPECT_TRUE(level->isComplete());

    // A raft without a block: counting ends at once.
    battle();
    RaftBuilder& bare = building();
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y)
            if (raft->hasTile(x, y) && raft->tile(x, y)->isBreakable()) delete raft->removeTile(x, y);
    ASSERT_EQ(raft->blockCount(), 0u);
    bare.setState(RaftBuilder::STATE_COUNTING);
    EXPECT_EQ(bare.state(), RaftBuilder::STATE_FINISHED);
}

TEST_F(BuilderTest, TheTrayTheMarksTheLatticeAndTheHintAreDrawn) {
    addFont(u"font");
    battle();
    RaftBuilder& builder = building();
    video_testing::RecordingCanvas canvas;
    builder.render(canvas);
    canvas.flushBatch();
    const std::size_t plain = canvas.batches.size();
    EXPECT_GT(plain, 0u);
    canvas.batches.clear();
    builder.renderHint(canvas);
    canvas.flushBatch();
    EXPECT_FALSE(canvas.batches.empty());
    canvas.batches.clear();
    // Holding a piece adds its marks.
    for (int i = 0; i < 30; ++i) level->update(STEP);
    ASSERT_GT(builder.trayPieceCount(), 0u);
    mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT,
          builder.trayPiece(0)->tile(0)->worldPosition());
    ASSERT_NE(builder.heldPiece(), nullptr);
    level->buildCamera().apply(canvas);
    builder.render(canvas);
    level->buildCamera().unapply(canvas);
    canvas.flushBatch();
    unsigned vertices = 0;
    for (const auto& batch : canvas.batches) vertices += static_cast<unsigned>(batch.vertices.size());
    EXPECT_GT(vertices, 0u);
}

// The hint line, its text's glyphs drawn in white over their shadow, lies
// centred on the window's middle, x 400, whether it asks for the pieces or
// tells how a held one turns.
TEST_F(BuilderTest, TheHintLineIsCentredOnTheWindowsMiddle) {
    addFont(u"font");
    battle();
    RaftBuilder& builder = building();
    for (int i = 0; i < 30; ++i) level->update(STEP);
    for (const bool holding : {false, true}) {
        if (holding) {
            ASSERT_GT(builder.trayPieceCount(), 0u);
            mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT,
                  builder.trayPiece(0)->tile(0)->worldPosition());
            ASSERT_NE(builder.heldPiece(), nullptr);
        }
        video_testing::RecordingCanvas canvas;
        builder.renderHint(canvas);
        canvas.flushBatch();
        float left = 1.0e9f, right = -1.0e9f;
        unsigned white = 0;
        for (const auto& batch : canvas.batches)
            for (const auto& vertex : batch.vertices) {
                if (vertex.color != 0xFFFFFFFFu) continue;
                left = std::min(left, vertex.x);
                right = std::max(right, vertex.x);
                ++white;
            }
        ASSERT_GT(white, 0u) << holding;
        EXPECT_GT(right - left, 100.0f) << holding;
        EXPECT_NEAR((left + right) / 2.0f, 400.0f, 1.0f) << holding << ": " << left << " to " << right;
    }
}

}  // namespace

namespace {

TEST_F(BuilderTest, TheFirstLevelsTrayHoldsTheTutorialPiecesAndLendsOnlyTheFirstUntilOneIsPlaced) {
    battle();
    level->setTutorialHints(true);
    RaftBuilder& builder = building();
    ASSERT_EQ(builder.trayPieceCount(), 3u);
    const char* const names[] = {"fourStraight", "fourZFlipped", "fourT"};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(builder.trayPiece(i)->layout()->name().toNonNullString().toUtf8(), names[i]);
        EXPECT_EQ(builder.trayPiece(i)->shapeIndex(), 0u);
    }
    for (int i = 0; i < 60; ++i) level->update(STEP);
    // Not the second piece.
    const pirates::Piece* second = builder.trayPiece(1);
    const pirates::Piece* first = builder.trayPiece(0);
    mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT, second->tile(0)->worldPosition());
    EXPECT_EQ(builder.heldPiece(), nullptr);
    mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT, first->tile(0)->worldPosition());
    ASSERT_EQ(builder.heldPiece(), first);
    // Refused far from the raft: it stays in the hand while the lesson lasts.
    const math::Vector3D far(-300.0f, 0.0f, 200.0f);
    mouse(framework::Event::MOUSE_MOTION, 0, far);
    EXPECT_TRUE(mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT, far));
    EXPECT_EQ(builder.heldPiece(), first);
    EXPECT_TRUE(level->tutorialHints().firstPieceOnly());
    // Without the lesson a piece refused far from the build area goes back to the tray.
    level->setTutorialHints(false);
    EXPECT_TRUE(mouse(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT, far));
    EXPECT_EQ(builder.heldPiece(), nullptr);
    ASSERT_EQ(builder.trayPieceCount(), 3u);
    EXPECT_EQ(builder.trayPiece(2), first);
}

}  // namespace
