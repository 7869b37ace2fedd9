// Playing a cascade level: selecting, clicking and dragging, special pieces,
// the turn cycle, the hint, the first distribution and the first level's coach.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Cascade/CascadeTesting.h"
#include "Cascade/source/PieceKinds.h"

namespace {

using namespace cascade_testing;
using cascade::Address;
using cascade::Level;
using cascade::Piece;

// Records the level's tutorial displays and events.
class TutorialRecorder : public cascade::TutorialDisplays {
public:
    // One recorded call: the display or event name as UTF-8, the point it is about, and where the
    // display sits.
    struct Shown {
        std::string name;
        math::Vector2D focus, position;
    };
    // Appends every call in order and never merges repeats, so tests can compare the count of
    // displays directly.
    void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) override {
        displays.push_back({name.toString().toUtf8(), focus, position});
    }
    // Only counts hides; the recorded displays stay in the vector, so the last entry is not
    // necessarily still on screen.
    void hideTutorialDisplay() override { ++hides; }
    void tutorialEventAt(Symbol event, const math::Vector2D& focus, const math::Vector2D& position) override {
        events.push_back({event.toString().toUtf8(), focus, position});
    }
    // Displays and events are kept apart: the end-of-turn test reads only events, the first-level
    // coach test only displays.
    std::vector<Shown> displays, events;
    int hides = 0;
};

// A board of five colours whose neighbours all differ (no line, no move made
// by chance) but for one move in its upper right corner: (6, 4) up-right into
// (6, 5) lines up three of colour 4 along the top row.
const char16_t* const PLAIN_LEVEL = u"( numColors: 5 gridWidth: 7 gridHeight: 6 center: [ -6 -4 ] "
                                    u"pickupTypes: ( fire: 1 ) "
                                    u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] ] )";

class TurnsTest : public CascadeFixture {
protected:
    void SetUp() override {
        CascadeFixture::SetUp();
        // Runs after the base SetUp; FirstLevelTest calls this and then sets level 0, so the later
        // call wins.
        player->setGameLevel(Symbol(u"cascade"), 1);
    }
    // Colour (x + 2y) % 5 makes horizontal neighbours differ by 1 and vertical ones by 2. For
    // example, cell (2, 2) gets (2 + 4) % 5 = 1 and its right neighbour (3, 2) gets 2. The tests
    // below use these formulas as their expected colours.
    Level& plainLevel() {
        Level& level = makeLevel(PLAIN_LEVEL);
        for (int x = 0; x < level.board().width(); ++x)
            for (int y = 0; y < level.board().height(); ++y) level.board().piece(x, y).setColour((x + 2 * y) % 5);
        // The top row (y = 5) holds x % 5, so (4, 5) is already 4. Setting (5, 5) to 4 leaves a
        // pair that (6, 4), colour (6 + 8) % 5 = 4, completes when moved up-right.
        level.board().piece(5, 5).setColour(4);
        // The board must start with no line (findMatches returns zero) and at least one move.
        // Otherwise the clicks below would trigger matches, or the level could not be played at
        // all.
        EXPECT_EQ(level.board().findMatches(false), 0);
        EXPECT_FALSE(level.board().findMove().isNone());
        // Attached after the colours are set, so the recorder sees only what the level shows from
        // here on.
        level.setTutorialDisplays(&recorder);
        return level;
    }
    // Sends the event to the engine's current level and drops the return value; tests that care
    // about it call level.handleEvent themselves.
    void press(int kind, const math::Vector2D& at, int button = framework::MOUSE_BUTTON_LEFT) {
        engine->level()->handleEvent(mouse(kind, at, button));
    }

    TutorialRecorder recorder;
};

