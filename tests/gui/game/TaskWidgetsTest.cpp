// The task widgets: the quest-meter button with its bar and bubble, the task's
// item dock and its instructions label, all showing the progression's
// current task.

#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "gui/GuiTesting.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/TaskWidgets.h"
#include "island/Island.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "sceneItems/ProgressBar.h"

namespace task_widgets_testing {

using gui_testing::dictionary;

// Fixture for the task widgets: it adds the meter and log label pictures, one skeleton per bubble,
// and the islands "Home" and "Reef", with Home made current so that a task on 'home' belongs to
// this island and one on 'reef' does not; teardown empties the progression so no task carries into
// the next test.
class TaskWidgetsTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        // The tests count quads drawn on these two textures to tell which label the button shows.
        addPicture(u"textQuestLog", 40, 20);
        addPicture(u"textQuestMeter", 40, 20);
        // Each bubble: one 30 by 30 square on a texture of its name, centred on the origin.
        for (const char16_t* bubble : {u"bubbleQuestLogOn", u"bubbleQuestLogOff"}) {
            addTexture(bubble);
            // Each bubble's skeleton holds one billboard whose texture has the bubble's own name,
            // so drawing that bubble shows up as one quad on that texture name.
            const std::u16string source = u"( root: ( name: 'root' children: [ ( name: 'mark' billboardChannel: "
                                          u"( billboard: ( texture: '" + std::u16string(bubble) +
                                          u"' size: [ 30 30 ] ) ) ) ] ) )";
            testing_support::CaptureStream log;
            database->skeletonManager()->skeleton(Symbol(bubble))->read(database, dictionary(source.c_str()));
        }
        // The islands' definitions come from this script procedure, which yields the two
        // definitions 'home' and 'reef' that the islands added below refer to.
        ASSERT_TRUE(Framework::instance()->scriptManager().defineProcedureFromText(
            String(u"[ ( name: 'home' ) ( name: 'reef' ) ]"), Symbol(u"defineIslands")));
        testing_support::CaptureStream quiet;
        island::Islands& islands = island::Islands::instance();
        islands.defineIslands();
        ASSERT_NE(islands.addIsland(dictionary(u"( name: \"Home\" definition: 'home' )")), nullptr);
        ASSERT_NE(islands.addIsland(dictionary(u"( name: \"Reef\" definition: 'reef' )")), nullptr);
        // Index 0 is Home, the first island added.
        islands.setCurrent(0);
    }
    void TearDown() override {
        // Progression is a shared instance, so without this clear a test's task would still be
        // current in the next test.
        metagame::Progression::instance()->clear();
        GameWidgetFixture::TearDown();
    }

    // The only task, current in the state with the sand dollars spent; its
    // icons require 30 and 10 (or nothing).
    metagame::Task& startTask(const char16_t* island, bool infinite, const char16_t* state, unsigned spent,
                              bool withRequirement = true) {
        // With a requirement the icons need 30 + 10 = 40 sand dollars in all; without one the
        // single icon needs 0, so the meter is already full.
        const std::u16string icons = withRequirement ? u"icons: [ ( sandDollarsRequired: 30 position: [ 0 0 ] ) "
                                                u"( sandDollarsRequired: 10 position: [ 50 0 ] ) ] "
                                              : u"icons: [ ( sandDollarsRequired: 0 ) ] ";
        const std::u16string task = u"( tasks: [ ( name: 'job' island: '" + std::u16string(island) + u"' infinite: '" +
                                    (infinite ? u"true" : u"false") + u"' iconInstructions: \"Fill it\" " + icons +
                                    u") ] )";
        metagame::Progression& progression = *metagame::Progression::instance();
        progression.read(dictionary(task.c_str()));
        testing_support::CaptureStream quiet;   // there is no screen to show
        // The task is made current in the given state with `spent` dollars already paid; the
        // number goes into the script as decimal text.
        progression.resumeTask(Symbol(u"job"),
                               dictionary((u"( state: '" + std::u16string(state) + u"' sandDollarsSpend: " +
                                           std::u16string(String(string::fromUInt(spent)).text()) + u" )")
                                              .c_str()));
        // Valid only because resumeTask has made 'job' the current task.
        return *progression.currentTask();
    }

    // A task widget at the window's origin in an open page.
    GUI::TaskWidget* openTaskWidget() {
        GUI::Page* page = addPage(u"game");
        testing_support::CaptureStream quiet;   // the bar's pictures are placeholders
        auto* widget = new GUI::TaskWidget();
        widget->read(dictionary(u"( name: 'task' )"));
        page->addChild(widget);
        // The page opens only after the widget is its child, so the widget is part of the open
        // page.
        page->open();
        return widget;
    }
    // Whether the widget answers the mouse at its local point.
    static bool hits(const GUI::Widget& widget, const math::Vector2D& local) {
        // contains() works in screen coordinates, so the local point is carried there first.
        return widget.contains(widget.toScreen(local));
    }
    std::size_t drawnOn(GUI::Widget& widget, const std::string& texture) {
        // The drawing stays in `drawing`, so a caller can count other textures from the same
        // render, as the meter test does.
        drawnBy(widget);
        return drawing.quadsOf(texture).size();
    }
};

