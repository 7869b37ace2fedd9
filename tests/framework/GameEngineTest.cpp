/*
 * Checks the GameEngine base class. It covers the options file: written from the defaults when
 * missing, read back later, read from its token form alone, and left alone when it holds no
 * dictionary or cannot be written. It also covers the null engine, switching and deleting the
 * current engine, the first view, and the screen centre. The script manager is named after the
 * engine, registered in the default database and runs twenty tokens a frame. Page sets are made
 * through installed page services. TestEngine keeps its options in fields and counts option reads
 * and destructions. The fixture adds a temporary folder and deletes any current engine before the
 * framework fixture tears down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "bang/Serializer.h"
#include "framework/GameEngine.h"
#include "framework/NullEngine.h"
#include "FrameworkTesting.h"
#include "framework/PageServices.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

using testing_support::CaptureStream;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// An engine with two options, "speed" and "level", kept in `folder`.
class TestEngine : public framework::GameEngine {
public:
    // defaultSpeed lets a second engine start from other defaults than the file holds.
    TestEngine(const char16_t* name, std::string folder, float defaultSpeed = 2.0f)
        : GameEngine(Symbol(name)), speed(defaultSpeed), m_folder(std::move(folder)) {}
    // The count is static, so a test can see a deletion done through the framework. Tests compare
    // only its change, since it carries over from earlier tests.
    ~TestEngine() override { ++destroyed; }

    // The options file, "options.!", lives in this folder.
    String configPath() override { return string::fromUtf8(m_folder); }
    void optionsToDictionary(bang::Dictionary& options) override {
        options.insert(Symbol(u"speed"), bang::Token(speed));
        options.insert(Symbol(u"level"), bang::Token(level));
    }
    // optionReads counts only calls to this method, so a test can tell whether options were taken
    // from a file.
    void optionsFromDictionary(const bang::Dictionary& options) override {
        ++optionReads;
        bang::lookup(options, Symbol(u"speed"), bang::TYPE_NUM, speed);
        bang::lookup(options, Symbol(u"level"), bang::TYPE_SYMBOL, level);
    }
    Color clearColor() override { return color; }

    float speed;
    Symbol level{u"easy"};
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    int optionReads = 0;
    static inline int destroyed = 0;

private:
    std::string m_folder;
};

// Writes the token-file form of a script text, as the build does.
void writeTokenFile(const std::string& path, const char16_t* text) {
    // Only the serialized form is written, to path plus ".bin". No text file is made at path.
    const bang::Array code = bang::Parser::translate(String(text), string::fromUtf8(path));
    bang::Serializer serializer(string::fromUtf8(path + ".bin"));
    ASSERT_TRUE(serializer.serialize(bang::Token(code, true)));
}

class GameEngineTest : public framework_testing::FrameworkFixture {
protected:
    // The current engine is deleted while the framework and its default database still exist.
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        FrameworkFixture::TearDown();
    }

    TempDir dir;
    // dir is declared first, so it is made before this member calls dir.file.
    std::string options = dir.file("options.!");
};

TEST_F(GameEngineTest, AMissingOptionsFileIsCreatedFromTheDefaultsAndReadBack) {
    {
        TestEngine first(u"cascade", dir.path());
        // With no options file, the defaults are written and nothing is read back, so optionReads
        // stays 0.
        first.engineInit();
        EXPECT_TRUE(first.isRunning());
        EXPECT_EQ(first.optionReads, 0);
    }
    // The first engine has gone out of scope, so the file is read after it is destroyed.
    EXPECT_EQ(readFile(options), "% Game options for cascade\n\n(level: 'easy' speed: 2)\n");

    // Another engine of other defaults takes the options from the file, the
    // text alone (no token form beside it), without a warning.
    std::vector<std::u16string> boxes;
    // The sink records box captions. None are expected, because reading a text-only options file
    // shows no warning.
    platform::setMessageBoxSink([&](std::u16string_view caption, std::u16string_view, platform::MessageBoxButtons) {
        boxes.emplace_back(caption);
        return platform::MESSAGE_BOX_OK;
    });
    TestEngine second(u"cascade", dir.path(), 5.0f);
    second.engineInit();
    // The sink captures the local vector, so it is cleared before that vector goes away.
    platform::setMessageBoxSink({});
    EXPECT_EQ(second.optionReads, 1);
    // The file's speed of 2 replaces this engine's default of 5.
    EXPECT_EQ(second.speed, 2.0f);
    EXPECT_EQ(second.level, Symbol(u"easy"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameEngineTest, OptionsAreReadFromTheTokenFileFormAlone) {
    writeTokenFile(options, u"( speed: 9 level: 'hard' )");
    TestEngine engine(u"cascade", dir.path());
    engine.engineInit();
    EXPECT_EQ(engine.optionReads, 1);
    EXPECT_EQ(engine.speed, 9.0f);
    EXPECT_EQ(engine.level, Symbol(u"hard"));
    // The options came from the token form, so no text file is written.
    EXPECT_FALSE(std::filesystem::exists(options));   // nothing written beside it
}

TEST_F(GameEngineTest, AnOptionsFileWithoutADictionaryLeavesTheDefaults) {
    // A file holding an array is reported. The defaults stay, and the file is not overwritten.
    ASSERT_TRUE(writeFile(options, "[ 1 2 ]\n"));
    TestEngine engine(u"cascade", dir.path());
    CaptureStream captured;
    engine.engineInit();
    EXPECT_NE(captured.text().find("holds no dictionary"), std::string::npos);
    EXPECT_EQ(engine.optionReads, 0);
    EXPECT_EQ(engine.speed, 2.0f);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(readFile(options), "[ 1 2 ]\n");   // kept as it was
}

TEST_F(GameEngineTest, AnOptionsFileThatCannotBeWrittenIsReportedAndTheEngineRuns) {
    // The folder does not exist, so writing fails and is reported. The engine still runs, and a
    // later writeOptions also returns false.
    TestEngine engine(u"cascade", dir.file("missing/folder"));
    CaptureStream captured;
    engine.engineInit();
    EXPECT_NE(captured.text().find("Cannot write the options file"), std::string::npos);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_FALSE(engine.writeOptions());
}

TEST_F(GameEngineTest, TheNullEngineKeepsNoOptions) {
    // The null engine's config path is the default database's path, set here to the temporary
    // folder. Init and shutdown write no options file there.
    Database::defaultDatabase()->setPath(string::fromUtf8(dir.path()));
    framework::NullEngine engine;
    EXPECT_EQ(engine.name(), Symbol(u"null"));
    EXPECT_EQ(engine.name(), framework::nullEngineName());
    EXPECT_EQ(std::string(engine.configPath().toUtf8()), dir.path());
    engine.engineInit();
    engine.engineShutdown();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(std::filesystem::exists(options));
}

// What the canvas clears to and maps through while an engine is current is
// drawn by the renderer's tests (video/FrameworkDrawingTest.cpp,
// video/GLCanvasDrawingTest.cpp).
TEST_F(GameEngineTest, SwitchingEnginesReplacesTheCurrentOne) {
    auto* islands = new TestEngine(u"islands", dir.path());
    framework::setCurrentGameEngine(islands);
    islands->engineInit();
    EXPECT_EQ(framework::currentGameEngine(), islands);

    // The application's switch.
    const int destroyedBefore = TestEngine::destroyed;
    // Shutdown comes before deletion, as in the application's switch. deleteCurrentGameEngine
    // destroys the engine and leaves none current.
    framework::currentGameEngine()->engineShutdown();
    framework::deleteCurrentGameEngine();
    EXPECT_EQ(framework::currentGameEngine(), nullptr);
    EXPECT_EQ(TestEngine::destroyed, destroyedBefore + 1);
    auto* red = new TestEngine(u"pirates", dir.path());
    red->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    framework::setCurrentGameEngine(red);
    red->engineInit();
    EXPECT_EQ(framework::currentGameEngine(), red);
}

TEST_F(GameEngineTest, TheViewStartsFlippedAtTheOriginsWithScalesOfOne) {
    TestEngine engine(u"cascade", dir.path());
    const video::View2D& view = engine.view();
    EXPECT_EQ(view.m_flipY, 1);
    EXPECT_EQ(view.m_worldOrigin, math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(view.m_screenOrigin, math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(view.m_worldPerPixel, math::Vector2D(1.0f, 1.0f));
    EXPECT_EQ(view.m_pixelsPerWorld, math::Vector2D(1.0f, 1.0f));
}

// Deleting the current engine directly also clears the current pointer.
TEST_F(GameEngineTest, AnEngineDeletedWhileCurrentLeavesNoneCurrent) {
    auto* engine = new TestEngine(u"cascade", dir.path());
    framework::setCurrentGameEngine(engine);
    delete engine;
    EXPECT_EQ(framework::currentGameEngine(), nullptr);
}

TEST_F(GameEngineTest, ScreenCenterIsTheMiddleOfTheWindow) {
    TestEngine engine(u"cascade", dir.path());
    standInWindow(800, 600);
    EXPECT_EQ(engine.screenCenter().x, 400.0f);
    EXPECT_EQ(engine.screenCenter().y, 300.0f);
    // The cursor is shown by default.
    EXPECT_TRUE(engine.showsCursor());
}

TEST_F(GameEngineTest, TheScriptManagerIsNamedAfterTheEngineAndRunsTwentyTokensAFrame) {
    auto* engine = new TestEngine(u"waterWords", dir.path());
    // Making an engine registers its script manager under the engine's name in the default
    // database's table.
    ScriptManagerTable* table = Database::defaultDatabase()->scriptManagers();
    EXPECT_EQ(table->find(Symbol(u"waterWords")), &engine->scriptManager());

    bang::Array pushes;
    for (int i = 0; i < 30; ++i) pushes.append(bang::Token(static_cast<float>(i)));
    // The process has 30 pushes. One update runs 20 of them, so 20 values are on the stack.
    bang::Interpreter* process = engine->scriptManager().spawn(Symbol(u"counter"), pushes);
    engine->update(0.033f);
    EXPECT_EQ(process->stackSize(), 20u);

    // Deleting the engine removes its script manager from the table.
    delete engine;
    EXPECT_EQ(table->find(Symbol(u"waterWords")), nullptr);
}

// Page sets that count themselves and what they were asked.
class CountingPageSet : public framework::PageSetHandle {
public:
    // Every page set writes its creation, load, reload and destruction into the shared log, tagged
    // with its path.
    explicit CountingPageSet(std::vector<std::string>& log, const String& path) : m_log(log), m_path(path.toUtf8()) {
        m_log.push_back("new " + m_path);
    }
    ~CountingPageSet() override { m_log.push_back("delete " + m_path); }
    void load() override { m_log.push_back("load " + m_path); }
    void reload() override { m_log.push_back("reload " + m_path); }

private:
    // The log belongs to the page services, which must outlive every page set.
    std::vector<std::string>& m_log;
    std::string m_path;
};

class CountingPageServices : public framework::PageServices {
public:
    // The raw page set this returns is deleted by the engine, as the "delete" entries at shutdown
    // show.
    framework::PageSetHandle* newPageSet(const String& path) override { return new CountingPageSet(log, path); }
    std::vector<std::string> log;
};

TEST_F(GameEngineTest, PageSetsAreMadeByThePageServicesAndGoWithTheShutDown) {
    auto installed = std::make_unique<CountingPageServices>();
    std::vector<std::string>& log = installed->log;
    framework::installPageServices(std::move(installed));
    {
        // The engine is scoped, so it is gone before the services and their log are uninstalled.
        TestEngine engine(u"cascade", dir.path());
        engine.addPageSet(String(u"/cascade/pages.!"));
        engine.addPageSet(String(u"/cascade/hud.!"));
        engine.loadPageSets();
        engine.reloadPageSets();
        EXPECT_EQ(engine.pageSetCount(), 2u);

        engine.engineInit();
        engine.engineShutdown();
        EXPECT_FALSE(engine.isRunning());
        EXPECT_EQ(engine.pageSetCount(), 0u);
        // Sets are made when added, loaded and reloaded in the order added, and deleted at
        // shutdown, which leaves the count at 0.
        const std::vector<std::string> expected = {
            "new /cascade/pages.!",    "new /cascade/hud.!",       "load /cascade/pages.!",  "load /cascade/hud.!",
            "reload /cascade/pages.!", "reload /cascade/hud.!",    "delete /cascade/pages.!", "delete /cascade/hud.!",
        };
        EXPECT_EQ(log, expected);
    }
    // The services are uninstalled so later tests make page sets without them.
    framework::installPageServices(nullptr);
}

TEST_F(GameEngineTest, WithoutPageServicesPageSetsLoadNothing) {
    TestEngine engine(u"cascade", dir.path());
    engine.addPageSet(String(u"/cascade/pages.!"));
    engine.loadPageSets();
    engine.reloadPageSets();
    // With no page services installed, an added set still counts, and loading and reloading do
    // nothing.
    EXPECT_EQ(engine.pageSetCount(), 1u);
}

}  // namespace
