// The microgame framework on the tests' own microgame: initialisation and
// shutdown, the begin of a level with its background and intro pages, play,
// the level's end, what freezes play, methods, level data, the script hooks,
// and the manager (a microgame ended or replaced while it is at work goes
// once that work is over).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "game/GameTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "microgame/MicrogameTesting.h"
#include "video/Camera.h"

namespace microgame_framework_testing {

using microgame_testing::TestMicrogame;
using Notes = std::vector<std::string>;

// A function-local static, because the builtin is a plain function with no context of its own; the
// list outlives each test, so SetUp and TearDown empty it with takeNotes.
Notes& microgameNotes() {
    static Notes kept;
    return kept;
}

// Swapping hands back every note gathered so far and leaves the kept list empty in one step, so
// each expectation sees only the notes made since the last take.
Notes takeNotes() {
    Notes taken;
    taken.swap(microgameNotes());
    return taken;
}

// Pops one value from the script's stack and notes it: a string as its text, a symbol as its name,
// anything else in its display form, so an array of 3 and 4 is noted as "[3 4]". When the pop
// fails, nothing is noted.
void builtin_microgameNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_microgameNote");
    bang::Token what;
    if (!arguments.pop(what)) return;
    if (what.type() == bang::TYPE_STRING)
        microgameNotes().push_back(what.string().toUtf8());
    else if (what.type() == bang::TYPE_SYMBOL)
        microgameNotes().push_back(what.symbol().toNonNullString().toUtf8());
    else
        microgameNotes().push_back(what.toDisplayString().toUtf8());
}

// The script library written as scripts.! for the test game. Each procedure ends in microgameNote,
// so what it did shows in takeNotes. noteWhere duplicates its dictionary to read both places.
// noteScreen notes whether a world position was given at all. askRestart drops its argument, calls
// the method levelRestart with an empty dictionary, drops the result and only then notes "asked",
// so that note proves the script went on after the call.
const char* const TEST_MICROGAME_SCRIPTS =
    "(\n"
    "  showGameInterface: { 'showGameInterface' microgameNote }\n"
    "  hideGameInterface: { 'hideGameInterface' microgameNote }\n"
    "  noteWhere: { dup 'worldPosition' lookup toString microgameNote 'screenPosition' lookup toString microgameNote }\n"
    "  noteScreen: { dup 'worldPosition' hasKey toString microgameNote 'screenPosition' lookup toString microgameNote }\n"
    "  askRestart: { pop 'levelRestart' ( ) microgameCallMethod pop 'asked' microgameNote }\n"
    ")\n";

// Each test gets a fresh data folder holding the test game's scripts, pages and level script, and
// a microgame manager that is destroyed in TearDown.
class MicrogameTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        // The default database reads from the temporary folder, so the files written below under
        // config/microgame/testGame are the ones the microgame loads.
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        // Defined in the application's system dictionary; the first test finds it again through
        // the microgame's script manager.
        bang::defineBuiltin(app->scriptManager().system(), u"microgameNote", builtin_microgameNote);
        writeFile("scripts.!", TEST_MICROGAME_SCRIPTS);
        // testIntro is modal, and a modal page is what holds play back in the intro test;
        // testBackground is not.
        writeFile("pages.!", "( testBackground: ( name: 'testBackground' ) page "
                             "testIntro: ( name: 'testIntro' modal: 'true' ) page )");
        // The default level names only a background page and no intro, so a restart goes straight
        // to play.
        level("( pages: ( background: 'testBackground' ) )");
        // Pages the level can open at its end: the default complete and failed pages, and
        // "ending", which one test names as its complete page.
        for (const char16_t* name : {u"levelComplete", u"levelFailed", u"ending"}) marova2_testing::addPage(name);
        // Notes made while setting up are dropped, so every test starts with an empty list.
        takeNotes();
    }
    void TearDown() override {
        // Destroying the manager takes with it any microgame a test adopted; the notes made
        // meanwhile are dropped by the next line.
        microgame::MicrogameManager::destroyInstance();
        takeNotes();
        GameFixture::TearDown();
    }

    void writeFile(const std::string& name, const std::string& text) {
        // An ASSERT inside this void helper returns from the helper only; the test goes on after a
        // failed write.
        ASSERT_TRUE(testing_support::writeFile(data.file("config/microgame/testGame/" + name), text));
    }
    // The level script "level.!" leaving the dictionary of the text, after
    // noting "level script".
    void level(const std::string& dictionary) { writeFile("level.!", "'level script' microgameNote " + dictionary); }
    // A test microgame, current and initialised.
    TestMicrogame& started() {
        // The manager takes ownership and makes it current; the returned reference holds until the
        // manager ends or replaces it.
        auto* made = new TestMicrogame();
        microgame::manager()->adopt(made);
        testing_support::CaptureStream quiet;   // the script files have no token form
        // Loads scripts.! and pages.! from the microgame's config folder; if the script library is
        // missing, the program ends, as the second test shows.
        made->engineInit();
        return *made;
    }
    // The same, with its level data loaded and begun (restart), the notes taken.
    TestMicrogame& restarted() {
        TestMicrogame& microgame = started();
        {
            testing_support::CaptureStream quiet;
            // Runs level.! (noting "level script"), builds the level and begins it, which hides
            // and then shows the game interface.
            microgame.restart();
        }
        takeNotes();
        return microgame;
    }
    static bool isOpen(const char16_t* name) { return marova2_testing::isPageOpen(name); }
    static GUI::Page* page(const char16_t* name) { return GUI::PageManager::instance()->page(Symbol(name)); }
    // Closing a page that is not there is skipped; the page manager's update carries the close
    // out, so isOpen is false afterwards.
    static void closePage(const char16_t* name) {
        if (GUI::Page* shown = page(name)) shown->close();
        GUI::PageManager::instance()->update(1.0f);
    }

    // A member, so the folder exists before SetUp writes into it and is removed only after
    // TearDown.
    testing_support::TempDir data;
};

