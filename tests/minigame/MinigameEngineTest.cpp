// The minigame engine on the test minigame's configuration folder: its
// initialisation and shutdown, the begin of a level with its music, level
// file, intro and play, the states around the level, what freezes play, the
// player's level, validation, and what the engine does without what it needs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/ScriptManager.h"
#include "minigame/GameData.h"
#include "microgame/MicrogameTesting.h"
#include "minigame/MinigameFixture.h"
#include "support/TestSupport.h"
#include "minigame/Object.h"
#include "minigame/Tutorial.h"
#include "sceneItems/Character2D.h"
#include "video/Canvas.h"
#include "video/VideoTesting.h"

namespace minigame_engine_testing {

using minigame_testing::MinigameFixture;
using minigame_testing::takeMinigameNotes;
using minigame_testing::TestEngine;
using Notes = std::vector<std::string>;

// A fixture that adds a helper to begin a level on the running test engine and gives the options
// file's path inside the copied configuration folder.
class MinigameEngineTest : public MinigameFixture {
protected:
    // The engine current and the player's level begun; the notes taken.
    TestEngine& begun(unsigned level, const char16_t* path = u"main") {
        // The player's path and level are set before the engine starts, so the begin below reads
        // the level the test asks for.
        standOn(level, path);
        TestEngine& engine = switchToTestGame();
        {
            // The begin's output is captured here and never read, which keeps it out of the test
            // log.
            testing_support::CaptureStream quiet;
            engine.begin();
        }
        // Taking the notes empties them, so a test's later checks see only what happens after the
        // begin.
        takeMinigameNotes();
        return engine;
    }
    // This is the copy's own lower-case spelling. The engine asks for "/TestGame/config" and finds
    // the same folder.
    std::string optionsFile() const { return data.file("testgame/CONFIG/options.!"); }
};

TEST_F(MinigameEngineTest, InitRunsItsStepsInOrderAndLeavesTheGameReady) {
    // This global is defined before the game begins. The check further down finds it among the
    // engine's script globals.
    define(u"islandGreeting", u"\"Ahoy\"");
    {
        testing_support::CaptureStream quiet;
        app->beginGame(TestEngine::defaultName());
    }
    TestEngine* engine = minigame_testing::runningTestEngine();
    ASSERT_NE(engine, nullptr);
    // Each init step leaves one note, in this order. The options are written first and the engine
    // resources are preloaded last.
    EXPECT_EQ(takeMinigameNotes(), (Notes{"options written", "characters", "builtins", "scripts", "pages",
                                          "defineMinigameObjects", "defineMinigameCharacter2Ds", "defineStrings",
                                          "defineTutorial", "preloadEngineResources"}));
    EXPECT_TRUE(engine->isRunning());
    // The engine is idle because init begins no level.
    EXPECT_EQ(engine->state(), TestEngine::STATE_IDLE);

    // The options file lands in the folder the engine found, named in
    // another case than the engine asks for.
    EXPECT_TRUE(engine->configPath().toUtf8().ends_with("/TestGame/config"));
    // The written options hold the speed the next engine reads back.
    EXPECT_NE(testing_support::readFile(optionsFile()).find("speed"), std::string::npos);
    // The engine wrote into the existing lower-case folder and made no folder under its own
    // spelling.
    EXPECT_FALSE(std::filesystem::exists(data.file("TestGame")));

    // The 2D view: world (0, 0) at the window's middle, 32 pixels a unit, y up.
    const video::View2D& view = engine->view();
    EXPECT_EQ(view.m_flipY, 0);
    EXPECT_EQ(view.m_screenOrigin, engine->screenCenter());
    // World (1, 2) at 32 pixels a unit lands 32 pixels right of the centre and 64 pixels off it on
    // y.
    const math::Vector2D pixel = view.worldToScreen(math::Vector2D(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(pixel.x, engine->screenCenter().x + 32.0f);
    EXPECT_FLOAT_EQ(pixel.y, engine->screenCenter().y + 64.0f);

    // The minigame's procedures and builtins, and everything global, are the
    // engine's scripts' too.
    EXPECT_NE(engine->scriptManager().globals().lookup(Symbol(u"testGameHook")), nullptr);
    EXPECT_NE(engine->scriptManager().globals().lookup(Symbol(u"islandGreeting")), nullptr);
    EXPECT_NE(engine->scriptManager().system().lookup(Symbol(u"testGameNote")), nullptr);
    // The builtin also sits in the application's shared system scope. The shutdown test shows it
    // is removed from there again.
    EXPECT_NE(app->scriptManager().system().lookup(Symbol(u"testGameNote")), nullptr);
    // The pages, the texts and the characters (a later one of a name wins;
    // an element that is no dictionary is left aside).
    EXPECT_NE(page(u"testGameIntro"), nullptr);
    EXPECT_NE(page(u"testGameMap"), nullptr);
    EXPECT_EQ(engine->string(Symbol(u"greeting")).toUtf8(), "Hello");
    ASSERT_NE(engine->character2DDefinition(Symbol(u"host")), nullptr);
    // The 3 is the scale of the later "host" definition.
    EXPECT_FLOAT_EQ(engine->character2DDefinition(Symbol(u"host"))->artScale, 3.0f);
    EXPECT_NE(engine->character2DDefinition(Symbol(u"guest")), nullptr);
    // A name with no definition gives null.
    EXPECT_EQ(engine->character2DDefinition(Symbol(u"nobody")), nullptr);
    {
        testing_support::CaptureStream log;
        // "count" also reads as empty. Only the "farewell" report is checked in the log.
        EXPECT_EQ(engine->string(Symbol(u"count")).toUtf8(), "");
        EXPECT_EQ(engine->string(Symbol(u"farewell")).toUtf8(), "");
        EXPECT_NE(log.text().find("has no text 'farewell'"), std::string::npos);
        // Asked in each of a hundred frames (a hovered label does), told once.
        for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(engine->string(Symbol(u"farewell")).toUtf8(), "");
        // That makes 101 requests for "farewell" in all, and the log holds one report.
        EXPECT_EQ(testing_support::countOf(log.text(), "has no text 'farewell'"), 1u) << log.text();
    }

    // The next engine reads the options the last one wrote.
    ASSERT_TRUE(testing_support::writeFile(optionsFile(), "( speed: 5 )"));
    testing_support::CaptureStream log;
    // Beginning the game again ends the running engine before the new one reads the options.
    app->beginGame(TestEngine::defaultName());
    EXPECT_FLOAT_EQ(minigame_testing::runningTestEngine()->speed, 5.0f);
    EXPECT_EQ(takeMinigameNotes().at(0), "hideGameInterface");   // the old engine's end
}

TEST_F(MinigameEngineTest, ShutdownEndsTheLevelAndTakesBackWhatInitGave) {
    // A level is begun first, so the shutdown has a level to end.
    TestEngine& engine = begun(1);
    ASSERT_NE(engine.level(), nullptr);
    {
        testing_support::CaptureStream quiet;
        // Switching to the game "null" shuts the test engine down.
        app->beginGame(Symbol(u"null"));
    }
    const Notes notes = takeMinigameNotes();
    // The interface is hidden first, as the level ends, and then the builtins are removed.
    EXPECT_EQ(notes, (Notes{"hideGameInterface", "builtins removed"}));
    EXPECT_EQ(app->scriptManager().system().lookup(Symbol(u"testGameNote")), nullptr);
    // The purge runs first so that the page look-ups below see the pages removed by the shutdown.
    GUI::PageManager::instance()->purgeRemovedPages();
    EXPECT_EQ(page(u"testGameIntro"), nullptr);
    EXPECT_EQ(page(u"testGameMap"), nullptr);
}

TEST_F(MinigameEngineTest, AMissingScriptLibraryEndsTheProgram) {
    // The configuration folder points where nothing exists, so "scripts.!" cannot be loaded.
    TestEngine::configFolder() = string::fromUtf8(data.file("nowhere"));
    // The process must exit with code 255. Its message names the failed assertion in engineInit,
    // the loadScriptLibrary call and the path under "nowhere".
    EXPECT_EXIT(app->beginGame(TestEngine::defaultName()), ::testing::ExitedWithCode(255),
                "ASSERTION FAILED\n[^\n]*MinigameEngine\\.cpp\\([0-9]+\\)\n\nminigame::MinigameEngine::engineInit\\(\\)\n\n"
                "framework\\.scriptManager\\(\\)\\.loadScriptLibrary\\( configPath\\(\\) \\+ _T\\( \"/scripts\\.!\" \\) \\): "
                "[^\n]*/nowhere/scripts\\.!");
}

TEST_F(MinigameEngineTest, BeginPlaysTheMusicRunsTheLevelFileAndOpensTheIntro) {
    standOn(0);
    TestEngine& engine = switchToTestGame();
    // A score is added before the begin, so the reset to 0 can be seen.
    engine.addScore(4);
    {
        testing_support::CaptureStream quiet;
        engine.begin();
    }
    // The notes show the interface hidden, the level created (its type empty), its file read and
    // the level begun.
    EXPECT_EQ(takeMinigameNotes(), (Notes{"hideGameInterface", "createLevel ", "read", "begin"}));
    // "tune" is the game data's music. The challenge music stays off on an ordinary level.
    EXPECT_TRUE(music(u"tune")->isActive());
    EXPECT_FALSE(music(u"inTheSands")->isActive());
    EXPECT_TRUE(engine.loadedLevelFilename().toUtf8().ends_with("/TestGame/config/level0.!"));
    // The 3 comes from the "clicks" entry of level0.!.
    EXPECT_EQ(engine.levelDictionary().lookup(Symbol(u"clicks"))->number(), 3.0f);
    EXPECT_EQ(engine.score(), 0u);
    // The begin updates the HUD once.
    EXPECT_EQ(engine.hudUpdates, 1u);

    // The intro holds play back until it goes.
    EXPECT_EQ(engine.state(), TestEngine::STATE_INTRO);
    EXPECT_TRUE(isOpen(u"testGameIntro"));
    // In the intro the state clock runs and the level is updated, but the state stays.
    engine.update(0.5f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_INTRO);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.5f);
    EXPECT_EQ(engine.level()->updates, 1u);
    // Closing the intro page lets the next frame move to play.
    closePage(u"testGameIntro");
    engine.update(0.25f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_PLAY);
    EXPECT_EQ(takeMinigameNotes(), Notes{"showGameInterface"});
    // Time sums both frames, 0.5 + 0.25 = 0.75, while the state clock restarts at 0 with the new
    // state.
    EXPECT_FLOAT_EQ(engine.time(), 0.75f);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.0f);

    // A script's "levelBegin" starts play as well.
    engine.beginLevel();
    EXPECT_EQ(engine.state(), TestEngine::STATE_INTRO);
    run(u"levelBegin");
    EXPECT_EQ(engine.state(), TestEngine::STATE_PLAY);
}

TEST_F(MinigameEngineTest, ALevelWithoutAnIntroPlaysAtOnce) {
    TestEngine& engine = begun(1);
    EXPECT_EQ(engine.state(), TestEngine::STATE_PLAY);
    EXPECT_FALSE(isOpen(u"testGameIntro"));
    // The player stays on level 1, so beginLevel runs without an intro and shows the interface
    // straight after "begin".
    standOn(1);
    engine.beginLevel();
    EXPECT_EQ(takeMinigameNotes(), (Notes{"hideGameInterface", "createLevel ", "read", "begin", "showGameInterface"}));
}

TEST_F(MinigameEngineTest, AModalPageOrThePauseFreezesPlayButOnlyHoldsTheIntroBack) {
    TestEngine& engine = begun(1);
    engine.update(0.5f);
    // This builds a modal page: the dictionary { modal: true } is read into a new page, which is
    // then opened.
    GUI::Page* quit = marova2_testing::addPage(u"question");
    bang::Dictionary modal;
    modal.insert(Symbol(u"modal"), bang::Token(Symbol(u"true")));
    quit->read(modal);
    quit->open();
    // A frame that reached the level would end it. Staying in play shows the frame was frozen.
    engine.level()->completeNow = true;
    // Under the modal page the whole second passes without the clocks moving or the level
    // updating, but the HUD is still updated.
    engine.update(1.0f);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(engine.time(), 0.5f);
    EXPECT_EQ(engine.level()->updates, 1u);
    EXPECT_EQ(engine.hudUpdates, 2u);   // the begin's and the first frame's
    EXPECT_EQ(engine.state(), TestEngine::STATE_PLAY);
    quit->close();
    // One page manager frame makes the close take effect before the pause is tried.
    GUI::PageManager::instance()->update(1.0f);

    app->setPaused(true);
    engine.update(1.0f);
    // The pause also keeps the level from updating.
    EXPECT_EQ(engine.level()->updates, 1u);
    // forwardToLevel still reaches the level while paused, and the test level records the time in
    // pausedFor.
    engine.forwardToLevel(0.25f);
    EXPECT_FLOAT_EQ(engine.level()->pausedFor, 0.25f);
    app->setPaused(false);
    // Without the pause the pending completeNow ends the level in this frame.
    engine.update(1.0f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_COMPLETE);

    // In the intro the clocks run on while the modal page is open.
    standOn(0);
    {
        testing_support::CaptureStream quiet;
        engine.begin();
    }
    quit->open();
    // The state clock runs 0.5 and the level is updated once, even with the modal page open.
    engine.update(0.5f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_INTRO);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.5f);
    EXPECT_EQ(engine.level()->updates, 1u);
}

