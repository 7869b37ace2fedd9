// The word game's engine: its word lists (loaded once, reported when out of
// date, a missing one a broken install), the riddles and each path's place in
// them, the letter pool, the options, the levels it makes, its view on the
// grid, and its script calls at a world point.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "bang/Interpreter.h"
#include "bang/Serializer.h"
#include "game/GameEngines.h"
#include "platform/System.h"

namespace {

using namespace waterwords_testing;
using waterWords::WaterWords;

class WaterWordsEngineTest : public WaterWordsFixture {
protected:
    // The stored clue index of the path, or -1 when the profile keeps none.
    float storedClueIndex(const char16_t* path) {
        // Returns -1 when the player's waterWords record has no clueIndex dictionary; the index is
        // kept per path name.
        const bang::Dictionary record = player->subDictionary(Symbol(u"waterWords"));
        bang::Dictionary indices;
        if (!bang::lookup(record, Symbol(u"clueIndex"), bang::TYPE_DICT, indices)) return -1.0f;
        float index = -1.0f;
        bang::lookup(indices, Symbol(path), bang::TYPE_NUM, index);
        return index;
    }
    void restartEngine() {
        // The engine is shut down and started again with its output swallowed; the word lists it
        // loaded stay in memory across this restart.
        testing_support::CaptureStream quiet;
        engine->engineShutdown();
        engine->engineInit();
    }
};

TEST_F(WaterWordsEngineTest, StartsOnItsConfigurationFolder) {
    EXPECT_EQ(engine->name(), Symbol(u"waterWords"));
    EXPECT_EQ(engine->configPath().toUtf8(), dir.path() + "/WaterWords/config");
    EXPECT_EQ(waterWords::currentEngine(), engine);
    EXPECT_EQ(engine->letterPool().toUtf8(), "a");
    // The three clues come from the fixture's clue file; the first has two alternates, the second
    // has none.
    ASSERT_EQ(engine->clues().size(), 3u);
    EXPECT_EQ(engine->clues()[0].hint.toUtf8(), "Salt water, far and wide");
    EXPECT_EQ(engine->clues()[0].answer.toUtf8(), "sea");
    ASSERT_EQ(engine->clues()[0].alternates.size(), 2u);
    EXPECT_EQ(engine->clues()[0].alternates[1].toUtf8(), "seas");
    EXPECT_TRUE(engine->clues()[1].alternates.empty());
    EXPECT_NE(engine->waveDefinitions().lookup(Symbol(u"calm")), nullptr);
    EXPECT_TRUE(WaterWords::isAWord(String(u"seal")));
    EXPECT_FALSE(WaterWords::isAWord(String(u"seals")));
    EXPECT_EQ(engine->defaultSoundscape(), Symbol(u"underwater"));
    EXPECT_EQ(engine->levelCompleteCharacter(), Symbol(u"swaptopus"));
    // The startup log must hold no WARNING and no message about a missing procedure.
    EXPECT_EQ(initLog.find("WARNING"), std::string::npos) << initLog;
    EXPECT_EQ(initLog.find("no procedure"), std::string::npos) << initLog;

    // The engine switch knows it by name.
    waterWords::registerEngine();
    framework::GameEngine* made = game::makeGameEngine(Symbol(u"waterWords"));
    EXPECT_NE(dynamic_cast<WaterWords*>(made), nullptr);
    delete made;
    game::unregisterGameEngine(Symbol(u"waterWords"));
}

TEST_F(WaterWordsEngineTest, FindsItsFilesInAnyLetterCase) {
    {
        testing_support::CaptureStream quiet;
        engine->engineShutdown();
    }
    WaterWords::unloadWordLists();
    std::filesystem::rename(dir.file("WaterWords/config"), dir.file("WaterWords/CONFIG"));
    std::filesystem::rename(dir.file("WaterWords"), dir.file("waterwords"));
    std::filesystem::rename(dir.file("waterwords/CONFIG/words.cmp"), dir.file("waterwords/CONFIG/Words.CMP"));
    testing_support::CaptureStream log;
    engine->engineInit();
    const std::string said = log.text();
    EXPECT_EQ(engine->clues().size(), 3u) << said;
    EXPECT_EQ(engine->letterPool().toUtf8(), "a") << said;
    EXPECT_TRUE(WaterWords::isAWord(String(u"cats"))) << said;
}

TEST_F(WaterWordsEngineTest, WordsAreThoseOfTheSystemDictionaryCompiledByTheTest) {
    const std::string list = "/usr/share/dict/words";
    ASSERT_TRUE(std::filesystem::exists(list)) << "the package wamerican (tools/install-deps)";
    WaterWords::unloadWordLists();
    const std::string compiled = configFile("words.cmp");
    // The command sorts the system words bytewise with duplicates removed, ends each word with a
    // NUL instead of a newline and converts the text to UTF-16LE, giving the compiled file that
    // isAWord then reads.
    const std::string command = "LC_ALL=C sort -u " + list + " | tr '\\n' '\\000' | iconv -f UTF-8 -t UTF-16LE > '" +
                                compiled + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const char* const words[] = {"water", "waters", "octopus", "treasure", "bubble", "Zurich", "zebra's", "a",
                                 "waterx", "qzxj", "Water", "octopusses", "bubbl", "treasures"};
    // One grep of them all: the lines it finds whole are the listed words.
    std::string asked;
    for (const char* word : words) asked += std::string(word) + "\n";
    ASSERT_TRUE(testing_support::writeFile(dir.file("asked.txt"), asked));
    const std::string grep = "grep -xF -f '" + dir.file("asked.txt") + "' " + list + " > '" + dir.file("listed.txt") + "'";
    // std::system returns a wait status, so grep's exit code 1 ("nothing found") shows as 256 and
    // exit code 2 as 512, which fails the check.
    ASSERT_LE(std::system(grep.c_str()), 256) << grep;   // 1 << 8: nothing found, which the table rules out
    // The leading newline lets the first line of grep's output match the "\n word \n" search as
    // well.
    const std::string listedText = "\n" + testing_support::readFile(dir.file("listed.txt"));
    unsigned listedCount = 0;
    for (const char* word : words) {
        const bool listed = listedText.find("\n" + std::string(word) + "\n") != std::string::npos;
        listedCount += listed;
        EXPECT_EQ(WaterWords::isAWord(string::fromUtf8(word)), listed) << word;
    }
    // Of the 14 words, at least 4 must be listed and at least one not, so both outcomes of isAWord
    // are checked.
    EXPECT_GT(listedCount, 3u) << "the table holds listed words";
    EXPECT_LT(listedCount, 14u) << "and unlisted ones";
    EXPECT_GT(WaterWords::wordList().numWords(), 50000u);
}

TEST_F(WaterWordsEngineTest, AListOlderThanItsTextIsReportedAndUsed) {
    WaterWords::unloadWordLists();
    ASSERT_TRUE(testing_support::writeFile(configFile("words.txt"), "edited"));
    const auto compiledTime = std::filesystem::last_write_time(configFile("words.cmp"));
    // The text file is made 1 s newer than the compiled list. Loading then reports the list as out
    // of date but still uses it, as the check for "cats" shows.
    std::filesystem::last_write_time(configFile("words.txt"), compiledTime + std::chrono::seconds(1));
    testing_support::CaptureStream log;
    EXPECT_TRUE(WaterWords::isAWord(String(u"cats")));
    const std::string said = log.text();
    EXPECT_NE(said.find("Compiled word file is out of date: " + configFile("words.cmp")), std::string::npos) << said;

    // A text no newer than the list says nothing.
    WaterWords::unloadWordLists();
    // With equal times nothing is reported.
    std::filesystem::last_write_time(configFile("words.txt"), compiledTime);
    testing_support::CaptureStream quiet;
    EXPECT_TRUE(WaterWords::isAWord(String(u"cats")));
    EXPECT_EQ(quiet.text().find("out of date"), std::string::npos);
}

TEST_F(WaterWordsEngineTest, AMissingListEndsTheProgram) {
    WaterWords::unloadWordLists();
    // A missing compiled list ends the program with code 255, naming the failed writeTime call;
    // the challenge list and the main list behave the same.
    std::filesystem::remove(configFile("wordsChallenge.cmp"));
    EXPECT_EXIT(WaterWords::challengeWordList(), ::testing::ExitedWithCode(255),
                "file::writeTime\\( compiledFilename, compiledTime \\)");
    std::filesystem::remove(configFile("words.cmp"));
    EXPECT_EXIT(WaterWords::wordList(), ::testing::ExitedWithCode(255),
                "file::writeTime\\( compiledFilename, compiledTime \\)");
}

TEST_F(WaterWordsEngineTest, ARestartReadsTheCluesAgainButNotTheLists) {
    ASSERT_TRUE(testing_support::writeFile(configFile("clues.!"), "[ ( hint: \"Only\" answer: \"one\" ) ]"));
    // The clues.!.bin file is deleted with each rewrite of clues.!, and the restart then reads the
    // rewritten clues.
    std::filesystem::remove(configFile("clues.!.bin"));
    // words.cmp is rewritten, but the restart keeps the list already in memory, so "other" is not
    // found.
    writeWordList(configFile("words.cmp"), {u"other"});
    restartEngine();
    ASSERT_EQ(engine->clues().size(), 1u);
    EXPECT_EQ(engine->clues()[0].answer.toUtf8(), "one");
    EXPECT_TRUE(WaterWords::isAWord(String(u"cats"))) << "the list of the first start stays";
    EXPECT_FALSE(WaterWords::isAWord(String(u"other")));
}

TEST_F(WaterWordsEngineTest, CluesThatAreNoArrayOfDictionaries) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> answers;
    } cases[] = {
        {"no array", "( hint: \"x\" )", {}},
        {"two values", "[ ] [ ]", {}},
        {"nothing", "", {}},
        {"a number among the clues", "[ 5 ( answer: \"fin\" alternates: [ \"fins\" 7 ] ) ]", {"", "fin"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testing_support::writeFile(configFile("clues.!"), c.file));
        std::filesystem::remove(configFile("clues.!.bin"));
        restartEngine();
        std::vector<std::string> answers;
        for (const waterWords::Clue& clue : engine->clues()) answers.push_back(clue.answer.toUtf8());
        EXPECT_EQ(answers, c.answers) << c.name;
    }
    // These checks read the clues left by the last case.
    ASSERT_EQ(engine->clues().size(), 2u);
    ASSERT_EQ(engine->clues()[1].alternates.size(), 1u) << "the number is left out";
}

