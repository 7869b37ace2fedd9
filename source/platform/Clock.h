#pragma once
// The millisecond clock that stands in for the multimedia timer, and sleeping.
// Tests install their own clock and sleep so that anything timed runs instantly.

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds from the monotonic clock as unsigned 32-bit; wraps after 49.7 days.
std::uint32_t milliseconds();
void sleepMilliseconds(std::uint32_t ms);

// An empty function restores the real clock or sleep.
void setClockSource(std::function<std::uint32_t()> source);
void setSleepFunction(std::function<void(std::uint32_t)> sleeper);

// The calendar time: whole seconds since 1 January 1970, 00:00 UTC. Tests give
// a fixed one with setCalendarSource; an empty function restores the real one.
std::int64_t calendarSeconds();
void setCalendarSource(std::function<std::int64_t()> source);

// The hour (0 to 23) of calendarSeconds in the local time zone, as TZ sets it
// at the moment of the call; 0 when the time cannot be represented.
int localHour();

// A manual clock for tests: installs itself on construction, restores the real
// clock and sleep on destruction; sleeping advances it.
class ManualClock {
public:
    explicit ManualClock(std::uint32_t start = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::uint32_t now() const { return m_now; }
    void set(std::uint32_t ms) { m_now = ms; }
    void advance(std::uint32_t ms) { m_now += ms; }
    std::uint32_t totalSlept() const { return m_slept; }

private:
    std::uint32_t m_now;
    std::uint32_t m_slept = 0;
};

}  // namespace platform
