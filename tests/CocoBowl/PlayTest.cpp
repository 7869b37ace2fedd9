// The bowling minigame played in process on the project's data folder as the
// game loads it: the world map's bowling button opens its level map, the map
// plays a level (the dock or the lava lane) on the screen "game", and a
// scripted player bowls ten frames with the mouse: a press on the starting
// line, a pull back and a push past the foul line's screen height for every
// roll. With a record of 300 the game ends in the level-complete page; with a
// record below its total the record is the game's and "showNewRecord" leads
// on, the level waiting in its state 1. Nothing on the way is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/Lane.h"
#include "CocoBowl/source/LanePirate.h"
#include "Marova2/Marova2Testing.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/Input.h"
#include "game/GameBuiltins.h"
#include "game/GameEngines.h"
#include "game/GameScreens.h"
#include "gui/PageManagerServices.h"
#include "gui/game/Map.h"
#include "math/Random.h"
#include "minigame/Tutorial.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "text/FontFactory.h"
#include "user/Profile.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"

namespace cocoBowl_play_testing {

// The bowling button of the world map (config/pages.!).
const math::Point COCO_BOWL_BUTTON(40, 350);

// What the test's own "showNewRecord" was given.
std::vector<float>& newRecordArguments() {
    static std::vector<float> given;
    return given;
}

void builtin_cocoBowlPlayNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_cocoBowlPlayNote");
    float record = 0.0f, total = 0.0f;
    if (!arguments.popNumber(u"record", record) || !arguments.popNumber(u"total", total)) return;
    newRecordArguments() = {total, record};
}

