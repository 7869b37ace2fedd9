// Reading a cascade level, its frame, completing and failing, and the levels
// its data cannot make playable.

#include <gtest/gtest.h>

#include "Cascade/CascadeTesting.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "video/TextAnimation.h"

namespace {

using namespace cascade_testing;
using cascade::Address;
using cascade::Level;
using cascade::Piece;

class LevelTest : public CascadeFixture {
protected:
    // The base SetUp runs first, so the player exists before its game level is set.
    void SetUp() override {
        CascadeFixture::SetUp();
        // Past the first level: no coach.
        player->setGameLevel(Symbol(u"cascade"), 1);
    }
};

TEST_F(LevelTest, AFewKeysAndTheDefaults) {
    // clockReads is zeroed so the count checked below covers only what makeLevel reads.
    clockReads = 0;
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 7 gridHeight: 6 )");
    // A numColors of 5 gives the colours 0 to 4 in order.
    EXPECT_EQ(level.colourSet(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(level.goal(), 300);
    EXPECT_EQ(level.fruitCatcherDefinition(), Symbol(u"gecko"));
    EXPECT_TRUE(level.includesFruitCatcher());
    EXPECT_EQ(level.backgroundPage(), Symbol(u"backgroundDay"));
    EXPECT_FLOAT_EQ(level.zoom(), 1.0f);
    EXPECT_EQ(warned("does not define"), 0u) << warnings;
    ASSERT_NE(level.fruitCatcher(), nullptr);
    EXPECT_EQ(level.pirateTower(), nullptr);
    EXPECT_EQ(clockReads, 1u) << "distributed once, from the clock";
    EXPECT_EQ(level.board().width(), 7);
    EXPECT_EQ(level.board().height(), 6);
    EXPECT_FALSE(level.hintCell().isNone());
    EXPECT_FALSE(level.distributionFailed());
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 6; ++y) {
            EXPECT_EQ(level.board().piece(x, y).state, Piece::RESTING);
            EXPECT_LT(level.board().piece(x, y).colour, 5);
        }
    // findMatches(false) finds no line on the freshly filled board.
    EXPECT_EQ(level.board().findMatches(false), 0) << "no line at the start";
    EXPECT_EQ(level.camera()->orthoSize(), math::Vector2D(25.0f, 18.75f));

    // With the fruit catcher off, a pirate tower is made; its health matches the default goal of
    // 300.
    Level& tower = makeLevel(u"( numColors: 3 gridWidth: 3 gridHeight: 3 includeFruitCatcher: 'false' zoom: 2 "
                             u"center: [ -3 -2 ] offset: 'even' background: '' )");
    ASSERT_NE(tower.pirateTower(), nullptr);
    EXPECT_EQ(tower.fruitCatcher(), nullptr);
    EXPECT_EQ(tower.pirateTower()->cannonCount(), 1u);
    EXPECT_EQ(tower.pirateTower()->health(), 300u) << "the goal";

    // Zoom 2 doubles the 25 by 18.75 view of zoom 1.
    EXPECT_EQ(tower.camera()->orthoSize(), math::Vector2D(50.0f, 37.5f));
    EXPECT_EQ(tower.board().position(), math::Vector2D(-3.0f, -2.0f));
    EXPECT_EQ(tower.board().offset(), cascade::Board::EVEN_ROWS_SHIFTED);
    // With center [ -3 -2 ], piece (0, 0) targets (-2, -2); the board's position is the centre
    // given.
    EXPECT_EQ(tower.board().piece(0, 0).target, math::Vector3D(-2.0f, -2.0f, 0.0f)) << "placed from the centre";

    makeLevel(u"( numColors: 3 gridWidth: 3 gridHeight: 3 fruitCatcherDefinition: 'moose' )");
    // An undefined catcher or tower name gives exactly one warning each.
    EXPECT_EQ(warned("the fruit catcher 'moose', which the game does not define"), 1u) << warnings;
    makeLevel(u"( numColors: 3 gridWidth: 3 gridHeight: 3 includeFruitCatcher: 'false' "
              u"pirateTowerDefinition: 'castle' )");
    EXPECT_EQ(warned("the pirate tower 'castle', which the game does not define"), 1u) << warnings;
}

// The level's begin starts its backdrop page over: the text of a label a
// widget deep lays itself out again from its first letter.
TEST_F(LevelTest, BeginStartsTheBackgroundPagesTextOver) {
    Level& level = makeLevel(u"( numColors: 4 gridWidth: 4 gridHeight: 4 background: 'testBackdrop' )");
    EXPECT_EQ(warned("page"), 0u) << warnings;
    GUI::Page* page = GUI::PageManager::instance()->page(Symbol(u"testBackdrop"));
    ASSERT_NE(page, nullptr);
    auto* title = dynamic_cast<GUI::Label*>(page->findWidget(Symbol(u"title")));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->parent(), page) << "a widget deep";
    // Updating the page runs the label's text animation forward, so a reset can be seen.
    page->update(0.75f);
    const text::TextAnimation* animation = title->text().style().animation();
    ASSERT_NE(animation, nullptr);
    EXPECT_GT(animation->animationTime, 0.0f);
    level.begin();
    // begin resets the label's animation time to 0, even though the label is not a direct child of
    // the page.
    EXPECT_FLOAT_EQ(animation->animationTime, 0.0f);
}