TEST_F(MinigameEngineTest, TheLevelsEndOpensItsPageOnceAndCompleteWinsOverFailed) {
    TestEngine& engine = begun(1);
    engine.level()->completeNow = true;
    // Both flags are set in one frame. Complete is chosen, and only its page opens.
    engine.level()->failNow = true;
    engine.update(0.1f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_COMPLETE);
    EXPECT_TRUE(isOpen(u"levelComplete"));
    EXPECT_FALSE(isOpen(u"levelFailed"));
    // The level's onComplete runs before the interface is hidden.
    EXPECT_EQ(takeMinigameNotes(), (Notes{"onComplete", "hideGameInterface"}));
    // The same state again changes nothing: its clock runs on, no page opens.
    closePage(u"levelComplete");
    engine.update(0.1f);
    // Setting the same state again does not restart its clock: the 0.1 of the last frame remains.
    engine.setState(TestEngine::STATE_COMPLETE);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.1f);
    EXPECT_FALSE(isOpen(u"levelComplete"));
    EXPECT_TRUE(takeMinigameNotes().empty());

    engine.beginLevel();
    engine.level()->failNow = true;
    // The notes of the new begin are dropped, so only the failure's notes are checked.
    takeMinigameNotes();
    engine.update(0.1f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_FAILED);
    EXPECT_TRUE(isOpen(u"levelFailed"));
    EXPECT_EQ(takeMinigameNotes(), (Notes{"onFailed", "hideGameInterface"}));
}

