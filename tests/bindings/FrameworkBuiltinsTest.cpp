// The framework and game-engine builtins.

#include <string>

#include <gtest/gtest.h>

#include "bang/Token.h"
#include "BindingsTesting.h"
#include "framework/NullEngine.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

using bindings_testing::RecordingEngine;
using bindings_testing::reported;
using testing_support::TempDir;

// Each test gets its own temporary folder, and makeCurrent installs a RecordingEngine rooted there
// as the current game engine, so anything the engine saves, such as "options.!", lands in that
// folder and the returned pointer can be used to read what the engine recorded.
class FrameworkBuiltins : public bindings_testing::BindingsFixture {
protected:
    RecordingEngine* makeCurrent(const char16_t* name = u"cascade") {
        auto* engine = new RecordingEngine(name, dir.path());
        framework::setCurrentGameEngine(engine);
        return engine;
    }

    TempDir dir;
};

// An application that keeps its standard streams and finds its documents in a
// folder of the test's.
class DocumentsApplication : public framework_testing::TestApplication {
public:
    explicit DocumentsApplication(std::string folder) : m_folder(std::move(folder)) {}
    bool redirectsStderr() override { return false; }
    bool redirectsStdout() override { return false; }
    String documentsPath() override { return string::fromUtf8(m_folder); }

private:
    std::string m_folder;
};

// The fixture's application is destroyed first and the replacement is set up before the script
// runs, so documentsPath reports dir/Documents and pushes it as a quoted string.
TEST_F(FrameworkBuiltins, DocumentsPathIsTheFolderTheFrameworkSetUp) {
    Framework::destroyInstance();
    app = new DocumentsApplication(dir.path() + "/Documents");
    Framework::setInstance(app);
    app->setUp();
    EXPECT_EQ(run(u"documentsPath"), "\"" + dir.path() + "/Documents\"");
}

// The cases show that only a name ending in lowercase ".xdb" passes: ".XDB" fails because the
// check is case-sensitive, ".xdb.bak" fails, and so does ".xdb" on a folder. The second operand is
// consumed but makes no difference, whether it is "ignored" or "".
TEST_F(FrameworkBuiltins, IsValidDatabaseLooksOnlyAtTheNamesExtension) {
    struct Case {
        const char16_t* pushes;
        const char* result;
    };
    const Case cases[] = {
        {u"'worlds/island.xdb' \"ignored\"", "'true'"},
        {u"'island.xdb' \"\"", "'true'"},
        {u"'island.XDB' \"\"", "'false'"},
        {u"'island.xdb.bak' \"\"", "'false'"},
        {u"'island' \"\"", "'false'"},
        {u"'worlds.xdb/island' \"\"", "'false'"},
    };
    for (const Case& c : cases) {
        const bindings_testing::Outcome outcome = call(c.pushes, u"isValidDatabase");
        // Streaming the pushes names the failing case, since every case calls the same builtin.
        EXPECT_EQ(outcome.stack, c.result) << platform::toUtf8(c.pushes);
        EXPECT_EQ(outcome.report, "");
    }
}

TEST_F(FrameworkBuiltins, FrameworkReadHandsTheSettingsToTheFramework) {
    standInWindow(800, 600, false);
    // frameworkRead consumes the dictionary and pushes nothing, so the result holds only the two
    // readings, before and after.
    EXPECT_EQ(run(u"fullScreenEnabled (fullScreen: 'true') frameworkRead fullScreenEnabled"), "'false' 'true'");
}

TEST_F(FrameworkBuiltins, OptionsPassThroughTheCurrentEngine) {
    RecordingEngine* engine = makeCurrent();
    // gameEngineRead consumes the dictionary and gameEngineWrite pushes the engine's options, so
    // (speed: 5) makes the full round trip.
    EXPECT_EQ(run(u"(speed: 5) gameEngineRead gameEngineWrite"), "(speed: 5)");
    EXPECT_EQ(engine->speed, 5.0f);

    // Saved to the options file, changed, and loaded back.
    EXPECT_EQ(run(u"gameEngineSaveOptions"), "");
    const std::string saved = testing_support::readFile(dir.file("options.!"));
    // The file must begin with the header naming the engine, which is "cascade" by makeCurrent's
    // default.
    EXPECT_EQ(saved.rfind("% Game options for cascade", 0), 0u) << saved;
    // Resetting the speed by hand proves that gameEngineLoadOptions takes 5 from the file and not
    // from memory.
    engine->speed = 1.0f;
    EXPECT_EQ(run(u"gameEngineLoadOptions"), "");
    EXPECT_EQ(engine->speed, 5.0f);
}