// Six 60-degree sectors measured clockwise from straight up. A sector boundary belongs to the next
// sector (60 gives 1, but 59.9 gives 0), and a negative angle wraps around, so -30 gives 5.
TEST_F(TurnsTest, DragsTurnByTheirAngleClockwiseFromUp) {
    const struct {
        float degrees;
        int direction;
    } cases[] = {{0, 0}, {59.9f, 0}, {60, 1}, {90, 1}, {119.9f, 1}, {120, 2}, {180, 3}, {240, 4},
                 {270, 4}, {300, 5}, {359.9f, 5}, {-30, 5}};
    for (const auto& c : cases) {
        const float radians = c.degrees * 3.14159265f / 180.0f;
        // x = sin and y = cos, so 0 degrees points along +y and 90 degrees along +x. The length of
        // 2 only needs to be non-zero.
        const math::Vector2D drag(2.0f * std::sin(radians), 2.0f * std::cos(radians));
        EXPECT_EQ(Level::dragDirection(drag), c.direction) << c.degrees;
    }
}

// Pressing selects a piece. Dragging less than one unit keeps the selection and reports the event
// unhandled. A longer drag swaps at once, clears the selection, and starts a turn.
TEST_F(TurnsTest, AShortDragDoesNothingALongOneSwaps) {
    Level& level = plainLevel();
    const Address cell{2, 2};
    const math::Vector2D at = pixelOf(cell);
    press(framework::Event::MOUSE_BUTTON_DOWN, at);
    EXPECT_EQ(level.selected(), cell);
    // 31 pixels: under one unit (32 pixels).
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, at + math::Vector2D(31, 0))));
    EXPECT_EQ(level.selected(), cell);
    // 40 pixels along +x passes the one-unit threshold in sector 1, so the piece swaps with (3,
    // 2).
    EXPECT_TRUE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, at + math::Vector2D(40, 0))));
    EXPECT_TRUE(level.selected().isNone());
    EXPECT_FALSE(level.isWaitingForInput());
    EXPECT_EQ(level.board().piece(3, 2).colour, (2 + 4) % 5) << "swapped with its right neighbour";
    // The drag has already been used, so further motion with the same press is ignored.
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, at + math::Vector2D(80, 0))));

    // Released, a motion swaps nothing; a click on the selected piece selects it again.
    level.board().piece(2, 2).swapContents(level.board().piece(3, 2));
    // The pieces are put back by hand first, so the clicks below start from the plain colours.
    settle();
    press(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(Address{4, 4}));
    press(framework::Event::MOUSE_BUTTON_UP, pixelOf(Address{4, 4}));
    // The button was released at 101, so motion alone swaps nothing.
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(Address{5, 4}))));
    // Pressing 3 pixels off the centre still hits (4, 4), and a new drag from it swaps again.
    press(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(Address{4, 4}) + math::Vector2D(3, 0));
    EXPECT_EQ(level.selected(), (Address{4, 4}));
    EXPECT_TRUE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(Address{4, 4}) + math::Vector2D(40, 0))));
}

// A second click on a neighbour swaps straight away. When the turn plays out, the pieces return,
// one invalidSwap note is sent, and the level waits for input again.
TEST_F(TurnsTest, ASwapThatMatchesNothingIsUndone) {
    Level& level = plainLevel();
    ASSERT_TRUE(click(Address{2, 2}));
    ASSERT_TRUE(click(Address{3, 2}));
    // Right after the click, (2, 2) holds the old colour of (3, 2), which is (3 + 4) % 5 = 2.
    EXPECT_EQ(level.board().piece(2, 2).colour, (3 + 4) % 5);
    settle();
    EXPECT_EQ(level.board().piece(2, 2).colour, (2 + 4) % 5) << "swapped back";
    EXPECT_EQ(level.board().piece(3, 2).colour, (3 + 4) % 5);
    EXPECT_EQ(takeNotes("invalidSwap").size(), 1u);
    EXPECT_TRUE(level.isWaitingForInput());

    // Cells that are not neighbours: the second click selects instead.
    ASSERT_TRUE(click(Address{2, 2}));
    // (5, 2) is three cells from (2, 2), so the click moves the selection there instead of
    // swapping.
    ASSERT_TRUE(click(Address{5, 2}));
    EXPECT_EQ(level.selected(), (Address{5, 2}));
    // A click beside the board clears the selection.
    EXPECT_TRUE(level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, math::Vector2D(790, 590))));
    EXPECT_TRUE(level.selected().isNone());
}