TEST_F(LevelTest, TheGridListsItsRowsFromTheTop) {
    Level& level = makeLevel(u"( numColors: 4 gridWidth: 2 gridHeight: 3 "
                             u"grid: [ [ [ 1 0 ] [ 1 0 ] ] [ [ 0 0 ] [ 16 0 ] ] [ [ 2 0 ] [ 4 0 ] ] ] )");
    // Rows are listed top first: the first listed row is y = 2 with two sources, the second is y =
    // 1, where [ 16 0 ] starts encased. The last is y = 0, where 2 makes a hole and 4 a freeze
    // slot.
    EXPECT_TRUE(level.grid().isSource(0, 2));
    EXPECT_TRUE(level.grid().isSource(1, 2));
    EXPECT_TRUE(level.grid().isHole(0, 0));
    EXPECT_TRUE(level.grid().isFreezeSlot(1, 0));
    EXPECT_TRUE(level.board().piece(1, 1).encased);
    EXPECT_EQ(level.board().piece(0, 0).state, Piece::EMPTY);
    EXPECT_EQ(level.board().piece(1, 0).freezeLevel, 4) << "a freeze slot starts fully frozen";
    EXPECT_TRUE(level.grid().cell(0, 1).borders[4]) << "the board's edge";
    EXPECT_TRUE(level.grid().cell(1, 1).borders[2]) << "towards the hole below it";

    // Odd cells: flags outside a byte are none, kinds outside the list no pickup.
    Level& odd = makeLevel(u"( numColors: 4 gridWidth: 2 gridHeight: 1 grid: [ [ [ 300 42 ] 7 ] ] )");
    // A flags value of 300 does not fit a byte, so the cell gets no flags; kind 42 gives
    // PICKUP_NONE.
    EXPECT_EQ(odd.grid().cell(0, 0).flags, 0);
    EXPECT_EQ(odd.grid().cell(0, 0).initialPickupKind, cascade::PICKUP_NONE);
    // A bare number instead of a pair also leaves the cell's flags at 0.
    EXPECT_EQ(odd.grid().cell(1, 0).flags, 0);

    // Cells beyond the grid are left out, with one warning.
    Level& wide = makeLevel(u"( numColors: 4 gridWidth: 2 gridHeight: 1 "
                            u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] ] [ [ 2 0 ] ] ] )");
    // The third cell of the first row and the whole second row lie outside 2 by 1; they give one
    // warning in total.
    EXPECT_EQ(warned("lists more grid cells than its 2 by 1 cells"), 1u) << warnings;
    EXPECT_TRUE(wide.grid().isSource(0, 0));
    EXPECT_TRUE(wide.grid().isSource(1, 0));
}

TEST_F(LevelTest, PickupTypesOfNoWeightStayOut) {
    // A weight of 0 leaves cannon out, so fire is the only kind left.
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 5 gridHeight: 5 pickupTypes: ( fire: 2 cannon: 0 ) )");
    EXPECT_TRUE(level.hasPickupTable());
    EXPECT_TRUE(level.hasPickupKind(cascade::PICKUP_FIRE));
    EXPECT_FALSE(level.hasPickupKind(cascade::PICKUP_CANNON));
    for (int i = 0; i < 20; ++i) {
        // With fire the only kind, both choosePickupType(true) and choosePickupType(false) return
        // fire every time.
        EXPECT_EQ(level.choosePickupType(true), cascade::PICKUP_FIRE);
        EXPECT_EQ(level.choosePickupType(false), cascade::PICKUP_FIRE);
    }
    // The big table counts the flower twice and leaves out the kinds it does not name.
    Level& mixed = makeLevel(u"( numColors: 5 gridWidth: 5 gridHeight: 5 pickupTypes: ( flower: 1 heatWave: 5 "
                             u"unknownKind: 1 ) )");
    EXPECT_TRUE(mixed.hasPickupKind(cascade::PICKUP_NONE));
    // In 20 draws from the big table, heatWave's weight of 5 never wins over the flower.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(mixed.choosePickupType(true), cascade::PICKUP_FLOWER);
}

