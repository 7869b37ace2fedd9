// The minigame's own data: its first level gives the coach a move through the
// start cell, the coach's displays show in the engine's tutorial, a scripted
// player wins it headless through a page's game-engine widget, and the content
// check lists every level with no warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "Cascade/BoardTesting.h"
#include "Cascade/CascadeTesting.h"
#include "Cascade/source/Cannon.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/Pickup.h"
#include "Cascade/source/PirateTower.h"
#include "animation/Node.h"
#include "math/Matrix.h"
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
    // The game's own game data, as its scripts define them, and the parts
    // the game's pages share with every minigame's.
    void defineGameData() override {
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/pageElements.!"))));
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
        {
            // The pages again, on the textures the game would have loaded
            // before them (the backdrops' pictures).
            testing_support::CaptureStream quiet;
            engine->engineShutdown();
            engine->engineInit();
        }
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

// The chameleon's meal, as the game draws it: the crest, the eye and the
// tongue in their own colours and the fruit on the tongue's tip are nodes of
// the skeleton's top level, which it draws, and the fruit is taken at 0.64 s.
TEST_F(DataTest, TheChameleonsMealHasTheNodesTheGameDrawsByName) {
    animation::Skeleton* meal = cascade::Pickup::skeletonNamed(Symbol(u"chameleonEat01Compressed"));
    ASSERT_NE(meal, nullptr);
    EXPECT_GT(meal->duration(), 0.64f);
    for (const char16_t* name : {u"chameleonBumps", u"eye", u"tongue", u"tongueTip"}) {
        const animation::Node* node = meal->node(Symbol(name));
        ASSERT_NE(node, nullptr) << String(name).toUtf8();
        bool topLevel = false;
        for (unsigned i = 0; i < meal->root().childCount(); ++i) topLevel = topLevel || meal->root().child(i) == node;
        EXPECT_TRUE(topLevel) << String(name).toUtf8();
        bool drawn = false;
        for (animation::Node* listed : meal->renderList()) drawn = drawn || listed == node;
        EXPECT_TRUE(drawn) << String(name).toUtf8();
    }
    // The tip reaches out by the time the fruit is taken, and is back by the end.
    meal->pose(0.0f);
    const float resting = meal->node(Symbol(u"tongueTip"))->matrix().transformPoint(math::Vector2D()).x;
    meal->pose(0.64f);
    const float reached = meal->node(Symbol(u"tongueTip"))->matrix().transformPoint(math::Vector2D()).x;
    meal->pose(meal->duration());
    EXPECT_GT(reached, resting + 100.0f);
    EXPECT_NEAR(meal->node(Symbol(u"tongueTip"))->matrix().transformPoint(math::Vector2D()).x, resting, 1.0f);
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

// The coach answers the closing of its help with its opening prompt, but not
// when the level's end or its complete page takes the help away: nothing is
// left up over the page or the next level.
TEST_F(DataTest, TheHelpTheLevelsEndTakesAwayBringsNoPromptBack) {
    for (const bool completes : {false, true}) {
        testing_support::CaptureStream errors;
        engine->begin();
        ASSERT_NE(engine->level(), nullptr);
        const math::Vector2D offTheBoard(5.0f, 5.0f);
        for (int wrong = 1; wrong <= 5; ++wrong) {
            for (const math::Vector2D& at : {pixelOf(Address{3, 2}), offTheBoard}) {
                engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at));
                engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, at));
            }
        }
        ASSERT_NE(engine->tutorial()->current(), nullptr);
        ASSERT_EQ(engine->tutorial()->current()->name(), Symbol(u"swapAdjacent"));
        if (completes) {
            // Straight to complete: no fruit falls to bring the critter's display first.
            engine->level()->setState(Level::COMPLETE);
            frame();
            EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
        } else {
            engine->end();
        }
        EXPECT_EQ(engine->tutorial()->current(), nullptr) << (completes ? "complete" : "end");
    }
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

// A rectangle of window pixels.
struct WindowBox {
    float left, right, low, high;

    bool isInsideTheWindow() const { return left >= 0.0f && right <= 800.0f && low >= 0.0f && high <= 600.0f; }
    bool overlaps(const WindowBox& other) const {
        return left < other.right && other.left < right && low < other.high && other.low < high;
    }
};

std::ostream& operator<<(std::ostream& out, const WindowBox& box) {
    return out << "x " << box.left << ".." << box.right << ", y " << box.low << ".." << box.high;
}

// Where the skeleton's bounds hint lies in the window when the skeleton is
// drawn at the board point with the scale (skeletons are drawn 0.0313 board
// units to their unit).
WindowBox skeletonBox(Level& level, Symbol skeletonName, const math::Vector2D& at, float scale) {
    const animation::Skeleton* skeleton = cascade::Pickup::skeletonNamed(skeletonName);
    EXPECT_NE(skeleton, nullptr) << skeletonName.toNonNullString().toUtf8();
    if (!skeleton) return WindowBox{0.0f, 0.0f, 0.0f, 0.0f};
    const math::Rectangle& hint = skeleton->boundsHint();
    const float unit = 0.0313f * scale;
    const math::Vector2D low = level.camera()->project(
        math::Vector3D(at.x + hint.m_x * unit, at.y + hint.m_y * unit, 0.0f));
    const math::Vector2D high = level.camera()->project(
        math::Vector3D(at.x + (hint.m_x + hint.m_w) * unit, at.y + (hint.m_y + hint.m_h) * unit, 0.0f));
    return WindowBox{low.x, high.x, low.y, high.y};
}