// Row 0 normally holds x, so (4, 0) would be 4. With the colours set here, moving (1, 1)
// down-right into (2, 0) makes (0, 0) to (3, 0) all colour 0, a line of four.
TEST_F(TurnsTest, ALineOfFourFromTheMoveLeavesASpecialPiece) {
    Level& level = plainLevel();
    cascade::Board& board = level.board();
    // Row 0: 0 0 1 0 ...; the piece up-left of (2, 0), (1, 1), is 0.
    board.piece(0, 0).setColour(0);
    board.piece(1, 0).setColour(0);
    board.piece(2, 0).setColour(1);
    board.piece(3, 0).setColour(0);
    board.piece(1, 1).setColour(0);
    board.piece(4, 0).setColour(2);
    // The special pieces must come from the move, not from a line already on the board.
    ASSERT_EQ(board.findMatches(false), 0);
    ASSERT_TRUE(click(Address{1, 1}));
    ASSERT_TRUE(click(Address{2, 0}));
    // Runs at most 20 frames, stopping once (1, 0) pops; the bound keeps a broken level from
    // looping forever.
    for (int i = 0; i < 20 && board.piece(1, 0).state != Piece::POPPING; ++i) frame();
    // Here the special piece is left at (0, 0), the left end of the line, not at (2, 0), the cell
    // the move filled.
    EXPECT_EQ(board.piece(0, 0).pickupKind, cascade::PICKUP_FIRE);
    EXPECT_EQ(board.piece(0, 0).state, Piece::RESTING);
    EXPECT_EQ(board.piece(3, 0).state, Piece::POPPING);
    EXPECT_EQ(board.piece(1, 1).state, Piece::RESTING) << "a valid swap stays";
    const std::vector<Note> matches = takeNotes("match");
    ASSERT_EQ(matches.size(), 1u);
    // A count of 3 means the fourth piece of the line became the special piece instead of popping.
    // Cascade 0 marks the match made by the move itself.
    EXPECT_FLOAT_EQ(matches[0].number(u"count"), 3.0f);
    EXPECT_FLOAT_EQ(matches[0].number(u"cascade"), 0.0f);
}

// A right click only clears the selection. A left click on a special piece empties its cell at
// once and starts a turn at cascade depth 1. The activatePowerup note follows one frame later.
TEST_F(TurnsTest, SpecialPiecesAreSetOffByTheLeftButtonOnly) {
    Level& level = plainLevel();
    level.board().piece(3, 3).setPickupKind(cascade::PICKUP_SHAKE);
    // A selection is made first, so the right click's clearing of it can be seen.
    ASSERT_TRUE(click(Address{0, 0}));
    EXPECT_TRUE(click(Address{3, 3}, framework::MOUSE_BUTTON_RIGHT));
    EXPECT_TRUE(level.selected().isNone()) << "the right button clears the selection";
    EXPECT_EQ(level.board().piece(3, 3).state, Piece::RESTING);
    EXPECT_TRUE(level.isWaitingForInput());

    EXPECT_TRUE(click(Address{3, 3}));
    EXPECT_EQ(level.board().piece(3, 3).state, Piece::EMPTY);
    // The empty cell keeps its pickupKind until it is refilled.
    EXPECT_EQ(level.board().piece(3, 3).pickupKind, cascade::PICKUP_SHAKE) << "until it is refilled";
    EXPECT_EQ(level.board().cascadeDepth(), 1);
    EXPECT_FALSE(level.isWaitingForInput());
    frame();
    const std::vector<Note> set = takeNotes("activatePowerup");
    ASSERT_EQ(set.size(), 1u);
    Symbol type;
    bang::lookup(set[0].arguments, Symbol(u"type"), bang::TYPE_SYMBOL, type);
    EXPECT_EQ(type, Symbol(u"shake"));
    EXPECT_NE(set[0].arguments.lookup(Symbol(u"screenPosition")), nullptr);
    settle();
    EXPECT_TRUE(level.isWaitingForInput());
}

