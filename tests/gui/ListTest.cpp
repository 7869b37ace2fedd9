// Lists: the refresh cycle and what a click or double click on an entry does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GuiTesting.h"
#include "gui/List.h"
#include "gui/Page.h"

namespace {

using gui_testing::mouseEvent;
using gui_testing::notes;

using Log = std::vector<std::string>;

// A list of `count` entries of its item size.
class NumberList : public GUI::List {
public:
    // Counts each build and adds `count` items of the current item size.
    void createItems() override {
        ++builds;
        for (unsigned i = 0; i < count; ++i) addChild(new GUI::ListItem(this, itemSize()));
    }
    // A negative selection means none; selectedIndex is used only through hasSelection.
    bool hasSelection() const override { return selection >= 0; }
    unsigned selectedIndex() const override { return static_cast<unsigned>(selection); }

    unsigned count = 3;
    int selection = -1;
    int builds = 0;
};

// What a scrolled window hears from the list inside it.
class Viewport : public GUI::Widget {
public:
    // Logs the notice and returns itself.
    GUI::Widget* layoutChanged() override {
        log.push_back("layoutChanged");
        return this;
    }
    // Logs the rectangle truncated to ints and whether both axes were asked for.
    void ensureVisible(const math::Rectangle& r, bool horizontally, bool vertically) override {
        log.push_back("ensureVisible " + std::to_string(int(r.m_x)) + " " + std::to_string(int(r.m_y)) + " " +
                      std::to_string(int(r.m_w)) + " " + std::to_string(int(r.m_h)) +
                      (horizontally && vertically ? " both" : " not both"));
    }
    Log log;
};

class ListTest : public gui_testing::GuiFixture {
protected:
    // The list sits inside the viewport on the page. Its onChildSelect script notes `this`, which
    // shows as the list's name. The notes are cleared after opening, so only the test's own events
    // count.
    void SetUp() override {
        GuiFixture::SetUp();
        page = addPage(u"menu");
        viewport = new Viewport();
        page->addChild(viewport);
        list = new NumberList();
        list->read(gui_testing::dictionary(u"( name: 'saves' onChildSelect: { this note } )"));
        viewport->addChild(list);   // its origin at (400, 300)
        page->open();
        notes().clear();
    }

    GUI::Page* page = nullptr;
    Viewport* viewport = nullptr;
    NumberList* list = nullptr;
};

TEST_F(ListTest, RefreshStacksTheEntriesDownAndShowsTheSelection) {
    list->selection = 2;
    list->refresh();
    ASSERT_EQ(list->childCount(), 3u);
    // Entries are 21 apart, a 20-high item plus 1. The third at y -52 puts its 200 by 20 box at
    // screen top 300 - 52 - 10 = 238 and left 400 - 100 = 300.
    const float ys[] = {-10, -31, -52};
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(list->child(i)->position(), math::Vector2D(0, ys[i])) << i;
    // The third entry, 200 by 20 around (400, 248).
    EXPECT_EQ(viewport->log, (Log{"layoutChanged", "ensureVisible 300 238 200 20 both"}));
    EXPECT_TRUE(static_cast<GUI::ListItem*>(list->child(2))->isSelectedItem());
    EXPECT_FALSE(static_cast<GUI::ListItem*>(list->child(0))->isSelectedItem());

    // A second refresh replaces the entries.
    list->count = 1;
    // With no selection, the refresh below logs no ensureVisible.
    list->selection = -1;
    viewport->log.clear();
    list->refresh();
    EXPECT_EQ(list->builds, 2);
    EXPECT_EQ(list->childCount(), 1u);
    EXPECT_EQ(list->child(0)->position(), math::Vector2D(0, -10));
    EXPECT_EQ(viewport->log, Log{"layoutChanged"});
}

TEST_F(ListTest, TheRefreshActionRebuildsAndOtherMethodsDoNothing) {
    // The unknown method 'sort' builds nothing, but the item size is taken.
    list->read(gui_testing::dictionary(u"( itemSize: [ 100 30 ] action: ( method: 'sort' ) )"));
    EXPECT_EQ(list->builds, 0);
    list->read(gui_testing::dictionary(u"( action: ( method: 'refresh' ) )"));
    EXPECT_EQ(list->builds, 1);
    ASSERT_EQ(list->childCount(), 3u);
    EXPECT_EQ(list->child(1)->localBounds(), math::Rectangle(-50, -15, 100, 30));
    // With 30-high items the spacing is 31: -15 - 31 = -46.
    EXPECT_EQ(list->child(1)->position(), math::Vector2D(0, -46));
}

TEST_F(ListTest, AClickSelectsAndADoubleClickSelectsAgain) {
    list->refresh();
    viewport->log.clear();
    // The second entry spans y 259 to 279 on the screen.
    EXPECT_TRUE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 270, 1, 1)));
    EXPECT_EQ(notes(), Log{"'saves'"});
    // A double click on the same entry selects and notes again.
    EXPECT_TRUE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 270, 1, 2)));
    EXPECT_EQ(notes(), (Log{"'saves'", "'saves'"}));
    EXPECT_EQ(viewport->log, (Log{"ensureVisible 300 259 200 20 both", "ensureVisible 300 259 200 20 both"}));

    // Between the entries and beside them nothing is taken.
    EXPECT_FALSE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 600, 270)));
    EXPECT_EQ(notes().size(), 2u);
}

TEST_F(ListTest, AListWithoutAScriptReactsOnlyThroughItsEntries) {
    class CountingItem : public GUI::ListItem {
    public:
        CountingItem(GUI::List* list, int& clicks, int& doubles)
            : ListItem(list, math::Vector2D(50, 50)), m_clicks(clicks), m_doubles(doubles) {}
        void selected() override { ++m_clicks; }
        void doubleClicked() override { ++m_doubles; }

    private:
        int& m_clicks;
        int& m_doubles;
    };
    // This list has no onChildSelect script.
    NumberList* quiet = new NumberList();
    quiet->count = 0;
    page->addChild(quiet);
    int clicks = 0;
    int doubles = 0;
    // A 50 by 50 item at the page origin, under the click at (400, 300).
    quiet->addChild(new CountingItem(quiet, clicks, doubles));
    page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300, 1, 1));
    page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300, 1, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    // A null child with an empty script adds no notes.
    quiet->childSelected(nullptr);   // an empty script: nothing runs
    EXPECT_TRUE(notes().empty());
}

}  // namespace
