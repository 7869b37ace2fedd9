// Tab controls: where the tabs sit, hidden tabs, selection by reading, by
// showing and hiding and by clicks, and the dictionary form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "framework/InputEvent.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/TabControl.h"

namespace {

using framework::Event;
using gui_testing::mouseEvent;

class TabControlTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        page = addPage(u"menu");
        control = new GUI::TabControl(new GUI::TabBox(), new GUI::TabPanel());
        page->addChild(control);   // its origin at (400, 300)
        page->open();
    }

    // Three tabs of 80 by 20 in a control of 300 by 200 and three views.
    void readThreeTabs() {
        views[0] = gui_testing::boxWidget(u"one", 10, 10);
        views[1] = gui_testing::boxWidget(u"two", 10, 10);
        views[2] = gui_testing::boxWidget(u"three", 10, 10);
        bang::Dictionary d = gui_testing::dictionary(
            u"( size: [ 300 200 ] tabSize: [ 80 20 ] tabPadLeft: 10 "
            u"tabs: [ ( text: \"a\" ) ( text: \"b\" ) ( text: \"c\" visible: 'true' ) ] )");
        d.insert(Symbol(u"views"), bang::Token(childIds({views[0], views[1], views[2]})));
        control->read(d);
        control->update(0.0f);
    }
    std::vector<bool> viewsShown() const {
        std::vector<bool> shown;
        for (unsigned i = 0; i < control->panel()->childCount(); ++i)
            shown.push_back(control->panel()->child(i)->isVisible());
        return shown;
    }

    GUI::Page* page = nullptr;
    GUI::TabControl* control = nullptr;
    GUI::Widget* views[3] = {};
};

TEST_F(TabControlTest, TabsSitInARowAndHiddenTabsTakeNoRoom) {
    readThreeTabs();
    GUI::TabBox& box = *control->box();
    ASSERT_EQ(box.tabCount(), 3u);
    const float centres[] = {-100, -20, 60};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(box.tabPosition(i), math::Vector2D(centres[i], 0)) << i;
        EXPECT_EQ(box.tab(i)->position(), math::Vector2D(centres[i], 0)) << i;
    }
    EXPECT_EQ(box.tabRect(2), math::Rectangle(20, -10, 80, 20));
    control->hideTab(1);
    EXPECT_EQ(box.tabPosition(2), math::Vector2D(-20, 0));
    // The strip at the top, the panel below it; or the other way round.
    EXPECT_EQ(box.position(), math::Vector2D(0, 90));
    EXPECT_EQ(control->panel()->position(), math::Vector2D(0, -10));
    EXPECT_EQ(box.localBounds(), math::Rectangle(-150, -10, 300, 20));
    EXPECT_EQ(control->panel()->localBounds(), math::Rectangle(-150, -90, 300, 180));
    control->read(gui_testing::dictionary(u"( tabAbove: 'false' )"));
    control->update(0.0f);
    EXPECT_EQ(box.position(), math::Vector2D(0, -90));
    EXPECT_EQ(control->panel()->position(), math::Vector2D(0, 10));
}

TEST_F(TabControlTest, ReadingSelectsTheFirstTabAndKeepsASelectionAfterwards) {
    readThreeTabs();
    ASSERT_TRUE(control->hasSelection());
    EXPECT_EQ(control->currentTab(), 0u);
    EXPECT_EQ(viewsShown(), (std::vector<bool>{true, false, false}));
    control->selectTab(2);
    control->read(gui_testing::dictionary(u"( tabPadLeft: 0 )"));
    EXPECT_EQ(control->currentTab(), 2u);
    EXPECT_EQ(viewsShown(), (std::vector<bool>{false, false, true}));

    // New tabs drop the selection, and the first visible tab is chosen.
    control->read(gui_testing::dictionary(u"( tabs: [ ( text: \"x\" visible: 'false' ) ( text: \"y\" ) ] )"));
    EXPECT_EQ(control->currentTab(), 1u);
    EXPECT_EQ(viewsShown(), (std::vector<bool>{false, true, false}));
}

TEST_F(TabControlTest, HidingTheSelectedTabSelectsTheFirstVisibleOne) {
    readThreeTabs();
    control->selectTab(1);
    control->hideTab(1);
    EXPECT_TRUE(control->hasSelection());
    EXPECT_EQ(control->currentTab(), 0u);
    control->hideTab(2);   // not selected: the selection stays
    EXPECT_EQ(control->currentTab(), 0u);
    control->hideTab(0);   // the last visible tab
    EXPECT_FALSE(control->hasSelection());
    EXPECT_EQ(viewsShown(), (std::vector<bool>{true, false, false}));
    // Showing a tab with nothing selected selects it.
    control->showTab(2);
    EXPECT_TRUE(control->hasSelection());
    EXPECT_EQ(control->currentTab(), 2u);
    EXPECT_EQ(viewsShown(), (std::vector<bool>{false, false, true}));
    // Selecting a hidden tab shows it.
    control->selectTab(1);
    EXPECT_TRUE(control->box()->tab(1)->isVisible());
}

TEST_F(TabControlTest, ClicksSelectOnlyVisibleTabs) {
    readThreeTabs();
    // The strip spans y 380 to 400; tab 1 is x 340 to 420 on the screen, tab 2 420 to 500.
    page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 400, 390, 0));
    EXPECT_TRUE(control->box()->isHovering());
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 390, framework::MOUSE_BUTTON_RIGHT)));
    EXPECT_EQ(control->currentTab(), 1u);

    // Tab 1 hidden: tab 2 moves into its place, and a click where tab 2 was selects nothing.
    control->selectTab(0);
    control->hideTab(1);
    page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 480, 390, 0));
    EXPECT_FALSE(control->box()->isHovering());
    EXPECT_FALSE(control->box()->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 480, 390)));
    EXPECT_EQ(control->currentTab(), 0u);
    page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 400, 390, 0));
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 390)));
    EXPECT_EQ(control->currentTab(), 2u);
}

TEST_F(TabControlTest, ViewsComeFromTheWidgetTableSkippingMissingIds) {
    GUI::Widget* only = gui_testing::boxWidget(u"only", 10, 10);
    bang::Array ids;
    ids.append(bang::Token(Symbol(u"#widget-missing#")));
    ids.append(childIds({only}).get(0));
    control->setViews(ids);
    ASSERT_EQ(control->panel()->childCount(), 1u);
    EXPECT_EQ(control->panel()->child(0), only);
}

}  // namespace
