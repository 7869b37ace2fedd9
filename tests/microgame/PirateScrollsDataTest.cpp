// The pirate-scrolls microgame in process on the project's data folder as the
// game loads it, on the quest's level: the player clicks each scroll where
// the camera shows it and the turtle collects it. Played on its own, the
// level-complete page opens four seconds after the last scroll; in the
// shipwreck quest (started through the island's game services, as the
// quest's step does), the camera's flash comes two seconds after the last
// scroll, the photo is written and the quest log is the screen half a second
// later, which ends the microgame from inside its own update.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "animation/SkeletonAssets.h"
#include "bindings/EngineBuiltins.h"
#include "framework/AssetLists.h"
#include "framework/Input.h"
#include "game/GameBuiltins.h"
#include "game/GameScreens.h"
#include "game/PhotoTesting.h"
#include "game/IslandServices.h"
#include "gui/GuiTesting.h"
#include "gui/PageManagerServices.h"
#include "gui/game/QuestLogPhoto.h"
#include "island/GameServices.h"
#include "island/Islands.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "microgame/MicrogameManager.h"
#include "microgame/PirateScrolls.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Scroll.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "scene/ComponentServices.h"
#include "text/FontFactory.h"
#include "user/Profile.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"

namespace pirate_scrolls_data_testing {

using microgame::pirateScrolls::Level;
using microgame::pirateScrolls::PirateScrolls;

constexpr float FRAME = 1.0f / 30.0f;

class PirateScrollsDataTest : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        bindings::installEngineBuiltins();
        video::registerAssetManagers();
        text::registerFontAssets();
        // The scrolls, the riders and the bubbles are the data's own.
        registerParticleSystemAssets();
        animation::registerSkeletonAssets();
        animation::installSkeletonServices();
        game::registerScreenFactories();
        GUI::installPageServices();
        Marova2Fixture::SetUp();
        // A real device: the quest's photo reads the frame.
        ASSERT_NE(photo_testing::openFrameSpyCanvas(), nullptr);
        game::registerGameBuiltins(app->scriptManager().system(), false);
        Database::defaultDatabase()->setPath(string::fromUtf8(testing_support::sourcePath("data")));
        {
            testing_support::CaptureStream log;
            stepTheLoading();
        }
        ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);
        player = newPlayer(u"Diver");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        microgame::MicrogameManager::destroyInstance();
        island::installGameServices(nullptr);
        island::Islands::destroyInstance();
        Marova2Fixture::TearDown();
        framework::installPageServices(nullptr);
        game::installSkeletonServices(nullptr);
        framework::registerAssetManager(u"particleSystems", nullptr);
        framework::registerAssetManager(u"skeletons", nullptr);
        framework::registerAssetListLoader(u"skeletons", nullptr);
    }

    // A frame of the running game; the clock goes on.
    void frame() {
        app->update(FRAME);
        clock += FRAME;
    }
    // A click as the player makes it: the mouse moves there, presses and lets go.
    void click(const math::Vector2D& at) {
        const math::Point point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(point, math::Point(0, 0));
        frame();
        input->mouseButtonDown(point, 1);
        frame();
        input->mouseButtonUp(point, 1);
        frame();
    }
    static PirateScrolls* game() { return dynamic_cast<PirateScrolls*>(microgame::manager()->current()); }
    static Level* level() {
        PirateScrolls* current = game();
        return current ? current->pirateLevel() : nullptr;
    }
    static std::string currentScreen() { return screen::ScreenManager::instance()->currentName().toString().toUtf8(); }

    // Clicks each scroll of the level where the camera shows it, one after the
    // other once the turtle has collected the one before; the clock when the
    // last went (negative when one was not collected within 10 seconds).
    float collectEveryScroll() {
        std::vector<math::Vector2D> shown;
        for (unsigned i = 0; i < level()->scrollsRemaining(); ++i)
            shown.push_back(level()->camera().project(level()->scroll(i)->position()));
        EXPECT_EQ(shown.size(), 5u);
        for (const math::Vector2D& at : shown) {
            const unsigned before = level()->scrollsRemaining();
            click(at);
            for (unsigned i = 0; i < 300 && level()->scrollsRemaining() == before; ++i) frame();
            if (level()->scrollsRemaining() == before) return -1.0f;
        }
        return clock;
    }

    user::Profile* player = nullptr;
    float clock = 0.0f;
};

TEST_F(PirateScrollsDataTest, PlayedOnItsOwnTheLevelCompletesFourSecondsAfterTheLastScroll) {
    testing_support::CaptureStream log;
    microgame::manager()->start(microgame::PIRATE_SCROLLS, String(u"pirateScrolls.!"));
    screen::ScreenManager::instance()->switchTo(Symbol(u"microgame"));
    frame();
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(level()->isQuest());
    const float last = collectEveryScroll();
    ASSERT_GE(last, 0.0f) << log.text();
    while (!marova2_testing::isPageOpen(u"levelComplete") && clock < last + 6.0f) frame();
    EXPECT_GT(clock, last + 3.99f);
    EXPECT_LT(clock, last + 4.2f);
    EXPECT_EQ(game()->state(), PirateScrolls::STATE_COMPLETE);
    EXPECT_EQ(currentScreen(), "microgame");
    for (const char* fault : {"WARNING", "Using placeholder", "ASSERT", "no procedure", "there is no page"})
        EXPECT_EQ(log.text().find(fault), std::string::npos) << fault << "\n" << log.text();
}

TEST_F(PirateScrollsDataTest, InTheShipwreckQuestThePhotoIsTakenAndTheQuestLogEndsTheMicrogame) {
    testing_support::CaptureStream log;
    metagame::Progression& progression = *metagame::Progression::instance();
    progression.read(gui_testing::dictionary(u"( tasks: [ ( name: 'searchShipwreck' island: 'home' ) ] )"));
    progression.startTask(Symbol(u"searchShipwreck"));
    progression.currentTask()->setState(metagame::Task::AWAITING_INTERACTION);
    game::installIslandServices();
    ASSERT_TRUE(island::gameServices().startMicrogame(String(u"pirateScrolls.!"), 0));
    screen::ScreenManager::instance()->switchTo(Symbol(u"microgame"));
    frame();
    ASSERT_NE(level(), nullptr);
    EXPECT_TRUE(level()->isQuest());
    const String photo = GUI::questLogPhotoPath(player->fileIndex(), progression.currentTaskIndex());
    std::filesystem::remove(photo.toUtf8());

    const float last = collectEveryScroll();
    ASSERT_GE(last, 0.0f) << log.text();
    // The flash: the level has found everything; then the quest log, which
    // takes the microgame away.
    while (level() && level()->state() == Level::SEARCHING && clock < last + 6.0f) frame();
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->state(), Level::ALL_FOUND);
    EXPECT_GT(clock, last + 1.99f);
    EXPECT_LT(clock, last + 2.1f);
    while (currentScreen() != "questLog" && clock < last + 6.0f) frame();
    EXPECT_EQ(currentScreen(), "questLog");
    EXPECT_GT(clock, last + 2.49f);
    EXPECT_LT(clock, last + 2.7f);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(microgame::manager()->current(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(photo.toUtf8())) << photo.toUtf8();
    EXPECT_FALSE(marova2_testing::isPageOpen(u"levelComplete"));
    for (const char* fault : {"WARNING", "Using placeholder", "ASSERT", "no procedure", "there is no page"})
        EXPECT_EQ(log.text().find(fault), std::string::npos) << fault << "\n" << log.text();
}

}  // namespace pirate_scrolls_data_testing
