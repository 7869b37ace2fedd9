// The word level: reading its file, beginning play, choosing tiles by click
// and by drag, submitting words (new, repeated, unknown), its goal and end,
// its results, and challenge levels' key letters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "WaterWords/source/WordMatch.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "minigame/LevelResults.h"
#include "video/TextAnimation.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::Level;
using waterWords::Tile;

using Cells = std::vector<std::pair<unsigned, unsigned>>;

class LevelTest : public WaterWordsFixture {
protected:
    // Chooses the cells in order; whether each was added.
    std::vector<bool> choose(Level& level, const Cells& cells) {
        // One flag per cell, true when selectTile added it. A false shows where the word was cut,
        // dropped or restarted instead.
        std::vector<bool> added;
        for (const auto& [x, y] : cells) added.push_back(level.selectTile(GridAddress(x, y)));
        return added;
    }
    // The word of the cells, submitted.
    void submit(Level& level, const Cells& cells) {
        // The flags from choose are ignored, so a cell that is refused simply leaves it out of the
        // word that is then submitted.
        choose(level, cells);
        level.submitWord();
    }
    // The swaptopuses' fills, first to last.
    static std::vector<float> fills(Level& level) {
        std::vector<float> kept;
        for (unsigned i = 0; i < Level::SWAPTOPUS_COUNT; ++i) kept.push_back(level.swaptopus(i).fillLevel());
        return kept;
    }
    // The letters of the chest's key slots.
    static std::string slotLetters(Level& level) {
        std::string letters;
        // The slots' char16_t letters are narrowed to char. That holds for the plain Latin key
        // words these tests use.
        for (const waterWords::KeySlot& slot : level.treasureChest().keySlots())
            letters.push_back(static_cast<char>(slot.letter));
        return letters;
    }
    static bool isPageOpen(const char16_t* name) {
        // page returns null for a name with no page. A page counts as open only while entering or
        // active, so one that is closing reads as closed.
        GUI::Page* page = GUI::PageManager::instance()->page(Symbol(name));
        return page && (page->state() == GUI::PAGE_ENTER || page->state() == GUI::PAGE_ACTIVE);
    }
};

// ---- reading and beginning --------------------------------------------------------------------------

TEST_F(LevelTest, ReadsItsFile) {
    Level& level = makeLevel(
        u"( cameraPosition: [ 1 2 3 ] cameraPitch: 20 goalWordCount: 4 background: 'waterWordsBackground' "
        u"waves: 'calm' scene3D: ( items: [ ] ) grid: [ [ 1 0 1 ] [ 2 1 ] [ 0 'x' 1 ] ] )");
    EXPECT_EQ(readLog.find("WARNING"), std::string::npos) << readLog;
    EXPECT_EQ(level.goalWordCount(), 4u);
    EXPECT_FLOAT_EQ(level.cameraPitch(), 20.0f);
    // The camera's z comes from the third element of cameraPosition, [ 1 2 3 ].
    EXPECT_FLOAT_EQ(level.camera()->position().z, 3.0f);
    EXPECT_EQ(level.background(), Symbol(u"waterWordsBackground"));
    EXPECT_TRUE(isPageOpen(u"waterWordsBackground"));
    EXPECT_NE(level.waves(), nullptr);
    EXPECT_EQ(level.gridSize(), GridAddress(3, 3));
    // Zero, anything but a number, and a short row's missing cells are holes.
    const char* expected[] = {"x.x", "xx.", "..x"};
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(level.hasTile(GridAddress(x, y)), expected[y][x] == 'x') << x << " " << y;
    EXPECT_EQ(level.grid().tileCount(), 5u);
    // Tiles just read stay UNDEALT until beginPlay deals them.
    EXPECT_EQ(level.tileAt(GridAddress(0, 0))->state(), Tile::UNDEALT);

    // Another background closes the first; one that names no page gives one
    // line, as in every minigame, and opens nothing.
    testing_support::CaptureStream log;
    // This second read holds only a background, so every other setting, the grid included, must
    // survive it.
    level.read(gui_testing::dictionary(u"( background: 'nowhere' )"));
    const std::string said = log.text();
    // The page manager has to run once so the first background page leaves its open states and
    // isPageOpen reads it as closed.
    GUI::PageManager::instance()->update(1.0f);
    EXPECT_FALSE(isPageOpen(u"waterWordsBackground"));
    EXPECT_EQ(testing_support::countOf(said, "WARNING"), 0u) << said;
    EXPECT_EQ(testing_support::countOf(said, "\n"), 1u) << said;
    EXPECT_EQ(testing_support::countOf(said, "'nowhere'"), 1u) << said;
    EXPECT_EQ(level.gridSize(), GridAddress(3, 3)) << "a file without a grid keeps the grid";
}

