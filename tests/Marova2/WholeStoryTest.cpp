// The whole story in process on data/: a new player from the name page to
// the endless last task, every quest played by the player's clicks (the
// story players' methods, in the story's order), the films skipped after
// their first shot but one watched whole, the player saved and read again
// once on each island (on one of them in the middle of its quest), and at
// the end what the story has given: the keys and their games on the map,
// the islands, the door's gems, the cave's light, the quest log's pages.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "cutScene/Shot.h"
#include "gui/PushButton.h"
#include "gui/game/CutSceneWidget.h"
#include "gui/game/QuestLog.h"
#include "gui/game/QuestLogPhoto.h"
#include "gui/game/TaskWidgets.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Lighting.h"
#include "item/ItemQuestScenery.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace marova2_testing {

class WholeStoryTest : public StoryPlayer {
protected:
    using Play = ::testing::AssertionResult (WholeStoryTest::*)();
    struct PlayedTask {
        const char16_t* task;
        Play play;
        // Whether the task's photo is taken by its quest's own game, not by
        // the task's complete screen.
        bool photoElsewhere;
    };
    // Each task of the story and the play of its quest.
    static std::vector<PlayedTask> plays() {
        return {
            {u"settleOutsetIsland", &WholeStoryTest::playSettleOutsetIsland, false},
            {u"forgetMeNot", &WholeStoryTest::playForgetMeNot, false},
            {u"digCannon", &WholeStoryTest::playDigCannon, false},
            {u"catchMoby", &WholeStoryTest::playCatchMoby, false},
            {u"snorkelLocket", &WholeStoryTest::playSnorkelLocket, false},
            {u"searchShipwreck", &WholeStoryTest::playSearchShipwreck, true},
            {u"hatchTurtles", &WholeStoryTest::playHatchTurtles, false},
            {u"buildRaft", &WholeStoryTest::playBuildRaft, false},
            {u"clearSpiders", &WholeStoryTest::playClearSpiders, false},
            {u"jellyfishDance", &WholeStoryTest::playJellyfishDance, false},
            {u"repairPalace", &WholeStoryTest::playRepairPalace, false},
            {u"growPurpleAndOrangeFlower", &WholeStoryTest::playTheWholeGemFlower, false},
            {u"caveFireflies", &WholeStoryTest::playCaveFireflies, false},
            {u"caveCrystals", &WholeStoryTest::playCaveCrystals, false},
            {u"startWaterfall", &WholeStoryTest::playTheWholeWaterfall, false},
            {u"elderGame", &WholeStoryTest::playElderGame, false},
            {u"repairBananaBoat", &WholeStoryTest::playRepairBananaBoat, false},
            {u"windSong", &WholeStoryTest::playTheWholeWindSong, false},
        };
    }
    static const PlayedTask* playOf(Symbol task) {
        static const std::vector<PlayedTask> all = plays();
        for (const PlayedTask& played : all)
            if (Symbol(played.task) == task) return &played;
        return nullptr;
    }

    // The plays that take an observer, without one.
    ::testing::AssertionResult playTheWholeGemFlower() { return playGrowPurpleAndOrangeFlower(); }
    ::testing::AssertionResult playTheWholeWindSong() { return playWindSong(); }
    ::testing::AssertionResult playTheWholeWaterfall() { return playStartWaterfall(); }

    static std::string islandName() { return island().definition()->name().toString().toUtf8(); }

    // The current task's film, once its first shot is over, ended by its
    // "Skip" (a film without one plays on). Whether the film page opened
    // and its first shot played to its end.
    bool skipTheFilmAfterItsFirstShot() {
        const Symbol film = currentTask() ? currentTask()->introCutSceneName() : Symbol::empty();
        if (film == Symbol::empty() || !secondsUntil([&] { return isPageOpen(film.text()); }, 10.0f)) return false;
        auto* widget = dynamic_cast<GUI::CutSceneWidget*>(GameFixture::widget(film.text(), u"film"));
        if (!widget) return false;
        const auto firstShotOver = [&] {
            const GUI::CutSceneWidget::Segment* segment = widget->currentSegment();
            return widget->segmentIndex() > 0 ||
                   (segment && segment->shotCount() > 0 && segment->time() >= segment->shot(0)->duration());
        };
        if (!secondsUntil([&] { return !isPageOpen(film.text()) || firstShotOver(); }, 30.0f)) return false;
        if (!isPageOpen(film.text())) return true;
        GUI::Widget* skip = GameFixture::widget(film.text(), u"skip");
        if (skip && skip->isVisible()) click(pointOf(*skip));
        return true;
    }

