#pragma once
// pirates::Reticle: the raft's aiming cursor: the ammunition it shows, whether
// the raft may fire (ready) or not (dimmed), and how far the aim point lies
// from the raft.

#include <cstdint>

#include "misc/Symbol.h"

namespace pirates {

class Reticle {
public:
    enum State : std::int32_t { STATE_READY = 0, STATE_DIMMED = 1 };

    void setAmmoType(Symbol name) { m_ammoType = name; }
    Symbol ammoType() const { return m_ammoType; }
    void setState(std::int32_t state) { m_state = state; }
    std::int32_t state() const { return m_state; }
    void setDistance(float distance) { m_distance = distance; }
    float distance() const { return m_distance; }
    void update(float) {}

private:
    Symbol m_ammoType = Symbol::empty();
    std::int32_t m_state = STATE_READY;
    float m_distance = 0.0f;
};

}  // namespace pirates