// Every level the game data lists, read as the game reads it: its board, its
// critter on the whole of its path, the critter's flag and the tower lie in
// the window, and the board stands clear of the critter; on the first level
// the coach's start cell lies under the prompt's anchor.
TEST_F(DataTest, EveryLevelLiesInsideTheWindowClearOfItsCritter) {
    const minigame::GamePath* path = minigame::GameData::find(Symbol(u"cascade"))->path(Symbol(u"main"));
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->levelCount(), 5u);
    const float radius = cascade::engineOptions().pieceRadius;
    // The stage's label says what its levels are: one critter to a stage.
    std::map<unsigned, std::string> critterOfStage;
    for (unsigned index = 0; index < path->levelCount(); ++index) {
        SCOPED_TRACE(path->levelEntry(index)->file().toUtf8());
        player->setGameLevel(Symbol(u"cascade"), index);
        Level& level = makeLevel(engine->loadLevelData());
        EXPECT_EQ(warnings, "");
        const cascade::Board& board = level.board();
        video::Camera& camera = *level.camera();
        WindowBox cells{800.0f, 0.0f, 600.0f, 0.0f};
        for (int x = 0; x < board.width(); ++x)
            for (int y = 0; y < board.height(); ++y) {
                if (level.grid().isHole(x, y)) continue;
                const math::Vector3D centre = board.cellCentre(x, y);
                const math::Vector2D low = camera.project(centre - math::Vector3D(radius, radius, 0.0f));
                const math::Vector2D high = camera.project(centre + math::Vector3D(radius, radius, 0.0f));
                cells = WindowBox{std::min(cells.left, low.x), std::max(cells.right, high.x),
                                  std::min(cells.low, low.y), std::max(cells.high, high.y)};
            }
        EXPECT_TRUE(cells.isInsideTheWindow()) << cells;

        if (cascade::FruitCatcher* catcher = level.fruitCatcher()) {
            const Symbol idle = catcher->definition().skeletonTable().skeleton(Symbol(u"idle"));
            const float y = catcher->position().y;
            const WindowBox start = skeletonBox(level, idle, math::Vector2D(catcher->pathX(0.0f), y), catcher->scale());
            const WindowBox end = skeletonBox(level, idle, math::Vector2D(catcher->pathX(1.0f), y), catcher->scale());
            EXPECT_TRUE(start.isInsideTheWindow()) << "at the start of its path: " << start;
            EXPECT_TRUE(end.isInsideTheWindow()) << "at its flag: " << end;
            EXPECT_GT(cells.low, start.high) << "the board stands above the critter";
            // The flag hangs from the goal's node "flag", beside the pole at
            // the flag pole offset past the path's end.
            animation::Skeleton* goal = cascade::Pickup::skeletonNamed(Symbol(u"cascadeGoal"));
            ASSERT_NE(goal, nullptr);
            goal->pose(0.0f);
            const animation::Node* flag = goal->node(Symbol(u"flag"));
            ASSERT_NE(flag, nullptr);
            const math::Vector2D node = flag->matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
            const float unit = 0.0313f * catcher->scale();
            const math::Vector2D flagAt = camera.project(math::Vector3D(
                catcher->pathX(1.0f) + (catcher->flagPoleOffset() + node.x) * unit, y + node.y * unit, 0.0f));
            EXPECT_TRUE((WindowBox{flagAt.x, flagAt.x, flagAt.y, flagAt.y}.isInsideTheWindow())) << flagAt.x << ", " << flagAt.y;
            EXPECT_GT(catcher->flagPoleOffset(), 0.0f) << "the pole stands past the critter";
        }
        if (cascade::PirateTower* tower = level.pirateTower()) {
            const math::Vector2D at(tower->position().x, tower->position().y);
            const WindowBox stand = skeletonBox(level, Symbol(u"armoredTowerIdle0"), at, 1.0f);
            EXPECT_TRUE(stand.isInsideTheWindow()) << stand;
            EXPECT_FALSE(stand.overlaps(cells)) << "the tower " << stand << " and the board " << cells;
            for (std::size_t i = 0; i < tower->cannonCount(); ++i) {
                const math::Vector3D gunner = tower->cannon(i).position();
                const WindowBox bird = skeletonBox(level, Symbol(u"buzzardCannonSideAmbient"),
                                                   math::Vector2D(gunner.x, gunner.y), 0.65f);
                EXPECT_TRUE(bird.isInsideTheWindow()) << "cannon " << i << ": " << bird;
                EXPECT_FALSE(bird.overlaps(cells)) << "cannon " << i << " " << bird << " and the board " << cells;
            }
        }
        const std::string critter = level.pirateTower() ? "tower" : level.fruitCatcherDefinition().toNonNullString().toUtf8();
        const unsigned stage = path->stageOfLevel(index);
        if (critterOfStage.count(stage) == 0) critterOfStage[stage] = critter;
        EXPECT_EQ(critterOfStage[stage], critter) << "the stage \"" << path->stage(stage)->label().toUtf8() << "\"";
        if (index == 0) {
            const math::Vector2D start = camera.project(board.cellCentre(3, 2));
            const float reach = camera.project(math::Vector3D(radius, 0.0f, 0.0f)).x - camera.project(math::Vector3D()).x;
            EXPECT_LT(std::hypot(start.x - 444.0f, start.y - 246.0f), reach) << start.x << ", " << start.y;
        }
    }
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