    // The player saved and read again as the program reads a player.
    bool saveAndReadAgain() {
        if (!user::UserManager::instance().save()) return false;
        runScript(u"\"" + std::u16string(PLAYER) + u"\" loadProfile");
        frames(1);
        return player() != nullptr;
    }

    static GUI::QuestLog* book() { return dynamic_cast<GUI::QuestLog*>(widget(u"questLog", u"book")); }
};

TEST_F(WholeStoryTest, ANewPlayerPlaysEveryTaskByClicksUpToTheEndlessOne) {
    metagame::Progression& story = *metagame::Progression::instance();
    const std::vector<Symbol> tasks = story.taskNames();
    ASSERT_GE(tasks.size(), 2u);
    ASSERT_EQ(tasks.back(), Symbol(u"enjoyOutsetIsland"));
    newPlayer(PLAYER);
    takePlainPhotos();
    ASSERT_TRUE(reachHomeIsland());

    // The film watched whole, and the island where the player is read again
    // in the middle of the quest (the chest then brings its things again).
    const Symbol watchedWhole(u"introForgetMeNot");
    const std::string readMidQuest = "coralCastle";
    std::set<std::string> readAgain{"outsetIsland"};   // where the story began: read again at its second task
    std::vector<std::string> completed;

    for (std::size_t index = 0; index + 1 < tasks.size(); ++index) {
        const Symbol task = tasks[index];
        const std::string name = task.toString().toUtf8();
        SCOPED_TRACE(name);
        ASSERT_EQ(currentTaskName(), name);
        const PlayedTask* played = playOf(task);
        ASSERT_NE(played, nullptr) << "the story has no play for the task " << name;
        if (index > 0) {
            if (currentTask()->introCutSceneName() != watchedWhole) {
                EXPECT_TRUE(skipTheFilmAfterItsFirstShot()) << currentScreen();
            }
            ASSERT_TRUE(reachTaskHome(90.0f)) << currentScreen();
        }
        // The sand dollars the story has the player earn in its minigames.
        if (player()->sandDollars() < 200) player()->setSandDollars(200);

        const std::string at = islandName();
        if (name == "forgetMeNot" || (!readAgain.count(at) && at != readMidQuest)) {
            readAgain.insert(at);
            ASSERT_TRUE(saveAndReadAgain());
            ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 10.0f)) << currentScreen();
            ASSERT_EQ(currentTaskName(), name);
            ASSERT_EQ(islandName(), at);
        } else if (at == readMidQuest && !readAgain.count(at)) {
            readAgain.insert(at);
            // The first of the island's quests there: what its chest brings.
            const char16_t* brought = name == "jellyfishDance" ? u"jellyfish" : u"pearlCircle";
            ASSERT_TRUE(fillTheChestWithTwoBalls()) << currentScreen();
            ASSERT_TRUE(secondsUntil([&] { return deliveredOf(brought) != nullptr; }, 15.0f));
            ASSERT_TRUE(saveAndReadAgain());
            EXPECT_EQ(currentTask()->state(), metagame::Task::AWAITING_INTERACTION);
            EXPECT_EQ(deliveredOf(brought), nullptr) << "what the chest brought is taken back";
            ASSERT_EQ(currentTaskName(), name);
            ASSERT_EQ(islandName(), at);
        }

        const ::testing::AssertionResult playedOut = (this->*played->play)();
        ASSERT_TRUE(playedOut) << name;
        ASSERT_TRUE(closeTheDoneTask(nullptr, !played->photoElsewhere)) << currentScreen() << " " << currentTaskName();
        completed.push_back(name);
    }
    // Every other film was skipped; each task's photo was written to the
    // player's file.
    const auto linesWith = [&](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = log().find(text); at != std::string::npos; at = log().find(text, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(linesWith("Cut scene skip: "), completed.size() - 2) << "the first film and the one watched whole play on";
    EXPECT_EQ(linesWith("Cut scene skip: " + testing_support::sourcePath("data") + "/config/cutScenes/introForgetMeNot.!"), 0u);
    // (The fireflies' quest draws its glow over its photo.)
    for (std::uint32_t done = 0; done < completed.size(); ++done)
        EXPECT_TRUE(plainPhotoWritten(done, completed[done] != "caveFireflies")) << completed[done];
    for (const char* island : {"outsetIsland", "shipwreckShoal", "dangerIsland", "coralCastle", "glowwormCave"})
        EXPECT_TRUE(readAgain.count(island)) << "never read again on " << island;

    // The endless task: its film, then home.
    EXPECT_TRUE(skipTheFilmAfterItsFirstShot());
    ASSERT_TRUE(reachTaskHome(90.0f)) << currentScreen();
    EXPECT_EQ(currentTaskName(), "enjoyOutsetIsland");
    EXPECT_EQ(story.currentTaskIndex() + 1, tasks.size());
    EXPECT_EQ(completed.size() + 1, tasks.size());

    // The islands and the keys; the map reveals each key's game.
    for (const char16_t* island : {u"shipwreckShoal", u"coralCastle", u"glowwormCave", u"dangerIsland"})
        EXPECT_TRUE(player()->hasAccessToIsland(Symbol(island))) << String(island).toUtf8();
    const char16_t* const keys[] = {u"waterWords", u"fishSwap", u"iceCreamParlour", u"pirates", u"pufferPopper"};
    for (const char16_t* key : keys) EXPECT_TRUE(player()->hasKey(Symbol(key))) << String(key).toUtf8();
    clickWidget(u"homeInterface", u"mapButton");
    EXPECT_TRUE(secondsUntil([&] {
        for (const char16_t* key : keys)
            if (!player()->isGameRevealed(Symbol(key))) return false;
        return true;
    }, 30.0f));

    // The door shows its five gems; the cave is at its last light.
    for (const char16_t* quest : {u"elderGame", u"hatchTurtles", u"jellyfishDance", u"growPurpleAndOrangeFlower",
                                  u"startWaterfall"})
        EXPECT_FALSE(item::isQuestTaskAhead(Symbol(quest))) << String(quest).toUtf8();
    EXPECT_EQ(island::LightingGlowwormCave::stage(), 3);

    // The quest log from the home page's task widget: a page for each task,
    // browsed back to the first.
    runScript(u"'outsetIsland' travelToIsland");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 20.0f)) << currentScreen();
    auto* taskWidget = dynamic_cast<GUI::TaskWidget*>(widget(u"homeInterface", u"taskWidget"));
    ASSERT_TRUE(taskWidget && taskWidget->isVisible());
    click(pointOf(*taskWidget, math::Vector2D(131.0f, 0.0f)));
    ASSERT_TRUE(secondsUntil([] { return book() && book()->state() == GUI::QuestLog::OPEN; }, 10.0f));
    auto* previous = dynamic_cast<GUI::PushButton*>(widget(u"questLog", u"prevPage"));
    ASSERT_NE(previous, nullptr);
    std::set<std::uint32_t> pages{book()->taskIndex()};
    for (std::size_t turned = 0; !previous->isDisabled() && turned < tasks.size(); ++turned) {
        click(pointOf(*previous));
        frames(2);
        pages.insert(book()->taskIndex());
    }
    EXPECT_EQ(pages.size(), tasks.size());
    EXPECT_EQ(book()->taskIndex(), 0u);
    clickWidget(u"questLog", u"close");
    EXPECT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 10.0f));
}

}  // namespace marova2_testing
