// The minigame engine's script hooks (the argument dictionary, run now or in
// the next slice, a procedure the scripts lack), and what scripts may ask of
// the level while the engine is calling into it: a restart waits until the
// call is over, a level that keeps asking stops after a few rounds, and a
// level file may not begin its own level.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/NullEngine.h"
#include "minigame/MinigameFixture.h"
#include "video/SizedWindow.h"
#include "video/Window.h"

namespace minigame_hooks_testing {

using minigame_testing::MinigameFixture;
using minigame_testing::runningTestEngine;
using minigame_testing::takeMinigameNotes;
using minigame_testing::TestEngine;
using minigame_testing::TestLevel;
using Notes = std::vector<std::string>;

// Asks for a restart through a hook run at once from inside its update, or,
// when `everyBegin` is set, from inside every begin.
class RestartingLevel : public TestLevel {
public:
    // The empty symbol handed to TestLevel is the same one the engine's createLevel receives from
    // the tests below; `everyBegin` picks whether the restart hook also runs from begin.
    RestartingLevel(minigame::MinigameEngine& engine, bool everyBegin) : TestLevel(engine, Symbol::empty()), everyBegin(everyBegin) {}
    void update(float step) override {
        TestLevel::update(step);
        // The last argument true runs the hook at once, so the restart is asked while this update
        // is still on the stack; the engine must defer it, or the increment below would touch a
        // deleted level.
        engine().callScriptAtScreenPosition(Symbol(u"testGameRestart"), math::Vector2D(0.0f, 0.0f), true);
        // Still this level's call: the restart has not deleted it yet.
        ++updatesAfterRestart;
    }
    // With `everyBegin` set, each begin asks for another restart, so the engine sees an endless
    // run of begin requests and must cut them off itself.
    void begin() override {
        TestLevel::begin();
        if (everyBegin) engine().callScriptAtScreenPosition(Symbol(u"testGameRestart"), math::Vector2D(0.0f, 0.0f), true);
    }
    const bool everyBegin;
    // Counts updates that reached the line after the restart request; it only grows if the level
    // outlived its own request.
    unsigned updatesAfterRestart = 0;
};

// Leaves the game for the islands through a hook run at once from inside its
// update, then goes on with its update.
class LeavingLevel : public TestLevel {
public:
    explicit LeavingLevel(minigame::MinigameEngine& engine) : TestLevel(engine, Symbol::empty()) {}
    void update(float step) override {
        TestLevel::update(step);
        // Run at once, so the leave is asked from inside the engine's update.
        engine().callScriptAtScreenPosition(Symbol(u"testGameLeave"), math::Vector2D(0.0f, 0.0f), true);
        // Still this level's and this engine's call.
        ++updatesAfterLeaving;
        // Needs the engine alive after the leave request; the switch to the islands has to wait
        // for the end of the engine's update.
        engine().addScore(1);
    }
    unsigned updatesAfterLeaving = 0;
};

// A test engine whose levels ask for restarts.
class RestartingEngine : public TestEngine {
public:
    // Registered under its own name, so it stays apart from the fixture's test engine, which keeps
    // running beside it.
    explicit RestartingEngine(bool everyBegin) : TestEngine(Symbol(u"restartingGame")), everyBegin(everyBegin) {}
    void createLevel(Symbol mode) override {
        TestEngine::createLevel(mode);
        // The base createLevel still runs (the test below looks for its "createLevel " note) and
        // its level is then replaced by a RestartingLevel.
        giveLevel(std::make_unique<RestartingLevel>(*this, everyBegin));
    }
    const bool everyBegin;
};

class MinigameScriptHooksTest : public MinigameFixture {
protected:
    // The window must exist before the engine begins, since levels and cameras work in its 800 by
    // 600 space.
    void SetUp() override {
        MinigameFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        standOn(1);
        engine = &switchToTestGame();
        {
            testing_support::CaptureStream quiet;
            // Begun quietly, and the notes taken right after, so each test starts with an empty
            // note list and its own log.
            engine->begin();
        }
        takeMinigameNotes();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the window goes before the fixture's own teardown.
        video::Window::destroyInstance();
        MinigameFixture::TearDown();
    }
    // The level sees its scene through an orthographic camera 800 by 600
    // units wide looking down -z.
    video::Camera& giveCamera() {
        // The level takes ownership of the camera; the returned reference stays good only while
        // the level still holds it.
        auto camera = std::make_unique<video::Camera>();
        camera->setProjection(video::Camera::ORTHOGRAPHIC);
        camera->setOrthoSize(math::Vector2D(800.0f, 600.0f));
        video::Camera& given = *camera;
        engine->level()->seenThrough = std::move(camera);
        return given;
    }
    static std::string arrayText(const math::Vector2D& point) {
        // The same display text the hooks write in their notes, so points compare as plain
        // strings.
        return bang::Token(point.toArray()).toDisplayString().toUtf8();
    }

