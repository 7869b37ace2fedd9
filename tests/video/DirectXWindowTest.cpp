/*
 * Checks DirectXWindow against the fake device that FakeDeviceTest provides. Each test calls
 * openWindow, which gives an 800x600 window, then drives the viewport stack, the clip, the
 * resolution, the size, activation or fullscreen. It checks the window's answers and the text
 * calls the fake records. Window rectangles have their y measured from the bottom, and they reach
 * the device measured from the top, so device y = 600 - y - h. Anything set on fake or shell
 * before openWindow, such as a failing call or a turned display, shapes how the window is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/Rectangle.h"
#include "video/DirectXWindow.h"
#include "video/VideoTesting.h"

namespace {

using math::Rectangle;
using video_testing::FakeDeviceTest;
using video_testing::RecordingCanvas;

class DirectXWindowTest : public FakeDeviceTest {
protected:
    // Gives the newest setViewport call the fake recorded, or an empty string when there is none,
    // so a test can compare it with the exact text the window sent.
    std::string lastViewport() const {
        const std::vector<std::string> set = fake->callsStartingWith("setViewport");
        return set.empty() ? std::string() : set.back();
    }
};

// Uses exact equality rather than a tolerance, because clipping and rounding must land on these
// whole values exactly.
void expectExactRectangle(const Rectangle& actual, float x, float y, float w, float h) {
    EXPECT_EQ(actual.m_x, x);
    EXPECT_EQ(actual.m_y, y);
    EXPECT_EQ(actual.m_w, w);
    EXPECT_EQ(actual.m_h, h);
}

TEST_F(DirectXWindowTest, OpeningMakesTheDeviceAndTheFullWindowViewport) {
    video::DirectXWindow& window = openWindow();
    EXPECT_TRUE(context().ready());
    EXPECT_TRUE(window.isActive());
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.pixelSize().w, 800u);
    EXPECT_EQ(window.size().y, 600.0f);
    EXPECT_EQ(window.center().x, 400.0f);
    EXPECT_EQ(window.viewportCount(), 1u);
    expectExactRectangle(window.viewport(), 0, 0, 800, 600);
    EXPECT_EQ(lastViewport(), "setViewport 0 0 800 600 0 1");
    EXPECT_EQ(window.asDirectXWindow(), &window);
    EXPECT_EQ(window.asOtherWindow(), nullptr);
}

TEST_F(DirectXWindowTest, PushedViewportsAreClippedToTheWindow) {
    video::DirectXWindow& window = openWindow();
    struct Case {
        Rectangle pushed;
        Rectangle stored;
    };
    // Worked cases: (-10,20,100,50) loses the 10 left of x=0 and keeps width 90. (750,580,100,50)
    // keeps 800-750=50 by 600-580=20. A rectangle wholly past the right edge keeps its height but
    // gets width 0 at x=800. One wholly below and left of the window collapses to all zeros.
    const Case cases[] = {
        {Rectangle(-10, 20, 100, 50), Rectangle(0, 20, 90, 50)},
        {Rectangle(900, 0, 10, 10), Rectangle(800, 0, 0, 10)},
        {Rectangle(10, 20, 100, 50), Rectangle(10, 20, 100, 50)},
        {Rectangle(750, 580, 100, 50), Rectangle(750, 580, 50, 20)},
        {Rectangle(-200, -200, 100, 100), Rectangle(0, 0, 0, 0)},
        {Rectangle(0, 0, 800, 600), Rectangle(0, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        window.pushViewport(c.pushed);
        expectExactRectangle(window.viewport(), c.stored.m_x, c.stored.m_y, c.stored.m_w, c.stored.m_h);
        // Popping after each case means every rectangle is pushed onto the full-window viewport
        // alone, and the stack ends at one entry.
        window.popViewport();
    }
    EXPECT_EQ(window.viewportCount(), 1u);
}

TEST_F(DirectXWindowTest, TheDeviceGetsTheViewportMeasuredFromTheTop) {
    video::DirectXWindow& window = openWindow();
    window.pushViewport(Rectangle(10, 20, 100, 50));
    // Flipped to the top: 600 - 20 - 50 = 530; x, width and height pass through unchanged.
    EXPECT_EQ(lastViewport(), "setViewport 10 530 100 50 0 1");
    window.pushViewport(Rectangle(-10, 20, 100, 50));
    // It is clipped first (x 0, width 90) and flipped after, so y is still 530.
    EXPECT_EQ(lastViewport(), "setViewport 0 530 90 50 0 1");
    window.pushViewport(Rectangle(0, 0, 800, 600));
    EXPECT_EQ(lastViewport(), "setViewport 0 0 800 600 0 1");
    // Popping applies the one below again.
    window.popViewport();
    EXPECT_EQ(lastViewport(), "setViewport 0 530 90 50 0 1");
    window.popViewport();
    // Two more pops leave only the viewport the window opened with, which is sent to the device
    // again.
    window.popViewport();
    EXPECT_EQ(lastViewport(), "setViewport 0 0 800 600 0 1");
    EXPECT_EQ(window.viewportCount(), 1u);
}

TEST_F(DirectXWindowTest, TheClipIsWholePixelsInsideTheWindowAndLeavesTheViewport) {
    video::DirectXWindow& window = openWindow();
    // Counts the setViewport calls so far, to show later that the clip never resends the viewport.
    const std::size_t viewportsBefore = fake->callsStartingWith("setViewport").size();
    struct Case {
        Rectangle asked;
        Rectangle stored;
        const char* device;
    };
    // setClip rounds to whole pixels, so 19.6 becomes 20, and clips to the window. The device gets
    // left, top, right, bottom measured from the top. For (10,20,100,50) that is left 10, top
    // 600-20-50=530, right 110 and bottom 600-20=580. (900,-50,10,10) lies outside on both axes
    // and becomes an empty rectangle at (800,0).
    const Case cases[] = {
        {Rectangle(10.4f, 19.6f, 100, 50), Rectangle(10, 20, 100, 50), "setScissor 10 530 110 580"},
        {Rectangle(-10, 20, 100, 50), Rectangle(0, 20, 90, 50), "setScissor 0 530 90 580"},
        {Rectangle(750, 580, 100, 50), Rectangle(750, 580, 50, 20), "setScissor 750 0 800 20"},
        {Rectangle(900, -50, 10, 10), Rectangle(800, 0, 0, 0), "setScissor 800 600 800 600"},
    };
    for (const Case& c : cases) {
        window.setClip(c.asked);
        EXPECT_TRUE(window.hasClip());
        expectExactRectangle(window.clip(), c.stored.m_x, c.stored.m_y, c.stored.m_w, c.stored.m_h);
        const std::vector<std::string> set = fake->callsStartingWith("setScissor");
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.back(), c.device);
    }
    window.clearClip();
    EXPECT_FALSE(window.hasClip());
    EXPECT_EQ(fake->callsStartingWith("setScissor").back(), "setScissor off");
    EXPECT_EQ(fake->callsStartingWith("setViewport").size(), viewportsBefore);
    expectExactRectangle(window.viewport(), 0, 0, 800, 600);
}

// Popping the only viewport empties the stack. After that, popping again, even the 2D kind, sends
// nothing to the device, and viewport() answers with an all-zero rectangle.
TEST_F(DirectXWindowTest, PoppingTheLastViewportAppliesNothing) {
    video::DirectXWindow& window = openWindow();
    const std::size_t before = fake->calls.size();
    window.popViewport();
    EXPECT_FALSE(window.hasViewport());
    window.popViewport2D();
    window.popViewport();
    EXPECT_EQ(fake->calls.size(), before);
    expectExactRectangle(window.viewport(), 0, 0, 0, 0);
}

TEST_F(DirectXWindowTest, TwoDimensionalViewportsSetUpAndRestoreTheCanvasView) {
    video::DirectXWindow& window = openWindow();
    RecordingCanvas* canvas = new RecordingCanvas();
    video::Canvas::setInstance(canvas);
    // Queues one vertex, so the flush that pushing causes shows in the log as a batch of one.
    canvas->queueVertex();
    window.pushViewport2D(Rectangle(100, 50, 200, 100));
    // Pushing flushes what was queued for the old viewport.
    EXPECT_EQ(canvas->countLog("renderVertexBatch 1"), 1u);
    // Window point (100, 50) is the viewport's lower-left corner, (300, 150) its upper-right one.
    const math::Matrix all = canvas->topMatrix(video::Canvas::PROJECTION) * canvas->topMatrix(video::Canvas::VIEW);
    // Projection times view should map the viewport's corners onto -1 and 1, the device's
    // normalised range, on both axes.
    const math::Vector3D lowerLeft = all.transformPoint(math::Vector3D(100, 50, 0));
    const math::Vector3D upperRight = all.transformPoint(math::Vector3D(300, 150, 0));
    EXPECT_NEAR(lowerLeft.x, -1, 1e-5);
    EXPECT_NEAR(lowerLeft.y, -1, 1e-5);
    EXPECT_NEAR(upperRight.x, 1, 1e-5);
    EXPECT_NEAR(upperRight.y, 1, 1e-5);
    // Device y = 600 - 50 - 100 = 450.
    EXPECT_EQ(lastViewport(), "setViewport 100 450 200 100 0 1");

    window.popViewport2D();
    // Back to the full window's 2D view (without a translation).
    const math::Matrix back = canvas->topMatrix(video::Canvas::PROJECTION) * canvas->topMatrix(video::Canvas::VIEW);
    // With no translation, the full window's top-right corner (800,600) maps to (1,1).
    const math::Vector3D corner = back.transformPoint(math::Vector3D(800, 600, 0));
    EXPECT_NEAR(corner.x, 1, 1e-5);
    EXPECT_NEAR(corner.y, 1, 1e-5);
    EXPECT_EQ(lastViewport(), "setViewport 0 0 800 600 0 1");

    // An empty viewport gets no projection, only the move.
    canvas->loadMatrix(math::Matrix(), video::Canvas::PROJECTION);
    window.pushViewport2D(Rectangle(900, 0, 10, 10));
    EXPECT_EQ(canvas->topMatrix(video::Canvas::PROJECTION), math::Matrix());
    window.popViewport2D();
}

TEST_F(DirectXWindowTest, ATurnedDisplayExchangesTheDevicesWidthAndHeight) {
    // With the display turned, the back buffer is created 600 by 800. pixelSize still reports 800
    // wide, and the device viewport swaps width and height (50 by 100) while keeping y = 530.
    shell->turned = 1;
    video::DirectXWindow& window = openWindow();
    EXPECT_EQ(fake->countCalls("createBackBuffer"), 1u);
    EXPECT_EQ(fake->callsStartingWith("createBackBuffer").front(), "createBackBuffer 600 800");
    EXPECT_EQ(window.pixelSize().w, 800u);
    window.pushViewport(Rectangle(10, 20, 100, 50));
    EXPECT_EQ(lastViewport(), "setViewport 10 530 50 100 0 1");
}

TEST_F(DirectXWindowTest, ChangingTheResolutionRebuildsTheDeviceAndTheViewportStack) {
    video::DirectXWindow& window = openWindow();
    // The viewport pushed here is dropped: the new resolution leaves one full-window viewport of
    // 1024x768.
    window.pushViewport(Rectangle(10, 10, 10, 10));
    window.changeResolution(Size2D(1024, 768));
    EXPECT_EQ(window.pixelSize().w, 1024u);
    EXPECT_EQ(window.viewportCount(), 1u);
    expectExactRectangle(window.viewport(), 0, 0, 1024, 768);
    EXPECT_EQ(fake->callsStartingWith("createBackBuffer").back(), "createBackBuffer 1024 768");
    EXPECT_EQ(lastViewport(), "setViewport 0 0 1024 768 0 1");
    EXPECT_TRUE(context().ready());
}

TEST_F(DirectXWindowTest, ResizingMovesTheWindowFrameOnlyWhenWindowed) {
    video::DirectXWindow& window = openWindow();
    window.resize(Size2D(640, 480));
    // The frame keeps its corner and its borders (8 wide, 34 high in the fake).
    ASSERT_EQ(fake->countCalls("placeWindow"), 1u);
    // The fields are left, top, right, bottom: 96+640+8=744 and 20+480+34=534, with the frame's
    // corner kept at (96,20).
    EXPECT_EQ(fake->callsStartingWith("placeWindow").front(), "placeWindow 96 20 744 534");
    EXPECT_EQ(window.pixelSize().w, 800u);   // changed only by the resolution change that follows

    window.setFullscreen(true);
    // In fullscreen, resize places no window frame, so the count stays as it was.
    const unsigned placed = fake->countCalls("placeWindow");
    window.resize(Size2D(320, 240));
    EXPECT_EQ(fake->countCalls("placeWindow"), placed);
}

TEST_F(DirectXWindowTest, DeactivatingLeavesTheLastFrameOnScreen) {
    video::DirectXWindow& window = openWindow();
    // When windowed, deactivating copies the last frame into the window once, and activating again
    // copies nothing.
    window.setActive(false);
    EXPECT_FALSE(window.isActive());
    EXPECT_EQ(fake->countCalls("blitToWindow"), 1u);
    window.setActive(true);
    EXPECT_EQ(fake->countCalls("blitToWindow"), 1u);

    window.setFullscreen(true);
    window.setActive(false);
    // When fullscreen, deactivating flips to the desktop instead of copying to the window.
    EXPECT_EQ(fake->countCalls("flipToDesktop"), 1u);
    EXPECT_EQ(fake->countCalls("blitToWindow"), 1u);
}

TEST_F(DirectXWindowTest, FullScreenGoesThroughTheDeviceContextOnlyWhenItChanges) {
    video::DirectXWindow& window = openWindow();
    // The window is already windowed, so asking for windowed again changes no window style.
    window.setFullscreen(false);
    EXPECT_EQ(fake->countCalls("setWindowStyle"), 0u);
    window.setFullscreen(true);
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_TRUE(context().isFullscreen());
    EXPECT_EQ(fake->countCalls("setWindowStyle"), 1u);
}

TEST_F(DirectXWindowTest, AFailedDeviceIsReportedAndTheWindowStaysUsable) {
    // With device creation failing, the context is not ready, yet the viewport stack still grows
    // and shrinks with no device to send rectangles to.
    fake->fail("createDevice", platform::graphics::FAILED);
    video::DirectXWindow& window = openWindow();
    EXPECT_FALSE(context().ready());
    EXPECT_EQ(window.viewportCount(), 1u);
    window.pushViewport(Rectangle(0, 0, 10, 10));   // no device: nothing to give it to
    EXPECT_EQ(window.viewportCount(), 2u);
}

}  // namespace