TEST_F(LevelTest, AGridLargerThanAnyLevelIsCut) {
    std::u16string row = u"[";
    // 300 cells per row is more than Level::MAX_GRID_SIDE, so the width is cut to that side while
    // both rows are kept.
    for (int i = 0; i < 300; ++i) row += u" 1";
    row += u" ]";
    const std::u16string script = u"( grid: [ " + row + u" " + row + u" ] )";
    Level& level = makeLevel(script.c_str());
    EXPECT_EQ(level.gridSize(), GridAddress(Level::MAX_GRID_SIDE, 2));
}

TEST_F(LevelTest, BeginStartsTheTextOfTheBackdropPageOver) {
    // A label of the backdrop page, nested one widget down, spelling its text out.
    GUI::Page* backdrop = GUI::PageManager::instance()->page(Symbol(u"waterWordsBackground"));
    ASSERT_NE(backdrop, nullptr);
    auto* holder = new GUI::Widget();
    auto* label = new GUI::Label();
    // Gives the label a character delay so its text animation has a running time that begin can
    // visibly reset.
    label->read(gui_testing::dictionary(u"( text: \"Reef\" layout: ( characterDelay: 0.1 ) )"));
    holder->addChild(label);
    backdrop->addChild(holder);
    Level& level = makeLevel(u"( background: 'waterWordsBackground' grid: [ [ 1 1 ] ] )");
    ASSERT_TRUE(isPageOpen(u"waterWordsBackground"));
    // After 0.75 s of page time the animation time is above zero, so the reset below is
    // observable.
    GUI::PageManager::instance()->update(0.75f);
    ASSERT_NE(label->text().style().animation(), nullptr);
    ASSERT_GT(label->text().style().animation()->animationTime, 0.0f);

    level.begin();
    EXPECT_FLOAT_EQ(label->text().style().animation()->animationTime, 0.0f);
    GUI::PageManager::instance()->update(0.25f);
    // Time counting on from zero after begin shows the animation was restarted, not just paused.
    EXPECT_FLOAT_EQ(label->text().style().animation()->animationTime, 0.25f);
}

TEST_F(LevelTest, PlayBeginsWithLettersOfThePoolRisingToTheirCells) {
    // The rows [ 1 1 1 ] and [ 1 0 1 ] give five tiles. Three of them take the riddle answer,
    // which leaves two for the pool's letters.
    Level& level = makeLevel(u"( goalWordCount: 2 grid: [ [ 1 1 1 ] [ 1 0 1 ] ] )");
    engine->setLetterPool(String(u"xy"));
    level.beginPlay();
    // The letters come from the pool, but for the first riddle's answer ("sea") laid into the grid.
    unsigned fromPool = 0;
    for (const GridAddress& address : level.grid().tileAddresses()) {
        const Tile& tile = *level.tileAt(address);
        EXPECT_EQ(tile.state(), Tile::RISING);
        if (tile.letter() == u'x' || tile.letter() == u'y') ++fromPool;
        // Each tile rises to the world position of its own cell.
        game_widget_testing::expectNear(tile.riseEnd(), Level::cellPosition(address));
    }
    EXPECT_EQ(fromPool, 2u);
    EXPECT_EQ(level.bonusWord().state(), waterWords::BonusWord::ENTERING);
    EXPECT_EQ(level.bonusWord().kind(), waterWords::BonusWord::RIDDLE) << "the first bonus round is a riddle";
    EXPECT_EQ(level.state(), Level::DEALING);
    unsigned updates = 0;
    // The cap of 100 updates keeps a level that never leaves DEALING from hanging the test.
    while (level.state() == Level::DEALING && updates < 100) {
        level.update(0.033f);
        ++updates;
    }
    EXPECT_EQ(level.state(), Level::PLAY);
    // 34 to 58 updates of 0.033 s means dealing lasts about 1.1 to 1.9 s.
    EXPECT_GE(updates, 34u);
    EXPECT_LE(updates, 58u);
    // One tileEntered note for each of the five tiles.
    EXPECT_EQ(takeNotes("tileEntered").size(), 5u);
}

