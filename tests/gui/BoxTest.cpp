// The box (its rectangle, drawing and which events it swallows) and the title
// bar that drags its page.

#include <gtest/gtest.h>

#include "framework/InputEvent.h"
#include "gui/Box.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/TitleBar.h"
#include "text/TextTesting.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;
using gui_testing::mouseEvent;

class BoxTest : public gui_testing::GuiFixture {};

// A box is centred on its origin by default; with centered false it starts at the origin.
TEST_F(BoxTest, TheBoxRectangleIsCentredOrStartsAtTheOrigin) {
    GUI::Box box;
    box.read(gui_testing::dictionary(u"( size: [ 100 40 ] )"));
    EXPECT_EQ(box.localBounds(), math::Rectangle(-50, -20, 100, 40));
    // Each read only changes what it names: the 100 by 40 size stays.
    box.read(gui_testing::dictionary(u"( centered: 'false' )"));
    EXPECT_EQ(box.localBounds(), math::Rectangle(0, 0, 100, 40));
}

// A box that does not consume events lets presses and motion through, yet still consumes a release
// made on it. Once consumeEvents is set, it takes motion over it and a press inside, then holds
// the press: any motion or release is taken wherever it happens, until the release ends the press.
TEST_F(BoxTest, WhatABoxConsumes) {
    // The page's origin is the window's middle: the box covers (350, 280) to (450, 320).
    struct Step {
        Event event;
        bool consumed;
        const char* what;
    };
    GUI::Box* box = openPageWith<GUI::Box>(u"( size: [ 100 40 ] )");
    const Step passive[] = {
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300), false, "a press inside"},
        {gui_testing::motionEvent(400, 300, 1, 1), false, "motion over it"},
        {mouseEvent(Event::MOUSE_BUTTON_UP, 400, 300), true, "a release on it"},
        {mouseEvent(Event::MOUSE_BUTTON_UP, 600, 300), false, "a release elsewhere"},
    };
    for (const Step& step : passive) EXPECT_EQ(openedPage->handleEvent(step.event), step.consumed) << step.what;

    // Turns consuming on and keeps the size read earlier.
    box->read(gui_testing::dictionary(u"( consumeEvents: 'true' )"));
    const Step consuming[] = {
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 600, 300), false, "a press outside"},
        {gui_testing::motionEvent(600, 300, 1, 1), false, "motion outside"},
        {gui_testing::motionEvent(400, 300, 1, 1), true, "motion over it"},
        {keyEvent(Event::KEY_DOWN, 'a'), false, "a key"},
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300), true, "a press inside"},
        {gui_testing::motionEvent(600, 300, 1, 1), true, "motion elsewhere while pressed"},
        {keyEvent(Event::KEY_UP, 'a'), false, "a key while pressed"},
        {mouseEvent(Event::MOUSE_BUTTON_UP, 600, 300), true, "the release, wherever it is"},
        {mouseEvent(Event::MOUSE_BUTTON_UP, 600, 300), false, "a second release elsewhere"},
    };
    for (const Step& step : consuming) EXPECT_EQ(openedPage->handleEvent(step.event), step.consumed) << step.what;
    // The last release ended the press.
    EXPECT_FALSE(box->isPressed());

    // A hidden box swallows nothing.
    box->setVisible(false);
    // Both the press and the release on a hidden box are let through.
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 400, 300)));
}

// When a definition gives both, the gradient is used; a later colour turns it off, and a gradient
// of fewer than four colours is ignored.
TEST_F(BoxTest, TheGradientWinsOverTheColour) {
    GUI::Box* box = openPageWith<GUI::Box>(
        u"( size: [ 10 10 ] color: [ 1 0 0 1 ] gradient: [ [ 1 0 0 1 ] [ 0 1 0 1 ] [ 0 0 1 1 ] [ 1 1 1 1 ] ] )");
    EXPECT_TRUE(box->isGradientOn());
    box->read(gui_testing::dictionary(u"( color: [ 0 0 0 1 ] )"));
    EXPECT_FALSE(box->isGradientOn());
    box->read(gui_testing::dictionary(u"( gradient: [ [ 1 0 0 1 ] ] )"));   // too short: kept off
    EXPECT_FALSE(box->isGradientOn());
}