TEST_F(TaskWidgetsTest, OnlyATaskOfThisIslandThatEndsShowsTheMeter) {
    struct Case {
        const char16_t* island;
        bool infinite;
        bool meter;
    };
    // A finite task on the current island shows the meter; a task on another island, or an
    // infinite one, shows the log label instead.
    const Case cases[] = {{u"home", false, true}, {u"reef", false, false}, {u"home", true, false}};
    GUI::TaskWidget* widget = openTaskWidget();
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.island).toUtf8() + (c.infinite ? " infinite" : ""));
        startTask(c.island, c.infinite, u"fillMeter", 10);
        EXPECT_EQ(GUI::TaskWidget::isMeterShown(), c.meter);
        EXPECT_EQ(drawnOn(*widget, "textQuestMeter"), c.meter ? 1u : 0u);
        EXPECT_EQ(drawing.quadsOf("textQuestLog").size(), c.meter ? 0u : 1u);
        // The button is in its normal state throughout, so the unlit bubble is drawn whatever the
        // label.
        EXPECT_EQ(drawing.quadsOf("bubbleQuestLogOff").size(), 1u);
        // The bar's left part, the log label, the bubble (131 to the right), and beside them.
        EXPECT_EQ(hits(*widget, math::Vector2D(-60.0f, 5.0f)), c.meter);
        EXPECT_EQ(hits(*widget, math::Vector2D(30.0f, 0.0f)), !c.meter);
        EXPECT_TRUE(hits(*widget, math::Vector2D(140.0f, 5.0f)));
        EXPECT_FALSE(hits(*widget, math::Vector2D(160.0f, 40.0f)));
        // Cleared so that the next case's startTask reads a fresh progression with a single task.
        metagame::Progression::instance()->clear();
    }
}

TEST_F(TaskWidgetsTest, SnapSetsTheBarOnlyWhileTheMeterIsShown) {
    GUI::TaskWidget* widget = openTaskWidget();
    startTask(u"reef", false, u"fillMeter", 10);
    widget->read(dictionary(u"( action: ( method: 'snap' ) )"));
    // The task is on 'reef', so the meter is hidden and the snap leaves the bar at 0.
    EXPECT_EQ(widget->progressBar().value(), 0.0f);
    metagame::Progression::instance()->clear();

    startTask(u"home", false, u"fillMeter", 10);
    // A method other than 'snap' leaves the bar where it is.
    widget->read(dictionary(u"( action: ( method: 'other' ) )"));
    EXPECT_EQ(widget->progressBar().value(), 0.0f);
    widget->read(dictionary(u"( action: ( method: 'snap' ) )"));
    // 10 spent of the 40 required gives 10 / 40 = 0.25 at once.
    EXPECT_FLOAT_EQ(widget->progressBar().value(), 0.25f);
    widget->update(1.0f);
    // The bar already stands at its target, so an update does not move it.
    EXPECT_FLOAT_EQ(widget->progressBar().value(), 0.25f);
    // Without a snap the bar slides at a quarter per second.
    metagame::Progression::instance()->currentTask()->addSandDollarsSpent(30);
    widget->update(1.0f);
    // One second at a quarter per second: 0.25 + 0.25 = 0.5, still short of the target 1.
    EXPECT_FLOAT_EQ(widget->progressBar().value(), 0.5f);
}

