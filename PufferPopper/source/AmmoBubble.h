#pragma once
// pufferPopper::AmmoBubble: a bubble shot, loaded in the launcher or waiting
// as the next shot. The shots' flight comes with the level's play; so far a
// shot holds its bubble and its state.

#include <cstdint>

#include "PufferPopper/source/Bubble.h"

namespace pufferPopper {

class AmmoBubble {
public:
    enum State : std::int32_t { WAITING = 0, LOADED = 1 };

    explicit AmmoBubble(const Bubble& bubble) : m_bubble(bubble) {}

    Bubble& bubble() { return m_bubble; }
    const Bubble& bubble() const { return m_bubble; }
    std::int32_t state() const { return m_state; }
    void setState(std::int32_t state) { m_state = state; }

private:
    Bubble m_bubble;
    std::int32_t m_state = WAITING;
};

}  // namespace pufferPopper
