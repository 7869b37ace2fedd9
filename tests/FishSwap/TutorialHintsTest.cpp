// The swap level's tutorial hints: which display shows when and where, the
// introduction holding back the first fish, and the drops allowed while the
// first swap is taught.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Door.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/TutorialHints.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "minigame/Tutorial.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Level;

// The six display names the tutorial is defined with. Each gets a 10 by 10 display that doesn't
// pause and closes on a click, so a test can tell which one shows by its name.
const char16_t* const HINT_DISPLAYS[] = {u"introMermaid", u"swapThisFish", u"fishPickedUp",
                                         u"gemNibble",    u"doorOpened",   u"pearlSighted"};

class TutorialHintsTest : public SwapLevelTest {
protected:
    // The tutorial definition is added on top of the swap level's set-up. defineTutorial reads the
    // "defineTutorial" procedure, so the define must come before it.
    void SetUp() override {
        SwapLevelTest::SetUp();
        std::u16string displays;
        for (const char16_t* name : HINT_DISPLAYS)
            displays += u"( name: '" + std::u16string(name) + u"' size: [ 10 10 ] pause: 'false' clickToContinue: 'true' ) ";
        // The events list is empty, so a display shows only when the hints code asks for it.
        define(u"defineTutorial", u"( displays: [ " + displays + u"] events: [ ] )");
        testing_support::CaptureStream quiet;
        engine->defineTutorial();
    }
    // A one-room 6 by 5 level (rows from the top), the mermaid offering
    // species 0; the cells given ("x y") are caged.
    Level& sixByFive(const std::vector<std::string>& rows, bool hints = true, const std::vector<std::string>& cages = {}) {
        // Each caged cell becomes one more grid entry "x y 4", which fullGrid appends after the
        // slots of all 30 cells.
        std::vector<std::string> flagged;
        for (const std::string& cell : cages) flagged.push_back(cell + " 4");
        Level& made = readLevel("( size: [ 6 5 ] specialsPerHundred: 0 genericWeights: ( species0: 1 ) "
                                "rooms: [ ( cameraPosition: [ 160 92 700 ] firstColumn: 0 ) ] grid: " +
                                    fullGrid(6, 5, flagged) + " )",
                                hints);
        // fill places the fish from the rows and sets the level to PLAYING, so every level made
        // here is already in play.
        fill(rows);
        return made;
    }
    // The display showing: its name, focus and box centre; empty without one.
    std::string showing() {
        // An empty string when no display is current is how the tests check that nothing showed.
        const minigame::TutorialDisplay* display = engine->tutorial()->current();
        if (!display) return "";
        // Rounding to whole numbers keeps the comparisons free of float noise.
        auto point = [](const math::Vector2D& p) {
            return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + " " +
                   std::to_string(static_cast<int>(std::lround(p.y))) + ")";
        };
        return display->name().toNonNullString().toUtf8() + " " + point(display->focus()) + " " +
               point(display->position());
    }
    // Gives the screen point of a world position and that point shifted by (dx, dy), formatted as
    // showing() formats focus and box. For example, p = (120, 80) with dx -100 and dy 200 gives
    // "(120 80) (20 280)".
    std::string projected(const Vector3D& world, float dx, float dy) {
        const math::Vector2D p = engine->projectToScreen(world);
        const auto round = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return "(" + round(p.x) + " " + round(p.y) + ") (" + round(p.x + dx) + " " + round(p.y + dy) + ")";
    }
    // Hiding the current display is what the player's closing of it does for the hints.
    void closeDisplay() { engine->tutorial()->hide(); }
    // A mouse press at (0, 0). The tests aim the drop beforehand with pointAt, which moves the
    // selector.
    void click() { swap().handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), 1)); }
};

// Only (3, 4) and (4, 4) hold species 0: the first swap must be at (5, 4) or (2, 4).
const std::vector<std::string> FIRST_SWAP_AT_FIVE_FOUR = {"112001", "232323", "323232", "232323", "323232"};

// With hints off, the intro call holds nothing back, so one update is enough for the selector to
// hold a fish. No display shows, a drop on any cell is allowed, and the door and pickup calls show
// nothing.
TEST_F(TutorialHintsTest, OffTheyShowNothingWaitForNothingAndAllowEveryDrop) {
    Level& level = sixByFive(FIRST_SWAP_AT_FIVE_FOUR, false);
    level.tutorial().showIntroMermaid();
    level.update(STEP);
    EXPECT_TRUE(level.selector().holdsFish());
    EXPECT_EQ(showing(), "");
    pointAt(0, 0);
    EXPECT_TRUE(level.tutorial().allowsSwap());
    level.tutorial().doorOpened();
    level.tutorial().fishPickedUp(math::Vector2D(10, 10));
    EXPECT_EQ(showing(), "");
}