// When the turn ends, each special piece left on the board sends one tutorial event. The shake
// piece set off here sends none, so two events arrive, the flower's first.
TEST_F(TurnsTest, TheEndOfATurnAnnouncesSpecialPiecesAboveOrBelowThem) {
    Level& level = plainLevel();
    level.board().piece(1, 5).setPickupKind(cascade::PICKUP_FLOWER);   // high on the screen
    level.board().piece(5, 0).setPickupKind(cascade::PICKUP_CANNON);   // low
    level.board().piece(3, 3).setPickupKind(cascade::PICKUP_SHAKE);
    // A lightning that strikes nothing: the other pieces stay where they are.
    cascade::engineOptions().lightningShakeProbability = -1.0f;
    ASSERT_TRUE(click(Address{3, 3}));
    settle();
    ASSERT_EQ(recorder.events.size(), 2u);
    const auto& high = recorder.events[0];
    const auto& low = recorder.events[1];
    EXPECT_EQ(high.name, "specialFlower");
    EXPECT_EQ(low.name, "specialCannon");
    // A larger y is higher on the screen: the top-row cell (1, 5) is above 300 and the bottom-row
    // cell (5, 0) below it.
    EXPECT_GT(high.focus.y, 300.0f);
    EXPECT_LT(low.focus.y, 300.0f);
    // The high piece's display sits 250 lower than the piece and the low piece's 250 higher, each
    // 50 to the right.
    EXPECT_EQ(high.position, high.focus + math::Vector2D(50, -250));
    EXPECT_EQ(low.position, low.focus + math::Vector2D(50, 250));
    EXPECT_EQ(high.focus, pixelOf(Address{1, 5}));
}

TEST_F(TurnsTest, TheHintShakesAfterEightSecondsThenEveryFour) {
    Level& level = plainLevel();
    cascade::Board& board = level.board();
    // The hint cell is read after one short update.
    level.update(0.01f);
    const Address hint = level.hintCell();
    ASSERT_FALSE(hint.isNone());
    std::vector<int> shakes;
    float previous = 0.0f;
    // 80 ticks of 0.25 seconds cover 20 seconds of idle time.
    for (int tick = 1; tick <= 80; ++tick) {
        level.update(0.25f);
        const float magnitude = board.piece(hint).shakeMagnitude;
        // Only a rise in magnitude counts, so a shake lasting several ticks is recorded once. Idle
        // time at tick n is 0.01 + 0.25n: 7.76 seconds at tick 31, 8.01 at tick 32.
        if (magnitude > previous) shakes.push_back(tick);
        previous = magnitude;
    }
    // Idle from the first update of 0.01 s: past 8 s at tick 32, then 4 s (16 ticks) apart.
    EXPECT_EQ(shakes, (std::vector<int>{32, 48, 64, 80}));
}

TEST_F(TurnsTest, TimedDistributionsTryTwentySeedsThenTheKnownOne) {
    // The clock's reading seeds the first try.
    Level& timed = makeLevel(u"( numColors: 5 gridWidth: 7 gridHeight: 6 )");
    const std::vector<int> first = colours(timed.board());
    ASSERT_TRUE(timed.distributeWithSeed(clock));
    EXPECT_EQ(colours(timed.board()), first);

    // A grid without any move: twenty seeds, then the known usable seed, and one beta event.
    BetaLog::instance()->setEnabled(true);
    clockReads = 0;
    // The level must fail on its own seeds and fall back to seed 33. The clock is read only once
    // for all twenty tries.
    Level& stuck = makeLevel(u"( numColors: 3 gridWidth: 2 gridHeight: 1 knownUseableSeed: 33 )");
    EXPECT_EQ(clockReads, 1u);
    EXPECT_TRUE(stuck.distributionFailed());
    const std::vector<int> fallback = colours(stuck.board());
    // The fallback board equals the one seed 33 produces.
    stuck.distributeWithSeed(33);
    EXPECT_EQ(colours(stuck.board()), fallback);
    BetaLog::instance()->setEnabled(false);
    const std::string beta = testing_support::readFile(BetaLog::filePath().toUtf8());
    EXPECT_EQ(testing_support::countOf(beta, "Cascade level distribution failed.  Falling back to failsafe."), 1u)
        << beta;

    // Each try has a seed of its own: a clock on a seed that fails still finds the next.
    Level& probe = makeLevel(u"( numColors: 4 gridWidth: 3 gridHeight: 2 )");
    std::uint32_t failing = 0;
    bool found = false;
    for (std::uint32_t seed = 0; seed < 5000 && !found; ++seed)
        if (!probe.distributeWithSeed(seed) && probe.distributeWithSeed(seed + 1)) {
            failing = seed;
            found = true;
        }
    ASSERT_TRUE(found);
    // With the clock on that failing seed, the level does not fail, and its board is the one seed
    // failing + 1 gives: the second try used the next seed.
    clock = failing;
    Level& retried = makeLevel(u"( numColors: 4 gridWidth: 3 gridHeight: 2 )");
    EXPECT_FALSE(retried.distributionFailed());
    const std::vector<int> made = colours(retried.board());
    retried.distributeWithSeed(failing + 1);
    EXPECT_EQ(colours(retried.board()), made);
}