// A display the player has not clicked away yet would stay up under the
// level's page, its text running into the page's.
TEST_F(MinigameEngineTest, TheLevelsPageTakesTheTutorialsDisplayAway) {
    // Each outcome is run on a freshly begun level 1.
    for (const bool completes : {true, false}) {
        TestEngine& engine = begun(1);
        engine.showTutorialDisplay(Symbol(u"note"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
        ASSERT_NE(engine.tutorial()->current(), nullptr);
        (completes ? engine.level()->completeNow : engine.level()->failNow) = true;
        engine.update(0.1f);
        EXPECT_EQ(engine.state(), completes ? TestEngine::STATE_COMPLETE : TestEngine::STATE_FAILED);
        EXPECT_TRUE(isOpen(completes ? u"levelComplete" : u"levelFailed"));
        EXPECT_EQ(engine.tutorial()->current(), nullptr) << (completes ? "complete" : "failed");
        EXPECT_FALSE(engine.tutorial()->display(Symbol(u"note"))->isShown());
        // The page is closed so the next round starts with it shut.
        closePage(completes ? u"levelComplete" : u"levelFailed");
    }
}

TEST_F(MinigameEngineTest, AChallengeLevelHasItsMusicModeAndPages) {
    audio::Music* tune = music(u"tune");
    {
        testing_support::CaptureStream quiet;
        // "tune" is already playing before the challenge level begins, so its fade-out can be
        // observed.
        tune->start();
    }
    // Level 2 of "main" is challenge.!, whose entry in the game data has the type 'challenge'.
    TestEngine& engine = begun(2);
    EXPECT_TRUE(engine.isChallengeLevel());
    EXPECT_EQ(engine.level()->mode, Symbol(u"challenge"));
    EXPECT_TRUE(music(u"inTheSands")->isActive());
    // The game's music fades out while the challenge music starts.
    EXPECT_TRUE(tune->isFadingOut());
    const minigame::MinigameLevel& level = *engine.level();
    EXPECT_EQ(level.page(Symbol(u"complete")), Symbol(u"challengeComplete"));
    EXPECT_EQ(level.page(Symbol(u"failed")), Symbol(u"challengeFailed"));
    EXPECT_EQ(level.page(Symbol(u"help")), Symbol(u"challengeHelp"));
    // With one click recorded, the next frame completes the level and opens the challenge page
    // instead of the normal one.
    engine.level()->clicks = 1;
    engine.update(0.1f);
    EXPECT_TRUE(isOpen(u"challengeComplete"));
    EXPECT_FALSE(isOpen(u"levelComplete"));
    // A stage of one level has no challenge level.
    standOn(3);
    // isChallengeLevel reads the player's position directly, so no begin is needed. Level 3 of
    // "main" is the second stage's single level.
    EXPECT_FALSE(engine.isChallengeLevel());
    standOn(0, u"extra");
    EXPECT_FALSE(engine.isChallengeLevel());
}

TEST_F(MinigameEngineTest, EndKeepsTheStatesClockAndOnlyBeginLevelResetsTheScore) {
    TestEngine& engine = begun(1);
    engine.update(0.5f);
    engine.addScore(7);
    // end returns to idle but leaves both the state clock and the score as they were.
    engine.end();
    EXPECT_EQ(engine.state(), TestEngine::STATE_IDLE);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.5f);
    EXPECT_EQ(engine.score(), 7u);
    // Reloading the level data does not reset the score.
    engine.loadLevelData();
    EXPECT_EQ(engine.score(), 7u);
    engine.beginLevel();
    EXPECT_EQ(engine.score(), 0u);
    // A script's "earnSandDollars" adds to it; "sandDollarsEarned" reads it.
    EXPECT_EQ(run(u"12 earnSandDollars sandDollarsEarned").stack, "12");
}

TEST_F(MinigameEngineTest, TheLevelCompleteCharacterIsTheLevelsOrTheGamesForTheLevelNumber) {
    // The game's own list of characters, indexed by level.
    TestEngine::characters() = {Symbol(u"crab"), Symbol(u"gull")};
    TestEngine& engine = begun(0);
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"host"));   // level0.! names it
    // The test moves to level 1, whose file names no character.
    standOn(1);
    {
        testing_support::CaptureStream quiet;
        engine.begin();
    }
    // With no character named by the level, level 1 picks the second entry, "gull".
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"gull"));
    standOn(2);
    // The loaded level still names none, and the player's level 2 with a list of two gives "crab".
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"crab"));
    TestEngine::characters().clear();
    // An engine with an empty list and no level gives the empty symbol.
    TestEngine bare(Symbol(u"bareGame"));
    EXPECT_EQ(bare.levelCompleteCharacter(), Symbol::empty());
}

