// The level information panel (the chosen level's stage, number, picture and
// description) and the level's sand dollars with their spinning coin.

#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "framework/GameEngine.h"
#include "gui/GuiTesting.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/LevelInfo.h"
#include "gui/game/PageMethodTesting.h"
#include "minigame/GameData.h"
#include "minigame/MinigameTesting.h"
#include "sceneItems/SandDollar.h"
#include "user/Profile.h"

namespace level_info_testing {

using gui_testing::dictionary;

// Yellow, as 0xAARRGGBB: the colour of the level number line.
constexpr std::uint32_t LEVEL_NUMBER_COLOR = 0xFFFFFF00u;

// Fixture for a LevelInfo widget on an open "levelMap" page, with a test engine for "cascade" set
// as the current game engine. A test picks a level through the profile and must call update before
// the widget shows it.
class LevelInfoTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        addFont(u"fontBig");
        addTexture(u"levelPicture");
        // The player is loaded first so that chooseLevel finds a current profile.
        page_method_testing::loadPlayerWithoutIslands();
        testing_support::CaptureStream quiet;
        // Stage "One" of three levels: a picture 400 by 240, none, a picture of no width; stage "Two" of one level.
        minigame::GameData::define(dictionary(
            u"( name: 'cascade' paths: [ ( name: 'main' stages: [ "
            u"( label: \"One\" levels: [ ( file: \"a\" text: \"Go\" billboard: ( texture: 'levelPicture' "
            u"size: [ 400 240 ] ) ) ( file: \"b\" ) ( file: \"c\" billboard: ( texture: 'levelPicture' "
            u"size: [ 0 50 ] position: [ 0 0 ] ) ) ] ) "
            u"( label: \"Two\" levels: [ ( file: \"d\" billboard: ( texture: 'levelPicture' size: [ 100 60 ] ) ) ] ) "
            u"] ) ] )"));
        engine = new minigame_testing::TestEngine(Symbol(u"cascade"));
        framework::setCurrentGameEngine(engine);
        GUI::Page* page = addPage(u"levelMap");
        info = new GUI::LevelInfo();
        // levelText is the start of the level number line, which ends with the one-based level
        // number, so level 0 shows "Level1".
        info->read(dictionary(u"( name: 'info' levelText: \"Level\" )"));
        page->addChild(info);
        page->open();
    }
    void TearDown() override {
        // The engine set as current is deleted here, before the game data it was built from is
        // cleared.
        framework::deleteCurrentGameEngine();
        minigame::clearGameData();
        GameWidgetFixture::TearDown();
    }
    // Only the profile changes here; the widget notices the new level on its next update.
    void chooseLevel(unsigned level) { user::UserManager::currentProfile()->setGameLevel(Symbol(u"cascade"), level); }

    GUI::LevelInfo* info = nullptr;
    minigame_testing::TestEngine* engine = nullptr;
};

