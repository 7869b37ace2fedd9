// The tester's page on the game's data: Ctrl+Alt+Shift+F1 opens it wherever
// the player is, and each of its tools does what it says, clicked as a
// tester clicks it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "framework/GameEngine.h"
#include "framework/KeyCodes.h"
#include "gui/Label.h"
#include "gui/PushButton.h"
#include "gui/ScrolledWindow.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "minigame/GameData.h"
#include "platform/Process.h"

namespace {

class TesterPageTest : public marova2_testing::GameFixture {
protected:
    enum Tab : unsigned { CONTENT, PLAYER, MINIGAME, DEBUG };

    // The chord as the keyboard gives it, a frame for it to arrive.
    void pressTesterChord() {
        framework::Input* input = framework::Input::instance();
        const std::int32_t modifiers =
            framework::MODIFIER_LEFT_CTRL | framework::MODIFIER_LEFT_ALT | framework::MODIFIER_LEFT_SHIFT;
        input->keyPressed(framework::KEY_F1, modifiers);
        frames(1);
        input->keyReleased(framework::KEY_F1, modifiers);
        frames(1);
    }
    void openTester() {
        pressTesterChord();
        play(0.3f);
        ASSERT_TRUE(marova2_testing::isPageOpen(u"optionsTester")) << currentScreen();
    }
    void chooseTab(Tab tab) {
        auto* tabs = dynamic_cast<GUI::TabControl*>(widget(u"optionsTester", u"tools"));
        ASSERT_TRUE(tabs && tabs->box());
        click(tabs->box()->toScreen(tabs->box()->tabPosition(tab)));
    }
    void clickTool(Tab tab, const char16_t* name) {
        chooseTab(tab);
        clickWidget(u"optionsTester", name);
    }
    static std::string textOf(const char16_t* name) {
        auto* label = dynamic_cast<GUI::Label*>(widget(u"optionsTester", name));
        return label ? label->text().text().toUtf8() : std::string("(no label)");
    }
    static bool isChecked(const char16_t* name) {
        auto* box = dynamic_cast<GUI::CheckButton*>(widget(u"optionsTester", name));
        return box && box->isChecked();
    }
    // The rows of a tab's scrolled list: each one's text, and where to click it.
    struct Row {
        std::string text;
        math::Vector2D at;
    };
    static std::vector<Row> rowsOf(const char16_t* list) {
        std::vector<Row> rows;
        auto* window = dynamic_cast<GUI::ScrolledWindow*>(widget(u"optionsTester", list));
        if (!window) return rows;
        for (GUI::Widget* row : window->contents().children()) {
            std::string text;
            if (auto* label = dynamic_cast<GUI::Label*>(row)) text = label->text().text().toUtf8();
            if (text.empty())
                for (GUI::Widget* part : row->children())
                    for (GUI::Widget* inner : part->children())
                        if (auto* label = dynamic_cast<GUI::Label*>(inner)) text = label->text().text().toUtf8();
            rows.push_back({text, row->toScreen(math::Vector2D(0.0f, 0.0f))});
        }
        return rows;
    }
    static bool listHolds(const char16_t* list, const std::string& text) {
        for (const Row& row : rowsOf(list))
            if (row.text == text) return true;
        return false;
    }
};

// On the title, on the home island and on a level map the chord opens the
// page, each tab draws, and its "Close" closes it again.
TEST_F(TesterPageTest, TheChordOpensTheTesterOnTheTitleTheHomeIslandAndALevelMap) {
    const std::vector<std::pair<const char*, std::function<bool()>>> places = {
        {"title", [] { return true; }},
        {"home", [&] { newPlayer(u"Tester"); return reachHomeIsland(); }},
        {"gameMap", [&] { runScript(u"'cascade' registerGameEngine showLevelMap"); play(0.5f); return true; }},
    };
    for (const auto& [screen, reach] : places) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(reach());
        ASSERT_EQ(currentScreen(), screen);
        openTester();
        for (Tab tab : {CONTENT, PLAYER, MINIGAME, DEBUG}) {
            chooseTab(tab);
            draw();   // its pictures all there
        }
        clickWidget(u"optionsTester", u"close");
        play(0.3f);
        EXPECT_FALSE(marova2_testing::isPageOpen(u"optionsTester"));
    }
}

