#include "misc/Timer.h"

#include "platform/Clock.h"

namespace misc {

namespace {

Timer* s_timer = nullptr;

// The clock already ticks in single milliseconds; raising and restoring the
// timer resolution has nothing to do here.
void beginPeriod() {}
void endTimerPeriod() {}

}  // namespace

Timer* Timer::instance() {
    if (!s_timer) s_timer = new Timer();
    return s_timer;
}

void Timer::destroyInstance() {
    delete s_timer;
    s_timer = nullptr;
}

Timer::Timer() {
    beginPeriod();
    const std::uint32_t now = platform::milliseconds();
    m_startSeconds = now / 1000u;
    m_startMilliseconds = now % 1000u;
}

Timer::~Timer() { endTimerPeriod(); }

int Timer::elapsed() const {
    // Unsigned arithmetic wraps exactly like the 32-bit clock does.
    const std::uint32_t now = platform::milliseconds();
    return static_cast<int>(now - m_startSeconds * 1000u - m_startMilliseconds);
}

void Timer::endPeriod() { endTimerPeriod(); }

std::uint32_t milliseconds() { return platform::milliseconds(); }

void sleep(std::uint32_t ms) { platform::sleepMilliseconds(ms); }

}  // namespace misc
