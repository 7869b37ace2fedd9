// The clip area: its viewport around the children (nested clip areas restore
// the outer one) and which pointer events reach them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "gui/ClipArea.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"
#include "video/Window.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;
using gui_testing::mouseEvent;

// Notes the window's viewport when it is drawn.
class ViewportProbe : public GUI::Widget {
public:
    void renderSelf(video::Canvas&) override {
        video::Window* window = video::Window::instance();
        seen.push_back(window->viewport());
        depths.push_back(window->viewportCount());
    }
    std::vector<math::Rectangle> seen;
    std::vector<unsigned> depths;
};

class ClipAreaTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
    }
    void TearDown() override {
        GuiFixture::TearDown();
        video::Window::destroyInstance();
    }
    GUI::ClipArea* clipArea(const char16_t* source) {
        auto* area = new GUI::ClipArea();
        area->read(gui_testing::dictionary(source));
        return area;
    }
    video_testing::RecordingCanvas canvas;
    std::vector<std::string> log;   // outlives the pages, whose widgets log their deletion
};

TEST_F(ClipAreaTest, NestedAreasPushTheirOwnRectangleAndRestoreTheOuter) {
    GUI::Page* page = addPage(u"menu");
    GUI::ClipArea* outer = clipArea(u"( area: [ -100 -50 200 100 ] )");
    GUI::ClipArea* inner = clipArea(u"( position: [ 10 10 ] area: [ 0 0 500 20 ] )");
    auto* before = new ViewportProbe();
    auto* innerProbe = new ViewportProbe();
    auto* after = new ViewportProbe();
    inner->addChild(innerProbe);
    outer->addChild(before);
    outer->addChild(inner);
    outer->addChild(after);
    page->addChild(outer);
    page->open();

    video::Window* window = video::Window::instance();
    const unsigned depth = window->viewportCount();
    const math::Rectangle whole = window->viewport();
    page->render(canvas);
    EXPECT_EQ(window->viewportCount(), depth);
    EXPECT_EQ(window->viewport(), whole);
    // The page's origin is the window's middle (400, 300).
    EXPECT_EQ(before->seen, std::vector<math::Rectangle>{math::Rectangle(300, 250, 200, 100)});
    EXPECT_EQ(before->depths, std::vector<unsigned>{depth + 1});
    // Clamped to the window, not to the outer area.
    EXPECT_EQ(innerProbe->seen, std::vector<math::Rectangle>{math::Rectangle(410, 310, 390, 20)});
    EXPECT_EQ(innerProbe->depths, std::vector<unsigned>{depth + 2});
    EXPECT_EQ(after->seen, std::vector<math::Rectangle>{math::Rectangle(300, 250, 200, 100)});

    // A hidden clip area draws nothing and leaves the stack alone.
    outer->setVisible(false);
    page->render(canvas);
    EXPECT_EQ(before->seen.size(), 1u);
    EXPECT_EQ(window->viewportCount(), depth);
}

TEST_F(ClipAreaTest, PointerEventsOutsideTheAreaReachNoChild) {
    GUI::Page* page = addPage(u"menu");
    GUI::ClipArea* area = clipArea(u"( area: [ -50 -50 100 100 ] )");
    // A child that reaches past the area's right edge: (390, 290) to (490, 310).
    auto* child = gui_testing::recordingWidget(log, u"child", 100, 20, 40, 0);
    child->consumes = true;
    area->addChild(child);
    page->addChild(area);
    page->open();

    struct Step {
        Event event;
        bool consumed;
        const char* what;
    };
    const Step steps[] = {
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 420, 300), true, "a press on the inside part"},
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 470, 300), false, "a press on the outside part"},
        {mouseEvent(Event::MOUSE_BUTTON_UP, 470, 300), false, "a release on the outside part"},
        {mouseEvent(Event::MOUSE_MOTION, 470, 300, 0), false, "motion on the outside part"},
        {keyEvent(Event::KEY_DOWN, 'a'), true, "a key, wherever the cursor is"},
    };
    for (const Step& step : steps) EXPECT_EQ(page->handleEvent(step.event), step.consumed) << step.what;
    EXPECT_EQ(log, (std::vector<std::string>{"child mouseDown", "child keyDown"}));

    // An empty area takes no pointer events at all.
    area->read(gui_testing::dictionary(u"( area: [ 0 0 0 0 ] )"));
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 420, 300)));
}

}  // namespace