// ---- life cycle ---------------------------------------------------------------------------------------------

TEST_F(MicrogameTest, InitGivesTheMicrogameItsScriptsAndPagesAndShutdownTakesThemBack) {
    TestMicrogame& microgame = started();
    EXPECT_NE(microgame.scriptManager().globals().lookup(Symbol(u"noteWhere")), nullptr);
    EXPECT_NE(microgame.scriptManager().system().lookup(Symbol(u"microgameNote")), nullptr);
    EXPECT_NE(page(u"testIntro"), nullptr);
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_IDLE);
    // The test microgame's script manager carries the name pirateScrolls.
    EXPECT_EQ(microgame.scriptManager().name(), Symbol(u"pirateScrolls"));
    microgame::manager()->end();
    EXPECT_EQ(microgame::manager()->current(), nullptr);
    // Ending the current microgame shuts it down, which hides the game interface exactly once.
    EXPECT_EQ(takeNotes(), Notes{"hideGameInterface"});
    // The removed pages are purged first; only after that does the lookup find no testIntro.
    GUI::PageManager::instance()->purgeRemovedPages();
    EXPECT_EQ(page(u"testIntro"), nullptr);
}

TEST_F(MicrogameTest, AMissingScriptLibraryEndsTheProgram) {
    // configFolder returns a reference to a setting shared by every TestMicrogame; it is cleared
    // again at the end so later tests read the real folder.
    TestMicrogame::configFolder() = string::fromUtf8(data.file("nowhere"));
    auto* made = new TestMicrogame();
    microgame::manager()->adopt(made);
    // Runs in a child process, which must exit with code 255 and print the assertion naming the
    // file, the function, the failed call and the missing path.
    EXPECT_EXIT(made->engineInit(), ::testing::ExitedWithCode(255),
                "ASSERTION FAILED\n[^\n]*Microgame\\.cpp\\([0-9]+\\)\n\nmicrogame::Microgame::engineInit\\(\\)\n\n"
                "framework\\.scriptManager\\(\\)\\.loadScriptLibrary\\( configPath\\(\\) \\+ _T\\( \"/scripts\\.!\" \\) \\): "
                "[^\n]*/nowhere/scripts\\.!");
    TestMicrogame::configFolder() = String();
}

TEST_F(MicrogameTest, BeginOpensTheBackgroundAndPlaysAtOnceWithoutAnIntro) {
    TestMicrogame& microgame = started();
    {
        testing_support::CaptureStream quiet;
        microgame.restart();
    }
    // The order matters: the level script runs while loading, the interface is hidden as the level
    // begins and shown as play starts.
    EXPECT_EQ(takeNotes(), (Notes{"level script", "hideGameInterface", "showGameInterface"}));
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_PLAY);
    EXPECT_TRUE(isOpen(u"testBackground"));
    EXPECT_EQ(microgame.levelsMade, 1);

    // Ending closes it, hides the interface, and keeps the state's clock.
    microgame.update(0.5f);
    // Ending does not reset the state's clock: stateTime keeps the 0.5 s spent in play.
    microgame.end();
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_IDLE);
    EXPECT_FLOAT_EQ(microgame.stateTime(), 0.5f);
    EXPECT_FALSE(isOpen(u"testBackground"));
    EXPECT_EQ(takeNotes(), Notes{"hideGameInterface"});
}