class FirstLevelTest : public TurnsTest {
protected:
    void SetUp() override {
        TurnsTest::SetUp();
        // Overrides the level 1 set by TurnsTest::SetUp, so the coach is on.
        player->setGameLevel(Symbol(u"cascade"), 0);
    }
};

// On the first level, the board comes from seed 4 and the hint points at the coach's start cell
// (3, 2).
TEST_F(FirstLevelTest, StartsFromTheTutorialSeedWithTheHintOnTheStartCell) {
    Level& level = makeLevel(u"( numColors: 5 gridWidth: 7 gridHeight: 6 )");
    ASSERT_TRUE(level.coach().isEnabled());
    EXPECT_EQ(level.hintCell(), (Address{3, 2}));
    const std::vector<int> tutorial = colours(level.board());
    // Switching to level 1 makes the second level build its board the usual way, so seed 4 must be
    // applied explicitly to compare.
    player->setGameLevel(Symbol(u"cascade"), 1);
    Level& other = makeLevel(u"( numColors: 5 gridWidth: 7 gridHeight: 6 )");
    ASSERT_TRUE(other.distributeWithSeed(4));
    EXPECT_EQ(colours(other.board()), tutorial);
}

TEST_F(FirstLevelTest, TheCoachKeepsTheFirstSelectionNearTheStartCell) {
    Level& level = plainLevel();
    ASSERT_TRUE(level.coach().isEnabled());
    // Cleared so that only the display shown by play is counted.
    recorder.displays.clear();
    engine->play();
    ASSERT_EQ(recorder.displays.size(), 1u);
    EXPECT_EQ(recorder.displays[0].name, "swapFruit");

    // (5, 2) is two cells from the start cell (3, 2), so the coach refuses it.
    EXPECT_TRUE(click(Address{5, 2}));
    EXPECT_TRUE(level.selected().isNone()) << "two cells from (3, 2)";
    EXPECT_TRUE(click(Address{3, 2}));
    EXPECT_EQ(level.selected(), (Address{3, 2}));
    // Outside the coach, a non-neighbour second click would select (5, 2). Here it is refused, and
    // the selection is cleared without a swap.
    EXPECT_TRUE(click(Address{5, 2}));
    EXPECT_TRUE(level.selected().isNone()) << "neither selected nor swapped";
    // (3, 2) keeps its plain colour (3 + 4) % 5 = 2, so no swap happened.
    EXPECT_EQ(level.board().piece(3, 2).colour, (3 + 4) % 5);

    // An undone swap shows its display once.
    ASSERT_TRUE(click(Address{3, 2}));
    ASSERT_TRUE(click(Address{4, 2}));
    settle();
    ASSERT_EQ(recorder.displays.size(), 2u);
    EXPECT_EQ(recorder.displays[1].name, "firstPieceSwappedWrong");

    // After the first match, the coach allows any cell, so (5, 2) is selected.
    level.coach().matchMade();
    EXPECT_TRUE(click(Address{5, 2}));
    EXPECT_EQ(level.selected(), (Address{5, 2}));
}

}  // namespace
