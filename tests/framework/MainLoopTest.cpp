#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ProgramEntry.h"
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
    for (float step : app->steps) EXPECT_FLOAT_EQ(step, 0.033f);
    // Nothing else takes time: each frame sleeps the whole 30 ms.
    EXPECT_EQ(clock->totalSlept(), 150u);
    EXPECT_EQ(app->framesTaking(30), 5u);
    EXPECT_EQ(app->totalFrameMilliseconds(), 150u);
    EXPECT_NEAR(app->time(), 5 * 0.033f, 1e-5f);
    // During update the frame step is still the previous frame's.
    EXPECT_FLOAT_EQ(app->stepsSeenDuringUpdate.front(), 0.033f);
    EXPECT_FLOAT_EQ(app->frameStep(), 0.033f);
}

TEST_F(MainLoopTest, CappedFrameThatTookLongerDoesNotSleepAndStillSteps33Milliseconds) {
    standInWindow();
    app->setFrameStatisticsOn(true);
    app->quitAfterFrames = 3;
    app->onUpdate = [this] { clock->advance(45); };
    framework::mainLoop();

    EXPECT_EQ(app->steps, (std::vector<float>{0.033f, 0.033f, 0.033f}));
    EXPECT_EQ(clock->totalSlept(), 30u);   // only the first frame, which measures 0 ms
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
    for (const Case& c : {Case{"1", 0u}, Case{"yes", 0u}, Case{"0", 120u}, Case{"", 120u}, Case{nullptr, 120u}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        testing_support::ScopedEnvironment seam(framework::NO_FRAME_WAIT_VARIABLE, c.value);
        standInWindow();
        app->quitAfterFrames = 4;
        framework::mainLoop();
        EXPECT_EQ(app->steps, (std::vector<float>{0.033f, 0.033f, 0.033f, 0.033f}));
        EXPECT_EQ(clock->totalSlept(), c.slept);
        TearDown();
        SetUp();
    }
}

TEST_F(MainLoopTest, UncappedStepIsTheElapsedTimeClamped) {
    standInWindow();
    app->setFramerateCapped(false);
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
    window().setActive(false);
    app->quitAfterFrames = 2;
    framework::mainLoop();
    EXPECT_EQ(app->steps.size(), 2u);
}

TEST_F(MainLoopTest, AllowedCloseEndsTheLoopWithoutAFrame) {
    standInWindow();
    post(Kind::CLOSE);
    framework::mainLoop();

    EXPECT_EQ(app->log, (Log{"confirmQuit"}));
    EXPECT_FALSE(framework::standin::WindowObject::exists());
}

TEST_F(MainLoopTest, QuitFlagEndsTheLoopBeforeItsFirstPass) {
    standInWindow();
    post(Kind::EXPOSED);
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
        if (app->steps.size() == 3) post(Kind::CLOSE);
    };
    framework::mainLoop();

    EXPECT_EQ(app->steps.size(), 3u);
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
