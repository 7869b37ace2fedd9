/*
 * Checks that assertions are compiled into this build. A failed XASSERT, XASSERT_MESSAGE or XCHECK
 * ends the process with code 255 after printing the file, line, function and expression, and
 * guarded library calls report their broken condition in the same form. The log test sends lines
 * to a recorded debugger output and compares it with the captured stream, with time taken from a
 * manual clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "error/XAssert.h"
#include "misc/Log.h"
#include "misc/Timer.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "string/SourceStream.h"
#include "support/TestSupport.h"

namespace {

TEST(PostcardAssertions, AssertionsAreCompiledInAndEndTheProcess) {
    EXPECT_EQ(MAROVA2_ASSERTIONS, 1);
    int evaluated = 0;
    XASSERT(++evaluated == 1);   // holds: evaluated once, nothing reported
    EXPECT_EQ(evaluated, 1);

    // The report starts with ASSERT:, and an Error line and a second ASSERT: line follow it.
    EXPECT_EXIT(XASSERT(evaluated == 2), ::testing::ExitedWithCode(255),
                "ASSERT: [^\n]*AssertionsTest\\.cpp\\([0-9]+\\) TestBody\\(\\) evaluated == 2\n"
                "Error\nASSERT: ");
    EXPECT_EXIT(XASSERT_MESSAGE(evaluated == 2, u"100% wrong"), ::testing::ExitedWithCode(255),
                "TestBody\\(\\) evaluated == 2: 100% wrong\n");
    EXPECT_EXIT(XCHECK(false), ::testing::ExitedWithCode(255), "TestBody\\(\\) false\n");
}

TEST(PostcardAssertions, GuardedCallsReportTheirExpressions) {
    const String text(u"abc");
    EXPECT_EXIT(string::SourceStream(text, String(u"n"), 4), ::testing::ExitedWithCode(255),
                "SourceStream\\(\\) offset <= t\\.numChars\\(\\)\n");
    EXPECT_EXIT(string::SourceStream::copyLine(nullptr), ::testing::ExitedWithCode(255), "copyLine\\(\\) s\n");
    EXPECT_EXIT(logReport(static_cast<const char16_t*>(nullptr)), ::testing::ExitedWithCode(255),
                "logReport\\(\\) message\n");
}

std::u16string g_debuggerLines;
void recordDebuggerLine(const char16_t* line) { g_debuggerLines += line; }

TEST(PostcardLog, LinesAlsoGoToTheDebuggerOutput) {
    platform::ManualClock clock(100);
    // Dropping the timer first makes the log measure from this manual clock, so advancing it by 40
    // shows as 40 elapsed ticks.
    misc::Timer::destroyInstance();
    g_debuggerLines.clear();
    misc::setDebuggerOutput(recordDebuggerLine);

    logReport(u"first");
    clock.advance(40);
    testing_support::CaptureStream capture;
    // The % signs are logged as written, not read as a format.
    logReport(u"sent 50% of %s");
    const std::string written = capture.text();
    misc::setDebuggerOutput(nullptr);
    misc::Timer::destroyInstance();

    EXPECT_NE(written.find(" (40 elapsed ticks): sent 50% of %s\n"), std::string::npos) << written;
    const std::string debugger = platform::toUtf8(g_debuggerLines);
    EXPECT_NE(debugger.find(" elapsed ticks): first\n"), std::string::npos) << debugger;
    // Capture starts only after the first line, so the debugger text past its first line must
    // match the stream exactly.
    EXPECT_EQ(debugger.substr(debugger.find('\n') + 1), written);
}

}  // namespace
