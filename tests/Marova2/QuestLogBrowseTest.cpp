// The quest log and the task widgets in process on data/: the home page's
// task widget shows the task's meter (or, for an endless task, the quest
// log's label) and opens the quest log to look through the tasks; the
// shop's Task tab shows the task's icons and, until the meter is full, what
// they ask for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "gui/PushButton.h"
#include "gui/TabControl.h"
#include "gui/game/QuestLog.h"
#include "gui/game/TaskWidgets.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "sceneItems/ProgressBar.h"
#include "texture/Texture.h"

namespace marova2_testing {

class QuestLogBrowseTest : public GameFixture {
protected:
    static GUI::QuestLog* book() { return dynamic_cast<GUI::QuestLog*>(widget(u"questLog", u"book")); }
    static GUI::PushButton* bookButton(const char16_t* name) {
        return dynamic_cast<GUI::PushButton*>(widget(u"questLog", name));
    }
    static GUI::TaskWidget* taskWidget() {
        return dynamic_cast<GUI::TaskWidget*>(widget(u"homeInterface", u"taskWidget"));
    }
    static metagame::Progression& progression() { return *metagame::Progression::instance(); }
    // The home page's task widget clicked on its bubble, until the book lies
    // open.
    bool openTheBookFromHome() {
        GUI::TaskWidget* button = taskWidget();
        if (!button || !button->isVisible()) return false;
        click(pointOf(*button, math::Vector2D(131.0f, 0.0f)));
        return secondsUntil([] { return book() && book()->state() == GUI::QuestLog::OPEN; }, 10.0f).has_value();
    }
    // What the widget alone draws now: its batches.
    std::size_t drawnBatches(GUI::Widget& drawn) {
        canvas->flushBatch();
        canvas->batches.clear();
        drawn.render(*canvas);
        canvas->flushBatch();
        return canvas->batches.size();
    }
    bool drewTexture(const char16_t* texture) const {
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            if (batch.texture && batch.texture->name() == Symbol(texture)) return true;
        return false;
    }
    // The shop's Task tab chosen (the shop opened from home first).
    GUI::Widget* openTheTaskTab() {
        clickWidget(u"homeInterface", u"shopButton");
        if (!secondsUntil([] { return currentScreen() == "shop"; }, 5.0f)) return nullptr;
        play(1.0f);
        if (isPageOpen(u"shopToucanDialogIntro")) clickWidget(u"shopToucanDialogIntro", u"ok");
        auto* tabs = dynamic_cast<GUI::TabControl*>(widget(u"shopItemDock", u"tabControl"));
        if (!tabs || !tabs->box()) return nullptr;
        click(tabs->box()->toScreen(tabs->box()->tabPosition(3)));
        return widget(u"shopItemDock", u"taskItemDock");
    }
};

// With the last task current (the endless one), the home page's task widget
// shows the quest log's label and opens the book to browse: it opens at the
// current task, "<" walks back to the first task and ">" forward to the
// current one again, each disabled (drawn with its dim face) at its end. A
// done task whose photo file is missing shows the card 'photoNotFound'; the
// endless task shows its instructions, with no island heading and no icons.
// "Close" goes home, the task as it was.
TEST_F(QuestLogBrowseTest, TheTaskWidgetOpensTheQuestLogToBrowseTheTasks) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_TRUE(reachHomeAtTask(u"enjoyOutsetIsland"));
    if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
    const std::uint32_t current = progression().currentTaskIndex();
    ASSERT_GE(current, 1u);
    const std::int32_t stateBefore = progression().currentTask()->state();
    EXPECT_FALSE(GUI::TaskWidget::isMeterShown()) << "an endless task has no meter";