TEST_F(LevelTest, CompletingPopsEveryRestingPieceAndEndsTwoSecondsLater) {
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 5 gridHeight: 5 goal: 3 )");
    scriptNotes().clear();
    // Entering COMPLETING pops all 25 resting pieces at once, each with no delay.
    level.setState(Level::COMPLETING);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(level.board().piece(x, y).state, Piece::POPPING);
            EXPECT_FLOAT_EQ(level.board().piece(x, y).popDelay, 0.0f);
        }
    frame(0.5f);
    // The levelCompleting note arrives in the first frame, and by then all 25 pieces count as
    // popped fruit.
    EXPECT_EQ(takeNotes("levelCompleting").size(), 1u);
    EXPECT_EQ(level.poppedFruit(), 25);
    for (int i = 0; i < 3; ++i) frame(0.5f);
    // Four half-second frames make 2.0 s in all, and the level is still completing.
    EXPECT_EQ(level.state(), Level::COMPLETING) << "2 s have not passed";
    EXPECT_EQ(level.board().piece(0, 4).state, Piece::EMPTY) << "nothing refills";
    frame(0.5f);
    // The fifth frame, 2.5 s in, completes the level.
    EXPECT_TRUE(level.isComplete());

    // Without a critter the goal met completes the level; a sand dollar is no fruit.
    Level& met = makeLevel(u"( numColors: 5 gridWidth: 5 gridHeight: 5 goal: 2 fruitCatcherDefinition: 'none' )");
    Piece fruit, dollar;
    fruit.setColour(3);
    dollar.setColour(cascade::SAND_DOLLAR);
    // A sand dollar pop adds nothing to poppedFruit; only the fruit counts.
    met.piecePopped(dollar);
    met.piecePopped(fruit);
    EXPECT_EQ(met.poppedFruit(), 1);
    met.update(0.033f);
    // piecePopped only counts; the state is checked and changed on update, so 1 of 2 keeps the
    // level PLAYING.
    EXPECT_EQ(met.state(), Level::PLAYING);
    met.piecePopped(fruit);
    met.update(0.033f);
    // The second fruit meets the goal of 2, so the next update moves to COMPLETING with progress
    // 1.
    EXPECT_EQ(met.state(), Level::COMPLETING);
    EXPECT_FLOAT_EQ(met.progress(), 1.0f);
}

TEST_F(LevelTest, TheBestComboPaysSeventyFiveEach) {
    // One colour: every refill makes lines again, wave after wave.
    Level& level = makeLevel(u"( numColors: 1 gridWidth: 4 gridHeight: 4 "
                             u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] ] )");
    ASSERT_FALSE(level.hintCell().isNone());
    ASSERT_TRUE(click(Address{1, 1}));
    // Clicking two neighbouring cells swaps them; after that the level stops waiting for input
    // until the board settles.
    ASSERT_TRUE(click(Address{2, 1}));
    EXPECT_FALSE(level.isWaitingForInput());
    // Frames run until the combo reaches 3, with 600 frames as the upper bound.
    for (int i = 0; i < 600 && level.bestCombo() < 3; ++i) frame();
    EXPECT_GE(level.bestCombo(), 3);
    // The bonus is 75 sand dollars for each step of the best combo; a combo of 3 pays 225.
    EXPECT_EQ(level.bonusSandDollars(), 75u * static_cast<unsigned>(level.bestCombo()));
    EXPECT_EQ(level.results().biggestCombo, static_cast<unsigned>(level.bestCombo()));
    const std::vector<Note> waves = takeNotes("cascade");
    ASSERT_GE(waves.size(), 3u);
    // Each wave sends a cascade note whose number counts up from 0.
    for (std::size_t i = 0; i < waves.size(); ++i) EXPECT_FLOAT_EQ(waves[i].number(u"cascade"), static_cast<float>(i));
    EXPECT_EQ(level.comboLabel(3).toUtf8(), "3 in a row");
}