TEST_F(LevelTest, AnEmptyLetterPoolLeavesTheLettersAsTheyAre) {
    Level& level = makeLevel(u"( grid: [ [ 1 1 ] [ 1 1 ] ] )");
    level.tileAt(GridAddress(1, 1))->setLetter(u'q');
    engine->setLetterPool(String());
    testing_support::CaptureStream log;
    level.beginPlay();
    const std::string said = log.text();
    // An empty pool gives exactly one warning, and the letters the tiles already had stay as they
    // were.
    EXPECT_EQ(testing_support::countOf(said, "WARNING"), 1u) << said;
    EXPECT_EQ(level.tileAt(GridAddress(1, 1))->letter(), u'q');
    EXPECT_EQ(level.tileAt(GridAddress(0, 0))->letter(), u'a');
}

// ---- choosing tiles -------------------------------------------------------------------------------------

TEST_F(LevelTest, ClickingTheWordsTilesAgain) {
    // Each case selects tiles along row 0 or row 1 and then clicks one of them again. selectTile
    // returns false in each case. A second click on the last of two tiles drops them, since two
    // letters cannot be submitted. On the last of three it submits "aaa". On an earlier tile it
    // cuts the word back to that tile.
    const struct {
        const char* name;
        Cells chosen;
        std::pair<unsigned, unsigned> again;
        Cells left;
        unsigned found;
    } cases[] = {
        {"the last of two drops the word", {{0, 0}, {1, 0}}, {1, 0}, {}, 0},
        {"the last of three submits it", {{0, 0}, {1, 0}, {2, 0}}, {2, 0}, {}, 1},
        {"the second of five ends the word there", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {1, 0}, {{0, 0}, {1, 0}}, 0},
        {"the first of one drops it", {{2, 1}}, {2, 1}, {}, 0},
    };
    for (const auto& c : cases) {
        Level& level = levelOf({"aaaaa", "aaaaa"});
        for (bool added : choose(level, c.chosen)) ASSERT_TRUE(added) << c.name;
        EXPECT_FALSE(level.selectTile(GridAddress(c.again.first, c.again.second))) << c.name;
        EXPECT_EQ(chosen(level), c.left) << c.name;
        EXPECT_EQ(level.foundWordCount(), c.found) << c.name;
        // Counts the tiles still marked, so tiles cut from the word must also lose their selected
        // mark.
        unsigned marked = 0;
        for (const GridAddress& address : level.grid().tileAddresses())
            if (level.tileAt(address)->isSelected()) ++marked;
        EXPECT_EQ(marked, c.left.size()) << c.name;
    }
}

TEST_F(LevelTest, ATileApartFromTheLastBeginsANewWord) {
    Level& level = levelOf({"aaaaa", "aaaaa", "aaaaa"});
    choose(level, {{0, 0}, {1, 0}});
    EXPECT_TRUE(level.selectTile(GridAddress(4, 2)));
    EXPECT_EQ(chosen(level), (Cells{{4, 2}}));
    // The earlier word is dropped, not kept alongside the new one.
    EXPECT_FALSE(level.tileAt(GridAddress(0, 0))->isSelected());
    // Upward from an even row: straight up and up to the left.
    EXPECT_TRUE(level.selectTile(GridAddress(3, 1)));
    EXPECT_TRUE(level.selectTile(GridAddress(3, 0)));
    EXPECT_EQ(chosen(level), (Cells{{4, 2}, {3, 1}, {3, 0}}));
}

