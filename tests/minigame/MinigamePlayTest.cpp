// A level of the test minigame played headless in process, as the game
// plays it: the scripts begin it, a page's game-engine widget updates the
// engine and hands it the player's input, the engine opens the level's pages,
// and the scripts move the player on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GameEngineWidget.h"
#include "minigame/MinigameFixture.h"
#include "video/SizedWindow.h"
#include "video/Window.h"

namespace minigame_play_testing {

using minigame_testing::MinigameFixture;
using minigame_testing::TestEngine;

class MinigamePlayTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        // The page "game": the engine in the whole window.
        gamePage = marova2_testing::addPage(u"game");
        gamePage->addChild(new GUI::GameEngineWidget());
    }
    void TearDown() override {
        video::Window::destroyInstance();
        MinigameFixture::TearDown();
    }

    // Frames of the page manager (each page, the game's widget with it).
    static void frames(unsigned count, float step = 0.033f) {
        for (unsigned i = 0; i < count; ++i) GUI::PageManager::instance()->update(step);
    }
    bool offer(const framework::Event& event) { return gamePage->handleEvent(event); }
    static framework::Event click(int x, int y) {
        framework::Event pressed(framework::Event::MOUSE_BUTTON_DOWN, math::Point(x, y), 1);
        pressed.setButton(1);
        return pressed;
    }

    GUI::Page* gamePage = nullptr;
};

TEST_F(MinigamePlayTest, ALevelIsBegunPlayedByClicksAndEndsOnItsPagesAndTheScriptsMoveThePlayerOn) {
    testing_support::CaptureStream quiet;
    EXPECT_EQ(run(u"'testGame' registerGameEngine").report, "");
    TestEngine* engine = minigame_testing::runningTestEngine();
    ASSERT_NE(engine, nullptr);
    gamePage->open();
    EXPECT_EQ(run(u"levelInit").report, "");
    frames(3);
    ASSERT_TRUE(isOpen(u"testGameIntro"));
    EXPECT_EQ(engine->state(), TestEngine::STATE_INTRO);
    // A click on the intro is not the level's.
    EXPECT_FALSE(offer(click(400, 300)));

    closePage(u"testGameIntro");
    frames(1);
    ASSERT_EQ(engine->state(), TestEngine::STATE_PLAY);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(offer(click(100 + 200 * i, 300)));
        frames(1);
    }
    EXPECT_EQ(engine->level()->clicks, 3u);
    EXPECT_EQ(engine->state(), TestEngine::STATE_COMPLETE);
    EXPECT_TRUE(isOpen(u"levelComplete"));
    EXPECT_FALSE(isOpen(u"levelFailed"));
    EXPECT_GT(engine->time(), 0.0f);

    // The same level again: a key fails it.
    closePage(u"levelComplete");
    EXPECT_EQ(run(u"levelRestart").report, "");
    closePage(u"testGameIntro");
    frames(1);
    ASSERT_EQ(engine->state(), TestEngine::STATE_PLAY);
    framework::Event key(framework::Event::KEY_DOWN, math::Point(0, 0), 0);
    key.setKey(57);
    EXPECT_TRUE(offer(key));
    frames(1);
    EXPECT_EQ(engine->state(), TestEngine::STATE_FAILED);
    EXPECT_TRUE(isOpen(u"levelFailed"));

    // "nextLevel" ends the level and moves the player on.
    EXPECT_EQ(run(u"nextLevel").report, "");
    EXPECT_EQ(engine->state(), TestEngine::STATE_IDLE);
    EXPECT_EQ(player->gameLevel(TestEngine::defaultName()), 1u);
    EXPECT_EQ(run(u"levelInit").report, "");
    frames(1);
    EXPECT_EQ(engine->state(), TestEngine::STATE_PLAY);   // level 1 has no intro
}

}  // namespace minigame_play_testing
