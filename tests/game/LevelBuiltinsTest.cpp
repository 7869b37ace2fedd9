// The builtins of the running minigame and microgame, the tasks, the debug
// switches and the rest, and the factories of the scenery widgets.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Marova2/Marova2.h"
#include "framework/GameEngine.h"
#include "game/GameTesting.h"
#include "game/MinigameStandIns.h"
#include "gui/WidgetTable.h"
#include "gui/game/MicrogameWidget.h"
#include "gui/game/School.h"
#include "gui/game/SkyStrip.h"
#include "gui/game/ViewportWidget.h"
#include "gui/game/WaterDistortionWidget.h"
#include "metagame/Progression.h"
#include "minigame/MinigameTesting.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"

namespace level_builtins_testing {

using game_testing::Outcome;
using game_testing::reported;

// Builds the text a failed argument type check reports, which the cases below prefix with
// "builtin_<name>: " and pass through reported. For example, ("table", "3", "number",
// "dictionary") gives "Type-check failed.  Argument 'table'\n(3)\nis type 'number', should be type
// 'dictionary'.", with two spaces after the first full stop, as the builtins print it.
std::string builtinTypeCheckText(const std::string& argument, const std::string& value, const std::string& type,
                                 const std::string& expected) {
    return "Type-check failed.  Argument '" + argument + "'\n(" + value + ")\nis type '" + type +
           "', should be type '" + expected + "'.";
}

// A level that notes the sounds it is asked for.
class NotingLevel : public minigame_testing::TestLevel {
public:
    // The level is handed to its engine through giveLevel in runMinigame. Tests keep the raw
    // pointer only to read sounds and pages while that engine lives.
    explicit NotingLevel(minigame::MinigameEngine& engine) : TestLevel(engine, Symbol::empty()) {}
    void playSound(Symbol name, const math::Vector3D& at, float volume, float frequency) override {
        note("play", name, at, volume, frequency);
    }
    void queueSound(Symbol name, const math::Vector3D& at, float volume, float frequency) override {
        note("queue", name, at, volume, frequency);
    }
    std::vector<std::string> sounds;

private:
    // %g drops trailing zeros, so a volume of 1.0f prints as "1" and 0.25f as "0.25", which is the
    // form the expected lines use. A line longer than the 160-byte buffer is cut short by snprintf
    // rather than overrun.
    void note(const char* how, Symbol name, const math::Vector3D& at, float volume, float frequency) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %s at %g %g %g volume %g frequency %g", how,
                      name.toString().toUtf8().c_str(), at.x, at.y, at.z, volume, frequency);
        sounds.push_back(line);
    }
};

// Answers "hint" with a number and leaves every other method to the base.
class HintingMicrogame : public microgame::Microgame {
public:
    // "hint" pushes twice the argument's n, so ( n: 4 ) gives 8, and -1 when n is absent. Any
    // other method goes to the base, which the tests show calls restartLevel for 'levelRestart'
    // and logs a method it does not handle.
    void callMethod(Symbol method, const bang::Dictionary& arg, bang::Token& result) override {
        if (method == Symbol(u"hint")) {
            const bang::Token* n = arg.lookup(Symbol(u"n"));
            result = bang::Token(n ? n->number() * 2.0f : -1.0f);
            return;
        }
        Microgame::callMethod(method, arg, result);
    }
    // Counts calls so a test can see that the base's 'levelRestart' reached this override.
    void restartLevel() override { ++restarts; }
    int restarts = 0;
};

class LevelBuiltinsTest : public game_testing::GameFixture {
protected:
    // Only a minigame engine made by runMinigame or a test is deleted, so a current engine of
    // another kind is left alone. The debug switches are process-wide, so every one is reset here;
    // otherwise DebugSwitchesRoundTrip would leave SHOW_AREAS and SHOW_AI on for later tests.
    void TearDown() override {
        if (dynamic_cast<minigame::MinigameEngine*>(framework::currentGameEngine()))
            framework::deleteCurrentGameEngine();
        microgame::MicrogameManager::destroyInstance();
        for (unsigned i = 0; i < Marova2::DEBUG_SWITCH_COUNT; ++i)
            Marova2::setDebugSwitch(static_cast<Marova2::DebugSwitch>(i), false);
        GameFixture::TearDown();
    }
    // A running minigame with a level that notes its sounds.
    NotingLevel* runMinigame() {
        // The fixture keeps a raw pointer for inspection. Ownership passes to the framework's
        // current engine, which TearDown deletes through deleteCurrentGameEngine.
        engine = new minigame_testing::TestEngine(Symbol(u"pirates"));
        framework::setCurrentGameEngine(engine);
        auto level = std::make_unique<NotingLevel>(*engine);
        NotingLevel* given = level.get();
        engine->giveLevel(std::move(level));
        return given;
    }
    minigame_testing::TestEngine* engine = nullptr;
};