TEST_F(LevelTest, AWordHasAtMostTwentyLetters) {
    Level& level = levelOf({"aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa"});
    // A snake through the rows: right along row 0, left along row 1, right along row 2.
    Cells snake;
    for (unsigned x = 0; x < 7; ++x) snake.emplace_back(x, 0);
    for (unsigned x = 7; x-- > 0;) snake.emplace_back(x, 1);
    for (unsigned x = 0; x < 7; ++x) snake.emplace_back(x, 2);
    const std::vector<bool> added = choose(level, snake);
    // The first twenty cells are added. The twenty-first is refused, and the selection stays at
    // twenty with (6, 2) unmarked.
    EXPECT_EQ(std::vector<bool>(added.begin(), added.begin() + 20), std::vector<bool>(20, true));
    EXPECT_FALSE(added[20]) << "a 21st tile";
    EXPECT_EQ(level.selection().size(), 20u);
    EXPECT_FALSE(level.tileAt(GridAddress(6, 2))->isSelected());
}

TEST_F(LevelTest, OnlyReadyTilesAreChosen) {
    Level& level = levelOf({"aaa"});
    level.tileAt(GridAddress(1, 0))->setState(Tile::RISING);
    // A rising tile and an address outside the grid are both refused, leaving the selection empty.
    EXPECT_FALSE(level.selectTile(GridAddress(1, 0)));
    EXPECT_FALSE(level.selectTile(GridAddress(9, 9)));
    EXPECT_TRUE(level.selection().empty());
}

TEST_F(LevelTest, ClicksAndDragsOfThePlayer) {
    Level& level = levelOf({"cats.", "aaaaa"});
    EXPECT_TRUE(click(0, 0));
    EXPECT_TRUE(click(1, 0));
    EXPECT_EQ(level.currentWord().toUtf8(), "ca");
    const std::vector<Note> selected = takeNotes("tileSelected");
    ASSERT_EQ(selected.size(), 2u);
    // The tileSelected note carries the cell's world position, so its position matches
    // Level::cellPosition.
    game_widget_testing::expectNear(selected[1].point(u"worldPosition"), Level::cellPosition(GridAddress(1, 0)));

    // A press beside the grid drops the word and is not taken.
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, math::Vector2D(790.0f, 590.0f))));
    EXPECT_FALSE(level.hasSelection());

    // A drag: the press on the first letter, the motion with the button held over the others.
    level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(0, 0), 0));
    EXPECT_TRUE(level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(0, 0))));
    for (unsigned x = 1; x < 4; ++x) {
        EXPECT_TRUE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(x, 0))));
        EXPECT_TRUE(level.isDragging());
    }
    EXPECT_EQ(level.currentWord().toUtf8(), "cats");
    // Releasing is not reported as taken, yet it submits the dragged word "cats".
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, pixelOf(3, 0), 0)));
    EXPECT_FALSE(level.isDragging());
    EXPECT_EQ(level.foundWordCount(), 1u) << "letting go submits the word";
    EXPECT_EQ(level.foundWord(0)->text().toUtf8(), "cats");

    // A drag of two letters is dropped; motion without the button held only hovers.
    level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(0, 1)));
    level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(1, 1)));
    level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, pixelOf(1, 1), 0));
    EXPECT_FALSE(level.hasSelection());
    EXPECT_EQ(level.foundWordCount(), 1u);
    // A press and release on one tile with no drag leaves that single tile chosen. The motion that
    // follows, without a button, only hovers (1, 1).
    level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(0, 1)));
    level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, pixelOf(0, 1), 0));
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(1, 1), 0)));
    EXPECT_EQ(chosen(level), (Cells{{0, 1}}));
    EXPECT_TRUE(level.isHovering());
    EXPECT_TRUE(level.tileAt(GridAddress(1, 1))->isHovered());
    EXPECT_FALSE(level.tileAt(GridAddress(0, 1))->isHovered());

    // Outside play the level takes no input.
    level.setState(Level::GOAL_REACHED);
    EXPECT_FALSE(level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(1, 1))));
    EXPECT_EQ(chosen(level), (Cells{{0, 1}}));
}

// ---- submitting words -------------------------------------------------------------------------------------

