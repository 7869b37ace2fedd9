#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ProgramEntry.h"
#include "framework/VideoServices.h"
#include "FrameworkTesting.h"
#include "support/TestSupport.h"

namespace {

using framework_testing::FrameworkFixture;
using Kind = platform::WindowEvent::Kind;
using Log = std::vector<std::string>;

class MainLoopTest : public FrameworkFixture {};

TEST_F(MainLoopTest, CappedFramesSleepUpTo30MillisecondsAndStepByTheFixedStep) {
    standInWindow();
    app->setFrameStatisticsOn(true);
    app->quitAfterFrames = 5;
    framework::mainLoop();

    ASSERT_EQ(app->steps.size(), 5u);
    // A capped frame always steps 0.033 s, whatever the clock measured.
    for (float step : app->steps) EXPECT_FLOAT_EQ(step, 0.033f);
    // Nothing else takes time: each frame sleeps the whole 30 ms.
    EXPECT_EQ(clock->totalSlept(), 150u);
    // With statistics on, all five frames are counted as taking 30 ms, the slept time and nothing
    // else.
    EXPECT_EQ(app->framesTaking(30), 5u);
    EXPECT_EQ(app->totalFrameMilliseconds(), 150u);
    // The application's time sums the steps: 5 × 0.033 = 0.165 s, with a tolerance for float
    // summation.
    EXPECT_NEAR(app->time(), 5 * 0.033f, 1e-5f);
    // During update the frame step is still the previous frame's.
    EXPECT_FLOAT_EQ(app->stepsSeenDuringUpdate.front(), 0.033f);
    // After the loop the frame step is the last frame's, which is still 0.033.
    EXPECT_FLOAT_EQ(app->frameStep(), 0.033f);
}

TEST_F(MainLoopTest, CappedFrameThatTookLongerDoesNotSleepAndStillSteps33Milliseconds) {
    standInWindow();
    app->setFrameStatisticsOn(true);
    app->quitAfterFrames = 3;
    // Every update moves the manual clock on 45 ms, so every frame after the first measures more
    // than the 30 ms cap and sleeps nothing.
    app->onUpdate = [this] { clock->advance(45); };
    framework::mainLoop();

    EXPECT_EQ(app->steps, (std::vector<float>{0.033f, 0.033f, 0.033f}));
    EXPECT_EQ(clock->totalSlept(), 30u);   // only the first frame, which measures 0 ms
    // Frame statistics: the first frame slept up to 30 ms, and the other two took the 45 ms of
    // their updates.
    EXPECT_EQ(app->framesTaking(30), 1u);
    EXPECT_EQ(app->framesTaking(45), 2u);
}

// The test seam of the real-program runs: capped frames without the wait, the
// game's time still stepping 0.033 s a frame. "0" and an empty value keep it.
TEST_F(MainLoopTest, TheNoWaitSeamLeavesOutTheCapsSleepButKeepsTheFixedStep) {
    struct Case {
        const char* value;
        unsigned slept;
    };
    // "1" and "yes" both drop the wait, while "0", an empty value and the unset case keep it: 4
    // frames × 30 ms = 120 ms slept.
    for (const Case& c : {Case{"1", 0u}, Case{"yes", 0u}, Case{"0", 120u}, Case{"", 120u}, Case{nullptr, 120u}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        testing_support::ScopedEnvironment seam(framework::NO_FRAME_WAIT_VARIABLE, c.value);
        standInWindow();
        app->quitAfterFrames = 4;
        framework::mainLoop();
        EXPECT_EQ(app->steps, (std::vector<float>{0.033f, 0.033f, 0.033f, 0.033f}));
        EXPECT_EQ(clock->totalSlept(), c.slept);
        // Tearing down and setting up again gives each case a fresh clock and application, so
        // totalSlept counts that case alone.
        TearDown();
        SetUp();
    }
}

// The video services of the drawing seam's test: the base's window state, the
// canvas's rasterising switch recorded, and a frame capture that keeps the
// frames of the given numbers (counted from 0 by the application's updates).
class RasterisingServices : public framework::VideoServices {
public:
    // Holds the application by reference, so the application must outlive these services while
    // they are installed.
    RasterisingServices(const framework_testing::TestApplication& app, std::vector<std::size_t> kept)
        : m_app(app), m_kept(std::move(kept)) {}
    bool captureKeepsNextFrame() override {
        // After the n-th update steps.size() is n, so steps.size() - 1 is the current frame's
        // number counted from 0: the fifth frame is number 4.
        return std::find(m_kept.begin(), m_kept.end(), m_app.steps.size() - 1) != m_kept.end();
    }
    void setRasterizing(bool on) override {
        // Fails the test whenever the loop sets the state it is already in, so the loop must
        // switch only on a change.
        EXPECT_NE(on, rasterizing) << "switched to the state it was in";
        rasterizing = on;
    }
    // Starts on, matching the rule that rasterising is on outside the skipped frames.
    bool rasterizing = true;

private:
    const framework_testing::TestApplication& m_app;
    std::vector<std::size_t> m_kept;
};

// The test seam of the headless runs: every frame is rendered (every draw
// call made), but only every n-th frame, the first included, and the frames
// the capture keeps are rasterised; rasterising is back on after each frame.
TEST_F(MainLoopTest, TheDrawingSeamRasterisesEveryNthFrameAndTheCapturedOnesAndRendersThemAll) {
    standInWindow();
    auto services = std::make_unique<RasterisingServices>(*app, std::vector<std::size_t>{4});
    // A raw pointer is kept before ownership moves into installVideoServices, so the lambdas can
    // still read the state.
    RasterisingServices* recorder = services.get();
    framework::installVideoServices(std::move(services));
    std::vector<bool> rasterised;
    app->onRender = [&] { rasterised.push_back(recorder->rasterizing); };
    // Updates must always see rasterising on, because the loop turns it back on after each frame.
    app->onUpdate = [&] { EXPECT_TRUE(recorder->rasterizing); };
    app->quitAfterFrames = 8;
    {
        // With an interval of 3, frames 0, 3 and 6 are rasterised, and frame 4 is rasterised too
        // because the capture keeps it.
        testing_support::ScopedEnvironment seam(framework::DRAW_EVERY_VARIABLE, "3");
        framework::mainLoop();
    }
    // Uninstalling here keeps the services, and the recorder pointer into them, from reaching
    // later tests.
    framework::installVideoServices(nullptr);
    EXPECT_EQ(rasterised, (std::vector<bool>{true, false, false, true, true, false, true, false}));
    EXPECT_EQ(std::count(app->log.begin(), app->log.end(), "render"), 8);
}

TEST_F(MainLoopTest, TheDrawingSeamsIntervalIsAWholeNumberAboveOneOrEveryFrame) {
    // Only whole numbers from 1 to 9999 are taken as they stand; empty, zero, 10000 and above,
    // negative and trailing-text values all fall back to every frame.
    const std::pair<const char*, unsigned> cases[] = {{nullptr, 1}, {"", 1},     {"0", 1},  {"1", 1},   {"3", 3},
                                                      {"10", 10},   {"9999", 9999}, {"10000", 1}, {"-2", 1}, {"2x", 1}};
    for (const auto& [value, interval] : cases) {
        SCOPED_TRACE(value ? value : "unset");
        testing_support::ScopedEnvironment seam(framework::DRAW_EVERY_VARIABLE, value);
        EXPECT_EQ(framework::drawnFrameInterval(), interval);
    }
}

TEST_F(MainLoopTest, UncappedStepIsTheElapsedTimeClamped) {
    standInWindow();
    app->setFramerateCapped(false);
    // Advances are made in the updates of frames 0 to 3, so each one is measured by the following
    // frame; the first frame measures 0 ms.
    const unsigned advances[] = {10, 200, 33, 0};
    unsigned frame = 0;
    app->onUpdate = [&] {
        if (frame < 4) clock->advance(advances[frame++]);
    };
    app->quitAfterFrames = 5;
    framework::mainLoop();

    // The first frame measures 0 ms; then 10, 200, 33 and 0 ms.
    EXPECT_EQ(app->steps, (std::vector<float>{0.0001f, 0.010f, 0.033f, 0.033f, 0.0001f}));
    EXPECT_EQ(clock->totalSlept(), 0u);
}

TEST_F(MainLoopTest, FrameStepTable) {
    struct Case {
        bool capped;
        unsigned elapsed;
        float step;
    };
    // Capped gives 0.033 for any elapsed time; uncapped gives elapsed ms / 1000 held within 0.0001
    // to 0.033, even for an elapsed count near four billion.
    const Case cases[] = {
        {true, 0, 0.033f},    {true, 45, 0.033f},   {false, 0, 0.0001f},
        {false, 1, 0.001f},   {false, 20, 0.020f},  {false, 33, 0.033f},
        {false, 34, 0.033f},  {false, 200, 0.033f}, {false, 4000000000u, 0.033f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.capped) + " " + std::to_string(c.elapsed));
        EXPECT_FLOAT_EQ(framework::frameStep(c.capped, c.elapsed), c.step);
    }
}

TEST_F(MainLoopTest, TakenEventsAreHandledBeforeAnyFrameRuns) {
    standInWindow();
    app->allowQuit = false;
    // allowQuit is false, so this close only asks confirmQuit and the loop goes on.
    post(Kind::CLOSE);
    post(Kind::EXPOSED);
    post(Kind::EXPOSED);
    app->quitAfterFrames = 2;
    framework::mainLoop();

    // One event per pass, no frame in those passes; the refused close leaves
    // the window open.
    EXPECT_EQ(app->log, (Log{"confirmQuit", "render", "render", "update", "render", "update", "render"}));
    EXPECT_TRUE(framework::standin::WindowObject::exists());
}

TEST_F(MainLoopTest, InactiveWindowWaitsForEventsAndRunsNoFrames) {
    standInWindow();
    // Losing focus makes the window inactive, so the loop only waits for events: the expose
    // renders without an update until focus returns.
    post(Kind::FOCUS_LOST);
    post(Kind::EXPOSED);
    post(Kind::FOCUS_GAINED);
    app->quitAfterFrames = 1;
    framework::mainLoop();

    EXPECT_EQ(app->log, (Log{"activate 0", "render", "activate 1", "update", "render"}));
}

TEST_F(MainLoopTest, InactiveWindowKeepsRunningWhenTheApplicationSaysSo) {
    standInWindow();
    app->keepRunning = true;
    // The window is made inactive directly, with no event, so only keepRunning lets the two frames
    // run.
    window().setActive(false);
    app->quitAfterFrames = 2;
    framework::mainLoop();
    EXPECT_EQ(app->steps.size(), 2u);
}

TEST_F(MainLoopTest, AllowedCloseEndsTheLoopWithoutAFrame) {
    standInWindow();
    // An allowed close destroys the window object and ends the loop before any update or render.
    post(Kind::CLOSE);
    framework::mainLoop();

    EXPECT_EQ(app->log, (Log{"confirmQuit"}));
    EXPECT_FALSE(framework::standin::WindowObject::exists());
}

TEST_F(MainLoopTest, QuitFlagEndsTheLoopBeforeItsFirstPass) {
    standInWindow();
    post(Kind::EXPOSED);
    // The quit request is seen before the posted expose is taken, so nothing at all is logged.
    app->requestQuit();
    framework::mainLoop();
    EXPECT_TRUE(app->log.empty());
}

TEST_F(MainLoopTest, RealOffscreenWindowRunsFramesAndClosesCleanly) {
    ASSERT_TRUE(shell->openWindow(Size2D(320, 200), 0, false, true, false, String(), String(u"Loop")));
    ASSERT_NE(shell->windowHandle(), nullptr);
    EXPECT_TRUE(window().isActive());   // active from the moment it opens
    EXPECT_EQ(window().width(), 320);
    EXPECT_EQ(window().height(), 200);

    app->onUpdate = [this] {
        // The close is posted during the third update; the loop takes it on its next pass, before
        // a fourth frame.
        if (app->steps.size() == 3) post(Kind::CLOSE);
    };
    framework::mainLoop();

    EXPECT_EQ(app->steps.size(), 3u);
    // Closing clears the shell's handle as well as destroying the window object.
    EXPECT_EQ(shell->windowHandle(), nullptr);
    EXPECT_FALSE(framework::standin::WindowObject::exists());
}

// ---- the command line -------------------------------------------------------------------

TEST(CommandLineTest, ArgumentsAreJoinedAndSplitAsTheSystemSplitsThem) {
    struct Case {
        std::vector<const char*> argv;
        std::u16string line;
        std::vector<std::u16string> pieces;
    };
    // Joining quotes any argument with a space or a tab, and any empty one, and decodes UTF-8 into
    // UTF-16; splitting keeps those quotes in the pieces.
    const Case cases[] = {
        {{"/opt/game/Marova2"}, u"/opt/game/Marova2", {u"/opt/game/Marova2"}},
        {{"/opt/game/Marova2", "/s"}, u"/opt/game/Marova2 /s", {u"/opt/game/Marova2", u"/s"}},
        {{"/opt/my game/Marova2", "/p", "123"},
         u"\"/opt/my game/Marova2\" /p 123",
         {u"\"/opt/my game/Marova2\"", u"/p", u"123"}},
        {{"a", "tab\there", ""}, u"a \"tab\there\" \"\"", {u"a", u"\"tab\there\"", u"\"\""}},
        {{"caf\xc3\xa9"}, u"caf\u00e9", {u"caf\u00e9"}},
    };
    for (const Case& c : cases) {
        const String line = framework::commandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(std::u16string(line.text()), c.line);
        const container::Vector<String> pieces = framework::splitCommandLine(line);
        std::vector<std::u16string> got;
        for (unsigned i = 0; i < pieces.size(); ++i) got.emplace_back(pieces.get(i).text());
        EXPECT_EQ(got, c.pieces);
    }
}

}  // namespace
