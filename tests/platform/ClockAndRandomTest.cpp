#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/RuntimeRandom.h"
#include "platform/System.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <set>
#include <string>

namespace {

TEST(RuntimeRandom, SeededWithOneGivesTheRuntimeSequence) {
    platform::seedRuntimeRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(platform::runtimeRandom(), value);
}

TEST(RuntimeRandom, StaysInRangeAndReseedingRepeats) {
    platform::seedRuntimeRandom(12345);
    int first[50];
    for (int& v : first) {
        v = platform::runtimeRandom();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, platform::RUNTIME_RAND_MAX);
    }
    platform::seedRuntimeRandom(12345);
    for (int v : first) EXPECT_EQ(platform::runtimeRandom(), v);
}

TEST(SystemRandom, FillsEveryByteAndDoesNotFollowTheSeededGenerator) {
    // Reseeding the run-time generator must not repeat the system's values.
    std::set<std::uint64_t> drawn;
    for (int i = 0; i < 16; ++i) {
        platform::seedRuntimeRandom(7);
        std::uint64_t value = 0;
        ASSERT_TRUE(platform::systemRandomBytes(&value, sizeof value));
        drawn.insert(value);
    }
    EXPECT_GE(drawn.size(), 15u);

    // A long request is filled to its end: no byte keeps its marker in all rounds.
    unsigned char bytes[4096];
    bool changed[sizeof bytes] = {};
    for (int round = 0; round < 4; ++round) {
        for (unsigned char& b : bytes) b = 0xA5;
        ASSERT_TRUE(platform::systemRandomBytes(bytes, sizeof bytes));
        for (std::size_t i = 0; i < sizeof bytes; ++i) changed[i] = changed[i] || bytes[i] != 0xA5;
    }
    for (std::size_t i = 0; i < sizeof bytes; ++i) ASSERT_TRUE(changed[i]) << i;
    EXPECT_TRUE(platform::systemRandomBytes(bytes, 0));
}

TEST(Clock, RealClockAdvancesAcrossASleep) {
    const std::uint32_t before = platform::milliseconds();
    platform::sleepMilliseconds(20);
    const std::uint32_t after = platform::milliseconds();
    EXPECT_GE(after - before, 19u);
}

TEST(Clock, ManualClockIsInstalledAndSleepAdvancesIt) {
    {
        platform::ManualClock clock(0xFFFFFFF0u);
        EXPECT_EQ(platform::milliseconds(), 0xFFFFFFF0u);
        platform::sleepMilliseconds(30);   // wraps around
        EXPECT_EQ(platform::milliseconds(), 14u);
        EXPECT_EQ(clock.totalSlept(), 30u);
        clock.advance(6);
        EXPECT_EQ(platform::milliseconds(), 20u);
    }
    // Destroyed: the real clock is back (a manual reading of 20 is implausible for
    // a monotonic clock running since boot, and it must move across a sleep).
    const std::uint32_t a = platform::milliseconds();
    platform::sleepMilliseconds(5);
    EXPECT_NE(platform::milliseconds(), a);
}

TEST(Clock, LocalHourIsTheCalendarSourcesHourInTheZoneOfTZ) {
    // 14 November 2023, 22:13:20 UTC.
    platform::setCalendarSource([] { return std::int64_t{1700000000}; });
    const struct {
        const char* zone;
        int hour;
    } cases[] = {{"UTC", 22}, {"EST5", 17}, {"IST-5:30", 3}, {"UTC", 22}};
    for (const auto& c : cases) {
        // Each zone is taken up as it is set, without a look-up in between.
        testing_support::ScopedEnvironment zone("TZ", c.zone);
        EXPECT_EQ(platform::localHour(), c.hour) << c.zone;
    }
    platform::setCalendarSource({});
}

TEST(Clock, LocalHourOfTheRealClockIsTheHourDateShows) {
    for (const char* zone : {"UTC", "IST-5:30", "PST8"}) {
        testing_support::ScopedEnvironment tz("TZ", zone);
        const int before = platform::localHour();
        testing_support::ChildProcess date({"date", "+%H"});
        ASSERT_TRUE(date.started());
        std::string line;
        ASSERT_TRUE(date.readLine(line, 10000)) << zone;
        EXPECT_EQ(date.wait(10000), 0);
        const int after = platform::localHour();
        // The hour may turn while date runs.
        const int shown = std::stoi(line);
        EXPECT_TRUE(shown == before || shown == after) << zone << ": date " << line << ", ours " << before;
    }
}

}  // namespace