TEST_F(LevelTest, ANewWordIsFoundScoredAndFillsASwaptopus) {
    Level& level = levelOf({"seals", "aaaaa"});
    const struct {
        Cells cells;
        const char* word;
        std::vector<float> fills;
    } cases[] = {{{{0, 0}, {1, 0}, {2, 0}}, "sea", {0.25f, 0.0f, 0.0f}},
                 {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "seal", {0.75f, 0.0f, 0.0f}},
                 // The fullest bottle gets the fill; full, it lets its swaptopus out, empty.
                 {{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, "aaaaa", {0.0f, 0.0f, 0.0f}}};
    for (unsigned i = 0; i < 3; ++i) {
        submit(level, cases[i].cells);
        EXPECT_EQ(fills(level), cases[i].fills) << cases[i].word;
        ASSERT_EQ(level.foundWordCount(), i + 1);
        EXPECT_EQ(level.foundWord(static_cast<int>(i))->text().toUtf8(), cases[i].word);
        game_widget_testing::expectNear(level.foundWord(static_cast<int>(i))->position(),
                                        math::Vector2D(620.0f, 450.0f - 25.0f * static_cast<float>(i)));
        EXPECT_EQ(level.lastFoundIndex(), static_cast<int>(i));
        EXPECT_FALSE(level.hasSelection());
        const std::vector<Note> created = takeNotes("wordCreated");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].text(u"word"), cases[i].word);
        EXPECT_EQ(created[0].number(u"points"), 10.0f);
        EXPECT_EQ(created[0].number(u"x"), 610.0f);
        EXPECT_EQ(created[0].number(u"y"), 450.0f - 25.0f * static_cast<float>(i));
        EXPECT_EQ(created[0].arguments.lookup(Symbol(u"alreadyFound"))->toDisplayString().toUtf8(), "'false'");
    }
    EXPECT_EQ(level.swaptopus(0).state(), waterWords::Swaptopus::LEAVING_BOTTLE);
    EXPECT_EQ(level.wordMatchCount(), 3u);
    // Every word scores 10 points, so the earliest found, "sea", stays the best.
    EXPECT_EQ(level.bestWord().toUtf8(), "sea") << "the first of the highest points";
    EXPECT_EQ(level.bestWordScore(), 10u);
}

TEST_F(LevelTest, ARepeatedWordFlashesAndCountsOnce) {
    Level& level = levelOf({"seals", "aaaaa"});
    submit(level, {{0, 0}, {1, 0}, {2, 0}});
    submit(level, {{1, 1}, {2, 1}, {3, 1}});
    submit(level, {{0, 0}, {1, 0}, {2, 0}});
    // The repeat adds no entry. Instead it flashes the first "sea" and makes it the last found
    // index.
    EXPECT_EQ(level.foundWordCount(), 2u);
    EXPECT_EQ(level.foundWord(0)->state(), waterWords::FoundWord::FLASHING);
    EXPECT_EQ(level.foundWord(1)->state(), waterWords::FoundWord::SHOWN);
    EXPECT_EQ(level.lastFoundIndex(), 0);
    // Only the two distinct three-letter words fill, 0.25 each.
    EXPECT_EQ(fills(level), (std::vector<float>{0.5f, 0.0f, 0.0f})) << "the repeat fills nothing";
    EXPECT_EQ(level.wordMatchCount(), 2u);
    const std::vector<Note> created = takeNotes("wordCreated");
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[2].arguments.lookup(Symbol(u"alreadyFound"))->toDisplayString().toUtf8(), "'true'");
    // The repeat still sends wordCreated, marked alreadyFound and placed on the row of the first
    // "sea" (y 450).
    EXPECT_EQ(created[2].number(u"y"), 450.0f);
}

