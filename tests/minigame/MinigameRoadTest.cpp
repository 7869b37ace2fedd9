// The road every minigame takes, in process on the project's data folder as
// the game loads it: the world map's button of a revealed minigame zooms to
// its level map, the map's "onGo" plays the chosen level on the screen "game",
// the level-complete page pays the level's sand dollars and its "continue"
// shows the level map at the next level, and the map's way back leaves the
// islands' engine current on the world map. The minigame is the test
// minigame (minigame/MinigameTesting.h) under the name of a minigame of the
// map, on a copy of its configuration folder; a minigame without levels is
// still said to have none; a click made while a new player's first reveal
// plays opens its game once the reveal is over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "bang/Database.h"
#include "bang/Parser.h"
#include "bindings/EngineBuiltins.h"
#include "framework/Input.h"
#include "framework/NullEngine.h"
#include "game/GameBuiltins.h"
#include "game/GameEngines.h"
#include "game/GameScreens.h"
#include "gui/Button.h"
#include "gui/PageManagerServices.h"
#include "gui/game/LevelComplete.h"
#include "gui/game/Map.h"
#include "minigame/GameData.h"
#include "minigame/MinigameTesting.h"
#include "minigame/RoadFixture.h"
#include "sceneItems/Character2D.h"
#include "text/FontFactory.h"
#include "user/Profile.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"

namespace minigame_road_testing {

using minigame_testing::TestEngine;

const Symbol& roadGame() {
    static const Symbol name(u"stoneStacker");
    return name;
}

// The button of the stone stacker on the world map (config/pages.!).
const math::Point STONE_STACKER_BUTTON(45, 290);

class MinigameRoadTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        // The test minigame's folder, named in another case than it asks for.
        std::filesystem::copy(testing_support::fixturePath("testgame"), folder.file("testgame"),
                              std::filesystem::copy_options::recursive);
        TestEngine::configFolder() = string::fromUtf8(folder.path()) + u"/TestGame/config";
        TestEngine::characters() = {Symbol(u"testHost")};
        minigame_testing::registerTestEngine(roadGame());

        // The test minigame's character at the level's end: the dialog's
        // pictures serve it.
        bang::Dictionary host;
        host.insert(Symbol(u"name"), bang::Token(Symbol(u"testHost")));
        bang::Dictionary looks;
        looks.insert(Symbol(u"celebrate"), bang::Token(Symbol(u"mapArrow")));
        looks.insert(Symbol(u"speak"), bang::Token(Symbol(u"mapArrow")));
        host.insert(Symbol(u"skeletons"), bang::Token(looks));
        auto* definition = new video::Character2DDefinition();
        definition->read(host);
        video::Character2DSet* set = video::Character2D::definitions().findPointer(Symbol(u"levelComplete"));
        ASSERT_NE(set, nullptr) << "the data's set of the minigames' characters";
        set->insert(definition->name, definition);

        // A new player who has revealed the game.
        testing_support::CaptureStream quiet;
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(u"Rover"));
        users.loadProfile(String(u"Rover"));
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        player->setGameRevealed(roadGame(), true);
        // The word game's key comes with a new player: the map has revealed it already.
        player->setGameRevealed(Symbol(u"waterWords"), true);
        player->setSandDollars(100);
    }
    void TearDown() override {
        game::unregisterGameEngine(roadGame());
        TestEngine::configFolder() = String();
        TestEngine::characters().clear();
        minigame_testing::takeMinigameNotes();
        RoadFixture::TearDown();
    }

    // The game's path "main" of the levels (file names of the test folder).
    void defineRoadGame(const char16_t* levels) {
        const String script = String(u"( name: 'stoneStacker' music: 'outsetIsland' paths: [ ( name: 'main' title: \"Stones\" "
                                     u"nextPath: 'main' stages: [ ") +
                              levels + u" ] ) ] ) defineGameData";
        app->scriptManager().runToCompletion(app->scriptManager().spawnUnnamed(bang::Parser::translate(script, String(u"road.!"))));
    }
    // Nothing the road names may be missing.
    static void expectNoFault(const std::string& text) {
        for (const char* fault : {"Using placeholder", "there is no page", "no page named", "no procedure", "not found",
                                  "has no method", "holds no procedure", "no 2D character", "WARNING", "ASSERT",
                                  "\nError\n", "stack underflow", "no minigame is running"})
            EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
    }

    testing_support::TempDir folder;
    user::Profile* player = nullptr;
};

