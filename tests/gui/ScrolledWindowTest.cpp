// Scrolled windows: which bars show for which contents, where the contents
// sit, paging, scrolling into view and by a distance, where input goes and
// the dictionary form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "framework/InputEvent.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/ScrolledWindow.h"
#include "gui/Slider.h"

namespace {

using framework::Event;
using gui_testing::mouseEvent;

using Log = std::vector<std::string>;

GUI::Slider* newBar() { return new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()); }

class CountingScrollListener : public GUI::ScrollListener {
public:
    void scrolled(GUI::ScrolledWindow*) override { ++count; }
    int count = 0;
};

class ScrolledWindowTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        page = addPage(u"menu");
        window = new GUI::ScrolledWindow(newBar(), newBar());
        page->addChild(window);   // its origin at (400, 300)
        window->setSize(math::Vector2D(200, 200));
        page->open();
    }

    // Contents of the size, centred on the contents' origin.
    GUI::Widget* fill(float width, float height) {
        GUI::Widget* box = gui_testing::boxWidget(u"box", width, height);
        window->addContent(box);
        window->layoutChanged();
        return box;
    }
    bool hShown() const { return window->horizontalBar().isVisible(); }
    bool vShown() const { return window->verticalBar().isVisible(); }
    // The contents' extent on the screen.
    math::Rectangle shown() const { return window->contents().screenBounds(); }

    GUI::Page* page = nullptr;
    GUI::ScrolledWindow* window = nullptr;
};

TEST_F(ScrolledWindowTest, BarsShowOnlyForContentsThatDoNotFit) {
    struct Case {
        const char* what;
        float width, height;
        bool enableH;
        bool h, v;
        math::Vector2D min, max;
    };
    const Case cases[] = {
        {"wide", 300, 100, true, true, false, {-100, -80}, {100, 100}},
        // Tall: the vertical bar leaves 180 across, too little for 190.
        {"tall and nearly as wide", 190, 300, true, true, true, {-100, -80}, {80, 100}},
        {"tall and narrow", 100, 300, true, false, true, {-100, -100}, {80, 100}},
        {"fits", 200, 200, true, false, false, {-100, -100}, {100, 100}},
        {"wide without a horizontal bar", 300, 100, false, false, false, {-100, -100}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->read(gui_testing::dictionary(c.enableH ? u"( enableSliderH: 'true' )" : u"( enableSliderH: 'false' )"));
        window->contents().clearChildren();
        fill(c.width, c.height);
        EXPECT_EQ(hShown(), c.h);
        EXPECT_EQ(vShown(), c.v);
        math::Vector2D min, max;
        window->contentArea(min, max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        // At (0, 0) the contents' left and top edges meet the viewport's.
        EXPECT_FLOAT_EQ(shown().m_x, 300);
        EXPECT_FLOAT_EQ(shown().m_y + shown().m_h, 400);
    }
    // Both bars: the vertical one stops above the horizontal one.
    window->read(gui_testing::dictionary(u"( enableSliderH: 'true' )"));
    window->contents().clearChildren();
    fill(190, 300);
    EXPECT_EQ(window->verticalBar().position(), math::Vector2D(90, 10));
    EXPECT_EQ(window->verticalBar().extent(), 90);
    EXPECT_EQ(window->horizontalBar().position(), math::Vector2D(-10, -90));
    EXPECT_EQ(window->horizontalBar().extent(), 90);
}

TEST_F(ScrolledWindowTest, APageStepIsTheVisibleShare) {
    CountingScrollListener listener;
    window->addScrollListener(&listener);
    fill(300, 100);
    EXPECT_FLOAT_EQ(window->horizontalBar().percentVisible(), 200.0f / 300.0f);
    listener.count = 0;
    window->sliderPageForward(&window->horizontalBar());
    EXPECT_FLOAT_EQ(window->percent().x, 2.0f / 3.0f);
    EXPECT_EQ(window->percent().y, 0);   // aligned to the top
    EXPECT_FLOAT_EQ(window->horizontalBar().percent(), 2.0f / 3.0f);
    EXPECT_NEAR(shown().m_x, 300 - 100 * 2.0f / 3.0f, 1e-3);
    window->sliderPageForward(&window->horizontalBar());
    EXPECT_EQ(window->percent().x, 1);
    EXPECT_FLOAT_EQ(shown().m_x + shown().m_w, 500);   // the right edges meet
    window->sliderPageBack(&window->horizontalBar());
    EXPECT_FLOAT_EQ(window->percent().x, 1.0f / 3.0f);
    EXPECT_EQ(listener.count, 3);

    // A drag of the bar's handle scrolls through sliderMoved.
    window->horizontalBar().setPercent(0.5f);
    window->sliderMoved(&window->horizontalBar());
    EXPECT_FLOAT_EQ(window->percent().x, 0.5f);
    EXPECT_FLOAT_EQ(shown().m_x, 250);

    // scrollBy: 50 pixels to the right of 100 to spare.
    window->scrollBy(math::Vector2D(50, 0));
    EXPECT_FLOAT_EQ(window->percent().x, 1.0f);
}

TEST_F(ScrolledWindowTest, EnsureVisibleScrollsTheLeastThatShowsTheRectangle) {
    fill(100, 600);   // only the vertical bar: the view is (300, 200) to (480, 400)
    ASSERT_TRUE(vShown());
    ASSERT_FALSE(hShown());
    window->ensureVisible(math::Rectangle(350, 250, 20, 20), true, true);
    EXPECT_EQ(window->percent(), math::Vector2D(0, 0));
    // 100 pixels below the view: its bottom comes to the view's bottom.
    window->ensureVisible(math::Rectangle(350, 100, 20, 20), true, true);
    EXPECT_FLOAT_EQ(window->percent().y, 100.0f / 400.0f);
    EXPECT_FLOAT_EQ(shown().m_y, 300 - 200 - 300 + 100);
    // Not asked vertically: nothing.
    window->ensureVisible(math::Rectangle(350, -100, 20, 20), true, false);
    EXPECT_FLOAT_EQ(window->percent().y, 0.25f);
    // Taller than the view: its top part is shown.
    window->ensureVisible(math::Rectangle(350, 0, 20, 500), false, true);
    EXPECT_FLOAT_EQ(window->percent().y, 0.25f - 100.0f / 400.0f);
}

TEST_F(ScrolledWindowTest, ContentsThatFitFollowTheAlignment) {
    window->read(gui_testing::dictionary(u"( alignH: 'center' alignV: 'middle' )"));   // unknown names centre
    EXPECT_EQ(window->alignH(), GUI::ScrolledWindow::ALIGN_CENTER);
    EXPECT_EQ(window->alignV(), GUI::ScrolledWindow::ALIGN_CENTER);
    fill(50, 40);
    EXPECT_EQ(shown(), math::Rectangle(375, 280, 50, 40));
    window->read(gui_testing::dictionary(u"( alignH: 'right' alignV: 'bottom' )"));
    EXPECT_EQ(shown(), math::Rectangle(450, 200, 50, 40));
    window->read(gui_testing::dictionary(u"( alignH: 'none' alignV: 'none' percent: [ 0 0 ] )"));
    EXPECT_EQ(shown(), math::Rectangle(300, 360, 50, 40));
}

TEST_F(ScrolledWindowTest, InputReachesTheBarsAndTheContentsOnlyWhereTheyShow) {
    Log log;
    GUI::Widget* box = gui_testing::recordingWidget(log, u"box", 190, 300);
    static_cast<gui_testing::RecordingWidget*>(box)->consumes = true;
    window->addContent(box);
    window->layoutChanged();
    ASSERT_TRUE(hShown() && vShown());
    // The square between the bars: nothing takes it.
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 490, 210)));
    EXPECT_TRUE(log.empty());
    // Outside the window: nothing either.
    EXPECT_FALSE(window->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300)));
    EXPECT_TRUE(log.empty());
    // In the viewport the contents decide.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 350, 300)));
    EXPECT_EQ(log, Log{"box mouseDown"});
    // On the vertical bar's track: a page down.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 490, 260)));
    EXPECT_FLOAT_EQ(window->percent().y, 180.0f / 300.0f);
    EXPECT_EQ(log.size(), 1u);
    window->removeContent(box);   // while the log lives
}