// Each run is a new process, but the total lives in the engine, so it carries over between runs.
// 25 + 10 gives 35. 7.8 adds 7, making 42. -3 leaves 42 unchanged. The engine's score then holds
// the same 42.
TEST_F(LevelBuiltinsTest, EarningsAddUpTruncated) {
    runMinigame();
    EXPECT_EQ(run(u"sandDollarsEarned").stack, "0");
    EXPECT_EQ(run(u"25 earnSandDollars 10 earnSandDollars sandDollarsEarned").stack, "35");
    EXPECT_EQ(run(u"7.8 earnSandDollars sandDollarsEarned").stack, "42");
    EXPECT_EQ(run(u"-3 earnSandDollars sandDollarsEarned").stack, "42");
    EXPECT_EQ(engine->score(), 42u);
}

// An empty dictionary gives volume 1 and frequency 1, and the keys may come in either order.
// levelPlaySound reaches playSound and levelQueueSound reaches queueSound, in the order the
// scripts ran.
TEST_F(LevelBuiltinsTest, LevelSoundsTakeVolumeAndFrequencyWithDefaultsOfOne) {
    NotingLevel* level = runMinigame();
    EXPECT_EQ(run(u"'splash' [ 1 2 3 ] ( ) levelPlaySound").report, "");
    EXPECT_EQ(run(u"'splash' [ 0 0 0 ] ( volume: 0.5 ) levelPlaySound").report, "");
    EXPECT_EQ(run(u"'bell' [ 0 0 0 ] ( frequency: 2 volume: 0.25 ) levelQueueSound").report, "");
    const std::vector<std::string> expected = {"play splash at 1 2 3 volume 1 frequency 1",
                                               "play splash at 0 0 0 volume 0.5 frequency 1",
                                               "queue bell at 0 0 0 volume 0.25 frequency 2"};
    EXPECT_EQ(level->sounds, expected);
}

// With no page entries, 'complete' falls back to 'levelComplete', levelPage 'help' to 'levelHelp',
// and an unknown name to the empty symbol. An entry in the level's pages takes precedence over the
// default.
TEST_F(LevelBuiltinsTest, PagesOfTheLevelAndItsDefaults) {
    NotingLevel* level = runMinigame();
    EXPECT_EQ(run(u"'complete' levelDefaultPage").stack, "'levelComplete'");
    EXPECT_EQ(run(u"'help' levelPage").stack, "'levelHelp'");
    EXPECT_EQ(run(u"'other' levelDefaultPage").stack, "''");
    level->pages().insert(Symbol(u"help"), bang::Token(Symbol(u"pirateHelp")));
    EXPECT_EQ(run(u"'help' levelPage").stack, "'pirateHelp'");
    // The player on the second of a stage's two levels: a challenge level.
    newPlayer()->setGameLevel(Symbol(u"pirates"), 1);
    // Level 1 is the last of its stage's two levels, so the defaults change to the challenge
    // pages, which is why 'failed' now gives 'challengeFailed'.
    defineGame(u"( name: 'pirates' paths: [ ( name: 'main' stages: [ ( levels: [ ( file: \"a\" ) ( file: \"b\" ) ] ) ] ) ] )");
    EXPECT_EQ(run(u"'complete' levelDefaultPage").stack, "'challengeComplete'");
    EXPECT_EQ(run(u"'failed' levelPage").stack, "'challengeFailed'");
    // A page entry that is no symbol is refused.
    level->pages().insert(Symbol(u"failed"), bang::Token(3.0f));
    const Outcome wrong = run(u"'failed' levelPage");
    EXPECT_EQ(wrong.stack, "");
    EXPECT_EQ(wrong.report, reported("builtin_levelPage: the level's page for 'failed' is not a symbol"));
}

