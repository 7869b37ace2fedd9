// The minigame's own data: its first level gives the coach a move through the
// start cell, the coach's displays show in the engine's tutorial, a scripted
// player wins it headless through a page's game-engine widget, and the content
// check lists every level with no warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Cascade/BoardTesting.h"
#include "Cascade/CascadeTesting.h"
#include "bang/ScriptManager.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "video/Billboard2D.h"
#include "video/RendererAssets.h"
#include "video/Billboard2DManager.h"
#include "gui/GameEngineWidget.h"
#include "microgame/MicrogameTesting.h"
#include "minigame/GameData.h"
#include "minigame/Tutorial.h"

namespace {

using namespace cascade_testing;
using cascade::Address;
using cascade::Board;
using cascade::Level;

class DataTest : public CascadeFixture {
protected:
    std::string configSource() override { return testing_support::sourcePath("data/Cascade"); }
    // The game's own game data, as its scripts define them.
    void defineGameData() override {
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        testing_support::CaptureStream quiet;
        app->scriptManager().runProcedure(Symbol(u"loadGameData"));
    }
    void SetUp() override {
        CascadeFixture::SetUp();
        // The data folder's assets: the critters' skeletons, pictures and
        // particle systems.
        const auto overwrite =
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(testing_support::sourcePath("data/config/skeletons"), data.file("config/skeletons"),
                              overwrite);
        for (const char* list : {"textures.bin", "billboards.bin", "particleSystems.bin"})
            std::filesystem::copy(testing_support::sourcePath(std::string("data/config/") + list),
                                  data.file(std::string("config/") + list), overwrite);
        std::filesystem::copy(testing_support::sourcePath("data/pictures"), data.file("pictures"), overwrite);
        video::registerAssetManagers();
        registerParticleSystemAssets();
        db()->loadAll((1u << KorveldDatabase::STEP_TEXTURES) | (1u << KorveldDatabase::STEP_BILLBOARDS) |
                      (1u << KorveldDatabase::STEP_PARTICLE_SYSTEMS));
        gamePage = marova2_testing::addPage(u"game");
        gamePage->addChild(new GUI::GameEngineWidget());
        gamePage->open();
    }
    static bool isPageOpen(const char16_t* name) { return marova2_testing::isPageOpen(name); }
    static void frames(unsigned count, float step = 0.033f) {
        for (unsigned i = 0; i < count; ++i) GUI::PageManager::instance()->update(step);
    }
    bool offer(int kind, const math::Vector2D& at) { return gamePage->handleEvent(mouse(kind, at)); }

    GUI::Page* gamePage = nullptr;
};

TEST_F(DataTest, TheScriptsAndPagesLoadWithoutComplaint) {
    engine->engineShutdown();
    std::string log;
    {
        testing_support::CaptureStream errors;
        engine->engineInit();
        engine->begin();
        log = errors.text();
    }
    for (const char* complaint : {"no procedure", "stack underflow", "not found", "placeholder", "no page",
                                  "is type", "WARNING"})
        EXPECT_EQ(testing_support::countOf(log, complaint), 0u) << complaint << " in:\n" << log;
    EXPECT_TRUE(GUI::PageManager::instance()->hasPage(Symbol(u"cascadeMap")));
    EXPECT_TRUE(isPageOpen(u"cascadeInterface")) << "shown during play";
    engine->end();
    GUI::PageManager::instance()->update(1.0f);
    EXPECT_FALSE(isPageOpen(u"cascadeInterface"));
}

TEST_F(DataTest, ThePicturesTheCrittersAskForAreBillboards) {
    testing_support::CaptureStream errors;
    for (const char16_t* name : {u"cannonStand", u"fruitStrawberry", u"fruitWatermelon", u"fruitBerryBlue", u"bananas",
                                 u"fruitStarfruitSlice", u"fruitPomegranate", u"coconutHalf", u"fruitPapayaSlice",
                                 u"progressBarLeftBorder", u"progressBarGelMiddle", u"progressBarGlow"}) {
        const Billboard2D* billboard = db()->billboard2DManager()->billboard(Symbol(name));
        ASSERT_NE(billboard, nullptr) << String(name).toUtf8();
        EXPECT_FALSE(billboard->isPlaceholder()) << String(name).toUtf8();
    }
    EXPECT_EQ(errors.text().find("Billboard"), std::string::npos) << errors.text();
}

TEST_F(DataTest, TheFirstLevelGivesTheCoachItsMove) {
    const minigame::GameData* game = minigame::GameData::find(Symbol(u"cascade"));
    ASSERT_NE(game, nullptr);
    const minigame::GamePath* path = game->path(Symbol(u"main"));
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->levelCount(), 1u);
    ASSERT_NE(path->levelEntry(0), nullptr);
    EXPECT_EQ(path->levelEntry(0)->type(), Symbol::empty()) << "cascade has no challenge levels";

