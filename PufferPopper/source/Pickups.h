#pragma once
// Two pickups that act on their own for a while:
//
// pufferPopper::Penguin rides a track backwards from its path's end against
// the chains at up to "penguinSpeed" (15 units/s² either way), popping every
// bubble within a unit and spraying "roosterTail" behind it, until it has
// popped 20, comes within 2 units of the start or finds no bubble past its
// intro; then it dives ("penguinSplash" after 1 s) and is done after 2 s.
//
// pufferPopper::Whirlwind wanders over the tracks for "whirlwindDuration"
// seconds, heading for a random bubble (a random point of a random track
// while there is none; a new target within a unit of the old), steering at
// "whirlwindAcceleration" up to "whirlwindSpeed", and pops every bubble its
// funnel's foot reaches.

#include <cstdint>

#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "sceneItems/Whirlwind.h"
#include "video/Renderable3D.h"

namespace pufferPopper {

class Track;

class Penguin : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { RIDING = 0, DIVING = 1, DONE = 2 };

    explicit Penguin(Track& track);

    void update(float step);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    bool isUnderwater() const { return m_position.y < -0.1f; }
    bool isDone() const { return m_state == DONE; }
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float speed() const { return m_speed; }
    float distance() const { return m_distance; }
    std::int32_t hits() const { return m_hits; }
    const Track& track() const { return *m_track; }

private:
    void ride(float step);
    void dive(float step);

    std::int32_t m_state = RIDING;
    float m_stateTime = 0.0f;
    Track* m_track;
    float m_distance = 0.0f;
    float m_speed = 0.0f;
    bool m_splashed = false;
    float m_rideTime = 0.0f;
    std::int32_t m_hits = 0;
};

class Whirlwind : public video::Renderable3D {
public:
    enum State : std::int32_t { ACTIVE = 0, DONE = 1 };

    Whirlwind();

    void setPosition(const math::Vector3D& point) { m_funnel.setPosition(point); }
    void update(float step);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_funnel.position(); }
    bool isDone() const { return m_state == DONE; }
    void setState(std::int32_t state);
    const math::Vector3D& target() const { return m_target; }
    bool targetIsBubble() const { return m_targetIsBubble; }
    const math::Vector3D& velocity() const { return m_velocity; }
    // A random unpopped bubble's place; else, unless keeping a track point,
    // a random point of a random track; else the target stays.
    void chooseTarget(bool keepTrackPoint);

private:
    void move(float step);
    void popBubbles();

    std::int32_t m_state = ACTIVE;
    float m_stateTime = 0.0f;
    video::Whirlwind3D m_funnel;
    math::Vector3D m_target;
    bool m_targetIsBubble = false;
    math::Vector3D m_velocity;
};

}  // namespace pufferPopper
