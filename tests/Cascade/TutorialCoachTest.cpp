// The first level's tutorial coach: which cells it allows and which displays
// it shows for wrong clicks, wrong swaps, the first match and the first meal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cascade/BoardTesting.h"
#include "Cascade/source/TutorialCoach.h"

namespace {

using namespace cascade_testing;
using cascade::TutorialCoach;

// Records what is shown and, like the tutorial, tells the coach when the
// shown display goes away.
class RecordingDisplays : public cascade::TutorialDisplays {
public:
    // A different name first closes the current display, which tells the coach it closed. The same
    // name is recorded again without a close.
    void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) override {
        // Showing the shown display again only moves it.
        if (name.toString().toUtf8() != current) closeCurrent();
        current = name.toString().toUtf8();
        shown.push_back(current);
        focuses.push_back(focus);
        positions.push_back(position);
    }
    void tutorialEventAt(Symbol, const math::Vector2D&, const math::Vector2D&) override {}
    void hideTutorialDisplay() override {
        ++hides;
        closeCurrent();
    }
    // Copies and clears the current name before calling the coach. That way, a display the coach
    // shows from inside displayClosed becomes the new current one instead of being wiped out.
    void closeCurrent() {
        if (current.empty()) return;
        const std::string closing = current;
        current.clear();
        // Skipped while no coach is attached.
        if (coach) coach->displayClosed(Symbol(string::fromUtf8(closing).text()));
    }

    // Not owned: it points at the fixture's own coach.
    TutorialCoach* coach = nullptr;
    std::string current;
    std::vector<std::string> shown;
    std::vector<math::Vector2D> focuses, positions;
    int hides = 0;
};

class TutorialCoachTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Six rows of seven cells, the 7 by 6 size the Cascade levels use.
        layout({".......", ".......", ".......", ".......", ".......", "......."});
        // Set before enable, so every close from here on reaches the coach.
        displays.coach = &coach;
        coach.enable(true, &displays);
    }

    TutorialCoach coach;
    RecordingDisplays displays;
};

// Allowed cells are the start cell (3, 2) plus (2, 2), (4, 2), (3, 3), (2, 3), (3, 1) and (2, 1).
// Cells further away, such as (4, 3), (5, 2), (3, 4) and (1, 2), are refused until matchMade,
// after which every listed cell is allowed.
TEST_F(TutorialCoachTest, BeforeTheFirstMatchOnlyTheStartCellAndItsNeighboursMaySelect) {
    EXPECT_EQ(coach.tutorialSeed(), 4);
    EXPECT_EQ(coach.startCell(), (Address{3, 2}));
    const struct {
        Address cell;
        bool allowed;
    } cells[] = {{{3, 2}, true}, {{2, 2}, true}, {{4, 2}, true}, {{3, 3}, true}, {{2, 3}, true}, {{3, 1}, true},
                 {{2, 1}, true}, {{4, 3}, false}, {{5, 2}, false}, {{3, 4}, false}, {{1, 2}, false}};
    for (const auto& c : cells) EXPECT_EQ(coach.canSelect(c.cell, board), c.allowed) << c.cell.x << "," << c.cell.y;
    coach.matchMade();
    for (const auto& c : cells) EXPECT_TRUE(coach.canSelect(c.cell, board)) << c.cell.x << "," << c.cell.y;
}

// Only the fifth and tenth wrong clicks show swapAdjacent, both times at (400, 300) for focus and
// position.
TEST_F(TutorialCoachTest, EveryFifthWrongClickShowsHowToSwap) {
    for (int i = 0; i < 4; ++i) coach.wrongClick();
    EXPECT_TRUE(displays.shown.empty());
    coach.wrongClick();
    ASSERT_EQ(displays.shown, std::vector<std::string>{"swapAdjacent"});
    EXPECT_EQ(displays.focuses[0], math::Vector2D(400, 300));
    EXPECT_EQ(displays.positions[0], math::Vector2D(400, 300));
    for (int i = 0; i < 4; ++i) coach.wrongClick();
    EXPECT_EQ(displays.shown.size(), 1u);
    coach.wrongClick();
    EXPECT_EQ(displays.shown.size(), 2u);
}

