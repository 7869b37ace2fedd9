/*
 * Checks misc::Timer, which counts milliseconds since its construction on the installed clock,
 * including across the wrap of the 32-bit reading. It also covers the shared instance, which is
 * made on first use and made again after destroyInstance, and the milliseconds and sleep helpers,
 * which read and move the same clock.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "misc/Timer.h"
#include "platform/Clock.h"

namespace {

// Every test starts with a fresh timer on a manual clock and leaves none behind.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { misc::Timer::destroyInstance(); }
    void TearDown() override { misc::Timer::destroyInstance(); }
};

TEST_F(TimerTest, ElapsedCountsFromConstructionAcrossTheClockWrap) {
    struct Case {
        std::uint32_t start;
        std::uint32_t advance;
    };
    // The last three cases start near the top of the 32-bit range. For example 0xFFFFFF00 + 0x200
    // wraps to 0x100, yet elapsed must still be 0x200 = 512, so the difference is taken modulo
    // 2^32.
    const Case cases[] = {
        {0, 0},          {0, 1},           {999, 1},         {1000, 250},
        {123456789, 42}, {0xFFFFFF00u, 0x200}, {0xFFFFFFFFu, 1}, {4294967040u, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " advance " << c.advance);
        platform::ManualClock clock(c.start);
        // The timer is made after the clock of this case, so it starts counting at c.start.
        misc::Timer timer;
        EXPECT_EQ(timer.elapsed(), 0);
        clock.advance(c.advance);
        EXPECT_EQ(timer.elapsed(), static_cast<int>(c.advance));
    }
}

TEST_F(TimerTest, InstanceIsMadeOnceAndRestartsAfterDestroy) {
    platform::ManualClock clock(5000);
    misc::Timer* first = misc::Timer::instance();
    // A second call returns the same object, not a new timer.
    EXPECT_EQ(first, misc::Timer::instance());
    clock.advance(300);
    EXPECT_EQ(misc::Timer::instance()->elapsed(), 300);

    misc::Timer::destroyInstance();
    EXPECT_EQ(misc::Timer::instance()->elapsed(), 0);   // a new timer counts from now
    clock.advance(20);
    EXPECT_EQ(misc::Timer::instance()->elapsed(), 20);
    misc::Timer::instance()->endPeriod();               // the clock keeps running afterwards
    clock.advance(5);
    EXPECT_EQ(misc::Timer::instance()->elapsed(), 25);
}

TEST_F(TimerTest, MillisecondsAndSleepUseTheInstalledClock) {
    platform::ManualClock clock(77);
    EXPECT_EQ(misc::milliseconds(), 77u);
    // On a manual clock, sleep moves the clock by the time slept and records it, so 77 + 16 = 93.
    misc::sleep(16);
    EXPECT_EQ(misc::milliseconds(), 93u);
    EXPECT_EQ(clock.totalSlept(), 16u);
}

TEST_F(TimerTest, RealClockAdvancesWithSleep) {
    const std::uint32_t before = misc::milliseconds();
    misc::Timer timer;
    misc::sleep(5);
    // The real clock gives only lower bounds, since a sleep may last longer than asked.
    EXPECT_GE(misc::milliseconds() - before, 5u);
    EXPECT_GE(timer.elapsed(), 5);
}

}  // namespace
