// The switch between game engines by name: the old engine is shut down and
// deleted before the new one is made, any name without an engine gives the null
// engine, and the canvas clears to the new engine's colour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "framework/NullEngine.h"
#include "game/GameEngines.h"
#include "video/RendererServices.h"

namespace {

// What the stub engines did, in order ("make pirates 1", "init 1", ...).
std::vector<std::string>& engineLog() {
    static std::vector<std::string> log;
    return log;
}

// A minigame engine that reports its life to engineLog, numbered in the order
// they are made.
class StubEngine : public framework::GameEngine {
public:
    explicit StubEngine(const char16_t* name) : GameEngine(Symbol(name)), serial(++made) {
        record("make " + name_());
    }
    ~StubEngine() override { record("delete"); }
    void engineInit() override {
        record("init");
        // A start that asks for another switch from within the switch.
        if (switchOnInit) Marova2::instance()->beginGame(Symbol(u"pirates"));
    }
    void engineShutdown() override { record("shutdown"); }
    String configPath() override { return String(u"."); }
    Color clearColor() override { return Color(0.0f, 0.5f, 1.0f, 1.0f); }

    static inline unsigned made = 0;
    static inline bool switchOnInit = false;
    unsigned serial;

private:
    std::string name_() const { return name().toString().toUtf8(); }
    void record(const std::string& what) { engineLog().push_back(what + " " + std::to_string(serial)); }
};

class EngineSwitchTest : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        canvas = new video_testing::RecordingCanvas();
        video::Canvas::setInstance(canvas);
        Marova2Fixture::SetUp();
        engineLog().clear();
        StubEngine::made = 0;
        StubEngine::switchOnInit = false;
        game::registerGameEngine(Symbol(u"pirates"), [] { return static_cast<framework::GameEngine*>(new StubEngine(u"pirates")); });
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"pirates"));
        Marova2Fixture::TearDown();
    }

    video_testing::RecordingCanvas* canvas = nullptr;
};

TEST_F(EngineSwitchTest, NullToNullMakesANewNullEngine) {
    app->beginGame(Symbol(u"null"));
    // Marks the engine, so that its successor can be told apart.
    framework::currentGameEngine()->setLoadedLevelFilename(String(u"first"));
    app->beginGame(Symbol(u"null"));
    ASSERT_NE(dynamic_cast<framework::NullEngine*>(framework::currentGameEngine()), nullptr);
    EXPECT_EQ(framework::currentGameEngine()->loadedLevelFilename().numChars(), 0u);
    EXPECT_EQ(app->currentGameEngine(), nullptr);
}

TEST_F(EngineSwitchTest, TheOldEngineGoesBeforeTheNewOneIsMade) {
    app->beginGame(Symbol(u"pirates"));
    app->beginGame(Symbol(u"pirates"));
    EXPECT_EQ(engineLog(), (std::vector<std::string>{"make pirates 1", "init 1", "shutdown 1", "delete 1",
                                                     "make pirates 2", "init 2"}));
    auto* current = dynamic_cast<StubEngine*>(app->currentGameEngine());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->serial, 2u);
    EXPECT_EQ(framework::currentGameEngine(), app->currentGameEngine());
    // The canvas clears to the engine's colour.
    EXPECT_EQ(canvas->clearColor().toPackedARGB(), Color(0.0f, 0.5f, 1.0f, 1.0f).toPackedARGB());

    // Back to the islands.
    app->beginGame(Symbol(u"null"));
    EXPECT_EQ(engineLog().back(), "delete 2");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    EXPECT_EQ(canvas->clearColor().toPackedARGB(), Color(0.0f, 0.0f, 0.0f, 1.0f).toPackedARGB());
}

TEST_F(EngineSwitchTest, ANameWithoutAnEngineGivesTheNullEngine) {
    app->beginGame(Symbol(u"pirates"));
    app->beginGame(Symbol(u"checkers"));
    EXPECT_EQ(engineLog().back(), "delete 1");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    ASSERT_NE(framework::currentGameEngine(), nullptr);
    EXPECT_EQ(framework::currentGameEngine()->name(), framework::nullEngineName());
}

TEST_F(EngineSwitchTest, ASwitchAskedForByAnEnginesCallWaitsUntilTheCallIsOver) {
    app->beginGame(Symbol(u"pirates"));
    engineLog().clear();
    {
        const framework::GameEngineCall call;
        app->beginGame(Symbol(u"null"));
        // Still the engine in its call.
        EXPECT_NE(app->currentGameEngine(), nullptr);
        EXPECT_TRUE(engineLog().empty());
        {
            const framework::GameEngineCall inner;
        }
        EXPECT_TRUE(engineLog().empty());
    }
    EXPECT_EQ(engineLog(), (std::vector<std::string>{"shutdown 1", "delete 1"}));
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    EXPECT_EQ(framework::currentGameEngine()->name(), framework::nullEngineName());
}

TEST_F(EngineSwitchTest, AnEngineWhoseStartAsksForAnotherSwitchStopsAfterAFewRounds) {
    StubEngine::switchOnInit = true;
    std::string log;
    {
        testing_support::CaptureStream captured;
        app->beginGame(Symbol(u"pirates"));
        log = captured.text();
    }
    EXPECT_NE(log.find("asked for a switch 8 times in a row"), std::string::npos) << log;
    EXPECT_EQ(StubEngine::made, 9u);
    auto* current = dynamic_cast<StubEngine*>(app->currentGameEngine());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->serial, 9u);
    EXPECT_FALSE(framework::isGameEngineInCall());
}

}  // namespace
