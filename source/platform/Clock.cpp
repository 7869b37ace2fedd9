/*
 * Gives monotonic milliseconds, sleeping, calendar seconds and the local hour, each of which can
 * be redirected through a replaceable function. ManualClock installs a clock and a sleeper sharing
 * its own counter, so a sleep advances the time the clock reports, and removes both when
 * destroyed.
 */
#include "platform/Clock.h"

#include <ctime>
#include <utility>

namespace platform {

namespace {

// Function-local statics start empty; an empty function means the real clock is used.
std::function<std::uint32_t()>& clockSource() {
    static std::function<std::uint32_t()> source;
    return source;
}

std::function<std::int64_t()>& calendarSource() {
    static std::function<std::int64_t()> source;
    return source;
}

std::function<void(std::uint32_t)>& sleepFunction() {
    static std::function<void(std::uint32_t)> sleeper;
    return sleeper;
}

std::uint32_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Truncated to 32 bits, so the value wraps about every 49.7 days; callers must compare
    // differences.
    return static_cast<std::uint32_t>(ms);
}

}  // namespace

std::uint32_t milliseconds() {
    if (clockSource()) return clockSource()();
    return monotonicMilliseconds();
}

void sleepMilliseconds(std::uint32_t ms) {
    if (sleepFunction()) {
        sleepFunction()(ms);
        return;
    }
    // Example: 2500 ms gives 2 s and 500000000 ns. An interrupted nanosleep resumes with the time
    // still remaining, so the full span is slept.
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0) request = remaining;
}

void setClockSource(std::function<std::uint32_t()> source) { clockSource() = std::move(source); }

void setSleepFunction(std::function<void(std::uint32_t)> sleeper) { sleepFunction() = std::move(sleeper); }

std::int64_t calendarSeconds() {
    if (calendarSource()) return calendarSource()();
    // An installed calendar source also drives localHour.
    return static_cast<std::int64_t>(std::time(nullptr));
}

void setCalendarSource(std::function<std::int64_t()> source) { calendarSource() = std::move(source); }

int localHour() {
    const time_t seconds = static_cast<time_t>(calendarSeconds());
    // localtime_r need not look at TZ again: a zone changed since the last
    // look-up is taken up here.
    tzset();
    tm local{};
    // A failed conversion gives hour 0.
    if (!localtime_r(&seconds, &local)) return 0;
    return local.tm_hour;
}

ManualClock::ManualClock(std::uint32_t start) : m_now(start) {
    // The lambdas capture this, so the ManualClock must live for as long as they are installed.
    setClockSource([this] { return m_now; });
    setSleepFunction([this](std::uint32_t ms) {
        m_now += ms;
        m_slept += ms;
    });
}

ManualClock::~ManualClock() {
    // Restores the system clock and real sleeping, even when another ManualClock installed its own
    // functions after this one.
    setClockSource(nullptr);
    setSleepFunction(nullptr);
}

}  // namespace platform