TEST_F(LevelInfoTest, TheLevelsPictureIsShrunkIntoTheFrameWithAShadowAndTheNumberOnlyInALongerStage) {
    struct Case {
        unsigned level;
        std::size_t pictures;   // with the shadow
        math::Rectangle picture;   // the last one drawn
        std::string number;
    };
    // Both drawn pictures centre on (710, 135): 610 + 200 / 2 = 660 + 100 / 2 = 710, and 75 + 120
    // / 2 = 105 + 60 / 2 = 135. The 400 by 240 picture is halved to 200 by 120 to fit the frame.
    const Case cases[] = {
        {0, 2, math::Rectangle(610.0f, 75.0f, 200.0f, 120.0f), "Level1"},
        {1, 0, math::Rectangle(), "Level2"},
        // no width: unscaled, at the widget's origin
        {2, 2, math::Rectangle(0.0f, -25.0f, 0.0f, 50.0f), "Level3"},
        // already small enough: unscaled, centred in the frame; a stage of one level has no number
        {3, 2, math::Rectangle(660.0f, 105.0f, 100.0f, 60.0f), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        chooseLevel(c.level);
        info->update(0.0f);
        drawnBy(*info);
        const std::vector<game_widget_testing::Piece> pictures = drawing.quadsOf("levelPicture");
        ASSERT_EQ(pictures.size(), c.pictures);
        if (c.pictures) {
            game_widget_testing::expectNear(pictures.back().extent(), c.picture);
            // The first quad is the shadow, drawn 4 to the right of the picture, with 0x4C as the
            // alpha byte of its colour.
            const math::Rectangle shadow = pictures.front().extent();
            EXPECT_NEAR(shadow.m_x - pictures.back().extent().m_x, 4.0f, 1e-3f);
            EXPECT_EQ(pictures.front().cornerColor(true, true) >> 24, 0x4Cu);
        }
        // Only the number line is drawn in yellow, so this reads that line and nothing else.
        EXPECT_EQ(drawing.textIn(LEVEL_NUMBER_COLOR), c.number);
    }
}

TEST_F(LevelInfoTest, ANewLevelRestartsThePicturesTimeAndStayingKeepsIt) {
    info->update(0.0f);
    info->update(1.0f);
    info->update(1.0f);
    // The picture's time adds up over the updates: 0 + 1 + 1 = 2.
    EXPECT_FLOAT_EQ(info->levelTime(), 2.0f);
    chooseLevel(2);
    // The update that sees the new level starts its time at 0 and does not add this frame's
    // second.
    info->update(1.0f);
    EXPECT_FLOAT_EQ(info->levelTime(), 0.0f);
    EXPECT_EQ(info->level(), 2u);
    EXPECT_EQ(info->game(), Symbol(u"cascade"));
    info->update(0.5f);
    EXPECT_FLOAT_EQ(info->levelTime(), 0.5f);
}

// Level 9 lies past the four levels of "main", and "lost" is no path of the game. Either way no
// picture and no number are drawn.
TEST_F(LevelInfoTest, WithoutTheLevelInTheGameDataNothingOfItIsDrawn) {
    for (const char16_t* path : {u"main", u"lost"}) {
        user::UserManager::currentProfile()->setGamePath(Symbol(u"cascade"), Symbol(path));
        chooseLevel(path == std::u16string(u"main") ? 9 : 0);
        info->update(0.0f);
        drawnBy(*info);
        EXPECT_TRUE(drawing.quadsOf("levelPicture").empty());
        EXPECT_EQ(drawing.textIn(LEVEL_NUMBER_COLOR), "");
    }
}

// The coin widget sits on its own "levelPlay" page and reads the running engine's score on each
// update.
TEST_F(LevelInfoTest, EveryChangeOfTheRunningMinigamesScoreSpinsTheCoinForFourFifthsOfASecond) {
    GUI::Page* page = addPage(u"levelPlay");
    auto* widget = new GUI::LevelSandDollarWidget();
    page->addChild(widget);
    page->open();
    GUI::LevelSandDollarWidget& coin = *widget;
    coin.update(0.1f);
    EXPECT_EQ(coin.spinTime(), 0.0f);
    // The score goes from 1250 to 3, so a lower score also counts as a change and spins the coin
    // again.
    for (unsigned amount : {1250u, 3u}) {
        SCOPED_TRACE(amount);
        engine->setScore(amount);
        coin.update(0.1f);
        EXPECT_EQ(coin.count(), amount);
        // A change sets a spin of 0.8 seconds on the update that sees it. After 0.5 + 0.5 seconds
        // the spin has run out and the coin is back at turn 0.
        EXPECT_FLOAT_EQ(coin.spinTime(), 0.8f);
        coin.update(0.5f);
        EXPECT_GT(coin.coin().turn(), 0.0f);
        coin.update(0.5f);
        EXPECT_LE(coin.spinTime(), 0.0f);
        EXPECT_EQ(coin.coin().turn(), 0.0f);
        // With the score unchanged, a further update does not start a new spin.
        coin.update(0.5f);
        EXPECT_LE(coin.spinTime(), 0.0f);
    }
    std::string shown;
    // The glyph quads spell the count shown last.
    for (const game_widget_testing::Piece& piece : drawnBy(coin))
        if (piece.texture == "glyphs") shown.push_back(piece.character());
    EXPECT_EQ(shown, "3");
}

}  // namespace level_info_testing