TEST_F(MinigameRoadTest, FromTheWorldMapThroughALevelToTheNextLevelAndBack) {
    defineRoadGame(u"( levels: [ ( file: \"level1.!\" ) ] ) ( levels: [ ( file: \"level1.!\" ) ] )");
    testing_support::CaptureStream log;
    screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
    frames(5);

    // The world map's button zooms to the game; its level map opens.
    click(STONE_STACKER_BUTTON);
    frames(40);
    ASSERT_EQ(currentScreen(), "gameMap") << log.text();
    TestEngine* engine = minigame_testing::runningTestEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(app->currentGameEngine(), engine);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"stoneStackerMap"));
    EXPECT_TRUE(marova2_testing::isPageOpen(u"gameMap"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"map"));

    // The chosen level's button plays it.
    auto* levels = dynamic_cast<GUI::Map*>(widget(u"stoneStackerMap", u"levels"));
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->chosenLevel(), 0u);
    click(pointOf(*levels, levels->chosenPath()->levelPosition(0)));
    frames(2);
    EXPECT_EQ(currentScreen(), "game");
    EXPECT_FALSE(marova2_testing::isPageOpen(u"stoneStackerMap"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"gameMap"));
    ASSERT_EQ(engine->state(), TestEngine::STATE_PLAY) << log.text();

    // Three clicks win the level; the level-complete page pays its earnings.
    for (int i = 0; i < 3; ++i) click(math::Point(200 + 100 * i, 300));
    EXPECT_EQ(engine->state(), TestEngine::STATE_COMPLETE);
    EXPECT_EQ(engine->score(), 15u);
    ASSERT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    frames(2);
    EXPECT_EQ(player->sandDollars(), 115u);
    auto* display = dynamic_cast<GUI::LevelComplete*>(widget(u"levelComplete", u"complete"));
    ASSERT_NE(display, nullptr);
    // "Continue" (and "OK" when the character has a word to say) shows the
    // level map at the next level.
    ASSERT_TRUE(continueToTheLevelMap()) << log.text();
    EXPECT_EQ(player->gameLevel(roadGame()), 1u);
    EXPECT_EQ(player->sandDollars(), 115u);   // paid once
    EXPECT_TRUE(marova2_testing::isPageOpen(u"stoneStackerMap"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"levelComplete"));
    levels = dynamic_cast<GUI::Map*>(widget(u"stoneStackerMap", u"levels"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->chosenLevel(), 1u);
    EXPECT_EQ(engine->state(), TestEngine::STATE_IDLE);

    // The level map's way back: the world map, the islands' engine.
    EXPECT_TRUE(marova2_testing::isPageOpen(u"gameMap"));
    click(pointOf(*widget(u"gameMap", u"back")));
    frames(5);
    EXPECT_EQ(currentScreen(), "map");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    ASSERT_NE(framework::currentGameEngine(), nullptr);
    EXPECT_EQ(framework::currentGameEngine()->name(), framework::nullEngineName());
    EXPECT_TRUE(marova2_testing::isPageOpen(u"map"));

    // The load (whose items warn here: their kinds are registered by the
    // program, not by this test) finds every page, picture and procedure.
    for (const char* fault : {"Using placeholder", "there is no page", "no procedure", "not found"})
        EXPECT_EQ(loadLog.find(fault), std::string::npos) << fault << "\n" << loadLog;
    expectNoFault(log.text());
}

TEST_F(MinigameRoadTest, ANewPlayersFirstClickDuringTheWordGamesRevealOpensTheGame) {
    defineRoadGame(u"( levels: [ ( file: \"level1.!\" ) ] )");
    // A new player's first visit: the word game's key plays its reveal.
    player->setGameRevealed(Symbol(u"waterWords"), false);
    testing_support::CaptureStream log;
    screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
    frames(5);
    click(STONE_STACKER_BUTTON);
    frames(20);
    EXPECT_EQ(currentScreen(), "map") << "the reveal plays on";
    frames(80);
    EXPECT_TRUE(player->isGameRevealed(Symbol(u"waterWords")));
    EXPECT_EQ(currentScreen(), "gameMap") << "one click opens the game";
    EXPECT_TRUE(marova2_testing::isPageOpen(u"stoneStackerMap"));
    expectNoFault(log.text());
}

TEST_F(MinigameRoadTest, AGameWithoutLevelsIsSaidToHaveNoneAndTheMapStays) {
    defineRoadGame(u"");
    testing_support::CaptureStream output(testing_support::CaptureStream::Output);
    screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
    frames(5);
    {
        testing_support::CaptureStream quiet;
        click(STONE_STACKER_BUTTON);
        frames(40);
    }
    EXPECT_NE(output.text().find("stoneStacker has no levels yet"), std::string::npos) << output.text();
    EXPECT_EQ(currentScreen(), "map");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"map"));
}

}  // namespace minigame_road_testing