// Before the match, the third wrong swap shows firstPieceSwappedWrong, placed 200 above its focus.
// After the match, the fourth and eighth wrong swaps show laterPieceSwappedWrong. Only the first
// matchMade hides a display.
TEST_F(TutorialCoachTest, WrongSwapsBeforeAndAfterTheFirstMatch) {
    coach.wrongSwap();
    coach.wrongSwap();
    coach.wrongSwap();
    ASSERT_EQ(displays.shown, std::vector<std::string>{"firstPieceSwappedWrong"});
    EXPECT_EQ(displays.focuses[0], math::Vector2D(444, 246));
    EXPECT_EQ(displays.positions[0], math::Vector2D(444, 446));

    coach.matchMade();
    EXPECT_EQ(displays.hides, 1);
    for (int i = 0; i < 3; ++i) coach.wrongSwap();
    EXPECT_EQ(displays.shown.size(), 1u);
    coach.wrongSwap();
    EXPECT_EQ(displays.shown.back(), "laterPieceSwappedWrong");
    for (int i = 0; i < 4; ++i) coach.wrongSwap();
    EXPECT_EQ(displays.shown.size(), 3u);
    coach.matchMade();
    EXPECT_EQ(displays.hides, 1) << "only the first match hides";
}

// Showing swapAdjacent closes swapFruit. When swapAdjacent is closed before the first match,
// swapFruit is shown again.
TEST_F(TutorialCoachTest, ClosingSwapAdjacentPromptsAgainOnlyBeforeTheFirstMatch) {
    coach.openingPrompt();
    ASSERT_EQ(displays.shown, std::vector<std::string>{"swapFruit"});
    EXPECT_EQ(displays.positions[0], math::Vector2D(394, 496));
    for (int i = 0; i < 5; ++i) coach.wrongClick();
    displays.closeCurrent();   // "swapAdjacent" clicked away
    EXPECT_EQ(displays.shown, (std::vector<std::string>{"swapFruit", "swapAdjacent", "swapFruit"}));

    for (int i = 0; i < 5; ++i) coach.wrongClick();
    // The hide closes swapAdjacent after the match, so nothing is shown in its place and current
    // stays empty.
    coach.matchMade();   // hides "swapAdjacent"
    EXPECT_EQ(displays.current, "");
    for (int i = 0; i < 5; ++i) coach.wrongClick();
    displays.closeCurrent();
    EXPECT_EQ(displays.shown.back(), "swapAdjacent") << "no prompt after the first match";
}

// pieceSelected sets selectedOnce, and the critterFed display is shown only for the first meal,
// focused at (200, 100).
TEST_F(TutorialCoachTest, TheFirstMealIsShownOnce) {
    coach.pieceSelected();
    EXPECT_TRUE(coach.selectedOnce());
    coach.critterFed();
    coach.critterFed();
    ASSERT_EQ(displays.shown, std::vector<std::string>{"critterFed"});
    EXPECT_EQ(displays.focuses[0], math::Vector2D(200, 100));
}

// A disabled coach shows and hides nothing, never records a selection, and allows a cell far from
// the start cell.
TEST_F(TutorialCoachTest, ADisabledCoachShowsNothingAndAllowsEverything) {
    coach.enable(false, &displays);
    coach.openingPrompt();
    for (int i = 0; i < 10; ++i) {
        coach.wrongClick();
        coach.wrongSwap();
    }
    coach.matchMade();
    coach.displayClosed(Symbol(u"swapAdjacent"));
    coach.critterFed();
    coach.pieceSelected();
    EXPECT_TRUE(displays.shown.empty());
    EXPECT_EQ(displays.hides, 0);
    EXPECT_FALSE(coach.selectedOnce());
    EXPECT_TRUE(coach.canSelect(Address{0, 5}, board));
}

}  // namespace