// The player tab's tools, one after the other on one new player at home.
TEST_F(TesterPageTest, ThePlayerToolsChangeTheProfileAsTheySay) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    openTester();

    clickTool(PLAYER, u"moreSandDollars");
    EXPECT_EQ(player()->sandDollars(), 1200u);
    EXPECT_EQ(textOf(u"said"), "Sand dollars: 1200");

    clickTool(PLAYER, u"players");
    EXPECT_TRUE(listHolds(u"playerList", "Tester"));

    clickTool(PLAYER, u"sentFeedback");
    EXPECT_EQ(runScript(u"sentFeedback").number(), 1.0f);
    clickTool(PLAYER, u"sentFeedback");
    EXPECT_EQ(runScript(u"sentFeedback").number(), 0.0f);

    // With the first task's chest still to fill, the tool fills it and the
    // task's start screen shows.
    metagame::Progression* story = metagame::Progression::instance();
    ASSERT_EQ(story->currentTask()->name(), Symbol(u"settleOutsetIsland"));
    clickTool(PLAYER, u"earnTaskItems");
    EXPECT_EQ(currentScreen(), "taskStart");
    EXPECT_EQ(story->currentTask()->progress(), 20u);
}

// A task listed on the player tab starts afresh when clicked.
TEST_F(TesterPageTest, AListedTaskStartsAfreshWhenClicked) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    runScript(u"earnAllTaskItems");
    metagame::Progression* story = metagame::Progression::instance();
    ASSERT_EQ(story->currentTask()->progress(), 20u);
    openTester();
    clickTool(PLAYER, u"tasks");
    // Every task of the story, in its order, from the first to island life.
    const std::vector<Row> rows = rowsOf(u"playerList");
    const std::vector<Symbol> tasks = story->taskNames();
    ASSERT_GE(tasks.size(), 4u);
    EXPECT_EQ(tasks.front(), Symbol(u"settleOutsetIsland"));
    EXPECT_EQ(tasks.back(), Symbol(u"enjoyOutsetIsland"));
    ASSERT_EQ(rows.size(), tasks.size());
    for (unsigned i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].text, tasks[i].toString().toUtf8()) << i;
    click(rows[0].at);
    EXPECT_EQ(story->currentTask()->name(), Symbol(u"settleOutsetIsland"));
    EXPECT_EQ(story->currentTask()->progress(), 0u);
}

// "Unlock everything" leaves every key, every game revealed and every level
// open in the profile saved afterwards.
TEST_F(TesterPageTest, UnlockingEverythingIsKeptInTheSavedProfile) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    openTester();
    clickTool(PLAYER, u"unlockAll");
    runScript(u"saveGame");
    // The manager and the player again from their files, as the next start reads them.
    user::UserManager::destroyInstance();
    user::UserManager::instance().load();
    runScript(u"\"Tester\" loadProfile");
    ASSERT_NE(player(), nullptr);
    for (const char16_t* game : {u"cascade", u"cocoBowl", u"fishSwap", u"iceCreamParlour", u"pirates", u"pufferPopper",
                                 u"stoneStacker", u"waterWords"}) {
        SCOPED_TRACE(String(game).toUtf8());
        EXPECT_TRUE(player()->hasKey(Symbol(game)));
        EXPECT_TRUE(player()->isGameRevealed(Symbol(game)));
        const minigame::GameData* data = minigame::GameData::find(Symbol(game));
        ASSERT_NE(data, nullptr);
        for (Symbol path : data->pathNames())
            EXPECT_EQ(player()->levelsAvailable(Symbol(game), path), data->path(path)->levelCount()) << path.toString().toUtf8();
    }
}

// The content check visits every game and ends on the home island with no
// game current.
TEST_F(TesterPageTest, TheContentCheckEndsAtHomeWithNoGameCurrent) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    runScript(u"'cascade' registerGameEngine");
    openTester();
    clickTool(CONTENT, u"check");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 5.0f));
    EXPECT_EQ(framework::currentGameEngine()->name(), Symbol(u"null"));
    EXPECT_NE(log().find("Validating minigame: waterWords"), std::string::npos);
}

// The background pages are listed; "backgroundDay" among them opens from its
// row, and "Hide background pages" closes it.
TEST_F(TesterPageTest, TheBackgroundPagesAreListedOpenedAndHidden) {
    openTester();
    clickTool(CONTENT, u"backgrounds");
    const std::vector<Row> rows = rowsOf(u"contentList");
    const auto day = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.text == "backgroundDay"; });
    ASSERT_NE(day, rows.end());
    click(day->at);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"backgroundDay"));
    clickTool(CONTENT, u"hideBackgrounds");
    EXPECT_FALSE(marova2_testing::isPageOpen(u"backgroundDay"));

    clickTool(CONTENT, u"cutScenes");
    EXPECT_TRUE(listHolds(u"contentList", "introOutsetIsland.!")) << rowsOf(u"contentList").size();
}

