// The border widget: its frame rectangles, the hit test on the band only, and
// dragging its page.

#include <gtest/gtest.h>

#include "framework/InputEvent.h"
#include "gui/Border.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "text/TextTesting.h"

namespace {

using framework::Event;
using gui_testing::mouseEvent;

class BorderTest : public gui_testing::GuiFixture {};

// By default the band lies outside the size, so outer grows by the width on every side; with
// outside false, inner shrinks instead; with centered false, inner starts at the origin. The hit
// point is in the band and the miss point is in the hole or beyond it.
TEST_F(BorderTest, FrameRectanglesBoundsAndTheBandHitTest) {
    struct Case {
        const char16_t* source;
        math::Rectangle inner, outer;
        math::Vector2D hit, miss;
    };
    const Case cases[] = {
        {u"( size: [ 100 50 ] width: 2 )", {-50, -25, 100, 50}, {-52, -27, 104, 54}, {-51, 0}, {0, 0}},
        {u"( size: [ 100 50 ] width: 2 outside: 'false' )", {-48, -23, 96, 46}, {-50, -25, 100, 50}, {-49, 0}, {-51, 0}},
        {u"( size: [ 100 50 ] width: 2 centered: 'false' )", {0, 0, 100, 50}, {-2, -2, 104, 54}, {101, 10}, {50, 25}},
    };
    for (const Case& c : cases) {
        GUI::Border border;   // outside a page: local and screen coordinates agree
        border.read(gui_testing::dictionary(c.source));
        const GUI::FrameRectangles frame = border.rectangles();
        EXPECT_EQ(frame.inner, c.inner);
        EXPECT_EQ(frame.outer, c.outer);
        EXPECT_EQ(border.localBounds(), c.outer);
        EXPECT_TRUE(border.contains(c.hit));
        EXPECT_FALSE(border.contains(c.miss));
        // 200 is past the outer edge in every case.
        EXPECT_FALSE(border.contains(math::Vector2D(200, 0)));
    }
    // Explicit bounds replace the band.
    GUI::Border bounded;
    bounded.read(gui_testing::dictionary(u"( size: [ 100 50 ] width: 2 )"));
    gui_testing::shapeAsBox(&bounded, u"bounded", 20, 20, 0, 0);
    EXPECT_TRUE(bounded.contains(math::Vector2D(0, 0)));
    EXPECT_FALSE(bounded.contains(math::Vector2D(-51, 0)));
    EXPECT_EQ(bounded.localBounds(), math::Rectangle(-10, -10, 20, 20));
}

// The page's origin is at (400, 300), so the band's left side covers x 348 to 350: 349 is on the
// band and (400, 300) is in the hole.
TEST_F(BorderTest, ADraggableBorderDragsItsPage) {
    GUI::Border* border = openPageWith<GUI::Border>(u"( size: [ 100 50 ] width: 2 draggable: 'true' )");
    const math::Vector2D start = openedPage->position();
    // The second button, and the first in the frame's hole, start nothing.
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 349, 300, framework::MOUSE_BUTTON_RIGHT)));
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_FALSE(border->isDragging());
    // Motion without a drag under way is not consumed.
    EXPECT_FALSE(openedPage->handleEvent(gui_testing::motionEvent(400, 300, 5, 5)));

    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 349, 300)));
    EXPECT_TRUE(border->isDragging());
    // The page moves by the motion's last two values, (30, 10), not to the cursor.
    EXPECT_TRUE(openedPage->handleEvent(gui_testing::motionEvent(379, 310, 30, 10)));
    EXPECT_EQ(openedPage->position(), start + math::Vector2D(30, 10));
    // Any button's release ends the drag, wherever it happens.
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 10, 10, framework::MOUSE_BUTTON_RIGHT)));
    EXPECT_FALSE(border->isDragging());
    // After the release, motion is no longer consumed and the page stays where the drag left it.
    EXPECT_FALSE(openedPage->handleEvent(gui_testing::motionEvent(10, 10, 30, 10)));
    EXPECT_EQ(openedPage->position(), start + math::Vector2D(30, 10));
}

TEST_F(BorderTest, ABorderThatIsNotDraggableConsumesNothing) {
    openPageWith<GUI::Border>(u"( size: [ 100 50 ] width: 2 )");
    // A band press is not consumed unless the border is draggable, and neither is its release.
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 349, 300)));
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 349, 300)));
}

}  // namespace

namespace {

// This fixture records what a page draws on its canvas.
class BorderDrawingTest : public text_testing::TextFixture {};

// The whole band is drawn as a single strip of 16 corners in its first, light colour.
TEST_F(BorderDrawingTest, ABorderDrawsItsFrameBand) {
    openPageWith<GUI::Border>(u"( size: [ 100 50 ] width: 2 colorLight: [ 1 1 1 1 ] colorMedium: [ 0.5 0.5 0.5 1 ]"
                              u" colorDark: [ 0 0 0 1 ] )");
    openedPage->render(canvas);
    const std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    ASSERT_EQ(strips[0].corners.size(), 16u);
    // The strip starts at the outer upper-left corner, then the inner one.
    EXPECT_EQ(strips[0].corners[0], math::Vector2D(-52, 27));
    // In the drawn corners y grows upward, so the outer rectangle's top at y -27 appears here as
    // 27.
    EXPECT_EQ(strips[0].corners[1], math::Vector2D(-50, 25));
    EXPECT_EQ(strips[0].color, text_testing::packed(1, 1, 1, 1));
}

}  // namespace