class PlayTest : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        canvas = new video_testing::RecordingCanvas();
        video::Canvas::setInstance(canvas);
        bindings::installEngineBuiltins();
        video::registerAssetManagers();
        text::registerFontAssets();
        registerParticleSystemAssets();
        game::registerScreenFactories();
        GUI::installPageServices();
        Marova2Fixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        game::registerGameBuiltins(app->scriptManager().system(), false);
        cocoBowl::registerEngine();
        Database::defaultDatabase()->setPath(string::fromUtf8(testing_support::sourcePath("data")));
        {
            testing_support::CaptureStream log;
            app->loadScriptLibraries();
            app->setState(Marova2::STATE_LOADING);
            for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update)
                app->update(0.033f);
        }
        ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);
        testing_support::CaptureStream quiet;
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(u"Bowler"));
        users.loadProfile(String(u"Bowler"));
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        // The word game's key comes with a new player: the map has revealed it already.
        player->setGameRevealed(Symbol(u"waterWords"), true);
        math::seedRandom(94);
        newRecordArguments().clear();
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"cocoBowl"));
        island::Islands::destroyInstance();
        Marova2Fixture::TearDown();
        framework::installPageServices(nullptr);
    }

    void frames(unsigned count) {
        for (unsigned i = 0; i < count; ++i, ++updates) app->update(0.033f);
    }
    void moveMouse(math::Point& at, int dx, int dy) {
        at = math::Point(at.x + dx, at.y + dy);
        framework::Input::instance()->mouseMoved(at, math::Point(dx, dy));
        frames(1);
    }
    void click(const math::Point& at) {
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(at, math::Point(0, 0));
        frames(1);
        input->mouseButtonDown(at, 1);
        frames(1);
        input->mouseButtonUp(at, 1);
        frames(1);
    }
    static math::Point pointOf(const GUI::Widget& widget, const math::Vector2D& local) {
        const math::Vector2D at = widget.toScreen(local);
        return math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
    }
    static std::string currentScreen() { return screen::ScreenManager::instance()->currentName().toString().toUtf8(); }

    // From the world map to the level of the path in play (the player may
    // play the first `index` + 1 levels).
    cocoBowl::CocoBowl* playFirstLevel(unsigned index = 0) {
        player->setLevelsAvailable(Symbol(u"cocoBowl"), Symbol(u"main"), index + 1);
        screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
        frames(5);
        click(COCO_BOWL_BUTTON);
        frames(40);
        EXPECT_EQ(currentScreen(), "gameMap");
        cocoBowl::CocoBowl* engine = cocoBowl::currentEngine();
        if (!engine) return nullptr;
        EXPECT_TRUE(marova2_testing::isPageOpen(u"cocoBowlMap"));
        auto* levels = dynamic_cast<GUI::Map*>(GUI::findPageWidget(Symbol(u"cocoBowlMap"), Symbol(u"levels")));
        if (!levels) return nullptr;
        // A level not chosen yet takes a first click to choose it.
        if (index > 0) click(pointOf(*levels, levels->chosenPath()->levelPosition(index)));
        click(pointOf(*levels, levels->chosenPath()->levelPosition(index)));
        frames(2);
        EXPECT_EQ(currentScreen(), "game");
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
        EXPECT_TRUE(marova2_testing::isPageOpen(u"cocoBowlInterface"));
        EXPECT_TRUE(marova2_testing::isPageOpen(u"instructionBox"));
        return engine->level() ? engine : nullptr;
    }

    // A throw as the player makes it: the coconut under x on the starting
    // line, a press, a pull back and a push past the foul line's screen
    // height, `forward` pixels a step, drifting `sideways` pixels a step.
    void pushThrow(cocoBowl::Level& level, int x, int sideways, int forward = 25) {
        const float lineY = level.camera()->project(math::Vector3D(0.0f, 0.0f, 20.0f)).y;
        const float foulY = level.camera()->project(math::Vector3D(0.0f, 0.0f, 0.0f)).y;
        math::Point at(x, static_cast<int>(lineY));
        framework::Input::instance()->mouseMoved(at, math::Point(0, 0));
        frames(1);
        framework::Input::instance()->mouseButtonDown(at, 1);
        frames(1);
        framework::Input::instance()->mouseButtonUp(at, 1);
        for (int k = 0; k < 6; ++k) moveMouse(at, 0, -10);
        for (int k = 0; k < 40 && static_cast<float>(at.y) <= foulY + 30.0f; ++k) moveMouse(at, sideways, forward);
    }
    // A hard straight throw: a long pull back, then four long strokes that
    // end just short of the foul line's screen height, and the push past it.
    void hardThrow(cocoBowl::Level& level) {
        const float lineY = level.camera()->project(math::Vector3D(0.0f, 0.0f, 20.0f)).y;
        const int foulY = static_cast<int>(level.camera()->project(math::Vector3D(0.0f, 0.0f, 0.0f)).y);
        math::Point at(400, static_cast<int>(lineY));
        framework::Input::instance()->mouseMoved(at, math::Point(0, 0));
        frames(1);
        framework::Input::instance()->mouseButtonDown(at, 1);
        frames(1);
        framework::Input::instance()->mouseButtonUp(at, 1);
        const int stroke = 35, low = foulY - 1 - 4 * stroke;
        while (at.y - 20 > low) moveMouse(at, 0, -20);
        moveMouse(at, 0, low - at.y);
        for (int k = 0; k < 6; ++k) moveMouse(at, 0, stroke);
    }
    // Updates the game until the throw waits on the starting line; false when
    // the game ended first.
    bool awaitPositioning(cocoBowl::Level& level) {
        for (unsigned wait = 0; wait < 300 && level.levelState() == cocoBowl::Level::PLAYING &&
                                level.throwState() != cocoBowl::Level::POSITIONING;
             ++wait)
            frames(1);
        return level.levelState() == cocoBowl::Level::PLAYING && level.throwState() == cocoBowl::Level::POSITIONING;
    }
    // One throw drifting sideways, then `settle` frames.
    void throwOnce(cocoBowl::Level& level, int sideways, unsigned settle = 60) {
        pushThrow(level, 400, sideways);
        frames(settle);
    }

    // Rolls until the game is over: each roll a press on the starting line,
    // a pull back and a push past the foul line. The rolls made.
    unsigned bowl(cocoBowl::CocoBowl& engine) {
        unsigned rolls = 0;
        for (int i = 0; i < 4000 && engine.level() && engine.level()->levelState() == cocoBowl::Level::PLAYING &&
                        engine.state() == minigame::MinigameEngine::STATE_PLAY;
             ++i) {
            cocoBowl::Level& level = *engine.level();
            if (level.throwState() != cocoBowl::Level::POSITIONING) {
                frames(1);
                continue;
            }
            pushThrow(level, 400 + static_cast<int>(math::randomInt(-6, 6)), 0);
            ++rolls;
            frames(1);
        }
        return rolls;
    }

    video_testing::RecordingCanvas* canvas = nullptr;
    user::Profile* player = nullptr;
    // The game's updates so far.
    unsigned updates = 0;
};