TEST_F(ScrolledWindowTest, ContentsComeFromTheWidgetTableSkippingMissingIds) {
    GUI::Widget* first = gui_testing::boxWidget(u"first", 10, 10);
    GUI::Widget* second = gui_testing::boxWidget(u"second", 10, 10);
    bang::Array ids = childIds({first});
    ids.append(bang::Token(Symbol(u"#widget-missing#")));
    ids.append(bang::Token(4.0f));
    const bang::Array more = childIds({second});
    ids.append(more.get(0));
    window->setContents(ids);
    ASSERT_EQ(window->contents().childCount(), 2u);
    EXPECT_EQ(window->contents().child(0), first);
    EXPECT_EQ(window->contents().child(1), second);

    // Reading "contents" replaces them; "percent" is written back.
    GUI::Widget* third = gui_testing::boxWidget(u"third", 400, 400);
    bang::Dictionary d;
    d.insert(Symbol(u"contents"), bang::Token(childIds({third})));
    window->read(d);
    ASSERT_EQ(window->contents().childCount(), 1u);
    EXPECT_EQ(window->contents().child(0), third);
    ASSERT_TRUE(hShown() && vShown());
    window->read(gui_testing::dictionary(u"( percent: [ 0.5 0.25 ] )"));
    EXPECT_EQ(window->percent(), math::Vector2D(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(window->verticalBar().percent(), 0.25f);
    bang::Dictionary written;
    window->write(written);
    const bang::Token* percent = written.lookup(Symbol(u"percent"));
    ASSERT_NE(percent, nullptr);
    ASSERT_EQ(percent->type(), bang::TYPE_ARRAY);
    ASSERT_EQ(percent->array().size(), 2u);
    EXPECT_FLOAT_EQ(percent->array().get(0).number(), 0.5f);
    EXPECT_FLOAT_EQ(percent->array().get(1).number(), 0.25f);
}

}  // namespace
