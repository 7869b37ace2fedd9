/*
 * Checks the line the log writes to standard error: a 24-character local time stamp, the
 * milliseconds since the previous line, and the message in UTF-8. Variants cover printf-style
 * formatting, a file-and-line prefix and the debugger output hook. Each test starts with no shared
 * timer, so the first log line makes one that reads the fixture's manual clock. lineAfter writes a
 * throwaway line first, so the line under test counts only the ticks the test advances. Several
 * tests compare from character 24 on, which skips the stamp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "misc/Log.h"
#include "misc/Timer.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

namespace {

// Matches the classic local time text: weekday, month, a day padded with a space, hh:mm:ss and a
// four-digit year, 24 characters in all.
const std::string STAMP = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";

// The log reads a fresh timer on a manual clock.
class LogTest : public ::testing::Test {
protected:
    // The timer is destroyed on both sides, so a timer from another test, with its own start,
    // never leaks ticks into this one.
    void SetUp() override { misc::Timer::destroyInstance(); }
    void TearDown() override { misc::Timer::destroyInstance(); }

    // This member is built before SetUp runs, so the timer made by the first log line reads this
    // clock, starting at 10000.
    platform::ManualClock clock{10000};
};

// Writes one line, then the line under test `ticks` milliseconds later, and
// returns the second line as written to standard error.
template <typename Write>
std::string lineAfter(platform::ManualClock& clock, unsigned ticks, Write write) {
    {
        // The first line is captured and thrown away; it only resets the count since the previous
        // line, so the line under test shows exactly `ticks`.
        testing_support::CaptureStream quiet;
        logReport(u"before");
    }
    clock.advance(ticks);
    testing_support::CaptureStream capture;
    write();
    return capture.text();
}

// EXPECT_EXIT runs the block in a child process, whose standard error the pattern searches. The
// child gets a new timer on a clock of its own at 4321, so the 250 ticks on the second line show
// the count runs from the previous line.
TEST_F(LogTest, FirstLineOfARunShowsZeroTicks) {
    // A run of its own, so that no earlier line exists.
    EXPECT_EXIT(
        {
            platform::ManualClock ownClock(4321);
            misc::Timer::destroyInstance();
            misc::Timer::instance();
            ownClock.advance(900);   // time before the first line does not count
            logReport(u"first");
            ownClock.advance(250);
            logReport(u"second");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\(0 elapsed ticks\\): first\n.*\\(250 elapsed ticks\\): second\n");
}

TEST_F(LogTest, LineShowsStampTicksSincePreviousLineAndMessage) {
    const std::string line = lineAfter(clock, 250, [] { logReport(u"second"); });
    EXPECT_TRUE(std::regex_match(line, std::regex(STAMP + " \\(250 elapsed ticks\\): second\n"))) << line;

    // Two lines back to back: the 7 ticks go to the first, and the second shows 0 because nothing
    // advanced since the first.
    clock.advance(7);
    testing_support::CaptureStream capture;
    logReport(u"a");
    logReport(u"b");
    const std::string two = capture.text();
    EXPECT_TRUE(std::regex_match(two, std::regex(STAMP + " \\(7 elapsed ticks\\): a\n" + STAMP +
                                                 " \\(0 elapsed ticks\\): b\n")))
        << two;
}

// Each UTF-16 message must come out as its UTF-8 encoding, unchanged, through both the raw-text
// and the String overloads. Percent signs are not read as formats, and an empty message leaves
// only the prefix and the line feed.
TEST_F(LogTest, MessagesAreWrittenAsTheyAreInUtf8) {
    struct Case {
        const char* what;
        std::u16string message;
        std::string expected;
    };
    const Case cases[] = {
        {"percent signs", u"100% of %s and %d", "100% of %s and %d"},
        {"beyond basic Latin", u"Gr\u00fc\u00dfe \u2600", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x98\x80"},
        {"empty", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string viaText = lineAfter(clock, 3, [&] { logReport(c.message.c_str()); });
        // substr(24) drops the stamp and keeps the space in front of the tick count.
        EXPECT_EQ(viaText.substr(24), " (3 elapsed ticks): " + c.expected + "\n");
        const std::string viaString = lineAfter(clock, 3, [&] { logReport(String(c.message.c_str())); });
        EXPECT_EQ(viaString.substr(24), " (3 elapsed ticks): " + c.expected + "\n");
    }
}

TEST_F(LogTest, FormattedLineIsCutTo4095Characters) {
    // In this format %s takes a UTF-16 string, %hs a narrow one and %% gives one percent sign.
    std::string line = lineAfter(clock, 1, [] { logReportf(u"%d items, %s, %hs, 50%%", 3, u"wide", "narrow"); });
    EXPECT_EQ(line.substr(24), " (1 elapsed ticks): 3 items, wide, narrow, 50%\n");

    const std::u16string longText(5000, u'x');
    line = lineAfter(clock, 1, [&] { logReportf(u"<%s>", longText.c_str()); });
    // The cut keeps "<" plus 4094 x's, which is 4095 characters. The closing ">" is lost, yet the
    // line feed is still written after the cut.
    EXPECT_EQ(line.substr(24), " (1 elapsed ticks): <" + std::string(4094, 'x') + "\n");
}

TEST_F(LogTest, LineWithPlaceNamesFileAndLine) {
    // The file and line go in front of the stamp as path(line):, and the percent sign in the
    // message is written as it stands.
    const std::string line = lineAfter(clock, 12, [] { logReportAt(u"broken 100%", u"source/bang/Parser", 321); });
    EXPECT_TRUE(std::regex_match(line, std::regex("source/bang/Parser\\(321\\): " + STAMP +
                                                  " \\(12 elapsed ticks\\): broken 100%\n")))
        << line;
}

// Collects every line the debugger hook receives, so the test can check that nothing arrived.
std::u16string g_debuggerLines;
void recordDebuggerLine(const char16_t* line) { g_debuggerLines += line; }

TEST_F(LogTest, GameBuildSendsNothingToTheDebuggerOutput) {
    g_debuggerLines.clear();
    // setDebuggerOutput returns the hook it replaces; none is set at the start, so the result is
    // nullptr.
    EXPECT_EQ(misc::setDebuggerOutput(recordDebuggerLine), nullptr);
    testing_support::CaptureStream capture;
    logReport(u"only on standard error");
    EXPECT_NE(capture.text().find("only on standard error"), std::string::npos);
    EXPECT_TRUE(g_debuggerLines.empty());
    // Getting recordDebuggerLine back shows it was installed while the line was written, yet it
    // received nothing.
    EXPECT_EQ(misc::setDebuggerOutput(nullptr), recordDebuggerLine);
}

}  // namespace