TEST_F(TaskWidgetsTest, TheBubbleLightsUpOnHoverButNotWhilePressed) {
    GUI::TaskWidget* widget = openTaskWidget();
    const struct {
        std::int32_t state;
        const char* bubble;
    } cases[] = {{GUI::Button::STATE_NORMAL, "bubbleQuestLogOff"},
                 {GUI::Button::STATE_HOVER, "bubbleQuestLogOn"},
                 {GUI::Button::STATE_PRESSED, "bubbleQuestLogOff"}};
    for (const auto& c : cases) {
        widget->setButtonState(c.state);
        EXPECT_EQ(drawnOn(*widget, c.bubble), 1u) << c.state;
        const std::vector<game_widget_testing::Piece> bubble = drawing.quadsOf(c.bubble);
        ASSERT_EQ(bubble.size(), 1u);
        // In every state the bubble's centre stays at (131, 0); pressing does not move it.
        game_widget_testing::expectNear(bubble[0].center(), math::Vector2D(131.0f, 0.0f));
    }
}

TEST_F(TaskWidgetsTest, TheLabelShowsUntilTheIconsArePaidAndNeverWithoutARequirement) {
    GUI::Page* page = addPage(u"game");
    auto* label = new GUI::TaskItemDockLabel();
    page->addChild(label);
    page->open();
    const struct {
        unsigned spent;
        bool withRequirement;
        bool shown;
    } cases[] = {{10, true, true}, {39, true, true}, {40, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spent);
        metagame::Task& task = startTask(u"home", false, u"fillMeter", c.spent, c.withRequirement);
        if (!c.withRequirement) {
            EXPECT_EQ(task.meterFraction(), 1.0f);
        }
        drawnBy(*label);
        EXPECT_EQ(drawing.textIn(0xFFFFFFFFu), c.shown ? "Fillit" : "");
        // The shown label draws two strips; a hidden one draws nothing at all.
        EXPECT_EQ(drawing.stripsDrawn().size(), c.shown ? 2u : 0u);
        metagame::Progression::instance()->clear();
    }
}

TEST_F(TaskWidgetsTest, TheDocksIconsAnimateOnlyWhileTheMeterFills) {
    GUI::Page* page = addPage(u"game");
    auto* dock = new GUI::TaskItemDock();
    dock->read(dictionary(u"( width: 300 height: 100 )"));
    page->addChild(dock);
    page->open();
    // The height is centred on the origin, from -50 to 50, while the width runs from 0 to 300.
    game_widget_testing::expectNear(dock->localBounds(), math::Rectangle(0.0f, -50.0f, 300.0f, 100.0f));
    for (const char16_t* state : {u"fillMeter", u"awaitingInteraction"}) {
        SCOPED_TRACE(String(state).toUtf8());
        // With 35 spent, the second icon's 10 is paid for in both states; only the task's state
        // differs.
        metagame::Task& task = startTask(u"home", false, state, 35);
        const float before = task.icons()[1].stateTime();
        testing_support::CaptureStream quiet;   // the icons' skeletons are placeholders
        dock->update(0.5f);
        // The icon's state time advances only in the 'fillMeter' state.
        EXPECT_EQ(task.icons()[1].stateTime() > before, String(state) == String(u"fillMeter"));
        metagame::Progression::instance()->clear();
    }
}

}  // namespace task_widgets_testing