TEST_F(MicrogameTest, AnIntroHoldsPlayBackUntilNoModalPageIsOpen) {
    level("( pages: ( intro: 'testIntro' ) )");
    TestMicrogame& microgame = restarted();
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_INTRO);
    EXPECT_TRUE(isOpen(u"testIntro"));
    // The intro's clocks run on meanwhile.
    microgame.update(0.5f);
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_INTRO);
    EXPECT_FLOAT_EQ(microgame.stateTime(), 0.5f);
    // The level itself is updated during the intro, not only the state's clock.
    EXPECT_FLOAT_EQ(microgame.testLevel()->updatedFor, 0.5f);
    closePage(u"testIntro");
    // With no modal page open, this update moves intro to play and shows the interface.
    microgame.update(0.25f);
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_PLAY);
    EXPECT_EQ(takeNotes(), Notes{"showGameInterface"});
}

TEST_F(MicrogameTest, TheLevelsEndOpensItsPageOnceAndSetStateToTheSameStateDoesNothing) {
    // Only the complete page is overridden; failed keeps the default page levelFailed.
    level("( pages: ( complete: 'ending' ) )");
    struct Case {
        bool complete;
        bool failed;
        std::int32_t state;
        const char16_t* page;
    };
    // With both flags set the level counts as complete, so the ending page opens and not
    // levelFailed.
    const Case cases[] = {
        {true, true, TestMicrogame::STATE_COMPLETE, u"ending"},   // complete wins
        {false, true, TestMicrogame::STATE_FAILED, u"levelFailed"},
    };
    for (const Case& c : cases) {
        TestMicrogame& microgame = restarted();
        microgame.testLevel()->complete = c.complete;
        microgame.testLevel()->failed = c.failed;
        microgame.update(0.1f);
        EXPECT_EQ(microgame.state(), c.state);
        EXPECT_TRUE(isOpen(c.page));
        // Exactly one of completion and failure was reported.
        EXPECT_EQ(microgame.testLevel()->completions + microgame.testLevel()->failures, 1);
        EXPECT_EQ(takeNotes(), Notes{"hideGameInterface"});
        closePage(c.page);
        microgame.update(0.1f);
        // Setting the state it already has: the page stays closed, stateTime keeps the 0.1 s of
        // the last update and no second completion or failure is counted.
        microgame.setState(c.state);
        EXPECT_FALSE(isOpen(c.page));
        EXPECT_FLOAT_EQ(microgame.stateTime(), 0.1f);
        EXPECT_EQ(microgame.testLevel()->completions + microgame.testLevel()->failures, 1);
    }
}

TEST_F(MicrogameTest, AModalPageInPlayOrThePauseStandsEverythingStill) {
    TestMicrogame& microgame = restarted();
    // A process of the microgame's scripts that notes each slice.
    microgame.scriptManager().spawnUnnamed(bang::Array());
    GUI::Page* question = marova2_testing::addPage(u"question");
    // Modal, so the next update must stand still even though the level is complete.
    question->read(dictionary(u"( modal: 'true' )"));
    question->open();
    microgame.testLevel()->complete = true;
    microgame.update(1.0f);
    // Neither the state's clock nor the level moved, and the completion waits.
    EXPECT_EQ(microgame.stateTime(), 0.0f);
    EXPECT_EQ(microgame.testLevel()->updatedFor, 0.0f);
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_PLAY);
    closePage(u"question");
    // The pause freezes the level as a modal page does.
    app->setPaused(true);
    microgame.update(1.0f);
    EXPECT_EQ(microgame.testLevel()->updatedFor, 0.0f);
    app->setPaused(false);
    // Once unpaused, the completion set before goes through.
    microgame.update(1.0f);
    EXPECT_EQ(microgame.state(), TestMicrogame::STATE_COMPLETE);
}

// ---- methods and level data ---------------------------------------------------------------------------------

TEST_F(MicrogameTest, LevelRestartBeginsAgainFromTheLoadedLevelData) {
    TestMicrogame& microgame = restarted();
    // Starts as the empty symbol, so the checks below show that neither call wrote a result.
    bang::Token result{Symbol()};
    {
        testing_support::CaptureStream quiet;
        // A handled method returns true; the restart rebuilds the level from the level data
        // already loaded.
        EXPECT_TRUE(microgame.callMethod(Symbol(u"levelRestart"), bang::Dictionary(), result));
    }
    EXPECT_EQ(microgame.levelsMade, 2);
    // Begun again, without the level script.
    EXPECT_EQ(takeNotes(), (Notes{"hideGameInterface", "showGameInterface"}));
    EXPECT_EQ(result.symbol(), Symbol());

    testing_support::CaptureStream log;
    // An unknown method returns false, logs its name and builds no level.
    EXPECT_FALSE(microgame.callMethod(Symbol(u"dance"), bang::Dictionary(), result));
    EXPECT_NE(log.text().find("Microgame method not handled: dance"), std::string::npos) << log.text();
    EXPECT_EQ(microgame.levelsMade, 2);
    EXPECT_EQ(result.symbol(), Symbol());
}