TEST_F(WaterWordsEngineTest, EachPathWalksThroughTheRiddlesOnItsOwn) {
    // The path "main" starts at clue 0, and advancing stores 1 under "main" in the profile. The
    // path "extra" keeps its own index from 0, and with three clues main goes 1, 2 and then wraps
    // to 0.
    EXPECT_EQ(engine->currentClueIndex(), 0u);
    engine->advanceClueIndex();
    EXPECT_EQ(engine->currentClueIndex(), 1u);
    EXPECT_EQ(storedClueIndex(u"main"), 1.0f);
    standOn(0, u"extra");
    EXPECT_EQ(engine->currentClueIndex(), 0u);
    engine->advanceClueIndex();
    standOn(0, u"main");
    engine->advanceClueIndex();
    EXPECT_EQ(engine->currentClueIndex(), 2u);
    engine->advanceClueIndex();
    EXPECT_EQ(engine->currentClueIndex(), 0u) << "after the last riddle, the first";
    EXPECT_EQ(storedClueIndex(u"extra"), 1.0f);
    // Advancing the clue index leaves the game level in the same record untouched.
    EXPECT_EQ(player->gameLevel(Symbol(u"waterWords")), 0u) << "the rest of the record stays";
}

TEST_F(WaterWordsEngineTest, WithoutCluesThePlaceInThemStaysUnset) {
    ASSERT_TRUE(testing_support::writeFile(configFile("clues.!"), "[ ]"));
    std::filesystem::remove(configFile("clues.!.bin"));
    restartEngine();
    ASSERT_TRUE(engine->clues().empty());
    // With no clues, advancing stores no index and the current index stays 0.
    engine->advanceClueIndex();
    EXPECT_EQ(storedClueIndex(u"main"), -1.0f);
    EXPECT_EQ(engine->currentClueIndex(), 0u);
}