// The frame rate and the seven display switches: a click turns each on and
// the next off, and the page shows them as they are when it opens again.
TEST_F(TesterPageTest, TheFrameRateAndTheDisplaySwitchesRoundTrip) {
    openTester();
    clickTool(DEBUG, u"framerate");
    EXPECT_TRUE(app->isFramerateShown());
    const struct {
        const char16_t* box;
        Marova2::DebugSwitch which;
    } switches[] = {{u"showTerrain", Marova2::SHOW_TERRAIN},     {u"showWorldPaths", Marova2::SHOW_WORLD_PATHS},
                    {u"showAreas", Marova2::SHOW_AREAS},         {u"showAI", Marova2::SHOW_AI},
                    {u"showPetAI", Marova2::SHOW_PET_AI},        {u"showGeometry", Marova2::SHOW_GEOMETRY},
                    {u"showItemBounds", Marova2::SHOW_ITEM_BOUNDS}};
    for (const auto& each : switches) {
        SCOPED_TRACE(String(each.box).toUtf8());
        clickTool(DEBUG, each.box);
        EXPECT_TRUE(Marova2::debugSwitch(each.which));
        for (const auto& other : switches) {
            if (&other > &each) {
                EXPECT_FALSE(Marova2::debugSwitch(other.which)) << String(other.box).toUtf8();
            }
        }
    }
    clickWidget(u"optionsTester", u"close");
    play(0.3f);
    openTester();
    EXPECT_TRUE(isChecked(u"framerate"));
    for (const auto& each : switches) EXPECT_TRUE(isChecked(each.box)) << String(each.box).toUtf8();
    chooseTab(DEBUG);
    for (const auto& each : switches) {
        clickWidget(u"optionsTester", each.box);
        EXPECT_FALSE(Marova2::debugSwitch(each.which)) << String(each.box).toUtf8();
    }
    clickWidget(u"optionsTester", u"framerate");
    EXPECT_FALSE(app->isFramerateShown());
}

// The exit address the tool sets opens once the game has ended; the
// build's answers and the advertisement show on the line at the bottom.
TEST_F(TesterPageTest, TheExitAddressOpensAtTheEndAndTheBuildIsNamed) {
    std::vector<std::string> opened;
    platform::setDesktopOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    openTester();
    clickTool(DEBUG, u"build");
    EXPECT_EQ(textOf(u"said"), "Beta build: false, shop build: false");
    clickTool(DEBUG, u"advertisement");
    EXPECT_EQ(textOf(u"said"), "Shown: false");
    clickTool(DEBUG, u"layoutTable");
    clickTool(DEBUG, u"exitAddress");
    EXPECT_TRUE(opened.empty());
    app->end();
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.com/"});
}

// On a level map the minigame tab shows where the profile's record stands,
// and its level tools move the record.
TEST_F(TesterPageTest, TheMinigameTabShowsAndMovesTheProfilesRecord) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    openTester();
    clickTool(MINIGAME, u"show");
    EXPECT_EQ(textOf(u"said"), "No minigame is open.");
    clickWidget(u"optionsTester", u"close");

    runScript(u"'cascade' registerGameEngine showLevelMap");
    play(0.5f);
    player()->setGameLevel(Symbol(u"cascade"), 1);
    openTester();
    clickTool(MINIGAME, u"nextLevel");
    const Symbol cascade(u"cascade");
    EXPECT_EQ(player()->gameLevel(cascade), 2u);
    const minigame::GamePath* path = minigame::GameData::find(cascade)->path(player()->gamePath(cascade));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(textOf(u"gamePath"), "Path: main (" + path->title().toUtf8() + ")");
    EXPECT_EQ(textOf(u"gameLevel"), "Level: 2");
    EXPECT_EQ(textOf(u"gameStage"), "Stage " + std::to_string(path->stageOfLevel(2)) + ": " +
                                        path->stage(path->stageOfLevel(2))->label().toUtf8() + ", its level " +
                                        std::to_string(path->indexInStage(2)));
    EXPECT_NE(textOf(u"gameFile").find(path->levelEntry(2)->file().toUtf8()), std::string::npos);
    EXPECT_EQ(textOf(u"gameFinal"), std::string("Final level: ") + (player()->isOnFinalLevel(cascade) ? "true" : "false"));
    EXPECT_EQ(textOf(u"gameChallenge"),
              std::string("Challenge level: ") + (player()->isOnChallengeLevel(cascade) ? "true" : "false"));
    EXPECT_EQ(textOf(u"gameTreasure"), "Treasure: false");
    EXPECT_EQ(textOf(u"gameEarned"), "Earned: 0");
    clickWidget(u"optionsTester", u"previousLevel");
    EXPECT_EQ(player()->gameLevel(cascade), 1u);
    EXPECT_EQ(textOf(u"gameLevel"), "Level: 1");
}

}  // namespace
