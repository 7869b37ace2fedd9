/*
 * Tests the handling of single window events by passing each one through the fixture's handle. It
 * checks the window object's state, the test application's log and whether a quit event reached
 * the queue. It also checks point and vector conversion between client and engine coordinates for
 * several orientations, through the shell's static functions and through a shell using the window
 * object's size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/ErrorReport.h"
#include "FrameworkTesting.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

using framework_testing::FrameworkFixture;
using Kind = platform::WindowEvent::Kind;
using Log = std::vector<std::string>;

class WindowProcedureTest : public FrameworkFixture {};

// Drains the event queue, returning true at the first QUIT; any events before it are consumed, not
// kept.
bool quitPosted() {
    platform::WindowEvent event;
    while (platform::pollWindowEvent(event))
        if (event.kind == Kind::QUIT) return true;
    return false;
}

TEST_F(WindowProcedureTest, CloseIsRefusedWhileTheApplicationSaysSo) {
    standInWindow();
    app->allowQuit = false;
    // A refused close logs only confirmQuit, keeps the window object and posts no quit.
    handle(Kind::CLOSE);
    EXPECT_EQ(app->log, (Log{"confirmQuit"}));
    EXPECT_TRUE(framework::standin::WindowObject::exists());
    EXPECT_FALSE(quitPosted());

    app->allowQuit = true;
    // Once allowed, the same close destroys the window object and posts a quit event.
    handle(Kind::CLOSE);
    EXPECT_FALSE(framework::standin::WindowObject::exists());
    EXPECT_TRUE(quitPosted());
}

TEST_F(WindowProcedureTest, MinimiseClearsTheActiveFlagAndRestoreSetsIt) {
    standInWindow();
    ASSERT_TRUE(window().isActive());
    handle(Kind::MINIMIZED);
    EXPECT_FALSE(window().isActive());
    EXPECT_EQ(window().width(), 800);   // no resolution change while minimised
    // Restoring at the unchanged 800 × 600 sets the window active and calls no windowResized.
    handle(Kind::RESTORED, 800, 600);
    EXPECT_TRUE(window().isActive());
    EXPECT_TRUE(app->log.empty());      // same size: no resize
}

TEST_F(WindowProcedureTest, ResizeChangesTheResolutionOnlyInAWindow) {
    standInWindow();
    handle(Kind::RESIZED, 1024, 768);
    EXPECT_EQ(window().width(), 1024);
    EXPECT_EQ(window().height(), 768);
    EXPECT_EQ(app->log, (Log{"windowResized"}));

    // A full-screen window object replaces the windowed one, so the next resize changes neither
    // the resolution nor the log.
    framework::standin::WindowObject::create(nullptr, 800, 600, true);
    handle(Kind::RESIZED, 1024, 768);
    EXPECT_EQ(window().width(), 800);
    EXPECT_EQ(app->log, (Log{"windowResized"}));
}

TEST_F(WindowProcedureTest, FocusChangesActivateTheWindowAndTheApplication) {
    // Before standInWindow there is no window object, so a focus change neither activates anything
    // nor logs.
    handle(Kind::FOCUS_LOST);   // no window object: nothing happens
    EXPECT_TRUE(app->log.empty());

    standInWindow();
    handle(Kind::FOCUS_LOST);
    EXPECT_FALSE(window().isActive());
    handle(Kind::FOCUS_GAINED);
    EXPECT_TRUE(window().isActive());
    EXPECT_EQ(app->log, (Log{"activate 0", "activate 1"}));
}

TEST_F(WindowProcedureTest, ExposeRedrawsExceptWhileAnErrorBoxIsOpen) {
    standInWindow();
    handle(Kind::EXPOSED);
    EXPECT_EQ(app->log, (Log{"render"}));

    bool openWhileShowing = false;
    // The sink stands in for the message box and sends an expose while the error box is showing;
    // that expose must not render, so the log keeps its single render.
    platform::setMessageBoxSink([&](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        openWhileShowing = error::isShowingError();
        handle(Kind::EXPOSED);
        return int(platform::MESSAGE_BOX_OK);
    });
    {
        // Keeps the error report's written output out of the test's output.
        testing_support::CaptureStream quiet;
        error::reportError(String(u"box"));
    }
    platform::setMessageBoxSink(nullptr);
    EXPECT_TRUE(openWhileShowing);
    EXPECT_FALSE(error::isShowingError());
    EXPECT_EQ(app->log, (Log{"render"}));

    // In full screen there is nothing to redraw for the desktop.
    framework::standin::WindowObject::create(nullptr, 800, 600, true);
    handle(Kind::EXPOSED);
    EXPECT_EQ(app->log, (Log{"render"}));
}

TEST(ShellCoordinatesTest, PointsConvertBetweenClientAndEngine) {
    struct Case {
        int orientation;
        math::Point engine;   // of the client point (10, 20)
        math::Point vector;   // the client point as a movement
    };
    // W = 800, H = 600.
    const Case cases[] = {
        {0, {10, 580}, {10, -20}},  {1, {20, 10}, {20, 10}},   {2, {780, 590}, {-20, -10}},
        {3, {790, 20}, {-10, 20}},  {7, {10, 20}, {10, 20}},
    };
    const math::Point client(10, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const math::Point engine = framework::DirectXShell::pointToEngine(c.orientation, 800, 600, client);
        EXPECT_EQ(engine.x, c.engine.x);
        EXPECT_EQ(engine.y, c.engine.y);
        const math::Point vector = framework::DirectXShell::vectorToEngine(c.orientation, client);
        EXPECT_EQ(vector.x, c.vector.x);
        EXPECT_EQ(vector.y, c.vector.y);
        // Each conversion must round-trip: converting the engine point back gives the client point
        // again.
        const math::Point back = framework::DirectXShell::pointFromEngine(c.orientation, 800, 600, engine);
        EXPECT_EQ(back.x, client.x);
        EXPECT_EQ(back.y, client.y);
    }
}

TEST_F(WindowProcedureTest, ShellConvertsWithTheWindowObjectsSize) {
    standInWindow(800, 600);
    // With the window object's 800 × 600, the shell gives the same result as the orientation 0
    // case, y = 600 − 20 = 580.
    const math::Point engine = shell->pointToEngine(math::Point(10, 20));
    EXPECT_EQ(engine.x, 10);
    EXPECT_EQ(engine.y, 580);
    const math::Point back = shell->pointFromEngine(engine);
    EXPECT_EQ(back.y, 20);
}

}  // namespace