    ASSERT_TRUE(openTheBookFromHome());
    EXPECT_EQ(currentScreen(), "questLog");
    GUI::QuestLog* log = book();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->mode(), GUI::QuestLog::MODE_BROWSE);
    EXPECT_EQ(log->taskIndex(), current);
    GUI::PushButton* previous = bookButton(u"prevPage");
    GUI::PushButton* next = bookButton(u"nextPage");
    ASSERT_TRUE(previous && next);
    EXPECT_TRUE(previous->isVisible() && next->isVisible());
    // The endless task's page: its instructions, no heading, no icons.
    draw();
    EXPECT_FALSE(drewTexture(u"questLogDecoration")) << "an island heading";
    EXPECT_FALSE(drewTexture(u"photoNotFound"));

    struct Step {
        GUI::PushButton* button;
        int by;
    };
    std::vector<Step> walk;
    for (std::uint32_t i = 0; i < current; ++i) walk.push_back({previous, -1});
    for (std::uint32_t i = 0; i < current; ++i) walk.push_back({next, +1});
    std::uint32_t shown = current;
    for (const Step& step : walk) {
        ASSERT_FALSE(step.button->isDisabled());
        click(pointOf(*step.button));
        frames(2);
        shown = static_cast<std::uint32_t>(static_cast<int>(shown) + step.by);
        ASSERT_EQ(log->taskIndex(), shown);
        EXPECT_EQ(previous->isDisabled(), shown == 0u);
        EXPECT_EQ(next->isDisabled(), shown == current);
        if (shown == 0u) {
            SCOPED_TRACE("the first task, done");
            EXPECT_FALSE(log->hasPhoto());
            draw();
            EXPECT_TRUE(drewTexture(u"photoNotFound")) << "the card of a missing photo";
            EXPECT_TRUE(drewTexture(u"questLogDecoration")) << "the island heading";
        }
        // A disabled button shows its dim face, and only then.
        for (GUI::PushButton* button : {previous, next}) {
            ASSERT_NE(button->dimWidget(), nullptr);
            EXPECT_EQ(button->stateWidget() == button->dimWidget(), button->isDisabled());
        }
    }

    clickWidget(u"questLog", u"close");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 10.0f));
    EXPECT_EQ(progression().currentTaskIndex(), current);
    EXPECT_EQ(progression().currentTask()->state(), stateBefore);
    EXPECT_TRUE(isPageOpen(u"homeInterface"));
}

// The first task, its meter filling: the book opens at it with both "<" and
// ">" disabled (nothing before it, nothing done after it), shows its
// instructions, and "Close" goes home with the meter still filling.
TEST_F(QuestLogBrowseTest, AtTheFirstTaskTheBookHasNoOtherPageAndClosesHome) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
    ASSERT_EQ(progression().currentTaskIndex(), 0u);
    ASSERT_EQ(progression().currentTask()->state(), metagame::Task::FILL_METER);
    ASSERT_TRUE(openTheBookFromHome());
    EXPECT_EQ(book()->taskIndex(), 0u);
    for (const char16_t* name : {u"prevPage", u"nextPage"}) {
        GUI::PushButton* button = bookButton(name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isDisabled()) << String(name).toUtf8();
        EXPECT_EQ(button->stateWidget(), button->dimWidget());
    }
    draw();
    EXPECT_FALSE(drewTexture(u"photoNotFound")) << "its instructions, not a photo";
    clickWidget(u"questLog", u"close");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 10.0f));
    EXPECT_EQ(progression().currentTaskIndex(), 0u);
    EXPECT_EQ(progression().currentTask()->state(), metagame::Task::FILL_METER);
}

// The first task, its meter filling on the home island: the task widget
// shows the meter, whose bar slides toward the task's share of its sand
// dollars and is set there at once by "snap". The shop's Task tab shows the
// task's icons, animated while the meter fills, and what they ask for until
// the meter is full.
TEST_F(QuestLogBrowseTest, TheTaskWidgetsFollowTheFirstTasksMeter) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
    metagame::Task* task = progression().currentTask();
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->state(), metagame::Task::FILL_METER);
    ASSERT_GT(task->sandDollarsRequired(), 0u);
    ASSERT_FALSE(task->icons().empty());
    EXPECT_TRUE(GUI::TaskWidget::isMeterShown());

    GUI::Widget* dock = openTheTaskTab();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    GUI::Widget* label = widget(u"shopItemDock", u"taskItemDockLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_GT(drawnBatches(*label), 0u) << "what the icons ask for";
    const float iconClock = task->icons()[0].stateTime();
    play(0.5f);
    EXPECT_GT(task->icons()[0].stateTime(), iconClock) << "the icons animate while the meter fills";

    // A purchase that pays for the whole task.
    task->addSandDollarsSpent(task->sandDollarsRequired());
    frames(1);
    EXPECT_EQ(drawnBatches(*label), 0u) << "the meter is full";

    // Home again, the meter full: the bar slides there, or jumps with "snap".
    leaveTheShop();
    GUI::TaskWidget* meter = taskWidget();
    ASSERT_NE(meter, nullptr);
    runScript(u"[ 'homeInterface' 'taskWidget' ] ( action: ( method: 'snap' ) ) readDictPathed");
    EXPECT_FLOAT_EQ(meter->progressBar().value(), task->meterFraction());
    EXPECT_FLOAT_EQ(task->meterFraction(), 1.0f);
}

}  // namespace marova2_testing