TEST_F(TutorialHintsTest, TheIntroHoldsBackTheFirstFishUntilItsDisplayCloses) {
    Level& level = sixByFive(FIRST_SWAP_AT_FIVE_FOUR);
    level.tutorial().showIntroMermaid();
    // The intro display's focus and box centre are fixed points; they take nothing from the grid.
    EXPECT_EQ(showing(), "introMermaid (180 440) (400 250)");
    EXPECT_FALSE(level.tutorial().allowsSwap()) << "before the swap hint no drop";
    // Thirty updates don't hand over the fish while the intro display is open.
    for (int i = 0; i < 30; ++i) level.update(STEP);
    EXPECT_FALSE(level.selector().holdsFish());
    closeDisplay();
    EXPECT_TRUE(level.tutorial().isIntroDone());
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    // Cell (5, 4) is the top right cell: fill puts the first text row at y = height - 1 = 4.
    EXPECT_TRUE(level.tutorial().hintCell() == GridAddress(5, 4));
    // The swap hint focuses on the cell's screen point, and its box sits 100 left of it and 200
    // further along y.
    EXPECT_EQ(showing(), "swapThisFish " + projected(level.grid()->cellPosition(5, 4), -100, 200));
}

TEST_F(TutorialHintsTest, TheHintCellSearchStartsAtColumnFiveRowFourAndWraps) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        GridAddress expected;
    };
    // The search starts at (5, 4), wraps to column 0 of the same row and then goes on to the rows
    // below. In the last case no species 0 fish is anywhere, so no drop makes a group and hintCell
    // keeps (0, 0).
    const Case cases[] = {
        {"the first cell tested", FIRST_SWAP_AT_FIVE_FOUR, GridAddress(5, 4)},
        {"then column 0 of the same row", {"100232", "232323", "323232", "232323", "323232"}, GridAddress(0, 4)},
        {"then row 0", {"232323", "323232", "232323", "323232", "323001"}, GridAddress(5, 0)},
        {"none: unchanged", {"232323", "323232", "232323", "323232", "232323"}, GridAddress(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level& level = sixByFive(c.rows);
        // Notifying the intro display's name ends the intro, as closing it does, so the next
        // update hands over the fish.
        level.tutorial().notify(Symbol(u"introMermaid"));
        level.update(STEP);
        ASSERT_TRUE(level.selector().holdsFish());
        EXPECT_TRUE(level.tutorial().hintCell() == c.expected)
            << level.tutorial().hintCell().x << " " << level.tutorial().hintCell().y;
    }
}

// A caged cell refuses the held fish, so the hint passes over it; when no
// cell qualifies the hint points nowhere and holds the player to no cell, so
// a drop that makes a group goes through before the first match.
TEST_F(TutorialHintsTest, TheHintPassesOverCagesAndWithoutACellHoldsThePlayerToNone) {
    // hinted says whether a hint cell exists, hint is the expected hint cell, drop is where the
    // fish is dropped, and taken says whether that drop starts a swap.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> cages;
        bool hinted;
        GridAddress hint;
        GridAddress drop;
        bool taken;
    };
    // Species 0 only at the top left, every neighbour of the three caged:
    // the one drop that makes a group is on a fish of the held kind.
    const std::vector<std::string> onlyOnItsOwnKind = {"000232", "232323", "323232", "232323", "323232"};
    // In the third case, with (5, 4) caged, the search wraps to (0, 4) and (1, 4). Neither makes a
    // group, since both neighbour only 1s and 2s. Then (2, 4) joins the zeros at (3, 4) and (4, 4)
    // into three, so it becomes the hint.
    const Case cases[] = {
        {"no cage: the hinted cell", FIRST_SWAP_AT_FIVE_FOUR, {}, true, GridAddress(5, 4), GridAddress(5, 4), true},
        {"no cage: another matching cell", FIRST_SWAP_AT_FIVE_FOUR, {}, true, GridAddress(5, 4), GridAddress(2, 4), false},
        {"the first cell caged: the next that passes", FIRST_SWAP_AT_FIVE_FOUR, {"5 4"}, true, GridAddress(2, 4),
         GridAddress(2, 4), true},
        {"no cell passes: a matching drop", onlyOnItsOwnKind, {"3 4", "0 3", "1 3", "2 3"}, false, GridAddress(0, 0),
         GridAddress(1, 4), true},
        {"no cell passes: a drop that matches nothing", onlyOnItsOwnKind, {"3 4", "0 3", "1 3", "2 3"}, false,
         GridAddress(0, 0), GridAddress(5, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level& level = sixByFive(c.rows, true, c.cages);
        level.tutorial().notify(Symbol(u"introMermaid"));
        level.update(STEP);
        ASSERT_TRUE(level.selector().holdsFish());
        // The held fish must be species 0, since that is the level's only generic weight.
        ASSERT_EQ(level.selector().fish()->type(), 0);
        EXPECT_EQ(level.tutorial().hasHintCell(), c.hinted);
        EXPECT_TRUE(level.tutorial().hintCell() == c.hint)
            << level.tutorial().hintCell().x << " " << level.tutorial().hintCell().y;
        if (c.hinted)
            EXPECT_EQ(showing(), "swapThisFish " + projected(level.grid()->cellPosition(c.hint), -100, 200));
        else
            EXPECT_EQ(showing(), "") << "nothing to point at";
        closeDisplay();
        pointAt(c.drop.x, c.drop.y);
        click();
        // A drop counts as taken when the selector has a swapper after the click.
        EXPECT_EQ(level.selector().swapper() != nullptr, c.taken);
    }
}

TEST_F(TutorialHintsTest, OnlyTheHintedCellTakesTheFirstSwapThenAnyCellDoes) {
    Level& level = sixByFive(FIRST_SWAP_AT_FIVE_FOUR);
    // Hiding here, before the intro has been notified, still leaves the intro to release the fish
    // on the next update.
    closeDisplay();
    level.tutorial().notify(Symbol(u"introMermaid"));
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    // (2, 4) would match too, but it is not the hinted cell.
    pointAt(2, 4);
    // Cell (2, 4) would also make a group, but it isn't the hint cell, so the drop is refused and
    // the top row stays as it was.
    EXPECT_FALSE(level.tutorial().allowsSwap());
    click();
    EXPECT_EQ(types()[0], "112001") << "refused";
    pointAt(5, 4);
    EXPECT_TRUE(level.tutorial().allowsSwap());
    click();
    // Allows up to 60 updates for the swap to resolve, and stops as soon as the first match is
    // counted.
    for (int i = 0; i < 60 && level.tutorial().matchCount() == 0; ++i) level.update(STEP);
    ASSERT_EQ(level.tutorial().matchCount(), 1u);
    // Only the first 13 characters, the name and a space, are compared, so the display's points
    // don't matter here.
    EXPECT_EQ(showing().substr(0, 13), "fishPickedUp ");
    pointAt(0, 0);
    EXPECT_TRUE(level.tutorial().allowsSwap()) << "after the first match";
}

// The pickup hint shows once, at the given point, with its box 200 lower in y. The gem hint shows
// only from the second match on, and only once. The door hint shows once.
TEST_F(TutorialHintsTest, TheGemHintWaitsForTwoMatchesAndTheDoorHintShowsOnce) {
    Level& level = sixByFive(FIRST_SWAP_AT_FIVE_FOUR);
    fishSwap::TutorialHints& hints = level.tutorial();
    // The gem hint is checked against the projection of this gem's position, so a bare Gem placed
    // at (100, 50, 0) is enough.
    fishSwap::Gem gem;
    gem.setPosition(Vector3D(100, 50, 0));
    hints.fishPickedUp(math::Vector2D(300, 400));
    EXPECT_EQ(showing(), "fishPickedUp (300 400) (300 200)");
    closeDisplay();
    hints.gemNibble(gem);
    EXPECT_EQ(showing(), "") << "one match only";
    hints.fishPickedUp(math::Vector2D(300, 400));
    EXPECT_EQ(showing(), "") << "the match hint shows for the first match only";
    hints.gemNibble(gem);
    EXPECT_EQ(showing(), "gemNibble " + projected(gem.position(), 0, 200));
    closeDisplay();
    hints.gemNibble(gem);
    EXPECT_EQ(showing(), "");

    hints.doorOpened();
    // The door hint's focus and box are fixed screen points that take nothing from the call.
    EXPECT_EQ(showing(), "doorOpened (748 300) (548 540)");
    closeDisplay();
    hints.doorOpened();
    EXPECT_EQ(showing(), "");
}

// The pearl hint doesn't show when play starts in room 0. It shows when play starts in room 1, and
// again each time the level comes back to PLAYING there.
TEST_F(TutorialHintsTest, ThePearlIsPointedAtOnEveryStartOfPlayInTheSecondRoom) {
    Level& level = readLevel(
        "( size: [ 9 3 ] specialsPerHundred: 0 genericWeights: ( species0: 1 species1: 1 ) pearlPosition: [ 450 40 0 ] "
        "rooms: [ ( cameraPosition: [ 64 46 600 ] firstColumn: 0 ) ( cameraPosition: [ 256 46 600 ] firstColumn: 3 ) "
        "( cameraPosition: [ 448 46 600 ] firstColumn: 6 ) ] grid: " + fullGrid(9, 3) + " )",
        true);
    level.tutorial().notify(Symbol(u"introMermaid"));
    level.setState(Level::MOVING_ROOMS);
    level.setState(Level::PLAYING);
    EXPECT_EQ(showing(), "") << "room 0";
    // Opening door 0 lets the level move on. Up to 200 updates wait until the level is both in
    // room 1 and playing.
    door(0).setState(fishSwap::Door::OPEN, level.grid());
    for (int i = 0; i < 200 && (level.currentRoomIndex() != 1 || level.state() != Level::PLAYING); ++i)
        level.update(STEP);
    ASSERT_EQ(level.currentRoomIndex(), 1u);
    ASSERT_EQ(level.state(), Level::PLAYING);
    // The expected text is the projection of the level's pearlPosition, with the box 200 further
    // along y.
    const std::string pearl = "pearlSighted " + projected(Vector3D(450, 40, 0), 0, 200);
    // The swap hint may have followed; the pearl's came on entering play.
    closeDisplay();
    // Leaving PLAYING and entering it again in room 1 brings the pearl display back.
    level.setState(Level::DISCARDING);
    level.setState(Level::PLAYING);
    EXPECT_EQ(showing(), pearl) << "again";
}

}  // namespace