TEST_F(PlayTest, TenFramesUnderTheRecordEndInTheLevelCompletePage) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 300);
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    // A first game: its first hint shows, drawn from what data/ holds.
    ASSERT_NE(engine->tutorial()->current(), nullptr);
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"windUp"));
    engine->tutorial()->render(*canvas);
    const unsigned rolls = bowl(*engine);
    EXPECT_TRUE(level.scoreSheet().isComplete()) << rolls << " rolls";
    EXPECT_GE(rolls, 11u);
    EXPECT_LE(rolls, 21u);
    EXPECT_EQ(level.levelState(), cocoBowl::Level::COMPLETE);
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    const std::int32_t total = level.scoreSheet().highestTotal();
    EXPECT_GT(total, 0);
    EXPECT_EQ(level.results().laneScore, static_cast<std::uint32_t>(total));
    // The score is the game's total and a sand dollar for each pickup collected.
    EXPECT_GE(engine->score(), static_cast<std::uint32_t>(total));
    EXPECT_LE(engine->score(), static_cast<std::uint32_t>(total) + 18u);
    EXPECT_EQ(level.bonusSandDollars(), static_cast<std::uint32_t>(total) + 100u) << "the dock's bonus";
    EXPECT_EQ(level.lane()->typeName(), Symbol(u"dock"));
    EXPECT_EQ(player->cocoBowlRecord(Symbol(u"main")), 300u);

    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "there is no page", "no page named", "no procedure", "not found",
                              "has no method", "holds no procedure", "ASSERT", "stack underflow", "no 2D character"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

TEST_F(PlayTest, ATotalAboveTheRecordBecomesTheRecordAndTheScriptsLeadOn) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 0);
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    bang::defineBuiltin(engine->scriptManager().system(), u"cocoBowlPlayNote", builtin_cocoBowlPlayNote);
    ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(u"cocoBowlPlayNote"),
                                                                Symbol(u"showNewRecord")));
    cocoBowl::Level& level = *engine->level();
    bowl(*engine);
    ASSERT_TRUE(level.scoreSheet().isComplete());
    const std::int32_t total = level.scoreSheet().highestTotal();
    ASSERT_GT(total, 0);
    EXPECT_EQ(newRecordArguments(), (std::vector<float>{static_cast<float>(total), 0.0f}));
    EXPECT_EQ(player->cocoBowlRecord(Symbol(u"main")), static_cast<std::uint32_t>(total));
    frames(60);
    EXPECT_EQ(level.levelState(), cocoBowl::Level::NEW_RECORD);
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
    EXPECT_FALSE(marova2_testing::isPageOpen(u"levelComplete"));
}

}  // namespace cocoBowl_play_testing

