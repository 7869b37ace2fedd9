#pragma once
// bang::Countdown: the timer of a pending wait. Inactive with 0 seconds left
// when made.

namespace bang {

class Countdown {
public:
    // Inactive, 0 seconds left.
    void clear() {
        m_active = false;
        m_remaining = 0.0f;
    }
    // Active with `seconds` left.
    void start(float seconds) {
        m_active = true;
        m_remaining = seconds;
    }
    void setRemaining(float seconds) { m_remaining = seconds; }
    // Subtracts the elapsed time once, while active with time left.
    void advance(float elapsed) {
        if (m_active && m_remaining > 0.0f) m_remaining -= elapsed;
    }
    float remaining() const { return m_remaining; }
    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    float m_remaining = 0.0f;
};

}  // namespace bang
