#pragma once
// The test minigame (minigame/MinigameTesting.h) on a copy of its
// configuration folder, tests/fixtures/testgame/CONFIG, in a data folder of
// the test's own: the engine's "/TestGame/config" finds it there in another
// case. The game data of "testGame": the path "main" of a stage of three
// levels (level0.! with an intro page, level1.!, the challenge level
// challenge.!) and a stage of one (level1.!), then the path "extra" of one
// level (level1.!); a loaded
// player on "main" level 0; the pages a level's end opens ("levelComplete",
// "levelFailed", "challengeComplete", "challengeFailed"); the music "tune"
// and "inTheSands".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "bang/Database.h"
#include "bindings/EngineBuiltins.h"
#include "framework/BetaLog.h"
#include "game/GameTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "minigame/MinigameTesting.h"
#include "platform/RuntimeRandom.h"

namespace minigame_testing {

inline const char16_t* const TEST_GAME_DATA =
    u"( name: 'testGame' music: 'tune' paths: [ "
    u"( name: 'main' title: \"Main\" nextPath: 'extra' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"level0.!\" ) ( file: \"level1.!\" ) "
    u"                            ( file: \"challenge.!\" type: 'challenge' ) ] ) "
    u"  ( label: \"Two\" levels: [ ( file: \"level1.!\" ) ] ) ] ) "
    u"( name: 'extra' stages: [ ( levels: [ ( file: \"level1.!\" ) ] ) ] ) ] )";

class MinigameFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        // The page files build their pages with the engine builtins.
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        std::filesystem::copy(testing_support::fixturePath("testgame"), data.file("testgame"),
                              std::filesystem::copy_options::recursive);
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        registerTestEngine();
        takeMinigameNotes();
        defineGame(TEST_GAME_DATA);
        for (const char16_t* page : {u"levelComplete", u"levelFailed", u"challengeComplete", u"challengeFailed"})
            marova2_testing::addPage(page);
        player = newPlayer();
        ASSERT_TRUE(testing_support::writeFile(
            data.file("music.!"), "[ ( name: 'tune' elements: [ ( sound: 'tune' infinite: 'true' ) ] ) "
                                  "( name: 'inTheSands' elements: [ ( sound: 'sands' infinite: 'true' ) ] ) ]"));
        testing_support::CaptureStream quiet;
        audio::MusicManager::instance()->load(string::fromUtf8(data.file("music.!")));
        platform::seedRuntimeRandom(7);
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        game::unregisterGameEngine(TestEngine::defaultName());
        TestEngine::configFolder() = String();
        TestEngine::characters().clear();
        takeMinigameNotes();
        BetaLog::destroyInstance();
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        GameFixture::TearDown();
    }

    // The engine switch makes the test engine current; its notes are taken.
    TestEngine& switchToTestGame() {
        {
            testing_support::CaptureStream quiet;
            app->beginGame(TestEngine::defaultName());
        }
        TestEngine* engine = runningTestEngine();
        EXPECT_NE(engine, nullptr);
        takeMinigameNotes();
        return *engine;
    }
    // The player on the level of the path.
    void standOn(unsigned level, const char16_t* path = u"main") {
        player->setGamePath(TestEngine::defaultName(), Symbol(path));
        player->setGameLevel(TestEngine::defaultName(), level);
    }
    static GUI::Page* page(const char16_t* name) { return GUI::PageManager::instance()->page(Symbol(name)); }
    static bool isOpen(const char16_t* name) { return marova2_testing::isPageOpen(name); }
    // The page goes and the page manager moves on a frame.
    static void closePage(const char16_t* name) {
        if (GUI::Page* shown = page(name)) shown->close();
        GUI::PageManager::instance()->update(1.0f);
    }
    static audio::Music* music(const char16_t* name) { return audio::MusicManager::instance()->find(Symbol(name)); }

    testing_support::TempDir data;
    user::Profile* player = nullptr;
};

}  // namespace minigame_testing