TEST_F(LevelTest, AnUnknownWordIsDropped) {
    Level& level = levelOf({"xyzab"});
    submit(level, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(level.foundWordCount(), 0u);
    EXPECT_FALSE(level.hasSelection());
    EXPECT_EQ(fills(level), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(takeNotes("invalidWord").empty()) << "it runs in the engine's frame";
    // The invalidWord note is only seen after the engine's own update runs.
    engine->update(0.033f);
    EXPECT_EQ(takeNotes("invalidWord").size(), 1u);
}

TEST_F(LevelTest, TheGoalEndsTheLevelTwoAndAHalfSecondsLater) {
    // Goal of 3. The repeated "sea" does not count, so "aaa" in row 1 is the third new word.
    Level& level = levelOf({"seals", "aaaaa"}, 3);
    submit(level, {{0, 0}, {1, 0}, {2, 0}});
    submit(level, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    submit(level, {{0, 0}, {1, 0}, {2, 0}});
    // One frame lets the level check its goal after each submission.
    frames(1);
    EXPECT_EQ(level.state(), Level::PLAY) << "a repeat is no new word";
    submit(level, {{0, 1}, {1, 1}, {2, 1}});
    frames(1);
    EXPECT_EQ(level.state(), Level::GOAL_REACHED);
    EXPECT_TRUE(level.isGoalReached());
    for (const GridAddress& address : level.grid().tileAddresses())
        EXPECT_EQ(level.tileAt(address)->state(), Tile::FALLING);
    unsigned updates = 0;
    while (!level.isComplete() && updates < 200) {
        frames(1);
        ++updates;
    }
    // Completion comes about 2.5 s after the goal, about 76 frames of 0.033 s, give or take one
    // frame. The cap of 200 keeps the loop finite.
    EXPECT_NEAR(updates * 0.033f, 2.5f, 0.034f);
    EXPECT_EQ(level.state(), Level::COMPLETE);
    EXPECT_FALSE(level.isFailed());
}

TEST_F(LevelTest, AGoalOfNoWordsIsReachedAtOnce) {
    Level& level = levelOf({"aaa"}, 0);
    frames(1);
    EXPECT_EQ(level.state(), Level::GOAL_REACHED);
}

TEST_F(LevelTest, AnOpenModalPageHoldsTheGoal) {
    Level& level = levelOf({"aaa"}, 0);
    GUI::Page* complete = GUI::PageManager::instance()->page(Symbol(u"levelComplete"));
    ASSERT_NE(complete, nullptr);
    // While the modal page is open the level stays in PLAY for three frames, even though its goal
    // of 0 is met.
    complete->open();
    GUI::PageManager::instance()->update(1.0f);
    frames(3);
    EXPECT_EQ(level.state(), Level::PLAY);
    complete->close();
    // After the page closes and the manager runs, one frame is enough to reach the goal.
    GUI::PageManager::instance()->update(1.0f);
    frames(1);
    EXPECT_EQ(level.state(), Level::GOAL_REACHED);
}

TEST_F(LevelTest, ResultsAndBonusSandDollars) {
    const struct {
        std::vector<Cells> words;
        float average;
        std::uint32_t bonus;
        const char* best;
    } cases[] = {
        {{}, 0.0f, 0, ""},
        {{{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 3.5f, 175, "sea"},
        {{{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 1}, {1, 1}, {2, 1}}}, 10.0f / 3.0f, 167, "sea"},
        {{{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}, 5.0f, 250, "aaaaa"},
    };
    for (const auto& c : cases) {
        Level& level = levelOf({"seals", "aaaaa"});
        for (const Cells& word : c.words) submit(level, word);
        EXPECT_FLOAT_EQ(level.averageWordLength(), c.average);
        EXPECT_EQ(level.bonusSandDollars(), c.bonus);
        const minigame::LevelResults& results = level.results();
        EXPECT_FLOAT_EQ(results.averageWordLength, c.average);
        EXPECT_EQ(results.bestWord.toUtf8(), c.best);
        // No bonus round is run in these cases, so bonusWords stays 0.
        EXPECT_EQ(results.bonusWords, 0u);
    }
}

// ---- challenge levels -------------------------------------------------------------------------------------

TEST_F(LevelTest, AChallengeLevelHidesTheKeyWordAndEarnsItsLetters) {
    // After standOn(2) the level made is a challenge level, as the assertion below requires.
    standOn(2);
    Level& level = makeLevel(u"( grid: [ [ 1 1 1 1 ] [ 1 1 1 1 ] ] )");
    ASSERT_TRUE(level.isChallenge());
    level.beginPlay();
    EXPECT_EQ(slotLetters(level), "seal");
    EXPECT_EQ(level.bonusWord().state(), waterWords::BonusWord::WAITING) << "no bonus round on a challenge level";
    std::string keys;
    std::vector<GridAddress> keyTiles;
    for (const GridAddress& address : level.grid().tileAddresses())
        if (level.tileAt(address)->isKey()) {
            keyTiles.push_back(address);
            keys.push_back(static_cast<char>(level.tileAt(address)->letter()));
        }
    std::sort(keys.begin(), keys.end());
    // The key word "seal" is hidden in the key tiles; sorting their letters gives "aels" whatever
    // the tiles' order.
    EXPECT_EQ(keys, "aels");

    // Any word through key tiles earns their letters, and the tiles get new letters.
    for (const GridAddress& address : level.grid().tileAddresses()) {
        Tile& tile = *level.tileAt(address);
        // Every tile is forced ready and onto its cell so row 0 can be chosen at once, without
        // waiting for the tiles to rise.
        tile.setState(Tile::READY);
        tile.setPosition(Level::cellPosition(address));
    }
    level.setState(Level::PLAY);
    engine->setLetterPool(String(u"z"));
    // Whatever letters were dealt along row 0 become the only word of a new list. unloadWordLists
    // makes the level read that list again, so the submission is known.
    const String before = String(u"") + level.tileAt(GridAddress(0, 0))->letter() +
                          level.tileAt(GridAddress(1, 0))->letter() + level.tileAt(GridAddress(2, 0))->letter();
    writeWordList(configFile("words.cmp"), {before.text()});
    waterWords::WaterWords::unloadWordLists();
    // Clearing the notes leaves only those from this one submission to count.
    scriptNotes().clear();
    submit(level, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(engine->score(), 10u);
    unsigned keysUsed = 0;
    for (std::uint32_t x = 0; x < 3; ++x) {
        const Tile& tile = *level.tileAt(GridAddress(x, 0));
        EXPECT_EQ(tile.letter(), u'z');
        EXPECT_EQ(tile.state(), Tile::RISING);
        EXPECT_FALSE(tile.isKey());
        for (const GridAddress& key : keyTiles)
            if (key == GridAddress(x, 0)) ++keysUsed;
    }
    // The chest earns one letter per key tile in the submitted word. Each tile in it pops its
    // bubble, is refilled with the pool's 'z', loses its key mark and rises again.
    EXPECT_EQ(level.treasureChest().keyLetterCount(), keysUsed);
    const std::vector<std::string> procedures = takeProcedures();
    EXPECT_EQ(std::count(procedures.begin(), procedures.end(), "bubblePopped"), 3);
    EXPECT_EQ(std::count(procedures.begin(), procedures.end(), "keyLetterCreated"), static_cast<long>(keysUsed));
    EXPECT_EQ(std::count(procedures.begin(), procedures.end(), "wordCreated"), 0) << "points go to the score";
}

TEST_F(LevelTest, ChallengeKeyWordsThatDoNotFit) {
    const struct {
        const char* name;
        std::vector<std::u16string> keyWords;
        const char16_t* grid;
        const char* hidden;
        unsigned warnings;
    } cases[] = {
        {"an empty list", {}, u"[ [ 1 1 1 ] ]", "", 1},
        {"a key word longer than the grid", {u"seals"}, u"[ [ 1 1 ] [ 1 0 ] ]", "sea", 1},
        {"a key word that fits", {u"seal"}, u"[ [ 1 1 ] [ 1 1 ] ]", "seal", 0},
    };
    standOn(2);
    for (const auto& c : cases) {
        writeWordList(configFile("wordsChallenge.cmp"), c.keyWords);
        waterWords::WaterWords::unloadWordLists();
        const std::u16string script = u"( grid: " + std::u16string(c.grid) + u" )";
        Level& level = makeLevel(script.c_str());
        testing_support::CaptureStream log;
        level.beginPlay();
        // Cases: an empty key list warns once and hides nothing. "seals" does not fit the three
        // tiles, so it warns once and hides "sea" instead. "seal" fits four tiles without a
        // warning.
        const std::string said = log.text();
        EXPECT_EQ(testing_support::countOf(said, "WARNING"), c.warnings) << c.name << "\n" << said;
        EXPECT_EQ(slotLetters(level), c.hidden) << c.name;
        unsigned keys = 0;
        for (const GridAddress& address : level.grid().tileAddresses())
            if (level.tileAt(address)->isKey()) ++keys;
        // Exactly one key tile is marked per hidden letter.
        EXPECT_EQ(keys, std::string(c.hidden).size()) << c.name;
    }
}

}  // namespace