    // Set in SetUp; a test that shuts the engine down clears it.
    TestEngine* engine = nullptr;
};

TEST_F(MinigameScriptHooksTest, WorldHooksPassTheWorldPositionAndItsProjection) {
    video::Camera& camera = giveCamera();
    const math::Vector3D at(100.0f, -50.0f, -10.0f);
    const std::string projected = arrayText(camera.project(at));
    // Guards the test: a projection equal to the origin could not be told from the no-camera case
    // checked below.
    ASSERT_NE(projected, arrayText(math::Vector2D(0.0f, 0.0f)));
    engine->callScriptAtWorldPosition(Symbol(u"testGameHook"), at, true);
    bang::Dictionary arguments;
    // The caller's "screenPosition" is overwritten: the notes show the camera's projection, not
    // (5, 5).
    arguments.insert(Symbol(u"screenPosition"), bang::Token(math::Vector2D(5.0f, 5.0f).toArray()));
    arguments.insert(Symbol(u"extra"), bang::Token(1.0f));
    engine->callScriptAtWorldPositionWith(Symbol(u"testGameHook"), at, true, arguments);
    const std::string world = bang::Token(at.toArray()).toDisplayString().toUtf8();
    // Each hook writes two notes, its screen position then its world position, once per call.
    EXPECT_EQ(takeMinigameNotes(), (Notes{projected, world, projected, world}));

    // Without a camera the screen position is the origin.
    engine->level()->seenThrough.reset();
    // The procedure's body is fetched from the globals and passed in directly instead of by name.
    engine->callScriptOfAtWorldPosition(Symbol(u"objectAction"),
                                        engine->scriptManager().globals().lookup(Symbol(u"testGameHook"))->array(),
                                        at, true);
    EXPECT_EQ(takeMinigameNotes(), (Notes{arrayText(math::Vector2D(0.0f, 0.0f)), world}));
}

TEST_F(MinigameScriptHooksTest, ScreenHooksPassTheirPointAloneAndWaitForTheSliceUnlessRunNow) {
    const math::Vector2D point(12.0f, 34.0f);
    // False queues the hook for the engine's next update instead of running it.
    engine->callScriptAtScreenPosition(Symbol(u"testGameHook"), point, false);
    bang::Dictionary arguments;
    // A non-point "screenPosition" from the caller is replaced by the given point, as the notes
    // below show.
    arguments.insert(Symbol(u"screenPosition"), bang::Token(1.0f));
    engine->callScriptAtScreenPositionWith(Symbol(u"testGameHook"), point, false, arguments);
    EXPECT_TRUE(takeMinigameNotes().empty());
    // The update runs both queued hooks in the order they were asked.
    engine->update(0.1f);
    // Screen hooks carry no world position, and the hook notes that instead.
    EXPECT_EQ(takeMinigameNotes(), (Notes{arrayText(point), "no world position", arrayText(point), "no world position"}));

    engine->callScriptOfAtScreenPosition(Symbol(u"shown"),
                                         engine->scriptManager().globals().lookup(Symbol(u"testGameHook"))->array(),
                                         point, true);
    EXPECT_EQ(takeMinigameNotes(), (Notes{arrayText(point), "no world position"}));
}

TEST_F(MinigameScriptHooksTest, AProcedureTheScriptsLackRunsNothing) {
    const unsigned before = engine->scriptManager().interpreterCount();
    testing_support::CaptureStream log;
    // Both the queued and the run-now path are tried; neither may leave an interpreter behind or
    // note anything.
    engine->callScriptAtScreenPosition(Symbol(u"noSuchHook"), math::Vector2D(1.0f, 1.0f), false);
    engine->callScriptAtWorldPosition(Symbol(u"noSuchHook"), math::Vector3D(1.0f, 1.0f, 1.0f), true);
    EXPECT_NE(log.text().find("noSuchHook"), std::string::npos) << log.text();
    EXPECT_EQ(engine->scriptManager().interpreterCount(), before);
    EXPECT_TRUE(takeMinigameNotes().empty());
}

TEST_F(MinigameScriptHooksTest, AProcedureRunNowGetsItsArgumentsInOrderAndGivesBackItsTopValue) {
    {
        testing_support::CaptureStream quiet;
        // testGameNote pops the top of the stack, so two calls note the arguments last first;
        // "leavesTwo" leaves 7 then 8 on top.
        engine->scriptManager().mergeGlobals(dictionary(
            u"( noteTwo: { testGameNote testGameNote 'done' } leavesTwo: { 7 8 } leavesNothing: { pop } )"));
    }
    const bang::Token first(u"first");
    const bang::Token second(u"second");
    struct Case {
        const char16_t* procedure;
        std::vector<bang::Token> arguments;
        std::string result;   // the display text of the value, "" for none
        Notes notes;
        bool logged;   // a line naming the procedure
    };
    const Case cases[] = {
        {u"noteTwo", {first, second}, "'done'", {"second", "first"}, false},
        {u"leavesTwo", {}, "8", {}, false},
        // A procedure that leaves nothing is no fault.
        {u"leavesNothing", {first}, "", {}, false},
        {u"noSuchProcedure", {first, second}, "", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.procedure).toUtf8());
        const unsigned before = engine->scriptManager().interpreterCount();
        testing_support::CaptureStream log;
        const bang::Token result = engine->runProcedureWith(Symbol(c.procedure), c.arguments);
        const std::string lines = log.text();
        // A result with the default token's type counts as none and is compared as "".
        EXPECT_EQ(result.type() == bang::Token().type() ? "" : result.toDisplayString().toUtf8(), c.result);
        EXPECT_EQ(takeMinigameNotes(), c.notes);
        // Only the missing procedure is logged; every other case must log nothing at all.
        EXPECT_EQ(lines.find(String(c.procedure).toUtf8()) != std::string::npos, c.logged) << lines;
        if (!c.logged) {
            EXPECT_EQ(lines, "");
        }
        EXPECT_EQ(engine->scriptManager().interpreterCount(), before) << "no process is left behind";
    }
}