TEST_F(MinigameEngineTest, ValidateLoadsEveryLevelOnceAndLeavesThePlayerAtTheStart) {
    TestEngine& engine = switchToTestGame();
    // The player is moved away from the start so the reset by validate can be seen.
    standOn(2, u"extra");
    std::string listed;
    {
        // The listing of the levels that validate checks is captured from the output.
        testing_support::CaptureStream errors;
        engine.validate();
        listed = errors.text();
    }
    const std::string folder = data.path() + "/TestGame/config/";
    const std::string expected = "  level: " + folder + "level0.!\n  level: " + folder + "level1.!\n  level: " + folder +
                                 "challenge.!\n  level: " + folder + "level1.!\n  level: " + folder + "level1.!\n";
    EXPECT_NE(listed.find("  level: "), std::string::npos);
    std::string levels;
    // This collects each line that starts with "  level: ", up to and including its newline.
    for (std::size_t at = listed.find("  level: "); at != std::string::npos; at = listed.find("  level: ", at + 1))
        levels += listed.substr(at, listed.find('\n', at) + 1 - at);
    EXPECT_EQ(levels, expected);
    const Notes notes = takeMinigameNotes();
    // The challenge level is created once, for its single entry.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "createLevel challenge"), 1);
    // One begin for each of the five level entries: three in the first stage, one in the second
    // and one on "extra".
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "begin"), 5);
    // After validating, the player is back on "main" level 0, although it stood on "extra" level
    // 2.
    EXPECT_EQ(player->gamePath(TestEngine::defaultName()), Symbol(u"main"));
    EXPECT_EQ(player->gameLevel(TestEngine::defaultName()), 0u);
}