TEST_F(WaterWordsEngineTest, LettersComeFromThePoolAsOftenAsTheyStandInIt) {
    // In "AAB" the A stands twice, so with a fixed seed 3000 draws should give about twice as many
    // A's as B's, within 0.2.
    engine->setLetterPool(String(u"AAB"));
    math::seedRandom(3);
    unsigned a = 0, b = 0;
    for (int i = 0; i < 3000; ++i) {
        const char16_t letter = engine->randomLetter();
        ASSERT_TRUE(letter == u'A' || letter == u'B');
        (letter == u'A' ? a : b)++;
    }
    EXPECT_NEAR(static_cast<double>(a) / b, 2.0, 0.2);

    // An empty pool gives no letter and says so once.
    engine->setLetterPool(String());
    testing_support::CaptureStream log;
    EXPECT_EQ(engine->randomLetter(), 0);
    EXPECT_EQ(engine->randomLetter(), 0);
    EXPECT_EQ(testing_support::countOf(log.text(), "WARNING"), 1u) << log.text();
}

TEST_F(WaterWordsEngineTest, OptionsAreReadByKeyAndWrittenWhole) {
    waterWords::Options& options = waterWords::options();
    {
        testing_support::CaptureStream quiet;
        // Values are taken by key with loose types. 2.7 is cut to 2 for a count. A string for
        // seedWords, a symbol for bonusTimeLimit and a number for challengeShowKeyWord each leave
        // the earlier value. The symbol 'false' is false and 'yes' is true.
        engine->optionsFromDictionary(gui_testing::dictionary(
            u"( initialSwaps: 2.7 bonusCountdown: 4.5 bonusTimeLimit: 'long' challengeReplaceLetters: 'false' "
            u"debug3D: 'yes' challengeShowKeyWord: 3 seedWords: \"two\" )"));
    }
    EXPECT_EQ(options.initialSwaps, 2);
    EXPECT_EQ(options.seedWords, 1) << "a string keeps the value";
    EXPECT_FLOAT_EQ(options.bonusCountdown, 4.5f);
    EXPECT_FLOAT_EQ(options.bonusTimeLimit, 10.0f) << "a symbol keeps the value";
    EXPECT_FALSE(options.challengeReplaceLetters);
    EXPECT_TRUE(options.debug3D) << "any symbol but false is true";
    EXPECT_FALSE(options.challengeShowKeyWord) << "a number keeps the value";

    bang::Dictionary written;
    // Writing gives every option, with counts and times as numbers and flags as symbols.
    engine->optionsToDictionary(written);
    const struct {
        const char16_t* key;
        const char* shown;
    } expected[] = {{u"initialSwaps", "2"},         {u"seedWords", "1"},
                    {u"bonusCountdown", "4.5"},     {u"bonusTimeLimit", "10"},
                    {u"challengeReplaceLetters", "'false'"}, {u"challengeShowKeyWord", "'false'"},
                    {u"debug3D", "'true'"}};
    for (const auto& e : expected) {
        const bang::Token* value = written.lookup(Symbol(e.key));
        ASSERT_NE(value, nullptr) << String(e.key).toUtf8();
        EXPECT_EQ(value->toDisplayString().toUtf8(), e.shown) << String(e.key).toUtf8();
    }
    EXPECT_EQ(written.lookup(Symbol(u"debug3D"))->type(), bang::TYPE_SYMBOL);

    // The options file the engine writes when it has none, read back.
    std::filesystem::remove(configFile("options.!"));
    std::filesystem::remove(configFile("options.!.bin"));
    options = waterWords::Options();
    restartEngine();
    ASSERT_TRUE(std::filesystem::exists(configFile("options.!")));
    options.initialSwaps = 9;
    restartEngine();
    EXPECT_EQ(options.initialSwaps, 1);
}