// Each builtin checks that what it needs exists before it pops anything it pushes. So a missing
// minigame, microgame or level leaves an empty stack and one report naming the builtin.
TEST_F(LevelBuiltinsTest, WhatIsMissingIsReportedAndNothingPushed) {
    struct Case {
        const char16_t* script;
        std::string message;
    };
    const Case withoutMinigame[] = {
        {u"5 earnSandDollars", "builtin_earnSandDollars: no minigame is running"},
        {u"sandDollarsEarned", "builtin_sandDollarsEarned: no minigame is running"},
        {u"'complete' levelDefaultPage", "builtin_levelDefaultPage: no minigame is running"},
        {u"'fire' 'fx' ( ) addEffect", "builtin_addEffect: no minigame is running"},
        {u"'a' ( ) microgameCallMethod", "builtin_microgameCallMethod: no microgame is running"},
    };
    for (const Case& c : withoutMinigame) {
        const Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.stack, "") << c.message;
        EXPECT_EQ(outcome.report, reported(c.message));
    }
    // The engine is made current before it has a level so that levelPage reaches its "no level"
    // check.
    engine = new minigame_testing::TestEngine(Symbol(u"pirates"));
    framework::setCurrentGameEngine(engine);
    EXPECT_EQ(run(u"'help' levelPage").report, reported("builtin_levelPage: the minigame has no level"));
    auto made = std::make_unique<NotingLevel>(*engine);
    NotingLevel* level = made.get();
    engine->giveLevel(std::move(made));
    const Case badSounds[] = {
        {u"'s' [ 1 2 ] ( ) levelPlaySound", "builtin_levelPlaySound: the position is not an array of three numbers"},
        {u"'s' 4 ( ) levelQueueSound", "builtin_levelQueueSound: the position is not an array of three numbers"},
        {u"'s' [ 0 0 0 ] ( volume: 'loud' ) levelPlaySound", "builtin_levelPlaySound: 'volume' is not a number"},
        {u"'s' [ 0 0 0 ] ( frequency: \"x\" ) levelPlaySound", "builtin_levelPlaySound: 'frequency' is not a number"},
    };
    // The bad position and the non-number volume or frequency are refused before the level is
    // asked for anything, so sounds stays empty after all four cases.
    for (const Case& c : badSounds) {
        testing_support::CaptureStream quiet;
        EXPECT_EQ(run(c.script).report, reported(c.message));
    }
    EXPECT_TRUE(level->sounds.empty());
}

// The effect lands in the layer the level's layers list has under that name, with the lifespan
// taken from the dictionary. An unknown layer is only logged, not reported as a script error, and
// no effect is added.
TEST_F(LevelBuiltinsTest, EffectsGoToTheLevelsLayer) {
    NotingLevel* level = runMinigame();
    EXPECT_EQ(run(u"'sparkle' 'effects' ( lifespan: 2 ) addEffect").report, "");
    ASSERT_EQ(level->layers().list(Symbol(u"effects"))->count(), 1u);
    EXPECT_EQ(level->layers().list(Symbol(u"effects"))->at(0)->lifespan(), 2.0f);
    // A layer the level lacks keeps nothing.
    testing_support::CaptureStream log;
    EXPECT_EQ(run(u"'sparkle' 'nowhere' ( ) addEffect").report, "");
    EXPECT_NE(log.text().find("the level has no layer 'nowhere'"), std::string::npos) << log.text();
    EXPECT_EQ(level->layers().list(Symbol(u"effects"))->count(), 1u);
}

// The manager is given a pointer to an object on the stack, so it is cleared at the end of the
// test before that object goes away. A method with no result, or one that is not handled, pushes
// the empty symbol.
TEST_F(LevelBuiltinsTest, MicrogameMethodsPushTheirResultOrTheEmptySymbol) {
    HintingMicrogame running;
    microgame::MicrogameManager::instance()->setCurrent(&running);
    EXPECT_EQ(run(u"'hint' ( n: 4 ) microgameCallMethod").stack, "8");
    EXPECT_EQ(run(u"'levelRestart' ( ) microgameCallMethod").stack, "''");
    EXPECT_EQ(running.restarts, 1);
    testing_support::CaptureStream capture;
    const Outcome unknown = run(u"'dance' ( ) microgameCallMethod");
    const std::string log = capture.text();
    EXPECT_EQ(unknown.stack, "''");
    EXPECT_NE(log.find("Microgame method not handled: dance"), std::string::npos) << log;
    microgame::MicrogameManager::instance()->setCurrent(nullptr);
}

