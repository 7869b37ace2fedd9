// Tasks: the definition read, the meter and its icons, the states and their
// screens and grants, the saved form and a resumed state that cannot be
// resumed, the reset of a task's set-up, the completion photo and the
// director's part in the completion.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "item/Item.h"
#include "metagame/MetagameTesting.h"

namespace {

using metagame::Task;
using metagame::TaskIcon;

class TaskTest : public metagame_testing::MetagameFixture {
protected:
    // A task read from the definition's script text.
    void read(Task& task, const char16_t* definition) { task.read(dictionary(definition)); }
    static std::string iconStates(const Task& task) {
        std::string text;
        for (const TaskIcon& icon : task.icons()) text += std::to_string(icon.state());
        return text;
    }
};

TEST_F(TaskTest, TheDefinitionIsRead) {
    Task task;
    EXPECT_EQ(task.state(), Task::PENDING);
    read(task, u"( name: 'growFlower' island: 'reef' title: \"Grow\" instructions: \"Buy seeds\" "
               u"iconInstructions: \"Fill\" textShopIncrement: \"More\" textShopReady: \"Ready\" "
               u"items: [ ( item: 'seed' position: [ 1 2 3 ] ) ( item: 'pot' snapToTerrain: 'false' ) 4 ] "
               u"icons: [ ( state: 'unlocked' stateTime: 0.5 skeleton: 'seedIcon' position: [ 10 20 ] "
               u"sandDollarsRequired: 30 ) ( state: 'glowing' ) ] "
               u"completionDirector: 'flowerDirector' completionInteraction: 'admireFlower' "
               u"unlockKeys: [ 'cascade' 9 ] introduceHannahAndHoratio: 'true' )");
    EXPECT_EQ(task.name(), Symbol(u"growFlower"));
    EXPECT_EQ(task.islandName(), Symbol(u"reef"));
    EXPECT_FALSE(task.infinite());
    EXPECT_EQ(task.title().toUtf8() + task.instructions().toUtf8() + task.iconInstructions().toUtf8() +
                  task.textShopIncrement().toUtf8() + task.textShopReady().toUtf8(),
              "GrowBuy seedsFillMoreReady");
    ASSERT_EQ(task.items().size(), 2u);
    EXPECT_EQ(task.items()[0].item, Symbol(u"seed"));
    EXPECT_EQ(task.items()[0].position.z, 3.0f);
    EXPECT_TRUE(task.items()[0].snapToTerrain);
    EXPECT_FALSE(task.items()[1].snapToTerrain);
    ASSERT_EQ(task.icons().size(), 2u);
    EXPECT_EQ(task.icons()[0].state(), TaskIcon::UNLOCKED);
    EXPECT_EQ(task.icons()[0].stateTime(), 0.5f);
    EXPECT_EQ(task.icons()[0].skeleton(), Symbol(u"seedIcon"));
    EXPECT_EQ(task.icons()[0].position().y, 20.0f);
    EXPECT_EQ(task.icons()[1].state(), 3);
    EXPECT_EQ(task.sandDollarsRequired(), 30u);
    EXPECT_EQ(task.completionDirector(), Symbol(u"flowerDirector"));
    EXPECT_EQ(task.completionInteraction(), Symbol(u"admireFlower"));
    EXPECT_EQ(task.unlockKeys().size(), 1u);
    EXPECT_TRUE(task.introducesHannahAndHoratio());

    // Lists present again replace the old ones; absent keys keep them.
    read(task, u"( items: [ ] title: \"Again\" )");
    EXPECT_TRUE(task.items().empty());
    EXPECT_EQ(task.icons().size(), 2u);
    EXPECT_EQ(task.title().toUtf8(), "Again");
    EXPECT_EQ(Task::stateFromName(Symbol(u"nonsense")), Task::NO_STATE);
    EXPECT_EQ(Task::stateName(Task::AWAITING_INTERACTION), Symbol(u"awaitingInteraction"));
}

// Icons of 100, 200 and 300 with 250 spent: the running sums are 100, 300 and
// 600, so only the first is paid for.
TEST_F(TaskTest, TheMeterUnlocksItsIconsByTheirRunningSums) {
    Task task;
    read(task, u"( icons: [ ( sandDollarsRequired: 100 ) ( sandDollarsRequired: 200 ) ( sandDollarsRequired: 300 ) ] )");
    EXPECT_EQ(task.sandDollarsRequired(), 600u);
    EXPECT_EQ(task.meterFraction(), 0.0f);
    task.addSandDollarsSpent(250);
    EXPECT_EQ(iconStates(task), "100");
    EXPECT_EQ(task.lockedIconCount(), 2u);
    EXPECT_NEAR(task.meterFraction(), 250.0f / 600.0f, 1e-4f);

    // Unlocking ends only strictly after the unlocking animation (here none: 0 s).
    task.updateIcons(0.0f);
    EXPECT_EQ(iconStates(task), "100");
    task.updateIcons(0.01f);
    EXPECT_EQ(iconStates(task), "200");
    // Paid again: it stays unlocked.
    task.addSandDollarsSpent(0);
    EXPECT_EQ(iconStates(task), "200");
    // Spending less than the first sum locks it again.
    task.removeSandDollarsSpent(200);
    EXPECT_EQ(task.progress(), 50u);
    EXPECT_EQ(iconStates(task), "000");
    // Taking back more than was spent leaves nothing, not a wrapped count.
    task.removeSandDollarsSpent(1000);
    EXPECT_EQ(task.progress(), 0u);
    task.fillMeter();
    EXPECT_EQ(task.progress(), 600u);
    EXPECT_EQ(iconStates(task), "111");
    EXPECT_EQ(task.meterFraction(), 1.0f);
    task.addSandDollarsSpent(100);
    EXPECT_EQ(task.meterFraction(), 1.0f);

    Task free;
    EXPECT_EQ(free.meterFraction(), 1.0f);
}

// The course of a task: each state shows its screen; the same state again
// does nothing at all.
TEST_F(TaskTest, TheStatesShowTheirScreens) {
    makeIslands();
    user::Profile& profile = loadNewProfile();
    Task task;
    read(task, u"( name: 't' island: 'reef' unlockKeys: [ 'cascade' ] unlockItems: [ 'palm' ] "
               u"introCutScene: 'hello' icons: [ ( sandDollarsRequired: 10 ) ] )");
    takeLog();
    task.begin();
    EXPECT_EQ(task.state(), Task::INTRO);
    EXPECT_EQ(task.introCutSceneName(), Symbol(u"hello"));
    EXPECT_EQ(island::Islands::instance().currentIndex(), 1u);
    EXPECT_EQ(islandNamed(u"reef").state(), island::Island::PLAY);
    EXPECT_TRUE(profile.hasKey(Symbol(u"cascade")));
    EXPECT_TRUE(profile.isItemUnlocked(Symbol(u"palm")));
    // The intro's grant of a key does not reveal its game.
    EXPECT_FALSE(profile.isGameRevealed(Symbol(u"cascade")));
    EXPECT_EQ(takeLog(), "enter cutScene");

    // Again: no grant, no screen.
    profile.giveKey(Symbol(u"other"));
    const unsigned keys = profile.keys().size();
    screen::ScreenManager::instance()->switchTo(Symbol(u"title"));
    takeLog();
    task.setState(Task::INTRO);
    EXPECT_EQ(takeLog(), "");
    EXPECT_EQ(profile.keys().size(), keys);

    task.advance();   // not in the intro overlay: only its screen
    EXPECT_EQ(task.state(), Task::INTRO);
    EXPECT_EQ(takeLog(), "enter cutScene");
    task.finishIntro();
    EXPECT_EQ(task.state(), Task::INTRO_OVERLAY);
    EXPECT_EQ(task.introCutSceneName(), Symbol::empty());
    EXPECT_EQ(takeLog(), "note taskIntro, enter questLog");
    task.finishIntro();
    EXPECT_EQ(task.state(), Task::INTRO_OVERLAY);
    task.advance();
    EXPECT_EQ(task.state(), Task::FILL_METER);
    EXPECT_EQ(takeLog(), "enter home");
    task.setState(Task::AWAITING_INTERACTION);
    task.setState(Task::COMPLETING);
    EXPECT_EQ(takeLog(), "enter taskStart, enter taskComplete");
    task.advance();
    EXPECT_EQ(task.state(), Task::COMPLETE);
    EXPECT_EQ(takeLog(), "");

    Task endless;
    read(endless, u"( name: 'e' infinite: 'true' island: 'home' )");
    endless.begin();
    endless.finishIntro();
    EXPECT_EQ(endless.state(), Task::INFINITE);
    // An infinite task does not take the player to its island.
    EXPECT_EQ(island::Islands::instance().currentIndex(), 1u);
    EXPECT_EQ(takeLog(), "enter cutScene, enter home");
}

TEST_F(TaskTest, CompletingRevealsTheGamesOfItsKeys) {
    user::Profile& profile = loadNewProfile();
    Task task;
    read(task, u"( unlockKeys: [ 'cascade' ] unlockIslands: [ 'reef' ] levels: [ ( ) ( ) ( ) ] "
               u"icons: [ ( sandDollarsRequired: 5 ) ] )");
    task.complete();
    EXPECT_EQ(task.state(), Task::COMPLETE);
    EXPECT_TRUE(profile.isGameRevealed(Symbol(u"cascade")));
    EXPECT_TRUE(profile.hasAccessToIsland(Symbol(u"reef")));
    EXPECT_EQ(task.levelCompletionIndex(), 3u);
    EXPECT_FALSE(task.hasLevelText());
    EXPECT_EQ(iconStates(task), "2");
}

// The saved form; a saved state past awaitingInteraction resumes as that
// state, with a warning.
TEST_F(TaskTest, TheSavedFormResumes) {
    makeIslands();
    Task task;
    read(task, u"( name: 'grow' island: 'home' icons: [ ( sandDollarsRequired: 100 ) ( sandDollarsRequired: 50 ) ] )");
    testing_support::CaptureStream quiet;
    task.resume(dictionary(u"( levelCompletionIndex: 2 sandDollarsSpend: 120 state: 'fillMeter' )"));
    EXPECT_EQ(task.levelCompletionIndex(), 2u);
    EXPECT_EQ(task.levelCompleted(), 3u);
    EXPECT_EQ(task.progress(), 120u);
    EXPECT_EQ(task.state(), Task::FILL_METER);
    // The paid icon plays its unlocking.
    EXPECT_EQ(iconStates(task), "10");

    const struct {
        const char16_t* saved;
        Symbol written;
    } states[] = {{u"completing", Symbol(u"awaitingInteraction")},
                  {u"complete", Symbol(u"awaitingInteraction")},
                  {u"introOverlay", Symbol(u"introOverlay")}};
    for (const auto& state : states) {
        task.setState(state.written == Symbol(u"introOverlay") ? Task::INTRO_OVERLAY : Task::COMPLETING);
        if (state.saved == std::u16string(u"complete")) task.setState(Task::COMPLETE);
        bang::Dictionary saved;
        task.write(saved);
        EXPECT_EQ(saved.lookup(Symbol(u"state"))->symbol(), state.written) << String(state.saved).toUtf8();
        EXPECT_EQ(saved.lookup(Symbol(u"name"))->symbol(), Symbol(u"grow"));
        EXPECT_EQ(saved.lookup(Symbol(u"sandDollarsSpend"))->number(), 120.0f);
        EXPECT_EQ(saved.lookup(Symbol(u"levelCompletionIndex"))->number(), 2.0f);
    }

    for (const char16_t* state : {u"complete", u"nonsense"}) {
        task.setState(Task::FILL_METER);
        testing_support::CaptureStream log;
        task.resume(dictionary((u"( state: '" + std::u16string(state) + u"' )").c_str()));
        EXPECT_EQ(task.state(), Task::AWAITING_INTERACTION);
        EXPECT_NE(log.text().find("Active task state invalid: " + String(state).toUtf8()), std::string::npos)
            << log.text();
        EXPECT_NE(log.text().find("metagame::Task::resume"), std::string::npos) << log.text();
    }
    // Without "state" the state stays.
    task.resume(dictionary(u"( sandDollarsSpend: 10 )"));
    EXPECT_EQ(task.state(), Task::AWAITING_INTERACTION);
    EXPECT_EQ(iconStates(task), "00");
}

// Resetting the set-up takes the task's items that the chest brought off the
// island, so that the chest delivers them again, and waits for the
// interaction again. The player's own item of a task item's kind (bought in
// the shop, or there from the start) stays: it is saved with the island.
TEST_F(TaskTest, ResettingTheSetUpTakesTheDeliveredItemsAway) {
    makeIslands();
    addItemKind(u"( name: 'seed' )");
    addItemKind(u"( name: 'rock' )");
    island::Island& home = islandNamed(u"home");
    {
        testing_support::CaptureStream quiet;
        home.setState(island::Island::PLAY);
    }
    item::Item* owned = nullptr;
    for (const auto& [name, delivered] : {std::pair{u"seed", true}, std::pair{u"rock", true},
                                          std::pair{u"seed", true}, std::pair{u"seed", false}}) {
        item::Item* item = item::ItemDatabase::instance().definition(Symbol(name))->createItem();
        item->setTaskDelivery(delivered);
        home.insertObject(item);
        if (!delivered) owned = item;
    }
    Task task;
    read(task, u"( island: 'home' items: [ ( item: 'seed' ) ] )");
    home.viewController().jumpTo(math::Vector2D(100.0f, 100.0f), 3.0f);
    task.setState(Task::COMPLETING);
    takeLog();
    task.resetTaskSetup();
    EXPECT_EQ(task.state(), Task::AWAITING_INTERACTION);
    EXPECT_EQ(takeLog(), "");
    home.purge();
    EXPECT_EQ(home.itemCount(Symbol(u"seed")), 1);
    std::vector<item::Item*> seeds;
    home.itemsNamed(Symbol(u"seed"), seeds);
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_EQ(seeds[0], owned);
    EXPECT_EQ(home.itemCount(Symbol(u"rock")), 1);
    home.update(0.0f);
    EXPECT_EQ(home.zoom(), 1.0f);
}

// The completion photo puts the island into its done state, which puts the
// task into completing, and opens the quest log at its script "complete".
TEST_F(TaskTest, TheCompletionPhotoCompletesTheTask) {
    makeIslands();
    defineStory(u"[ ( name: 't' island: 'home' ) ]");
    testing_support::CaptureStream quiet;
    progression().resumeTask(Symbol(u"t"), dictionary(u"( state: 'awaitingInteraction' )"));
    islandNamed(u"home").setState(island::Island::TASK_PLAY);
    takeLog();
    define(u"photoEndFlash", u"'flash' testNote");
    progression().currentTask()->takeCompletionPhoto(math::Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_EQ(islandNamed(u"home").state(), island::Island::TASK_COMPLETE);
    EXPECT_EQ(progression().currentTask()->state(), Task::COMPLETING);
    EXPECT_EQ(takeLog(), "note flash, enter taskComplete, note complete, enter questLog");
}

// A director that counts the completions it is told of.
class CompletedDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    Symbol name() const override { return Symbol(u"taskTestCompleted"); }
    void update(float) override {}
    void complete() override { ++completions; }
    static inline int completions = 0;
};

TEST_F(TaskTest, ConfirmingTheCompletedTaskTellsItsIslandsDirector) {
    makeIslands();
    CompletedDirector::completions = 0;
    interaction::registerDirector(Symbol(u"taskTestCompleted"), [](interaction::InteractionManager& manager) {
        return static_cast<interaction::Director*>(new CompletedDirector(manager));
    });
    islandNamed(u"reef").interactionManager().setDirector(Symbol(u"taskTestCompleted"));
    interaction::unregisterDirector(Symbol(u"taskTestCompleted"));
    Task task;
    read(task, u"( name: 't' island: 'reef' )");
    task.setState(Task::COMPLETING);
    EXPECT_EQ(CompletedDirector::completions, 0);
    task.advance();
    EXPECT_EQ(task.state(), Task::COMPLETE);
    EXPECT_EQ(CompletedDirector::completions, 1);
}

}  // namespace
