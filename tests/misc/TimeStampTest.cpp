/*
 * Compares misc::timeStamp with the C library's asctime text for the local time. It also checks
 * that the stamp follows an installed calendar source and the TZ zone, and that the build date and
 * date-and-time have the compiler's form.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "misc/TimeStamp.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

namespace {

// The C library's own form of the current local time, without its line feed.
std::string libraryTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::string text = std::asctime(std::localtime(&now));
    // asctime ends its text with a line feed; it is dropped so the text can be compared with
    // timeStamp, which has none.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(TimeStamp, IsTheClassicLocalTimeTextWithoutLineFeed) {
    // Retried in case the second changes between the two readings.
    std::string expected, stamp;
    // A try stands only if the library text read before and after the stamp agree. A change of
    // second in between just causes another of the three tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        expected = libraryTimeStamp();
        stamp = misc::timeStamp().toUtf8();
        if (stamp == expected && libraryTimeStamp() == expected) break;
    }
    EXPECT_EQ(stamp, expected);
    EXPECT_EQ(stamp.size(), 24u);
    EXPECT_TRUE(std::regex_match(stamp, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                                                   "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
        << stamp;
}

TEST(TimeStamp, FollowsTheCalendarClockInTheLocalTimeZone) {
    platform::setCalendarSource([] { return std::int64_t{1167609600}; });   // 1 January 2007, 00:00 UTC
    struct Case {
        const char* zone;
        const char* stamp;
    };
    for (const Case& c : {Case{"UTC", "Mon Jan  1 00:00:00 2007"}, Case{"EST5", "Sun Dec 31 19:00:00 2006"}}) {
        // TZ is set only for this loop pass. In the second zone the same instant falls on the
        // evening of the previous day.
        testing_support::ScopedEnvironment zone("TZ", c.zone);
        EXPECT_EQ(misc::timeStamp().toUtf8(), c.stamp) << c.zone;
    }
    // Removing the source sends later tests back to the real calendar clock.
    platform::setCalendarSource(nullptr);
}

TEST(TimeStamp, BuildDateHasTheCompilerForm) {
    const std::string date = misc::buildDate().toUtf8();
    EXPECT_TRUE(std::regex_match(date, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                  "[ 1-3][0-9] [0-9]{4}")))
        << date;

    const std::string dateAndTime = misc::buildDateAndTime().toUtf8();
    // A space and hh:mm:ss add 9 characters; an 11-character date gives 20.
    ASSERT_EQ(dateAndTime.size(), date.size() + 9);
    EXPECT_EQ(dateAndTime.substr(0, date.size() + 1), date + " ");
    EXPECT_TRUE(std::regex_match(dateAndTime.substr(date.size() + 1), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
        << dateAndTime;
}

}  // namespace
