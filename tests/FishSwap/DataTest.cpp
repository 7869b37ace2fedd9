// The fish swap on its own data folder (data/FishSwap and the game data of
// data/config/scripts.!): its scripts and pages load without complaint, the
// first level teaches, the second is played through by a script that drops
// the held fish where it matches, and the challenge is won by steering the
// school under the falling sand dollars.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/Door.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Selector.h"
#include "FishSwap/source/Slot.h"
#include "animation/SkeletonManager.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/InputEvent.h"
#include "game/GameEngines.h"
#include "game/GameTesting.h"
#include "gui/PageManager.h"
#include "math/Point.h"
#include "math/Random.h"
#include "minigame/Tutorial.h"
#include "platform/RuntimeRandom.h"
#include "video/SizedWindow.h"

namespace {

using fishSwap::FishSwap;

constexpr float FRAME = 1.0f / 30.0f;

class FishSwapDataTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        fishSwap::resetOptions();
        std::filesystem::copy(testing_support::sourcePath("data/FishSwap"), data.file("FishSwap"),
                              std::filesystem::copy_options::recursive);
        // The game's own skeletons, which the levels' pieces are drawn and timed with.
        std::filesystem::create_directories(data.file("config"));
        std::filesystem::copy(testing_support::sourcePath("data/config/skeletons"), data.file("config/skeletons"),
                              std::filesystem::copy_options::recursive);
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        if (KorveldDatabase* database = db()) {
            testing_support::CaptureStream quiet;
            database->skeletonManager()->load();
        }
        game::registerGameEngine(Symbol(u"fishSwap"), &fishSwap::makeEngine);
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        {
            testing_support::CaptureStream quiet;
            app->scriptManager().runProcedure(Symbol(u"loadGameData"));
        }
        player = newPlayer();
        platform::seedRuntimeRandom(11);
        math::seedRandom(11);
        {
            testing_support::CaptureStream errors;
            app->beginGame(Symbol(u"fishSwap"));
            initLog = errors.text();
        }
        engine = fishSwap::currentEngine();
        ASSERT_NE(engine, nullptr) << initLog;
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        fishSwap::resetOptions();
        GameFixture::TearDown();
    }
    // The player on the level, which begins.
    std::string beginLevel(unsigned level) {
        player->setGameLevel(Symbol(u"fishSwap"), level);
        testing_support::CaptureStream errors;
        engine->begin();
        return errors.text();
    }
    void frame() { engine->update(FRAME); }
    static framework::Event mouse(int kind, const math::Vector2D& at) {
        framework::Event event(kind, math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                               kind == framework::Event::MOUSE_BUTTON_UP ? 0 : framework::MOUSE_BUTTON_LEFT);
        event.setButton(framework::MOUSE_BUTTON_LEFT);
        return event;
    }
    // The mouse moves to the world point and, when asked, clicks there.
    void pointAt(const math::Vector3D& world, bool click) {
        const math::Vector2D at = engine->projectToScreen(world);
        engine->handleEvent(mouse(framework::Event::MOUSE_MOTION, at));
        if (!click) return;
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at));
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, at));
    }
    // A cell of the current room where the held fish may go: where it makes
    // a group, or for a special any idle uncaged fish of a species.
    bool findDrop(fishSwap::Level& level, math::GridAddress& out) {
        fishSwap::Grid& grid = *level.grid();
        const fishSwap::Fish& held = *level.selector().fish();
        for (unsigned x = level.firstColumn(); x <= level.lastColumn(); ++x) {
            for (unsigned y = 0; y < grid.height(); ++y) {
                fishSwap::Slot* slot = grid.slotAt(x, y);
                if (!slot || !slot->fish()) continue;
                const bool fits = fishSwap::isSpeciesType(held.type())
                                      ? level.canDropAt(slot->address(), held)
                                      : slot->fish()->state() == fishSwap::Fish::IDLE && !slot->isCaged() &&
                                            !slot->isBlocked() && !slot->isLocked() &&
                                            fishSwap::isSpeciesType(slot->fish()->type());
                if (fits) {
                    out = slot->address();
                    return true;
                }
            }
        }
        return false;
    }

    testing_support::TempDir data;
    user::Profile* player = nullptr;
    FishSwap* engine = nullptr;
    std::string initLog;
};

TEST_F(FishSwapDataTest, TheScriptsAndPagesLoadWithoutComplaint) {
    // (The pictures are not in this data folder: the game's own runs check them.)
    for (const char* complaint : {"no procedure", "stack underflow", "no page", "is type", "WARNING", "Error"})
        EXPECT_EQ(initLog.find(complaint), std::string::npos) << complaint << " in:\n" << initLog;
    EXPECT_TRUE(GUI::PageManager::instance()->hasPage(Symbol(u"fishSwapMap")));
    EXPECT_TRUE(GUI::PageManager::instance()->hasPage(Symbol(u"fishSwapInterface")));
    EXPECT_NE(engine->borderSet(Symbol(u"default")), nullptr);
    EXPECT_NE(engine->gemCaseDefinition(Symbol(u"small")), nullptr);
    for (const char16_t* object : {u"treasureChest", u"boulder", u"puffer", u"shark"})
        EXPECT_NE(engine->objectDefinition(Symbol(object)), nullptr) << String(object).toUtf8();
    const minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    for (const char16_t* display : {u"introMermaid", u"swapThisFish", u"fishPickedUp", u"gemNibble", u"doorOpened",
                                    u"pearlSighted"}) {
        const minigame::TutorialDisplay* shown = tutorial->display(Symbol(display));
        ASSERT_NE(shown, nullptr) << String(display).toUtf8();
        EXPECT_FALSE(shown->pauses());
        EXPECT_TRUE(shown->clickToContinue());
    }
    EXPECT_NE(tutorial->findEvent(Symbol(u"slotCaged")), nullptr);
    EXPECT_NE(tutorial->findEvent(Symbol(u"lonelyFish")), nullptr);
}

