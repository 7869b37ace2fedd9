// The word game's tutorial on a path's first level (the seed word, the
// guided displays, the restrictions until the first word) and its builtins
// "currentWord", "submitWord" and "isAWord".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptTesting.h"
#include "minigame/Tutorial.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::Level;
using waterWords::Tile;

// An 8 by 8 grid: (6, 7) and its neighbours hold tiles.
const char16_t* const TUTORIAL_LEVEL =
    u"( goalWordCount: 1 grid: [ [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] "
    u"[ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] ] )";

class TutorialTest : public WaterWordsFixture {
protected:
    // The path's first level begun, its tiles ready in their cells, in play.
    Level& tutorialLevel(const char16_t* script = TUTORIAL_LEVEL) {
        // Standing on 0 makes this the path's first level, the only kind on which the tutorial
        // turns on.
        standOn(0);
        Level& level = makeLevel(script);
        engine->setLetterPool(String(u"z"));
        testing_support::CaptureStream log;
        // The output of beginPlay is kept in beginLog, so tests can look for the "does not fit"
        // message.
        level.beginPlay();
        beginLog = log.text();
        // The tiles are put straight into their cells and made ready, skipping their arrival, so
        // clicks land on them at once.
        for (const GridAddress& address : level.grid().tileAddresses()) {
            Tile& tile = *level.tileAt(address);
            tile.setPosition(Level::cellPosition(address));
            tile.setState(Tile::READY);
        }
        level.setState(Level::PLAY);
        return level;
    }
    std::string shownDisplay() const {
        const minigame::TutorialDisplay* shown = engine->tutorial()->current();
        // An empty string means no tutorial display is shown.
        return shown ? shown->name().toNonNullString().toUtf8() : "";
    }
    // A script of the text run to its end in the engine's manager; what it left on its stack.
    bang::Array run(const char16_t* script, std::string& log) {
        bang_test::ErrorOutput captured;
        // The script text is translated and spawned without a name; the checks then read what it
        // left on its operand stack.
        bang::Interpreter* process = engine->scriptManager().spawnUnnamed(bang::Parser::translate(String(script), String(u"test.!")));
        EXPECT_NE(process, nullptr);
        bang::Array left;
        if (process) {
            process->runToCompletion();
            // The operands are copied after the process runs and before it is handed back to the
            // manager's runToCompletion.
            left = process->operands();
            engine->scriptManager().runToCompletion(process);
        }
        log = captured.text();
        return left;
    }

    std::string beginLog;
};