namespace cocoBowl_play_testing {

TEST_F(PlayTest, TheContentCheckListsEveryLevelOfThePathWithNoWarning) {
    std::string report;
    {
        testing_support::CaptureStream errors;
        screen::ScreenManager::instance()->switchTo(Symbol(u"test"));
        for (unsigned i = 0; i < 3; ++i) app->update(0.033f);
        report = errors.text();
    }
    const std::size_t start = report.find("Validating minigame: cocoBowl\n");
    ASSERT_NE(start, std::string::npos) << report;
    const std::string part = report.substr(start, report.find("Validating minigame:", start + 1) - start);
    EXPECT_EQ(testing_support::countOf(part, "  level: "), 7u) << part;
    for (const char* file :
         {"level01.!\n", "level02.!\n", "level03.!\n", "level04.!\n", "level05.!\n", "level06.!\n", "level07.!\n"})
        EXPECT_EQ(testing_support::countOf(part, file), 1u) << part;
    EXPECT_EQ(testing_support::countOf(part, "WARNING\n"), 0u) << part;
    for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
        EXPECT_EQ(part.find(fault), std::string::npos) << fault << "\n" << part;
}

// Each themed level after the dock, played to its end under a record of 300.
TEST_F(PlayTest, EveryThemedLevelAfterTheDockEndsInComplete) {
    struct Case {
        unsigned index;
        const char16_t* lane;
        std::uint32_t bonus;
    };
    // Three stages of three, two and two levels: the last of each is a challenge.
    for (const Case& c : {Case{1, u"tiki", 0}, Case{2, u"lava", 100}, Case{3, u"tepui", 150}, Case{4, u"moai", 150},
                          Case{5, u"pirate", 50}, Case{6, u"underwater", 50}}) {
        testing_support::CaptureStream log;
        player->setCocoBowlRecord(Symbol(u"main"), 300);
        cocoBowl::CocoBowl* engine = playFirstLevel(c.index);
        ASSERT_NE(engine, nullptr) << log.text();
        cocoBowl::Level& level = *engine->level();
        ASSERT_EQ(level.lane()->typeName(), Symbol(c.lane));
        bowl(*engine);
        EXPECT_TRUE(level.scoreSheet().isComplete());
        EXPECT_EQ(level.levelState(), cocoBowl::Level::COMPLETE);
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
        const bool challenge = c.index % 2 == 0;
        EXPECT_EQ(engine->isChallengeLevel(), challenge) << c.index;
        EXPECT_TRUE(marova2_testing::isPageOpen(challenge ? u"challengeComplete" : u"levelComplete")) << c.index;
        EXPECT_EQ(level.bonusSandDollars(), static_cast<std::uint32_t>(level.scoreSheet().highestTotal()) + c.bonus);
        const std::string text = log.text();
        EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
        for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
            EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
        engine->end();
        frames(5);
    }
}

TEST_F(PlayTest, ANewRecordOpensTheLevelCompletePageThroughTheGamesScripts) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 0);
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    bowl(*engine);
    ASSERT_TRUE(level.scoreSheet().isComplete());
    EXPECT_EQ(level.levelState(), cocoBowl::Level::NEW_RECORD);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"cocoBowlInterface"));
    frames(30);
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

// How often the test's own procedure ran.
unsigned& playCount() {
    static unsigned count = 0;
    return count;
}

void builtin_cocoBowlPlayCount(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_cocoBowlPlayCount");
    bang::Token given;
    if (interpreter.stackSize() > 0) interpreter.pop(given);
    ++playCount();
}

TEST_F(PlayTest, AThrowOffTheDockSinksWithOneWaterEvent) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    bang::defineBuiltin(engine->scriptManager().system(), u"cocoBowlPlayCount", builtin_cocoBowlPlayCount);
    ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(u"cocoBowlPlayCount"),
                                                                Symbol(u"coconutContactedWater")));
    playCount() = 0;
    cocoBowl::Level& level = *engine->level();
    throwOnce(level, 20);
    EXPECT_FALSE(level.coconut().isActive());
    EXPECT_TRUE(level.coconut().isInWater());
    EXPECT_LT(level.coconut().position().y, level.waterLevel());
    EXPECT_EQ(playCount(), 1u);
    EXPECT_NE(level.throwState(), cocoBowl::Level::RELEASED) << "the roll is over";
}