// A type failure names the builtin's own argument, such as 'dummy', 'table', 'arg', 'sandDollars'
// or 'task'. levelPlaySound given two operands fails on stack underflow before any type is
// checked. showAd given a symbol pushes 'false', and buildLayoutTable given a dictionary pushes
// nothing.
TEST_F(LevelBuiltinsTest, ArgumentsAreCheckedByName) {
    struct Case {
        const char16_t* script;
        std::string stack;
        std::string message;
    };
    const Case cases[] = {
        {u"'x' showAd", "false", ""},
        {u"\"x\" showAd", "", "builtin_showAd: " + builtinTypeCheckText("dummy", "\"x\"", "string", "symbol")},
        {u"( a: 1 ) buildLayoutTable", "", ""},
        {u"3 buildLayoutTable", "", "builtin_buildLayoutTable: " + builtinTypeCheckText("table", "3", "number", "dictionary")},
        {u"'x' microgameCallMethod", "", "builtin_microgameCallMethod: " + builtinTypeCheckText("arg", "'x'", "symbol", "dictionary")},
        {u"'s' earnSandDollars", "", "builtin_earnSandDollars: " + builtinTypeCheckText("sandDollars", "'s'", "symbol", "number")},
        {u"[ ] ( ) levelPlaySound", "", "builtin_levelPlaySound: stack underflow"},
        {u"3 resetAndStartTask", "", "builtin_resetAndStartTask: " + builtinTypeCheckText("task", "3", "number", "symbol")},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.stack, c.stack) << String(c.script).toUtf8();
        EXPECT_EQ(outcome.report, c.message.empty() ? "" : reported(c.message)) << String(c.script).toUtf8();
    }
}

// 'true' and any number read as on, 'false' reads as off, and a switch the dictionary leaves out
// stays off, as SHOW_TERRAIN does here. The written dictionary holds all seven switches, and the
// stack text lists their keys in byte order, 'showAI' before 'showAreas'.
TEST_F(LevelBuiltinsTest, DebugSwitchesRoundTrip) {
    EXPECT_EQ(run(u"( showAreas: 'true' showAI: 1 showGeometry: 'false' ) marova2DebugOptionsReadDict").report, "");
    EXPECT_TRUE(Marova2::debugSwitch(Marova2::SHOW_AREAS));
    EXPECT_TRUE(Marova2::debugSwitch(Marova2::SHOW_AI));   // a number reads as true
    EXPECT_FALSE(Marova2::debugSwitch(Marova2::SHOW_GEOMETRY));
    EXPECT_FALSE(Marova2::debugSwitch(Marova2::SHOW_TERRAIN));
    const Outcome written = run(u"marova2DebugOptionsWriteDict");
    EXPECT_EQ(written.report, "");
    EXPECT_EQ(written.stack,
              "(showAI: 'true' showAreas: 'true' showGeometry: 'false' showItemBounds: 'false' showPetAI: 'false' "
              "showTerrain: 'false' showWorldPaths: 'false')");
}

// Without a current task, listing gives an empty array, and earning the task items reports instead
// of changing anything.
TEST_F(LevelBuiltinsTest, TasksWithoutACurrentOneChangeNothing) {
    EXPECT_EQ(run(u"listTasks").stack, "[]");
    const Outcome outcome = run(u"earnAllTaskItems");
    EXPECT_EQ(outcome.report, reported("builtin_earnAllTaskItems: there is no current task"));
}

// run records the id each factory leaves on the stack in madeWidgets. Each case removes the widget
// from the table, pops its id and deletes it here, so TearDown does not delete it a second time.
// An ASSERT failure stops the loop at that case.
TEST_F(LevelBuiltinsTest, TheSceneryFactoriesMakeTheirWidgets) {
    struct Case {
        const char16_t* script;
        bool (*isOfClass)(GUI::Widget*);
    };
    const Case cases[] = {
        {u"( name: 'made' ) microgameWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::MicrogameWidget*>(w) != nullptr; }},
        {u"( name: 'made' ) waterDistortionWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::WaterDistortion*>(w) != nullptr; }},
        {u"( name: 'made' ) schoolWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::School*>(w) != nullptr; }},
        {u"( name: 'made' ) skyStrip", [](GUI::Widget* w) { return dynamic_cast<GUI::SkyStrip*>(w) != nullptr; }},
        {u"( name: 'made' ) viewportWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::ViewportWidget*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.script);
        ASSERT_EQ(outcome.report, "") << String(c.script).toUtf8();
        ASSERT_FALSE(madeWidgets.empty());
        GUI::Widget* made = GUI::WidgetTable::instance().remove(madeWidgets.back());
        madeWidgets.pop_back();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(c.isOfClass(made)) << String(c.script).toUtf8();
        EXPECT_EQ(made->name(), Symbol(u"made"));
        delete made;
    }
}

}  // namespace level_builtins_testing