TEST_F(FrameworkBuiltins, TheNullEngineWritesAnEmptyDictionary) {
    framework::setCurrentGameEngine(new framework::NullEngine());
    EXPECT_EQ(run(u"gameEngineWrite gameEngineName"), "() 'null'");
}

// Unlike the builtins in the last test, gameEngineName without an engine pushes the empty literal
// symbol and does not fail.
TEST_F(FrameworkBuiltins, GameEngineNameIsALiteralSymbolOrEmptyWithoutAnEngine) {
    const bindings_testing::Outcome none = call(u"", u"gameEngineName");
    EXPECT_EQ(none.stack, "''");
    EXPECT_EQ(none.failed, 0);
    EXPECT_EQ(none.report, "");

    makeCurrent(u"pirates");
    const bang::Array name = values(u"gameEngineName");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name.get(0), bang::Token(Symbol(u"pirates")));
    EXPECT_FALSE(name.get(0).isExecutable());
}

TEST_F(FrameworkBuiltins, LevelBuiltinsCallTheEnginesThreeHooks) {
    RecordingEngine* engine = makeCurrent();
    run(u"levelInit levelBegin levelRestart levelBegin");
    // The trace shows levelInit records "begin", levelBegin records "play" and levelRestart
    // records "beginLevel", so the four calls give "begin play beginLevel play ".
    EXPECT_EQ(engine->hooks, "begin play beginLevel play ");
}

TEST_F(FrameworkBuiltins, TheLoadedLevelFilenameIsAPrivateCopy) {
    RecordingEngine* engine = makeCurrent();
    EXPECT_EQ(run(u"loadedLevelFilename"), "\"\"");
    EXPECT_EQ(run(u"\"levels/one.lvl\" setLoadedLevelFilename loadedLevelFilename"), "\"levels/one.lvl\"");

    bang::Array pushed = values(u"loadedLevelFilename");
    ASSERT_EQ(pushed.size(), 1u);
    // Appending to the pushed string must leave the engine's name untouched.
    pushed.get(0).string().concat(u".changed");
    EXPECT_EQ(engine->loadedLevelFilename().toUtf8(), "levels/one.lvl");

    // The name belongs to the engine: a new engine starts without one.
    framework::deleteCurrentGameEngine();
    // The new engine starts with an empty name, so the earlier name belonged to the engine that
    // was deleted.
    makeCurrent(u"pirates");
    EXPECT_EQ(run(u"loadedLevelFilename"), "\"\"");
}

TEST_F(FrameworkBuiltins, GameCenterIsTheEnginesScreenCentreUntruncated) {
    makeCurrent();
    standInWindow(801, 601);
    // Halving 801 by 601 gives 400.5 and 300.5, with no rounding down to 400 and 300.
    EXPECT_EQ(run(u"gameCenter"), "400.5 300.5");
}

TEST_F(FrameworkBuiltins, WithoutAGameEngineTheyReportItAndPushNothing) {
    struct Case {
        const char16_t* pushes;
        const char16_t* name;
        const char* handler;
    };
    const Case cases[] = {
        {u"(a: 1)", u"gameEngineRead", "builtin_gameEngineRead"},
        {u"", u"gameEngineWrite", "builtin_gameEngineWrite"},
        {u"", u"gameEngineLoadOptions", "builtin_gameEngineLoadOptions"},
        {u"", u"gameEngineSaveOptions", "builtin_gameEngineSaveOptions"},
        {u"", u"levelInit", "builtin_levelInit"},
        {u"", u"levelRestart", "builtin_levelRestart"},
        {u"", u"levelBegin", "builtin_levelBegin"},
        {u"", u"loadedLevelFilename", "builtin_loadedLevelFilename"},
        {u"\"x.lvl\"", u"setLoadedLevelFilename", "builtin_setLoadedLevelFilename"},
        {u"", u"gameCenter", "builtin_gameCenter"},
    };
    // For each case, the report names the handler, failed counts one, and the stack is empty, so
    // operands such as (a: 1) or "x.lvl" are consumed even though the call fails.
    for (const Case& c : cases) {
        const bindings_testing::Outcome outcome = call(c.pushes, c.name);
        EXPECT_EQ(outcome.report, reported(std::string(c.handler) + ": game engine not found: current"));
        EXPECT_EQ(outcome.failed, 1) << c.handler;
        EXPECT_EQ(outcome.stack, "") << c.handler;
    }
}

}  // namespace