TEST_F(MinigameEngineTest, WithoutGameDataPathOrLevelsBeginReportsAndStaysIdle) {
    TestEngine& engine = switchToTestGame();
    struct Case {
        const char16_t* data;   // null: none
        const char16_t* path;
        std::string report;
    };
    // The cases are: no game data at all, data with no path "lost", and a path whose only stage
    // lists no levels.
    const Case cases[] = {
        {nullptr, u"main", "no level to begin for the game 'testGame' (no game data), path 'main', level 0"},
        {minigame_testing::TEST_GAME_DATA, u"lost", "(its data known), path 'lost', level 0"},
        {u"( name: 'testGame' paths: [ ( name: 'main' stages: [ ( levels: [ ] ) ] ) ] )", u"main",
         "(its data known), path 'main', level 0"},
    };
    for (const Case& c : cases) {
        // The game data is cleared for each case so the previous case's data cannot carry over.
        minigame::clearGameData();
        if (c.data) defineGame(c.data);
        standOn(0, c.path);
        testing_support::CaptureStream log;
        engine.begin();
        EXPECT_NE(log.text().find(c.report), std::string::npos) << log.text();
        EXPECT_EQ(engine.state(), TestEngine::STATE_IDLE);
        EXPECT_EQ(engine.level(), nullptr);
        // No note shows that begin did nothing beyond its report.
        EXPECT_TRUE(takeMinigameNotes().empty());
    }
}