// The bar is 100 by 20 about the page's origin at (400, 300), so it covers y 290 to 310 and (400,
// 400) misses it. Once the drag starts, the page follows every motion's delta, on or off the bar,
// and a release of any button ends it.
TEST_F(BoxTest, TheTitleBarDragsItsPage) {
    auto* bar = openPageWith<GUI::TitleBar>(u"( )");
    gui_testing::shapeAsBox(bar, u"bar", 100, 20, 0, 0);
    const math::Vector2D start = openedPage->position();

    // The second button neither drags nor raises.
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300, framework::MOUSE_BUTTON_RIGHT)));
    EXPECT_FALSE(bar->isDragging());
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 400)));

    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_TRUE(bar->isDragging());
    EXPECT_TRUE(openedPage->handleEvent(gui_testing::motionEvent(420, 305, 20, 5)));
    EXPECT_TRUE(openedPage->handleEvent(gui_testing::motionEvent(500, 500, 10, 5)));   // off the bar: the drag goes on
    // The two deltas add up to (20 + 10, 5 + 5).
    EXPECT_EQ(openedPage->position(), start + math::Vector2D(30, 10));
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 500, 500, framework::MOUSE_BUTTON_MIDDLE)));
    EXPECT_FALSE(bar->isDragging());
    // The drag is over, so motion is let through and the page no longer moves.
    EXPECT_FALSE(openedPage->handleEvent(gui_testing::motionEvent(500, 500, 10, 5)));
    EXPECT_EQ(openedPage->position(), start + math::Vector2D(30, 10));
}

}  // namespace

namespace {

// This fixture records what a page draws on its canvas.
class BoxDrawingTest : public text_testing::TextFixture {};

// A box is drawn as one strip of four corners, the left edge and then the right, the higher y
// first on each edge, in its colour.
TEST_F(BoxDrawingTest, ABoxFillsItsRectangleInOneColourOrAGradient) {
    GUI::Box* box = openPageWith<GUI::Box>(u"( size: [ 100 40 ] centered: 'false' color: [ 1 0 0 1 ] )");
    openedPage->render(canvas);
    std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].corners, (std::vector<math::Vector2D>{{0, 40}, {0, 0}, {100, 40}, {100, 0}}));
    EXPECT_EQ(strips[0].color, text_testing::packed(1, 0, 0, 1));

    // The first gradient colour is the upper left corner's.
    box->read(gui_testing::dictionary(u"( gradient: [ [ 0 1 0 1 ] [ 0 0 1 1 ] [ 1 1 1 1 ] [ 0 0 0 1 ] ] )"));
    // Clears what the canvas recorded, so the second render is checked alone.
    canvas.forget();
    openedPage->render(canvas);
    strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].color, text_testing::packed(0, 1, 0, 1));
}

// Under the normal blend, a fill with alpha 0 on every colour is skipped; any non-zero alpha, or
// any other blend mode, still draws one strip.
TEST_F(BoxDrawingTest, AWhollyTransparentFillBlendedNormallyDrawsNothing) {
    // Such a box changes no pixel; a fill that could change one still draws.
    struct Case {
        const char16_t* source;
        std::size_t strips;
    };
    const Case cases[] = {
        {u"( color: [ 1 1 1 0 ] blend: 'normal' )", 0u},
        {u"( gradient: [ [ 1 0 0 0 ] [ 0 1 0 0 ] [ 0 0 1 0 ] [ 1 1 1 0 ] ] blend: 'normal' )", 0u},
        {u"( color: [ 1 1 1 0.01 ] blend: 'normal' )", 1u},
        {u"( gradient: [ [ 1 0 0 0 ] [ 0 1 0 0 ] [ 0 0 1 0.5 ] [ 1 1 1 0 ] ] blend: 'normal' )", 1u},
        {u"( color: [ 1 1 1 0 ] blend: 'additive' )", 1u},
        {u"( color: [ 1 1 1 0 ] blend: 'modulate' )", 1u},
        {u"( color: [ 1 1 1 0 ] blend: 'sourceOnly' )", 1u},
    };
    // A box of the default blend style, transparent from the start.
    GUI::Box* box = openPageWith<GUI::Box>(u"( size: [ 100 40 ] color: [ 0 0 0 0 ] )");
    openedPage->render(canvas);
    EXPECT_TRUE(canvas.strips().empty());
    for (const Case& one : cases) {
        box->read(gui_testing::dictionary(one.source));
        canvas.forget();
        openedPage->render(canvas);
        EXPECT_EQ(canvas.strips().size(), one.strips) << String(one.source).toUtf8();
    }
}

// Skipping the draw does not touch input handling: the invisible fill still consumes the press and
// keeps it.
TEST_F(BoxDrawingTest, AnUndrawnBoxStillSwallowsEvents) {
    GUI::Box* box = openPageWith<GUI::Box>(u"( size: [ 100 40 ] color: [ 0 0 0 0 ] consumeEvents: 'true' )");
    openedPage->render(canvas);
    EXPECT_TRUE(canvas.strips().empty());
    EXPECT_TRUE(openedPage->handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_TRUE(box->isPressed());
}

}  // namespace