TEST_F(TutorialTest, TheSeedWordIsTheOnlyWayUntilTheFirstWord) {
    Level& level = tutorialLevel();
    waterWords::Tutorial& tutorial = level.tutorial();
    ASSERT_TRUE(tutorial.isActive()) << beginLog;
    // The seed has three tiles, starting at (6, 7), and it spells "cat".
    const std::vector<GridAddress> seed = tutorial.seedAddresses();
    ASSERT_EQ(seed.size(), 3u);
    EXPECT_EQ(seed[0], GridAddress(6, 7));
    std::string spelled;
    for (const GridAddress& address : seed) spelled.push_back(static_cast<char>(level.tileAt(address)->letter()));
    EXPECT_EQ(spelled, "cat");
    // Every swaptopus stays bottled while the tutorial runs.
    for (unsigned i = 0; i < Level::SWAPTOPUS_COUNT; ++i) EXPECT_TRUE(level.swaptopus(i).isBottled()) << i;
    EXPECT_EQ(level.bonusWord().state(), waterWords::BonusWord::WAITING) << "no bonus round with the tutorial";
    EXPECT_EQ(shownDisplay(), "welcome");
    EXPECT_FALSE(tutorial.allowsDrag());
    EXPECT_FALSE(tutorial.allowsUndo());

    // Closing the welcome points at the first seed letter.
    engine->hideTutorialDisplay();
    EXPECT_EQ(shownDisplay(), "clickFirstLetter");
    game_widget_testing::expectNear(engine->tutorial()->current()->focus(), pixelOf(6, 7));

    // Any tile but the next seed letter is refused; each seed letter moves the display on.
    GridAddress other(0, 0);
    const char* next[] = {"clickSecondLetter", "clickThirdLetter", "submit"};
    // In each round a click on (0, 0) is refused, the seed letter already taken cannot be selected
    // again, and the next seed letter is accepted, which moves the display on and its focus to the
    // following seed tile.
    for (unsigned i = 0; i < seed.size(); ++i) {
        click(other.x, other.y);
        EXPECT_EQ(level.selection().size(), i) << "refused " << i;
        if (i > 0) {
            EXPECT_FALSE(level.selectTile(seed[i - 1])) << "no going back " << i;
            EXPECT_EQ(level.selection().size(), i);
        }
        EXPECT_TRUE(click(seed[i].x, seed[i].y)) << i;
        EXPECT_EQ(level.selection().size(), i + 1);
        EXPECT_EQ(shownDisplay(), next[i]);
        if (i + 1 < seed.size())
            game_widget_testing::expectNear(engine->tutorial()->current()->focus(), pixelOf(seed[i + 1].x, seed[i + 1].y));
    }
    // After the third seed letter the focus moves to the point (730, 60).
    game_widget_testing::expectNear(engine->tutorial()->current()->focus(), math::Vector2D(730.0f, 60.0f));
    // A click beside the grid keeps the word.
    level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, math::Vector2D(790.0f, 590.0f)));
    EXPECT_EQ(level.selection().size(), 3u);

    // The list holds only "cat" and is unloaded so that the rewritten file is read.
    writeWordList(configFile("words.cmp"), {u"cat"});
    waterWords::WaterWords::unloadWordLists();
    level.submitWord();
    ASSERT_EQ(level.foundWordCount(), 1u);
    EXPECT_FALSE(level.foundWord(0)->isBonus()) << "a tutorial word never reaches the bonus";
    EXPECT_EQ(shownDisplay(), "clickAndDrag");
    // The first word ends the tutorial, which lifts its limits on dragging, undoing and which
    // tiles may be used.
    EXPECT_TRUE(tutorial.isFinished());
    EXPECT_TRUE(tutorial.allowsDrag());
    EXPECT_TRUE(tutorial.allowsUndo());
    EXPECT_TRUE(tutorial.allowsTile(other));

    // Once only: the next word changes nothing.
    engine->hideTutorialDisplay();
    EXPECT_TRUE(level.selectTile(seed[0]));
    EXPECT_TRUE(level.selectTile(seed[1]));
    EXPECT_TRUE(level.selectTile(seed[2]));
    level.submitWord();
    EXPECT_EQ(shownDisplay(), "");
}

TEST_F(TutorialTest, ASeedWordThatDoesNotFitTurnsTheTutorialOff) {
    const struct {
        const char* name;
        const char16_t* level;
    } cases[] = {
        {"no tile at (6, 7)", u"( grid: [ [ 1 1 1 ] [ 1 1 1 ] ] )"},
        {"a lone tile at (6, 7)",
         u"( grid: [ [ 0 ] [ 0 ] [ 0 ] [ 0 ] [ 0 ] [ 0 ] [ 0 ] [ 0 0 0 0 0 0 1 ] ] )"},
    };
    for (const auto& c : cases) {
        Level& level = tutorialLevel(c.level);
        EXPECT_EQ(testing_support::countOf(beginLog, "does not fit"), 1u) << c.name << "\n" << beginLog;
        EXPECT_FALSE(level.tutorial().isActive()) << c.name;
        EXPECT_TRUE(level.tutorial().seedAddresses().empty()) << c.name;
        EXPECT_TRUE(level.tutorial().allowsTile(GridAddress(0, 0))) << c.name;
    }
}