TEST_F(MicrogameTest, LevelDataWithoutPagesOrSceneAndLevelScriptsWithoutADictionary) {
    struct Case {
        std::string level;
        bool dictionary;
    };
    // A script leaving an empty dictionary needs no warning; one leaving a number or nothing at
    // all is warned about, and none of them underflows the stack.
    const Case cases[] = {{"( )", true}, {"7", false}, {"", false}};
    for (const Case& c : cases) {
        level(c.level);
        TestMicrogame& microgame = started();
        testing_support::CaptureStream log;
        microgame.restart();
        EXPECT_EQ(log.text().find("leaves no dictionary") == std::string::npos, c.dictionary) << c.level;
        EXPECT_EQ(log.text().find("underflow"), std::string::npos) << log.text();
        microgame::MicrogameLevel* made = microgame.level();
        ASSERT_NE(made, nullptr);
        // Without a pages dictionary the defaults apply: levelComplete and levelFailed for the
        // end, no intro, no background, an empty scene, and play at once.
        EXPECT_EQ(made->page(Symbol(u"complete")), Symbol(u"levelComplete"));
        EXPECT_EQ(made->page(Symbol(u"failed")), Symbol(u"levelFailed"));
        EXPECT_EQ(made->page(Symbol(u"intro")), Symbol::empty());
        EXPECT_EQ(made->page(Symbol(u"background")), Symbol::empty());
        EXPECT_EQ(made->scene().itemCount(), 0u);
        EXPECT_EQ(microgame.state(), TestMicrogame::STATE_PLAY);
    }
}

// ---- script hooks --------------------------------------------------------------------------------------------

TEST_F(MicrogameTest, HooksPassThePlaceAndRunNowOrInTheNextSlices) {
    TestMicrogame& microgame = restarted();
    const math::Vector3D place(0.0f, 15.0f, 0.0f);   // straight ahead of the camera
    // The last argument true runs the hook now, so both notes are there before the next line.
    microgame.callScriptAtWorldPosition(Symbol(u"noteWhere"), place, true);
    const Notes now = takeNotes();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], "[0 15 0]");
    const math::Vector2D screen = microgame.level()->camera().project(place);
    // The screen position passed is the level camera's projection of the world position.
    EXPECT_EQ(now[1], bang::Token(screen.toArray()).toDisplayString().toUtf8()) << "the projection of the place";

    // Passed false, the hook waits for the scripts' next slices, which run in the microgame's
    // update.
    microgame.callScriptAtScreenPosition(Symbol(u"noteScreen"), math::Vector2D(3.0f, 4.0f), false);
    EXPECT_TRUE(takeNotes().empty());
    microgame.update(0.1f);
    // A hook called at a screen place gets no world position, so hasKey notes false.
    EXPECT_EQ(takeNotes(), (Notes{"'false'", "[3 4]"}));
    // A procedure the scripts lack starts nothing.
    testing_support::CaptureStream log;
    // The log capture keeps the message about the missing procedure out of the test output.
    microgame.callScriptAtWorldPosition(Symbol(u"nothing"), place, true);
    EXPECT_TRUE(takeNotes().empty());
}

// ---- the manager ------------------------------------------------------------------------------------------

// Updates of SelfEndingMicrogame that went on to their end after the
// microgame was ended or replaced.
int g_updatesFinishedAfterTheEnd = 0;

// Ends (or replaces) itself in its update, as the quest's photo does.
class SelfEndingMicrogame : public TestMicrogame {
public:
    void update(float step) override {
        // While busy is alive the manager leaves this microgame standing: an end or start asked
        // for below takes effect only after the update returns.
        const Busy busy(*this);
        Microgame::update(step);
        // The replacement loads level.! from the pirateScrolls folder that the fixture fills.
        if (replace)
            microgame::manager()->start(microgame::PIRATE_SCROLLS, String(u"level.!"));
        else
            microgame::manager()->end();
        // Still whole until this update is over.
        if (state() == STATE_PLAY && testLevel()) ++g_updatesFinishedAfterTheEnd;
    }
    // Chooses between replacing itself (true) and ending itself (false).
    bool replace = false;
};