TEST_F(LevelTest, ALevelThatCannotBePlayedIsToldOnceAndFails) {
    const struct {
        const char16_t* level;
        const char* warning;
    } cases[] = {
        {u"( numColors: 0 gridWidth: 4 gridHeight: 4 )", "has no colours"},
        {u"( colorSet: [ ] gridWidth: 4 gridHeight: 4 )", "has no colours"},
        {u"( numColors: 3 gridWidth: 0 gridHeight: 4 )", "has a grid of 0 by 4 cells"},
        {u"( numColors: 3 )", "has a grid of 0 by 0 cells"},
        {u"( numColors: 3 gridWidth: 65 gridHeight: 4 )", "asks for a grid of 65 by 4 cells (at most 64 a side)"},
        {u"( numColors: 3 gridWidth: 4 gridHeight: 1000000 )", "at most 64 a side"},
    };
    for (const auto& c : cases) {
        // Each case is a level whose data leaves no playable board: no colours, a side of 0, or a
        // side above 64.
        Level& level = makeLevel(c.level);
        EXPECT_EQ(warned(c.warning), 1u) << warnings;
        EXPECT_EQ(warned("cannot be won"), 1u) << warnings;
        // Every such level ends with an empty board and no move to find.
        EXPECT_EQ(level.board().width() * level.board().height(), 0);
        EXPECT_TRUE(level.board().findMove().isNone());
        // The catcher despairs, then the level fails.
        frame();
        frame();
        // Two frames are enough to reach failure: the catcher despairs in the first, and the level
        // fails in the second.
        EXPECT_TRUE(level.isFailed()) << warnings;
    }
}

TEST_F(LevelTest, ColoursAreBoundedAndNamed) {
    // A numColors of 12 is cut to the eight colours 0 to 7.
    EXPECT_EQ(makeLevel(u"( numColors: 12 gridWidth: 4 gridHeight: 4 )").colourSet(),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Known names map to their colours ('red' to 0, 'black' to 7); 'purple' and the bare number 3
    // give NO_COLOUR.
    EXPECT_EQ(makeLevel(u"( colorSet: [ 'red' 'purple' 'black' 3 ] gridWidth: 4 gridHeight: 4 )").colourSet(),
              (std::vector<int>{0, cascade::NO_COLOUR, 7, cascade::NO_COLOUR}));
}

TEST_F(LevelTest, AStuckBoardFails) {
    player->setGameLevel(Symbol(u"cascade"), 1);
    // At game level 1, begin loads stuck.!, whose board has no move, so there is no hint.
    engine->begin();
    ASSERT_NE(engine->level(), nullptr);
    EXPECT_TRUE(engine->loadedLevelFilename().toUtf8().ends_with("stuck.!"));
    EXPECT_TRUE(engine->level()->hintCell().isNone());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(engine->level()->isFailed());
    // The failed level also puts the engine into STATE_FAILED, within ten frames.
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_FAILED);
}

}  // namespace

