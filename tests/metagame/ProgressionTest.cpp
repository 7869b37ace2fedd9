// The progression: the story read from data, its queries with and without a
// current task, starting and resuming tasks (with the tasks before them
// completed again), unknown names, the quest log's continuation to the next
// task and past the last one, and a new profile's first task.

#include <gtest/gtest.h>

#include <string>

#include "metagame/MetagameTesting.h"

namespace {

using metagame::Task;

class ProgressionTest : public metagame_testing::MetagameFixture {
protected:
    static std::string names() {
        std::string text;
        for (Symbol name : progression().taskNames()) text += String(name.text()).toUtf8() + " ";
        return text;
    }
    static std::string symbols(const container::Vector<Symbol>& set) {
        std::string text;
        for (Symbol symbol : set) text += String(symbol.text()).toUtf8() + " ";
        return text;
    }
};

TEST_F(ProgressionTest, TheStoryIsReadFromItsDefinition) {
    EXPECT_EQ(progression().firstTaskName(), Symbol::empty());
    EXPECT_EQ(progression().lastTaskName(), Symbol::empty());

    testing_support::CaptureStream log;
    defineStory(u"[ ( name: 'plantSeeds' ) 7 ( name: 'growFlower' ) ( name: 'feedMonkey' ) ]");
    EXPECT_NE(log.text().find("task 1 is not a dictionary; skipped"), std::string::npos) << log.text();
    EXPECT_EQ(names(), "plantSeeds growFlower feedMonkey ");
    EXPECT_EQ(progression().firstTaskName(), Symbol(u"plantSeeds"));
    EXPECT_EQ(progression().lastTaskName(), Symbol(u"feedMonkey"));
    EXPECT_EQ(progression().taskIndex(Symbol(u"feedMonkey")), 2u);
    EXPECT_EQ(progression().taskIndex(Symbol(u"nothing")), 0u);
    EXPECT_EQ(progression().findTask(Symbol(u"nothing")), nullptr);

    // Without "tasks" nothing changes, not even the current task.
    progression().startTask(Symbol(u"growFlower"));
    progression().read(dictionary(u"( other: [ ] )"));
    EXPECT_EQ(names(), "plantSeeds growFlower feedMonkey ");
    EXPECT_EQ(progression().currentTaskIndex(), 1u);
    // With it, the tasks are new and none is current.
    defineStory(u"[ ( name: 'only' ) ]");
    EXPECT_EQ(names(), "only ");
    EXPECT_EQ(progression().currentTask(), nullptr);
}

TEST_F(ProgressionTest, DefiningRunsTheDataProcedureOrSaysThereAreNoTasks) {
    {
        testing_support::CaptureStream log;
        progression().define();
        EXPECT_NE(log.text().find("the data define no \"defineProgression\"; there are no tasks"), std::string::npos)
            << log.text();
        EXPECT_EQ(progression().taskCount(), 0u);
    }
    define(u"defineProgression", u"( tasks: [ ( name: 'a' ) ( name: 'b' ) ] )");
    progression().define();
    EXPECT_EQ(names(), "a b ");
    define(u"defineProgression", u"7");
    testing_support::CaptureStream log;
    progression().define();
    EXPECT_NE(log.text().find("left no dictionary"), std::string::npos) << log.text();
    EXPECT_EQ(names(), "a b ");
}

// Without a current task every query gives its default.
TEST_F(ProgressionTest, WithoutACurrentTaskTheQueriesGiveTheirDefaults) {
    makeIslands();
    island::Islands::instance().setCurrent(1);
    defineStory(u"[ ( name: 'a' island: 'reef' levels: [ ( text: ( default: \"x\" ) ) ] ) "
                u"( name: 'b' introduceHannahAndHoratio: 'true' ) ]");
    EXPECT_EQ(progression().currentTask(), nullptr);
    EXPECT_EQ(progression().currentTaskIndex(), 0u);
    EXPECT_EQ(progression().currentTaskIslandIndex(), 0u);
    EXPECT_TRUE(progression().levelText(Symbol(u"cascade")).numChars() == 0);
    EXPECT_FALSE(progression().purpleAndOrangeFlowerGrown());
    EXPECT_FALSE(progression().bananaBoatRepaired());
    // Any task counts while none is current.
    EXPECT_TRUE(progression().hannahAndHoratioIntroduced());
    // The quest log closed: the screen "home", nothing else.
    progression().continueAfterQuestLog();
    EXPECT_EQ(takeLog(), "enter home");
}

TEST_F(ProgressionTest, TheQueriesFollowTheCurrentTask) {
    makeIslands();
    defineStory(u"[ ( name: 'a' island: 'home' infinite: 'true' ) "
                u"( name: 'b' island: 'reef' infinite: 'true' introduceHannahAndHoratio: 'true' levels: [ "
                u"  ( text: ( cascade: \"Well done\" default: \"Good\" ) ) ( ) ] ) "
                u"( name: 'repairBananaBoat' island: 'home' infinite: 'true' ) ( name: 'd' infinite: 'true' ) ]");
    testing_support::CaptureStream quiet;
    progression().startTask(Symbol(u"a"));
    EXPECT_FALSE(progression().hannahAndHoratioIntroduced());
    EXPECT_FALSE(progression().purpleAndOrangeFlowerGrown());

    progression().startTask(Symbol(u"b"));
    EXPECT_EQ(progression().currentTaskIndex(), 1u);
    EXPECT_EQ(progression().currentTaskIslandIndex(), 1u);
    EXPECT_TRUE(progression().hannahAndHoratioIntroduced());
    // No task bears the flower's name: its index 0 lies before every later task.
    EXPECT_TRUE(progression().purpleAndOrangeFlowerGrown());
    EXPECT_FALSE(progression().bananaBoatRepaired());
    EXPECT_EQ(progression().levelText(Symbol(u"cascade")).toUtf8(), "Well done");
    EXPECT_EQ(progression().levelText(Symbol(u"fishSwap")).toUtf8(), "Good");
    // The second level's texts are empty; past the last level there is none.
    progression().resumeTask(Symbol(u"b"), dictionary(u"( levelCompletionIndex: 1 )"));
    EXPECT_TRUE(progression().levelText(Symbol(u"cascade")).numChars() == 0);
    progression().resumeTask(Symbol(u"b"), dictionary(u"( levelCompletionIndex: 2 )"));
    EXPECT_TRUE(progression().levelText(Symbol(u"cascade")).numChars() == 0);

    progression().startTask(Symbol(u"d"));
    EXPECT_TRUE(progression().bananaBoatRepaired());
    // A task without an island of the set: the first island.
    EXPECT_EQ(progression().currentTaskIslandIndex(), 0u);
}

// Resuming a task in the middle completes every earlier task again; their
// grants go to the profile once, and the tasks after it are not touched.
TEST_F(ProgressionTest, ResumingAMiddleTaskCompletesTheEarlierOnesAgain) {
    defineStory(u"[ ( name: 'a' island: 'home' unlockKeys: [ 'cascade' ] unlockIslands: [ 'reef' ] "
                u"    levels: [ ( ) ( ) ] icons: [ ( sandDollarsRequired: 5 ) ] ) "
                u"( name: 'b' island: 'home' unlockKeys: [ 'cascade' 'fishSwap' ] unlockItems: [ 'palm' ] ) "
                u"( name: 'c' island: 'reef' ) ( name: 'd' island: 'reef' ) ]");
    user::Profile& profile = loadNewProfile();
    EXPECT_EQ(progression().currentTask()->name(), Symbol(u"a"));

    testing_support::CaptureStream quiet;
    for (int run = 0; run < 2; ++run) {
        progression().resumeTask(Symbol(u"c"), dictionary(u"( name: 'c' state: 'fillMeter' )"));
        EXPECT_EQ(symbols(profile.keys()), "cascade fishSwap ");
        EXPECT_TRUE(profile.isGameRevealed(Symbol(u"cascade")));
        EXPECT_TRUE(profile.isGameRevealed(Symbol(u"fishSwap")));
        EXPECT_EQ(symbols(profile.unlockedItems()), "palm ");
        EXPECT_EQ(symbols(profile.accessibleIslands()), "reef ");
    }
    const Task& a = *progression().findTask(Symbol(u"a"));
    EXPECT_EQ(a.state(), Task::COMPLETE);
    EXPECT_EQ(a.levelCompletionIndex(), 2u);
    EXPECT_EQ(a.icons()[0].state(), metagame::TaskIcon::UNLOCKED);
    EXPECT_EQ(progression().findTask(Symbol(u"b"))->state(), Task::COMPLETE);
    EXPECT_EQ(progression().currentTask()->state(), Task::FILL_METER);
    EXPECT_EQ(progression().findTask(Symbol(u"d"))->state(), Task::PENDING);
    EXPECT_EQ(progression().currentTaskIndex(), 2u);
}

// A name that no task bears: starting reports it and changes nothing;
// resuming reports it and starts the first task.
TEST_F(ProgressionTest, UnknownTaskNames) {
    makeIslands();
    defineStory(u"[ ( name: 'a' island: 'home' ) ( name: 'b' island: 'reef' ) ]");
    {
        testing_support::CaptureStream quiet;
        progression().startTask(Symbol(u"b"));
    }
    takeLog();
    for (const char16_t* operation : {u"startTask", u"resetAndStartTask"}) {
        testing_support::CaptureStream log;
        if (operation == std::u16string(u"startTask"))
            progression().startTask(Symbol(u"lost"));
        else
            progression().resetAndStartTask(Symbol(u"lost"));
        EXPECT_NE(log.text().find("there is no task named \"lost\""), std::string::npos) << log.text();
        EXPECT_EQ(progression().currentTask()->name(), Symbol(u"b"));
        EXPECT_EQ(progression().findTask(Symbol(u"a"))->state(), Task::COMPLETE);
        EXPECT_EQ(progression().currentTask()->state(), Task::INTRO);
        EXPECT_EQ(takeLog(), "");
    }
    testing_support::CaptureStream log;
    progression().resumeTask(Symbol(u"lost"), dictionary(u"( name: 'lost' state: 'fillMeter' )"));
    EXPECT_NE(log.text().find("there is no task named \"lost\""), std::string::npos) << log.text();
    EXPECT_EQ(progression().currentTask()->name(), Symbol(u"a"));
    EXPECT_EQ(progression().currentTask()->state(), Task::INTRO);
    EXPECT_EQ(island::Islands::instance().currentIndex(), 0u);
}

// resetAndStartTask begins the task afresh even when it is current already.
TEST_F(ProgressionTest, ResetAndStartTaskBeginsAgainFromPending) {
    makeIslands();
    defineStory(u"[ ( name: 'a' island: 'home' icons: [ ( sandDollarsRequired: 10 ) ] ) ]");
    testing_support::CaptureStream quiet;
    progression().resumeTask(Symbol(u"a"), dictionary(u"( sandDollarsSpend: 10 state: 'fillMeter' )"));
    takeLog();
    progression().resetAndStartTask(Symbol(u"a"));
    const Task& task = *progression().currentTask();
    EXPECT_EQ(task.state(), Task::INTRO);
    EXPECT_EQ(task.progress(), 0u);
    EXPECT_EQ(task.icons()[0].state(), metagame::TaskIcon::LOCKED);
    EXPECT_EQ(takeLog(), "enter cutScene");
}

// The quest log closed: elsewhere than on the task's island only the screen
// "home"; on it the task advances, and a completed task hands over to the
// next one; the last task, complete, stays current.
TEST_F(ProgressionTest, TheQuestLogLeadsOnThroughTheStory) {
    makeIslands();
    defineStory(u"[ ( name: 'a' island: 'home' ) ( name: 'b' island: 'reef' ) ]");
    testing_support::CaptureStream quiet;
    progression().startTask(Symbol(u"a"));
    progression().finishIntro();
    EXPECT_EQ(progression().currentTask()->state(), Task::INTRO_OVERLAY);
    takeLog();

    island::Islands::instance().setCurrent(1);
    progression().continueAfterQuestLog();
    EXPECT_EQ(progression().currentTask()->state(), Task::INTRO_OVERLAY);
    EXPECT_EQ(takeLog(), "enter home");

    island::Islands::instance().setCurrent(0);
    screen::ScreenManager::instance()->switchTo(Symbol(u"questLog"));
    takeLog();
    // Nothing to spend: straight to waiting for the interaction.
    progression().continueAfterQuestLog();
    EXPECT_EQ(progression().currentTask()->state(), Task::AWAITING_INTERACTION);
    EXPECT_EQ(takeLog(), "enter taskStart");

    progression().currentTask()->setState(Task::COMPLETING);
    progression().continueAfterQuestLog();
    EXPECT_EQ(progression().findTask(Symbol(u"a"))->state(), Task::COMPLETE);
    EXPECT_EQ(progression().currentTask()->name(), Symbol(u"b"));
    EXPECT_EQ(progression().currentTask()->state(), Task::INTRO);
    EXPECT_EQ(island::Islands::instance().currentIndex(), 1u);
    EXPECT_EQ(takeLog(), "enter taskComplete, enter cutScene");

    progression().currentTask()->setState(Task::COMPLETING);
    takeLog();
    progression().continueAfterQuestLog();
    EXPECT_EQ(progression().currentTask()->name(), Symbol(u"b"));
    EXPECT_EQ(progression().currentTask()->state(), Task::COMPLETE);
    EXPECT_EQ(takeLog(), "enter home");
}

// A new profile begins the first task on its island; loading it again
// resumes the task and shows its state's screen.
TEST_F(ProgressionTest, ANewProfileBeginsTheFirstTask) {
    defineStory(u"[ ( name: 'a' island: 'reef' unlockKeys: [ 'cascade' ] introCutScene: 'hello' ) ( name: 'b' ) ]");
    user::Profile& profile = loadNewProfile();
    const Task& task = *progression().currentTask();
    EXPECT_EQ(task.name(), Symbol(u"a"));
    EXPECT_EQ(task.introCutSceneName(), Symbol(u"hello"));
    EXPECT_TRUE(profile.hasKey(Symbol(u"cascade")));
    EXPECT_FALSE(profile.isGameRevealed(Symbol(u"cascade")));
    EXPECT_EQ(island::Islands::instance().currentIndex(), 1u);
    EXPECT_EQ(island::Islands::instance().currentIsland()->state(), island::Island::PLAY);
    EXPECT_EQ(screen::ScreenManager::instance()->currentName(), Symbol(u"cutScene"));

    // The task's progress goes into the file and comes back from it.
    progression().finishIntro();
    ASSERT_TRUE(user::UserManager::instance().save());
    const bang::Dictionary saved = documents.saved("0.!.bin").lookup(Symbol(u"task"))->dictionary();
    EXPECT_EQ(saved.lookup(Symbol(u"name"))->symbol(), Symbol(u"a"));
    EXPECT_EQ(saved.lookup(Symbol(u"state"))->symbol(), Symbol(u"introOverlay"));
    user::UserManager::destroyInstance();
    defineStory(u"[ ( name: 'a' island: 'reef' ) ( name: 'b' ) ]");
    screen::ScreenManager::instance()->switchTo(Symbol(u"title"));
    takeLog();
    testing_support::CaptureStream quiet;
    user::UserManager::instance().load();
    user::UserManager::instance().loadProfile(String(u"Ann"));
    EXPECT_EQ(progression().currentTask()->state(), Task::INTRO_OVERLAY);
    // Once as the task resumes its state, once as the profile is shown.
    EXPECT_EQ(takeLog(), "note taskIntro, enter questLog, note taskIntro");
}

TEST_F(ProgressionTest, TravellingMakesTheIslandCurrentAndGoesHome) {
    makeIslands();
    progression().travelToIsland(Symbol(u"reef"));
    EXPECT_EQ(island::Islands::instance().currentIndex(), 1u);
    progression().travelToIsland(Symbol(u"nowhere"));
    EXPECT_EQ(island::Islands::instance().currentIndex(), 0u);
    EXPECT_EQ(takeLog(), "enter home");
}

}  // namespace
