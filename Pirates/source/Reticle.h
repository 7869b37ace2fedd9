#pragma once
// pirates::Reticle: the raft's aiming cursor, drawn at the mouse cursor as
// the skeleton its ammunition names: the kind's reticle while the raft may
// fire (ready), its dimmed reticle while it may not. It shrinks with the
// distance from the raft to the aim point: full size up to the raft, half
// size from 250 units on. The raft owns it and sets its ammunition, state and
// distance (pirates::Raft).

#include <cstdint>

#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace pirates {

class Reticle : public video::Renderable {
public:
    enum State : std::int32_t { STATE_READY = 0, STATE_DIMMED = 1 };

    // The drawn scale at the distance: 1 - distance / 500 within [0.5, 1].
    static float scaleAt(float distance);

    // The state's clock runs.
    void update(float step) override;
    // Nothing for an ammunition the engine does not define (one log line the
    // first time the name comes), nor in a state other than the two.
    void render(video::Canvas& canvas) override;

    void setAmmoType(Symbol name) { m_ammoType = name; }
    Symbol ammoType() const { return m_ammoType; }
    // A new state restarts the clock; the same state keeps it.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    void setDistance(float distance) { m_distance = distance; }
    float distance() const { return m_distance; }
    // The skeleton drawn now; empty when none.
    Symbol skeletonName() const;

private:
    Symbol m_ammoType = Symbol::empty();
    std::int32_t m_state = STATE_READY;
    float m_stateTime = 0.0f;
    float m_distance = 0.0f;
    Symbol m_reportedType = Symbol::empty();
};

}  // namespace pirates