TEST_F(MinigameEngineTest, WithoutALevelTheEngineDoesNothing) {
    // The test engine makes no level for the type 'refused'.
    defineGame(u"( name: 'testGame' paths: [ ( name: 'main' stages: [ ( levels: [ "
               u"( file: \"level1.!\" type: 'refused' ) ] ) ] ) ] )");
    TestEngine& engine = switchToTestGame();
    {
        testing_support::CaptureStream log;
        engine.begin();
        EXPECT_NE(log.text().find("made no level of the file " + data.path() + "/TestGame/config/level1.!"),
                  std::string::npos)
            << log.text();
    }
    EXPECT_EQ(engine.state(), TestEngine::STATE_IDLE);
    ASSERT_EQ(engine.level(), nullptr);
    // The notes are emptied so the check below sees only what the calls without a level left.
    takeMinigameNotes();
    engine.update(1.0f);
    engine.forwardToLevel(1.0f);
    video_testing::RecordingCanvas canvas;
    engine.render(&canvas);
    EXPECT_FALSE(engine.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(1, 1), 1)));
    engine.callScriptAtScreenPosition(Symbol(u"testGameHook"), math::Vector2D(1.0f, 2.0f), true);
    engine.callScriptAtWorldPosition(Symbol(u"testGameHook"), math::Vector3D(1.0f, 2.0f, 3.0f), true);
    // With no level, the clock does not move and the HUD is never updated.
    EXPECT_EQ(engine.time(), 0.0f);
    EXPECT_EQ(engine.hudUpdates, 0u);
    EXPECT_TRUE(takeMinigameNotes().empty());
    // The builtin levelPage reports an error when there is no level instead of reading a page.
    EXPECT_EQ(run(u"'help' levelPage").report,
              game_testing::reported("builtin_levelPage: the minigame has no level"));
}