TEST_F(PlayTest, ACoconutInTheLavaPitTurnsInactiveAndEndsItsRoll) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel(2);
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    ASSERT_EQ(level.lane()->typeName(), Symbol(u"lava"));
    throwOnce(level, 20);
    EXPECT_FALSE(level.coconut().isActive());
    EXPECT_TRUE(level.coconut().isInLava());
    EXPECT_NE(level.throwState(), cocoBowl::Level::RELEASED) << "the roll is over";
}

// The pirate level played to its end by a player who watches the chick: a
// fast straight throw, let go so that the coconut reaches the chick's line as
// its sword comes down. The first roll (no chick in the first frame) tells
// how long the coconut takes to reach each line; each sliced coconut leaves
// play and ends its roll at once.
TEST_F(PlayTest, OnThePirateLevelACoconutSlicedByAChickEndsItsRoll) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 300);
    cocoBowl::CocoBowl* engine = playFirstLevel(5);
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    ASSERT_EQ(level.lane()->typeName(), Symbol(u"pirate"));
    auto& pirate = static_cast<cocoBowl::LanePirate&>(*level.lane());
    bang::defineBuiltin(engine->scriptManager().system(), u"cocoBowlPlayCount", builtin_cocoBowlPlayCount);
    ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(u"cocoBowlPlayCount"),
                                                                Symbol(u"coconutSliced")));
    playCount() = 0;
    // The coconut's depth by updates since the throw began.
    std::vector<float> depth;
    ASSERT_EQ(pirate.chick(), nullptr) << "the first frame has no chick";
    const unsigned thrown = updates;
    hardThrow(level);
    while (level.throwState() == cocoBowl::Level::RELEASED && updates - thrown < 700) {
        frames(1);
        depth.resize(updates - thrown, level.coconut().position().z);
    }
    unsigned slicedRolls = 0, aimedRolls = 0;
    for (unsigned roll = 1; roll < 21 && awaitPositioning(level); ++roll) {
        const unsigned before = playCount();
        if (cocoBowl::Chick* chick = pirate.chick()) {
            // Wait for the chick to start its pause, whose length it has chosen.
            for (unsigned wait = 0; wait < 200 && chick->state() == cocoBowl::Chick::IDLE; ++wait) frames(1);
            for (unsigned wait = 0; wait < 200 && chick->state() != cocoBowl::Chick::IDLE; ++wait) frames(1);
            // The sword is level a fifth of a second into the slice, after
            // the pause and the 0.6 s raise.
            const float chickZ = chick->position().z;
            const auto reach = std::find_if(depth.begin(), depth.end(), [&](float z) { return z <= chickZ; });
            const int travel = static_cast<int>(reach - depth.begin()) + 1;
            const int swordLevel = static_cast<int>((chick->idleDuration() + 0.6f + 0.2f) / 0.033f) + 1;
            const int offsets[] = {0, -1, 1, -2, 2};
            const int delay = swordLevel - travel + offsets[aimedRolls % 5];
            if (reach != depth.end() && delay >= 0) {
                frames(static_cast<unsigned>(delay));
                ++aimedRolls;
            }
        }
        hardThrow(level);
        for (unsigned step = 0; step < 700 && level.throwState() == cocoBowl::Level::RELEASED; ++step) {
            frames(1);
            if (playCount() == before) continue;
            // Sliced: the coconut is out of play and the roll over by the next update.
            EXPECT_FALSE(level.coconut().isActive()) << roll;
            frames(1);
            EXPECT_NE(level.throwState(), cocoBowl::Level::RELEASED) << roll;
            ++slicedRolls;
            break;
        }
        EXPECT_LE(playCount(), before + 1) << "one slice a roll";
    }
    EXPECT_GE(aimedRolls, 5u);
    EXPECT_GE(slicedRolls, 1u) << aimedRolls << " aimed";
    EXPECT_EQ(playCount(), slicedRolls);
    for (unsigned wait = 0; wait < 300 && level.levelState() == cocoBowl::Level::PLAYING; ++wait) frames(1);
    EXPECT_TRUE(level.scoreSheet().isComplete());
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

}  // namespace cocoBowl_play_testing