TEST_F(TutorialTest, OffThePathsFirstLevelTheTutorialStaysOut) {
    // Without standOn(0) the level is not the path's first, so there is no tutorial, no seed and
    // no display, and dragging is allowed.
    Level& level = levelOf({"cats"});
    EXPECT_FALSE(level.tutorial().isActive());
    EXPECT_TRUE(level.tutorial().seedAddresses().empty());
    EXPECT_EQ(shownDisplay(), "");
    EXPECT_TRUE(level.tutorial().allowsDrag());
}

TEST_F(TutorialTest, BuiltinsReadSubmitAndTestWords) {
    std::string log;
    // Without a level: the empty word, and nothing to submit.
    bang::Array left = run(u"currentWord submitWord", log);
    ASSERT_EQ(left.size(), 1u) << log;
    EXPECT_EQ(left.get(0).toDisplayString().toUtf8(), "\"\"");

    Level& level = levelOf({"catz"});
    // isAWord pushes the symbol 'true' or 'false' for each string it checks.
    left = run(u"\"cat\" isAWord \"cax\" isAWord", log);
    ASSERT_EQ(left.size(), 2u) << log;
    EXPECT_EQ(left.get(0).toDisplayString().toUtf8(), "'true'");
    EXPECT_EQ(left.get(1).toDisplayString().toUtf8(), "'false'");

    // A number fails the type check of the 'word' argument; nothing is pushed and the failure is
    // logged.
    left = run(u"3 isAWord", log);
    EXPECT_EQ(left.size(), 0u) << "a number pushes nothing";
    EXPECT_NE(log.find("builtin_isAWord: Type-check failed.  Argument 'word'"), std::string::npos) << log;
    EXPECT_NE(log.find("is type 'number', should be type 'string'."), std::string::npos) << log;
    // With nothing on the stack the builtin logs a stack underflow.
    left = run(u"isAWord", log);
    EXPECT_NE(log.find("builtin_isAWord: stack underflow"), std::string::npos) << log;

    // With no selection submitting does nothing.
    run(u"submitWord", log);
    EXPECT_EQ(level.foundWordCount(), 0u);
    EXPECT_TRUE(takeNotes("invalidWord").empty());

    level.selectTile(GridAddress(0, 0));
    level.selectTile(GridAddress(1, 0));
    // The tiles (0, 0) and (1, 0) of "catz" are selected, so the current word reads "ca".
    left = run(u"currentWord", log);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.get(0).toDisplayString().toUtf8(), "\"ca\"");
    writeWordList(configFile("words.cmp"), {u"ca", u"cat"});
    waterWords::WaterWords::unloadWordLists();
    run(u"submitWord", log);
    ASSERT_EQ(level.foundWordCount(), 1u) << "a script submits a listed word of two letters";
    EXPECT_EQ(level.foundWord(0)->text().toUtf8(), "ca");
    // A found word gives the first swaptopus a full fill, which releases it and empties it again,
    // as in the first swaptopus test.
    EXPECT_FLOAT_EQ(level.swaptopus(0).fillLevel(), 1.0f - 1.0f) << "a full fill lets the swaptopus out, empty";
    EXPECT_EQ(level.swaptopus(0).state(), waterWords::Swaptopus::LEAVING_BOTTLE);

    // Taken out again with the engine's builtins.
    bang::Dictionary builtins;
    // Passing false adds the builtins to the dictionary, and passing true takes them out again.
    engine->registerBuiltins(builtins, false);
    EXPECT_NE(builtins.lookup(Symbol(u"isAWord")), nullptr);
    EXPECT_NE(builtins.lookup(Symbol(u"currentWord")), nullptr);
    engine->registerBuiltins(builtins, true);
    EXPECT_EQ(builtins.lookup(Symbol(u"isAWord")), nullptr);
    EXPECT_EQ(builtins.lookup(Symbol(u"submitWord")), nullptr);
}

}  // namespace
