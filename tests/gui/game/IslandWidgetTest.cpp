// The island view: the current island gets the frame, the drawing and the
// input first, whatever the widget's own state, and a change of island needs
// nothing of the widget.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/game/GameWidgetTesting.h"
#include "gui/game/IslandWidget.h"
#include "island/GameServices.h"
#include "island/Island.h"

namespace island_widget_test {

using gui_testing::dictionary;
using Log = std::vector<std::string>;

// The shop as the island reaches it (islands in state 1 hand it their frame,
// drawing and input), noting each call.
class NotingShop : public island::GameServices {
public:
    explicit NotingShop(Log& log) : m_log(log) {}
    void updateShop(float) override { m_log.push_back("shop update"); }
    void drawShop(video::Canvas&) override { m_log.push_back("shop draw"); }
    bool shopHandleEvent(const framework::Event&) override {
        m_log.push_back("shop event");
        return takesEvents;
    }

    bool takesEvents = true;

private:
    Log& m_log;
};

class IslandWidgetTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        auto made = std::make_unique<NotingShop>(log);
        noting = made.get();
        island::installGameServices(std::move(made));
        page = addPage(u"game");
        widget = new GUI::IslandWidget();
        widget->read(dictionary(u"( name: 'island' )"));
        page->addChild(widget);
        // A button over the island that takes every event it gets.
        child = gui_testing::recordingWidget(log, u"button", 800, 600);
        child->consumes = true;
        widget->addChild(child);
        page->open();
    }
    void TearDown() override {
        island::installGameServices(nullptr);
        GameWidgetFixture::TearDown();
    }

    // The islands "Home" (in the shop) and "Reef" (inactive); Home is current.
    void makeIslands() {
        ASSERT_TRUE(Framework::instance()->scriptManager().defineProcedureFromText(
            String(u"[ ( name: 'home' ) ( name: 'reef' ) ]"), Symbol(u"defineIslands")));
        island::Islands& islands = island::Islands::instance();
        islands.defineIslands();
        home = islands.addIsland(dictionary(u"( name: \"Home\" definition: 'home' )"));
        reef = islands.addIsland(dictionary(u"( name: \"Reef\" definition: 'reef' )"));
        ASSERT_TRUE(home && reef);
        islands.setCurrent(0);
        home->setState(island::Island::SHOP);
    }
    // What one frame does: an update, a drawing and a motion event offered
    // to the page; answers whether the event was taken.
    bool frame() {
        widget->update(0.5f);
        drawnBy(*page);
        return page->handleEvent(gui_testing::motionEvent(400, 300, 1, 1));
    }

    Log log;
    NotingShop* noting = nullptr;
    GUI::Page* page = nullptr;
    GUI::IslandWidget* widget = nullptr;
    gui_testing::RecordingWidget* child = nullptr;
    island::Island* home = nullptr;
    island::Island* reef = nullptr;
};

TEST_F(IslandWidgetTest, TheIslandGoesFirstAndAnEventItTakesNeverReachesTheChildren) {
    makeIslands();
    log.clear();
    EXPECT_TRUE(frame());
    EXPECT_EQ(log, Log({"shop update", "shop draw", "button drawn", "button overlay", "shop event"}));
    EXPECT_FLOAT_EQ(home->stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(reef->stateTime(), 0.0f);

    // What the island leaves goes to the children.
    log.clear();
    noting->takesEvents = false;
    EXPECT_TRUE(page->handleEvent(gui_testing::motionEvent(400, 300, 1, 1)));
    EXPECT_EQ(log, Log({"shop event", "button mouseMove"}));
}

TEST_F(IslandWidgetTest, AnInvisibleIslandWidgetStillPassesEventsToTheIsland) {
    makeIslands();
    widget->setVisible(false);
    log.clear();
    EXPECT_TRUE(page->handleEvent(gui_testing::motionEvent(400, 300, 1, 1)));
    EXPECT_EQ(log, Log({"shop event"}));

    // Not taken by the island: the widget itself takes no input now.
    log.clear();
    noting->takesEvents = false;
    EXPECT_FALSE(page->handleEvent(gui_testing::motionEvent(400, 300, 1, 1)));
    EXPECT_EQ(log, Log({"shop event"}));
}

TEST_F(IslandWidgetTest, AnotherCurrentIslandGetsTheNextFrameWithoutAWordToTheWidget) {
    makeIslands();
    island::Islands::instance().setCurrent(1);   // Home goes inactive; Reef takes no input
    log.clear();
    EXPECT_TRUE(frame());
    EXPECT_EQ(log, Log({"button drawn", "button overlay", "button mouseMove"}));
    EXPECT_FLOAT_EQ(reef->stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(home->stateTime(), 0.0f);

    island::Islands::instance().setCurrent(0);
    home->setState(island::Island::SHOP);
    log.clear();
    EXPECT_TRUE(frame());
    EXPECT_EQ(log, Log({"shop update", "shop draw", "button drawn", "button overlay", "shop event"}));
    EXPECT_FLOAT_EQ(home->stateTime(), 0.5f);
}

TEST_F(IslandWidgetTest, WithoutIslandsTheWidgetIsAPlainWidget) {
    log.clear();
    EXPECT_TRUE(frame());
    EXPECT_EQ(log, Log({"button drawn", "button overlay", "button mouseMove"}));
}

}  // namespace island_widget_test