TEST_F(MinigameScriptHooksTest, ARestartAskedDuringTheLevelsUpdateWaitsUntilTheUpdateIsOver) {
    RestartingEngine restarting(false);
    restarting.createLevel(Symbol::empty());
    auto* first = dynamic_cast<RestartingLevel*>(restarting.level());
    ASSERT_NE(first, nullptr);
    // The restarting engine needs the fixture engine's scripts, testGameRestart among them, and
    // its system words.
    restarting.scriptManager().mergeGlobals(engine->scriptManager().globals());
    restarting.scriptManager().mergeSystem(engine->scriptManager().system());
    restarting.play();
    takeMinigameNotes();
    // The framework's "levelRestart" goes to the current engine.
    framework::setCurrentGameEngine(&restarting);
    {
        testing_support::CaptureStream quiet;
        restarting.update(0.1f);
    }
    // Put back so the fixture's own engine is current again for the tests that follow and for
    // teardown.
    framework::setCurrentGameEngine(engine);
    const Notes notes = takeMinigameNotes();
    ASSERT_GE(notes.size(), 2u);
    // The restart request is noted first; the new level is created only after the update returns.
    EXPECT_EQ(notes.at(0), "restart asked");
    EXPECT_NE(std::find(notes.begin(), notes.end(), "createLevel "), notes.end());
    ASSERT_NE(restarting.level(), nullptr);
    // A fresh level has no updates yet, so the level whose update asked for the restart was
    // replaced.
    EXPECT_EQ(restarting.level()->updates, 0u);   // a new level
    EXPECT_EQ(restarting.state(), TestEngine::STATE_PLAY);
}