// Copies the test game's files into the pirateScrolls folder, so a microgame started as
// PIRATE_SCROLLS finds its scripts, pages and level.
class MicrogameManagerTest : public MicrogameTest {
protected:
    void SetUp() override {
        MicrogameTest::SetUp();
        // The pirate-scrolls microgame takes the test microgame's files.
        std::filesystem::create_directories(data.file("config/microgame/pirateScrolls"));
        std::filesystem::copy(data.file("config/microgame/testGame"), data.file("config/microgame/pirateScrolls"),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(MicrogameManagerTest, AMicrogameEndedOrReplacedAtWorkGoesWhenItsWorkIsOver) {
    for (bool replace : {false, true}) {
        g_updatesFinishedAfterTheEnd = 0;
        auto* made = new SelfEndingMicrogame();
        made->replace = replace;
        microgame::manager()->adopt(made);
        testing_support::CaptureStream quiet;
        made->engineInit();
        made->restart();
        takeNotes();
        made->update(0.1f);
        // The count of 1 shows the microgame was still in play with its level after asking for its
        // own end.
        EXPECT_EQ(g_updatesFinishedAfterTheEnd, 1);
        microgame::Microgame* now = microgame::manager()->current();
        if (replace) {
            ASSERT_NE(now, nullptr);
            // The current one is a new microgame, not the one that asked, with the level file it
            // was started with.
            EXPECT_EQ(dynamic_cast<SelfEndingMicrogame*>(now), nullptr);
            EXPECT_EQ(now->levelFileName(), String(u"level.!"));
        } else {
            EXPECT_EQ(now, nullptr);
        }
        // The one that went was shut down.
        EXPECT_EQ(takeNotes(), Notes{"hideGameInterface"});
        // Ends the replacement, if any, so the next round starts with no current microgame.
        microgame::manager()->end();
    }
}

TEST_F(MicrogameManagerTest, StartingWhileOneIsCurrentEndsItFirst) {
    started();
    testing_support::CaptureStream quiet;
    // Starting with one current ends that one first, which hides its interface.
    microgame::manager()->start(microgame::PIRATE_SCROLLS, String(u"level.!"));
    EXPECT_EQ(takeNotes(), Notes{"hideGameInterface"});   // the test microgame's end
    ASSERT_NE(microgame::manager()->current(), nullptr);
    EXPECT_EQ(microgame::manager()->current()->levelFileName(), String(u"level.!"));
    microgame::manager()->start(microgame::PIRATE_SCROLLS, String(u"other.!"));
    EXPECT_EQ(takeNotes(), Notes{"hideGameInterface"});
    EXPECT_EQ(microgame::manager()->current()->levelFileName(), String(u"other.!"));
}

// A level whose update runs a hook at once that asks for "levelRestart", as
// a "scrollCollected" script might.
class AskingLevel : public microgame_testing::TestMicrogameLevel {
public:
    using TestMicrogameLevel::TestMicrogameLevel;
    void update(float step) override {
        TestMicrogameLevel::update(step);
        // Passed true, the hook runs at once, inside this update, and asks for a restart from
        // there.
        owner().callScriptAtWorldPosition(Symbol(u"askRestart"), math::Vector3D(), true);
        // Still this level.
        ++updatesDone;
    }
    // Counts the updates that reached their end; the restart asked for must not take this level
    // away before then.
    int updatesDone = 0;
};

class AskingMicrogame : public TestMicrogame {
public:
    // The framework builds its levels through newLevel, so each level of this microgame is an
    // AskingLevel.
    microgame_testing::TestMicrogameLevel* newLevel() override { return new AskingLevel(*this); }
};

TEST_F(MicrogameManagerTest, ALevelRestartAskedFromInsideTheUpdateWaitsForItsEnd) {
    auto* made = new AskingMicrogame();
    microgame::manager()->adopt(made);
    {
        testing_support::CaptureStream quiet;
        made->engineInit();
        made->restart();
    }
    takeNotes();
    // The cast checks that the level built by restart is the overridden kind.
    auto* before = dynamic_cast<AskingLevel*>(made->testLevel());
    ASSERT_NE(before, nullptr);
    // "asked" comes before the hide and show: the script and the update finished first, and the
    // restart ran afterwards.
    made->update(0.1f);
    // The script went on after asking; the level was made anew afterwards.
    EXPECT_EQ(takeNotes(), (Notes{"asked", "hideGameInterface", "showGameInterface"}));
    // Two levels in all: the first restart's and the one asked for in the update.
    EXPECT_EQ(made->levelsMade, 2);
}

}  // namespace microgame_framework_testing