TEST_F(MinigameEngineTest, ALevelFileThatLeavesNoDictionaryGivesAnEmptyOne) {
    defineGame(u"( name: 'testGame' paths: [ ( name: 'main' stages: [ ( levels: [ ( file: \"broken.!\" ) ] ) ] ) ] )");
    TestEngine& engine = switchToTestGame();
    testing_support::CaptureStream log;
    engine.begin();
    EXPECT_NE(log.text().find("broken.! leaves no dictionary"), std::string::npos) << log.text();
    // The level still begins, reading an empty dictionary.
    EXPECT_TRUE(engine.levelDictionary().isEmpty());
    ASSERT_NE(engine.level(), nullptr);
    // With nothing read, the test level keeps its clicksToWin of 3.
    EXPECT_EQ(engine.level()->clicksToWin, 3u);
    // The empty dictionary names no intro, so play starts at once.
    EXPECT_EQ(engine.state(), TestEngine::STATE_PLAY);
}

TEST_F(MinigameEngineTest, InputReachesTheLevelInPlayOnly) {
    TestEngine& engine = begun(0);
    const framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(10, 10), 1);
    EXPECT_FALSE(engine.handleEvent(click));   // the intro
    closePage(u"testGameIntro");
    engine.update(0.1f);
    // In play the click is handled and counted by the level.
    EXPECT_TRUE(engine.handleEvent(click));
    EXPECT_EQ(engine.level()->clicks, 1u);
    // After end the engine is idle. The click is refused and the count stays at 1.
    engine.end();
    EXPECT_FALSE(engine.handleEvent(click));
    EXPECT_EQ(engine.level()->clicks, 1u);
}

// ---- definitions and the tutorial ------------------------------------------------------------------------