namespace {

// Uses LevelTest's SetUp, so editing starts past the first level and without a coach.
class LevelEditingTest : public LevelTest {};

TEST_F(LevelEditingTest, GrowingAndCroppingKeepTheCellsAndTheShiftedRows) {
    Level& level = makeLevel(u"( numColors: 3 gridWidth: 2 gridHeight: 2 "
                             u"grid: [ [ [ 1 0 ] [ 4 0 ] ] [ [ 0 0 ] [ 16 0 ] ] ] )");
    ASSERT_EQ(level.board().offset(), cascade::Board::ODD_ROWS_SHIFTED);
    // The returned address is how far the old cells moved: (2, 1) for reaching (-2, -1). The grid
    // grows from 2 by 2 to 4 by 3.
    EXPECT_EQ(level.growGridToInclude(-2, -1), (Address{2, 1}));
    EXPECT_EQ(level.grid().width(), 4);
    EXPECT_EQ(level.grid().height(), 3);
    EXPECT_EQ(level.grid().flags(2, 2), cascade::CELL_SOURCE) << "the old top-left cell, moved";
    EXPECT_EQ(level.grid().flags(3, 1), cascade::CELL_STARTS_ENCASED);
    EXPECT_TRUE(level.grid().isHole(0, 0));
    // The cells added by growing are holes, both at the new bottom-left and in the new column
    // beside the old cells.
    EXPECT_TRUE(level.grid().isHole(1, 2));
    // Adding a row below changes every old row's parity, so the shifted rows switch from odd to
    // even.
    EXPECT_EQ(level.board().offset(), cascade::Board::EVEN_ROWS_SHIFTED) << "one row added below";
    // Growing up or right moves nothing, so (0, 0) comes back while the height grows to 6.
    EXPECT_EQ(level.growGridToInclude(3, 5), (Address{0, 0}));
    EXPECT_EQ(level.grid().height(), 6);
    EXPECT_EQ(level.growGridToInclude(1, 1), (Address{0, 0}));
    // Reaching -100 would need more than 64 cells a side, so nothing changes and the width stays
    // 4.
    EXPECT_EQ(level.growGridToInclude(-100, 0), (Address{0, 0})) << "past 64 cells: refused";
    EXPECT_EQ(level.grid().width(), 4);

    // Cropping removes the hole border and returns (2, 1), putting the cells back at their first
    // places with odd rows shifted again.
    EXPECT_EQ(level.cropGrid(), (Address{2, 1}));
    EXPECT_EQ(level.grid().width(), 2);
    EXPECT_EQ(level.grid().height(), 2);
    EXPECT_EQ(level.grid().flags(0, 1), cascade::CELL_SOURCE);
    EXPECT_EQ(level.board().offset(), cascade::Board::ODD_ROWS_SHIFTED);

    level.setGridWidth(5);
    EXPECT_EQ(level.grid().width(), 5);
    // setGridWidth rebuilds the grid with every flag 0, so even the source at (0, 1) is cleared.
    EXPECT_EQ(level.grid().flags(0, 1), 0) << "every cell 0";
    level.setGridHeight(1);
    EXPECT_EQ(level.grid().height(), 1);
}

TEST_F(LevelEditingTest, FireBurnsUpwardOnceThroughEveryRestingPiece) {
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 5 gridHeight: 4 )");
    level.board().piece(2, 2).setPickupKind(cascade::PICKUP_FLOWER);
    const std::uint32_t before = engine->score();
    // The flower at (2, 2) is the special piece that lies in the fire's path.
    level.burnUpward(2, 0);
    // From (2, 0): (1, 1) and (2, 1), then row 2 from both, then row 3.
    int popped = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 1; y < 4; ++y)
            if (level.board().piece(x, y).state == Piece::POPPING) {
                ++popped;
                EXPECT_EQ(level.board().piece(x, y).popCause, 1);
            }
    EXPECT_EQ(level.board().piece(2, 2).state, Piece::EMPTY) << "the special piece is set off";
    // Rows 1, 2 and 3 give 2, 2 and 4 popping pieces, 8 in all, each with popCause 1.
    EXPECT_EQ(popped, 2 + 2 + 4);
    // Each burned piece scores 5, so 8 pieces add 40.
    EXPECT_EQ(engine->score() - before, 5u * static_cast<unsigned>(popped));
    EXPECT_EQ(level.board().piece(2, 0).state, Piece::RESTING);
    // The fire starts above its origin and spreads upward only, so (2, 0) and the off-path (0, 1)
    // stay resting.
    EXPECT_EQ(level.board().piece(0, 1).state, Piece::RESTING);
}

}  // namespace

namespace {

class LevelDrawingTest : public LevelTest {};

TEST_F(LevelDrawingTest, AFrameLeavesTheCanvasAsItFoundIt) {
    // The listed row is the top row, y = 2; its cells 2 and 6 are the holes, so 10 of the 12 cells
    // remain.
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 4 gridHeight: 3 center: [ -3 -2 ] "
                             u"grid: [ [ [ 1 0 ] [ 2 0 ] [ 1 0 ] [ 6 0 ] ] ] )");
    video_testing::RecordingCanvas canvas;
    canvas.setupProjection2D(800, 600);
    canvas.pushMatrix();
    // The world matrix is translated first, so the check below compares against a state that is
    // not the identity.
    canvas.translateXY(5.0f, 7.0f);
    const math::Matrix world = canvas.topMatrix(video::Canvas::WORLD);
    const math::Matrix projection = canvas.topMatrix(video::Canvas::PROJECTION);
    const unsigned depth = canvas.matrixStack(video::Canvas::WORLD).size();
    // Clicking (0, 0) selects it, which adds the ring round the selection to what is drawn.
    ASSERT_TRUE(click(Address{0, 0}));
    for (float shake : {0.0f, 1.5f}) {
        level.setShakeTime(shake);
        canvas.batches.clear();
        level.render(canvas);
        // flushBatch makes sure pending vertices are recorded as a batch before the quads are
        // counted.
        canvas.flushBatch();
        EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), depth) << shake;
        EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD), world) << shake;
        EXPECT_EQ(canvas.topMatrix(video::Canvas::PROJECTION), projection) << shake;
        EXPECT_EQ(canvas.camera(), nullptr);
        // The ice of the ten cells that are not holes, the pieces and the ring round the selection.
        unsigned quads = 0;
        for (const video_testing::RecordedBatch& batch : canvas.batches)
            quads += static_cast<unsigned>(batch.vertices.size()) / 4;
        // The lower bound is 10 ice quads, 2 × 10 for each piece's shadow and fruit, and 1 ring:
        // 31 in all, with or without a shake.
        EXPECT_GE(quads, 10u + 2u * 10u + 1u) << shake;
    }
}

}  // namespace
