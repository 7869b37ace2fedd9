#pragma once
// The process-wide millisecond clock. The main loop and the log read it.

#include <cstdint>

namespace misc {

// The millisecond timer: made on first use, it keeps the clock reading at its
// construction and answers the milliseconds since then.
class Timer {
public:
    // The timer; created on first use (without a lock: the program makes it on
    // the main thread before anything else asks for it).
    static Timer* instance();
    // Deletes the timer and forgets it; the next instance() makes a new one.
    static void destroyInstance();

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Milliseconds since the timer was made, as a 32-bit difference: keeps
    // counting correctly when the clock wraps around.
    int elapsed() const;
    // Gives back the raised timer resolution early.
    void endPeriod();

private:
    std::uint32_t m_startSeconds;
    std::uint32_t m_startMilliseconds;   // 0 to 999
};

// The millisecond clock (unsigned, wraps after 49.7 days).
std::uint32_t milliseconds();
void sleep(std::uint32_t milliseconds);

}  // namespace misc