TEST_F(FishSwapDataTest, TheFirstLevelTeachesAndPaysTenADollarFishOfItsBiggestSchool) {
    const std::string log = beginLevel(0);
    fishSwap::Level* level = engine->swapLevel();
    ASSERT_NE(level, nullptr) << log;
    EXPECT_EQ(level->description().roomCount(), 2u);
    EXPECT_TRUE(level->tutorial().isEnabled());
    ASSERT_NE(engine->tutorial()->current(), nullptr) << log;
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"introMermaid"));
    // The mermaid waits where the introduction points.
    const math::Vector2D mermaid = engine->projectToScreen(level->description().room(0).mermaidPosition());
    EXPECT_NEAR(mermaid.x, 180.0f, 10.0f);
    EXPECT_NEAR(mermaid.y, 440.0f, 10.0f);
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_FALSE(level->selector().holdsFish()) << "not before the introduction closes";
    engine->tutorial()->hide();
    for (int i = 0; i < 10 && !level->selector().holdsFish(); ++i) frame();
    ASSERT_TRUE(level->selector().holdsFish());
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"swapThisFish"));
    EXPECT_FALSE(level->grid()->slot(level->tutorial().hintCell())->isBlocked());
    EXPECT_EQ(level->bonusSandDollars(), 10u * level->biggestSchool());
}

// The real program's run sweeps the first room's cells with clicks, one every
// 0.3 s, whatever fish the mermaid offers: a refused drop changes nothing, so
// the sweep reaches the hinted cell and then any cell that takes the fish.
TEST_F(FishSwapDataTest, ASweepOfClicksOverTheFirstRoomCompletesTheFirstLevel) {
    beginLevel(0);
    fishSwap::Level* level = engine->swapLevel();
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < 30; ++i) frame();
    engine->tutorial()->hide();
    int frames = 0;
    unsigned next = 0;
    for (; frames < 30 * 300 && !level->isComplete(); ++frames) {
        frame();
        if (frames % 9 != 0) continue;
        const unsigned cell = next++ % 25;
        pointAt(level->grid()->cellPosition(cell / 5, cell % 5), true);
    }
    ASSERT_TRUE(level->isComplete()) << "the door opened: " << level->description().room(0).door().isOpen();
    // The school's speed of the options file brings the gem's case its six points soon.
    EXPECT_LT(frames * FRAME, 60.0f);
    EXPECT_GT(engine->score(), 0u);
}

TEST_F(FishSwapDataTest, TheSecondLevelIsPlayedThroughItsThreeRoomsAndCompletesSevenSecondsAfterTheGlide) {
    const std::string log = beginLevel(1);
    fishSwap::Level* level = engine->swapLevel();
    ASSERT_NE(level, nullptr) << log;
    EXPECT_FALSE(level->tutorial().isEnabled());
    ASSERT_EQ(level->description().roomCount(), 3u);
    unsigned drops = 0;
    int frames = 0;
    int lastRoomAt = -1;
    for (; frames < 30 * 900 && !level->isComplete(); ++frames) {
        frame();
        if (lastRoomAt < 0 && level->currentRoomIndex() == 2) lastRoomAt = frames;
        math::GridAddress cell;
        if (level->state() == fishSwap::Level::PLAYING && level->canInteract() && level->selector().holdsFish() &&
            findDrop(*level, cell)) {
            pointAt(level->grid()->cellPosition(cell), true);
            ++drops;
        }
    }
    ASSERT_TRUE(level->isComplete()) << drops << " drops, room " << level->currentRoomIndex();
    ASSERT_GE(lastRoomAt, 0);
    // The glide lasts cameraMoveDuration; the level completes 7 s after it starts.
    EXPECT_NEAR((frames - lastRoomAt) * FRAME, fishSwap::Level::COMPLETING_TIME, 0.2f);
    for (unsigned room = 0; room + 1 < level->description().roomCount(); ++room)
        EXPECT_TRUE(level->description().room(room).door().isOpen()) << room;
    EXPECT_GT(engine->score(), 0u) << "the matches earned sand dollars";
}

TEST_F(FishSwapDataTest, TheChallengeIsWonBySteeringTheSchoolToWhereTheDollarsAppear) {
    const std::string log = beginLevel(2);
    fishSwap::ChallengeLevel* challenge = engine->challengeLevel();
    ASSERT_NE(challenge, nullptr) << log;
    EXPECT_EQ(engine->currentLevel(), challenge);
    EXPECT_EQ(challenge->sandDollarGoal(), 5);
    EXPECT_EQ(challenge->objects().size(), 3u) << log;
    pointAt(challenge->spawnCenter(), false);
    int frames = 0;
    int goalAt = -1;
    for (; frames < 30 * 120 && !challenge->isComplete(); ++frames) {
        frame();
        if (goalAt < 0 && challenge->state() == fishSwap::ChallengeLevel::CHEST_OPENING) goalAt = frames;
    }
    ASSERT_TRUE(challenge->isComplete()) << challenge->sandDollarsCollected() << " collected";
    EXPECT_NEAR((frames - goalAt) * FRAME, 3.0f, 0.1f);
    EXPECT_EQ(challenge->sandDollarsCollected(), 5);
    EXPECT_GE(engine->score(), 5u) << "a sand dollar each";
}

}  // namespace