TEST_F(MinigameEngineTest, TheObjectDefinitionsAndTheTutorialOfTheScriptsAreKept) {
    TestEngine& engine = begun(1);
    // Two definitions of one name: the second is found.
    ASSERT_NE(engine.objectDefinition(Symbol(u"crab")), nullptr);
    EXPECT_FLOAT_EQ(engine.objectDefinition(Symbol(u"crab"))->width(), 3.0f);
    EXPECT_NE(engine.objectDefinition(Symbol(u"shell")), nullptr);
    // A name with no definition gives null.
    EXPECT_EQ(engine.objectDefinition(Symbol(u"rock")), nullptr);
    // A marker makes an object of the engine's definition.
    minigame::ObjectMarker marker;
    // The marker takes its name and position from the dictionary.
    marker.read(dictionary(u"( name: 'crab' position: [ 1 2 3 ] )"));
    std::unique_ptr<minigame::Object> made;
    {
        testing_support::CaptureStream quiet;   // the crab has no behaviour "default"
        made.reset(marker.createObject());
    }
    ASSERT_NE(made, nullptr);
    // The object uses the running engine's own definition, at the same address.
    EXPECT_EQ(&made->definition(), engine.objectDefinition(Symbol(u"crab")));
    EXPECT_EQ(made->position(), math::Vector3D(1.0f, 2.0f, 3.0f));
    made.reset();

    ASSERT_NE(engine.tutorial(), nullptr);
    EXPECT_NE(engine.tutorial()->display(Symbol(u"wait")), nullptr);
    // The event "firstClick" shows the display "note".
    engine.tutorialEvent(Symbol(u"firstClick"));
    ASSERT_NE(engine.tutorial()->current(), nullptr);
    EXPECT_EQ(engine.tutorial()->current()->name(), Symbol(u"note"));
    // The event with a position also sets the display's focus to it.
    engine.tutorialEventAt(Symbol(u"firstClick"), math::Vector2D(1.0f, 2.0f), math::Vector2D(400.0f, 300.0f));
    EXPECT_EQ(engine.tutorial()->current()->focus(), math::Vector2D(1.0f, 2.0f));
    engine.hideTutorialDisplay();
    EXPECT_EQ(engine.tutorial()->current(), nullptr);
    // A display is shown only so that end can take it away.
    engine.showTutorialDisplay(Symbol(u"gate"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
    // The level's end hides it.
    engine.end();
    EXPECT_EQ(engine.tutorial()->current(), nullptr);
}

TEST_F(MinigameEngineTest, APausingTutorialDisplayStandsThePlayStillButNotTheDisplays) {
    TestEngine& engine = begun(1);
    engine.update(0.5f);
    // The display "wait" pauses play while it is shown.
    engine.showTutorialDisplay(Symbol(u"wait"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
    // If play were not stopped, the next frame would complete the level.
    engine.level()->completeNow = true;
    engine.update(1.0f);
    EXPECT_FLOAT_EQ(engine.stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(engine.time(), 0.5f);
    EXPECT_EQ(engine.level()->updates, 1u);
    EXPECT_EQ(engine.state(), TestEngine::STATE_PLAY);
    EXPECT_EQ(engine.hudUpdates, 3u);   // the begin's and both frames'
    // The display's own clock runs the whole second.
    EXPECT_FLOAT_EQ(engine.tutorial()->current()->time(), 1.0f);
    engine.hideTutorialDisplay();
    // With the display gone, the pending completeNow ends the level.
    engine.update(0.25f);
    EXPECT_EQ(engine.state(), TestEngine::STATE_COMPLETE);
}

TEST_F(MinigameEngineTest, TheTutorialSeesTheInputBeforeTheLevel) {
    TestEngine& engine = begun(1);
    const framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(10, 10), 1);
    // A modal display takes the click, and closes only after half a second.
    engine.showTutorialDisplay(Symbol(u"gate"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
    // Before half a second has passed, the modal display takes the click and stays.
    EXPECT_TRUE(engine.handleEvent(click));
    EXPECT_NE(engine.tutorial()->current(), nullptr);
    // The 0.6 seconds pass the half second, so the next click closes it.
    engine.update(0.6f);
    EXPECT_TRUE(engine.handleEvent(click));
    EXPECT_EQ(engine.tutorial()->current(), nullptr);
    // The modal display never passed its clicks to the level.
    EXPECT_EQ(engine.level()->clicks, 0u);
    // One that is not modal closes on the click, which plays on in the level.
    engine.showTutorialDisplay(Symbol(u"note"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
    engine.update(0.6f);
    // The click closes the display and also reaches the level.
    EXPECT_TRUE(engine.handleEvent(click));
    EXPECT_EQ(engine.tutorial()->current(), nullptr);
    EXPECT_EQ(engine.level()->clicks, 1u);
}

}  // namespace minigame_engine_testing

namespace minigame_engine_testing {

TEST_F(MinigameEngineTest, TheContentCheckListsTheLevelsOfAMinigameEngine) {
    std::u16string pirates(minigame_testing::TEST_GAME_DATA);
    // The 8 characters of "testGame" are replaced, which gives the same levels under the name
    // "pirates".
    pirates.replace(pirates.find(u"testGame"), 8, u"pirates");
    defineGame(pirates.c_str());
    // The test engine is registered under "pirates", so the content check validates it as a
    // minigame.
    minigame_testing::registerTestEngine(Symbol(u"pirates"));
    microgame_testing::copyPirateScrollsFixture(data.path());
    const std::string report = runContentCheck();
    // TearDown unregisters only the default name, so "pirates" is removed here.
    game::unregisterGameEngine(Symbol(u"pirates"));
    const std::string folder = data.path() + "/TestGame/config/";
    EXPECT_NE(report.find("Validating minigame: pirates\n"), std::string::npos) << report;
    std::string levels;
    for (std::size_t at = report.find("  level: "); at != std::string::npos; at = report.find("  level: ", at + 1))
        levels += report.substr(at, report.find('\n', at) + 1 - at);
    // The same five entries are listed, in the order of the game data.
    EXPECT_EQ(levels, "  level: " + folder + "level0.!\n  level: " + folder + "level1.!\n  level: " + folder +
                          "challenge.!\n  level: " + folder + "level1.!\n  level: " + folder + "level1.!\n");
    // After the check the home page is current, no engine runs and the player is back on level 0.
    EXPECT_EQ(current(), "home");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    EXPECT_EQ(player->gameLevel(Symbol(u"pirates")), 0u);
}

}  // namespace minigame_engine_testing