    testing_support::CaptureStream errors;
    engine->begin();
    const std::string log = errors.text();
    ASSERT_NE(engine->level(), nullptr);
    Level& level = *engine->level();
    EXPECT_TRUE(level.coach().isEnabled());
    EXPECT_EQ(log.find("Tutorial random seed"), std::string::npos) << log;
    EXPECT_EQ(level.hintCell(), (Address{3, 2}));
    EXPECT_FALSE(partnerOf(level.board(), Address{3, 2}).isNone()) << "a swap of (3, 2) makes a line";
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
}

// The coach's displays reach the engine's tutorial: the opening prompt shows,
// five wrong clicks bring the help, and the click that closes the help
// brings the prompt back.
TEST_F(DataTest, TheCoachShowsItsDisplaysInTheEnginesTutorial) {
    testing_support::CaptureStream errors;
    engine->begin();
    ASSERT_NE(engine->level(), nullptr);
    const minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    const auto shown = [tutorial] {
        return tutorial->current() ? tutorial->current()->name().toNonNullString().toUtf8() : std::string();
    };
    EXPECT_EQ(shown(), "swapFruit");

    // The start cell selected, then a click off the board: a wrong click.
    const math::Vector2D offTheBoard(5.0f, 5.0f);
    const auto press = [this](const math::Vector2D& at) {
        const bool taken = engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at));
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, at));
        return taken;
    };
    for (int wrong = 1; wrong <= 5; ++wrong) {
        EXPECT_EQ(shown(), "swapFruit") << wrong;
        EXPECT_TRUE(press(pixelOf(Address{3, 2})));
        press(offTheBoard);
    }
    EXPECT_EQ(shown(), "swapAdjacent");
    // It closes on a click from half a second on.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(shown(), "swapAdjacent");
    press(offTheBoard);
    EXPECT_EQ(shown(), "swapFruit");
    EXPECT_FALSE(engine->level()->coach().hasMatchBeenMade());
    EXPECT_EQ(errors.text().find("the tutorial has no"), std::string::npos) << errors.text();
}

TEST_F(DataTest, AScriptedPlayerWinsTheFirstLevelAndAOneByTwoGridIsStuck) {
    {
        testing_support::CaptureStream quiet;
        EXPECT_EQ(run(u"levelInit").report, "");
    }
    ASSERT_NE(engine->level(), nullptr);
    Level& level = *engine->level();
    unsigned moves = 0;
    for (int i = 0; i < 3000 && engine->state() == minigame::MinigameEngine::STATE_PLAY; ++i) {
        if (!level.isOver() && level.isWaitingForInput() && level.board().isStable() && !level.board().anyMoving()) {
            const Address from = level.coach().hasMatchBeenMade() ? level.board().findMove() : Address{3, 2};
            const Address to = partnerOf(level.board(), from);
            ASSERT_FALSE(to.isNone()) << "move " << moves << " from " << from.x << "," << from.y << " hint "
                                      << level.hintCell().x << "," << level.hintCell().y << " matched "
                                      << level.coach().hasMatchBeenMade() << " popped " << level.poppedFruit();
            EXPECT_TRUE(offer(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(from)));
            offer(framework::Event::MOUSE_BUTTON_UP, pixelOf(from));
            EXPECT_TRUE(offer(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(to)));
            offer(framework::Event::MOUSE_BUTTON_UP, pixelOf(to));
            ++moves;
        }
        frames(1);
    }
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
    EXPECT_GE(level.poppedFruit(), level.goal());
    EXPECT_GT(moves, 0u);

    // The same level on a grid of one column and two rows: no move, failed.
    bang::Dictionary stuck = engine->loadLevelData();
    stuck.insert(Symbol(u"gridWidth"), bang::Token(1.0f));
    stuck.insert(Symbol(u"gridHeight"), bang::Token(2.0f));
    stuck.remove(Symbol(u"grid"));
    Level& small = makeLevel(stuck);
    frames(3);
    EXPECT_TRUE(small.isFailed());
}

TEST_F(DataTest, TheContentCheckListsTheLevelsWithNoOtherWarning) {
    // The check also starts the microgame's level, which needs its folder.
    microgame_testing::copyPirateScrollsFixture(data.path());
    const std::string report = runContentCheck();
    const std::size_t start = report.find("Validating minigame: cascade\n");
    ASSERT_NE(start, std::string::npos) << report;
    const std::string cascadePart = report.substr(start, report.find("Validating minigame:", start + 1) - start);
    const unsigned levels = testing_support::countOf(cascadePart, "  level: ");
    EXPECT_GE(levels, 1u);
    EXPECT_EQ(testing_support::countOf(cascadePart, "level01.!\n"), 1u) << cascadePart;
    EXPECT_EQ(levels, 5u) << cascadePart;
    for (const char* level : {"level02.!\n", "level03.!\n", "level04.!\n", "level05.!\n"})
        EXPECT_EQ(testing_support::countOf(cascadePart, level), 1u) << level << cascadePart;
    EXPECT_EQ(testing_support::countOf(cascadePart, "WARNING"), 0u) << cascadePart;
}

}  // namespace
