#pragma once
// pirates::RaftFire: a fire burning on a raft tile. It ignites for half a
// second, burns, and once it has burnt for half a second it spreads and
// breaks its tile (the raft's fire step); taken off the broken tile it dies
// down for another half second.

#include <cstdint>

#include "math/Spatial3D.h"
#include "video/Renderable3D.h"

namespace pirates {

class RaftFire : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { STATE_IGNITING = 0, STATE_BURNING = 1, STATE_DYING = 2 };

    // Seconds of igniting, of burning before the fire spreads, of dying.
    static constexpr float STAGE_TIME = 0.5f;

    // 0 for a fire lit by a shot, one more than its parent's for a fire that spread.
    explicit RaftFire(std::int32_t generation);

    // The skeleton "raftFire" facing the camera, grown in while igniting and
    // shrinking while dying.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // Both clocks run; an igniting fire burns once it has ignited for more than
    // half a second.
    void update(float step);
    // A new state resets the state clock.
    void setState(std::int32_t state);

    // Burning for at least half a second.
    bool isSpreading() const { return m_state == STATE_BURNING && m_stateTime >= STAGE_TIME; }
    // Dying for at least half a second.
    bool isBurntOut() const { return m_state == STATE_DYING && m_stateTime >= STAGE_TIME; }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float age() const { return m_age; }
    std::int32_t generation() const { return m_generation; }
    // The drawn size as a share of the full size (0 to 1).
    float sizeFactor() const;

private:
    std::int32_t m_state = STATE_IGNITING;
    float m_stateTime = 0.0f;
    float m_age = 0.0f;
    std::int32_t m_generation;
};

}  // namespace pirates