TEST_F(WaterWordsEngineTest, MakesLevelsOfTheEmptyModeOnlyWithTheTutorialOnThePathsFirst) {
    // The empty mode makes a level that is also the current level, with the tutorial only after
    // standOn(0); the "challenge" mode leaves no level at all.
    engine->createLevel(Symbol::empty());
    ASSERT_NE(engine->level(), nullptr);
    EXPECT_EQ(engine->currentLevel(), engine->level());
    EXPECT_FALSE(engine->level()->tutorial().isActive());
    standOn(0);
    engine->createLevel(Symbol::empty());
    EXPECT_TRUE(engine->level()->tutorial().isActive());
    engine->createLevel(Symbol(u"challenge"));
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(engine->currentLevel(), nullptr);
}

TEST_F(WaterWordsEngineTest, TheViewPutsTheMiddleOfTheTilesOnItsCentre) {
    // The box spanned by the lowest and highest tile cells is centred on the screen at (280, 300);
    // with no tiles, cell (2, 1) is what lands on that centre.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::pair<unsigned, unsigned> low, high;
    } cases[] = {
        {"a whole grid", {"xxxx", "xxxx", "xxxx"}, {0, 0}, {3, 2}},
        {"tiles in a corner", {"....", "..xx", "..xx", "...."}, {2, 1}, {3, 2}},
        {"no tiles", {"....", "....", "...."}, {2, 1}, {2, 1}},
    };
    for (const auto& c : cases) {
        levelOf(c.rows);
        const math::Vector2D low = waterWords::Level::cellPosition(math::GridAddress(c.low.first, c.low.second));
        const math::Vector2D high = waterWords::Level::cellPosition(math::GridAddress(c.high.first, c.high.second));
        const math::Vector2D middle = engine->view().worldToScreen(math::scaled(low + high, 0.5f));
        EXPECT_NEAR(middle.x, 280.0f, 1e-3f) << c.name;
        EXPECT_NEAR(middle.y, 300.0f, 1e-3f) << c.name;
    }
    // The view maps one world unit to 32 pixels.
    EXPECT_FLOAT_EQ(engine->view().lengthToScreenX(1.0f), 32.0f) << "32 pixels a world unit";
}

TEST_F(WaterWordsEngineTest, ScriptsAtAWorldPointGetItAndItsWindowPixel) {
    levelOf({"xxx", "xxx"});
    const math::Vector2D world(1.4f, 0.0f);
    // callScriptAt starts the process but does not run it; once it has run, its note carries both
    // the world point and that point's window pixel.
    bang::Interpreter* process = engine->callScriptAt(Symbol(u"bubblePopped"), world);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(takeNotes("bubblePopped").empty()) << "started, not yet run";
    engine->scriptManager().runToCompletion(process);
    const std::vector<Note> notes = takeNotes("bubblePopped");
    ASSERT_EQ(notes.size(), 1u);
    game_widget_testing::expectNear(notes[0].point(u"worldPosition"), world);
    game_widget_testing::expectNear(notes[0].point(u"screenPosition"), engine->view().worldToScreen(world));

    testing_support::CaptureStream log;
    // An unknown procedure starts nothing, returns null and logs the procedure's name.
    EXPECT_EQ(engine->callScriptAt(Symbol(u"noSuchProcedure"), world), nullptr);
    EXPECT_NE(log.text().find("noSuchProcedure"), std::string::npos);
}

}  // namespace