TEST_F(MinigameScriptHooksTest, ALevelScriptThatLeavesForTheIslandsSwitchesOnceTheEnginesUpdateIsOver) {
    engine->giveLevel(std::make_unique<LeavingLevel>(*engine));
    engine->play();
    takeMinigameNotes();
    {
        testing_support::CaptureStream quiet;
        // Updated through the framework's current engine, which is the fixture's engine here, as
        // the game does it.
        framework::currentGameEngine()->update(0.033f);
    }
    // The script went on to its end before the engine was shut down.
    const Notes notes = takeMinigameNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), "leave asked");
    EXPECT_NE(std::find(notes.begin(), notes.end(), "hideGameInterface"), notes.end());
    // After the update the test engine is gone, and the framework falls back to its null engine
    // while the app has none.
    EXPECT_EQ(runningTestEngine(), nullptr);
    ASSERT_NE(framework::currentGameEngine(), nullptr);
    EXPECT_EQ(framework::currentGameEngine()->name(), framework::nullEngineName());
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    // The engine was shut down, so the pointer is cleared and nothing uses it later.
    engine = nullptr;
}

TEST_F(MinigameScriptHooksTest, ALevelThatRestartsOnEveryBeginStopsAfterAFewRounds) {
    RestartingEngine restarting(true);
    restarting.scriptManager().mergeGlobals(engine->scriptManager().globals());
    restarting.scriptManager().mergeSystem(engine->scriptManager().system());
    framework::setCurrentGameEngine(&restarting);
    std::string log;
    {
        testing_support::CaptureStream captured;
        restarting.beginLevel();
        log = captured.text();
    }
    framework::setCurrentGameEngine(engine);
    const Notes notes = takeMinigameNotes();
    // Nine begins are the first begin plus the eight restarts the log names before the chain is
    // stopped.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "begin"), 9);
    EXPECT_NE(log.find("asked to begin or end its level 8 times in a row"), std::string::npos) << log;
    // The stopped chain still leaves a level in place.
    EXPECT_NE(restarting.level(), nullptr);
}

TEST_F(MinigameScriptHooksTest, ALevelFileMayNotBeginItsOwnLevel) {
    // Written under "CONFIG" while the game's folder is named in another case; the level file
    // itself tries to begin a level.
    ASSERT_TRUE(testing_support::writeFile(data.file("testgame/CONFIG/recursive.!"), "levelInit ( clicks: 2 )"));
    defineGame(u"( name: 'testGame' paths: [ ( name: 'main' stages: [ ( levels: [ ( file: \"recursive.!\" ) ] ) ] ) ] )");
    standOn(0);
    std::string log;
    {
        testing_support::CaptureStream captured;
        engine->begin();
        log = captured.text();
    }
    EXPECT_NE(log.find("begin: refused while a level file of the game 'testGame' runs"), std::string::npos) << log;
    const Notes notes = takeMinigameNotes();
    // The nested levelInit is refused, so only the engine's own begin is noted.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "begin"), 1);
    ASSERT_NE(engine->level(), nullptr);
    // The file's dictionary still reaches the level: its "clicks" sets the clicks to win to 2.
    EXPECT_EQ(engine->level()->clicksToWin, 2u);
}

}  // namespace minigame_hooks_testing
