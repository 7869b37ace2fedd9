#pragma once
// pufferPopper::AmmoBubble: a bubble shot. It waits as the next shot (drawn
// at half size), is loaded in the launcher (the aim path recomputed every
// frame and the beam drawn along it), flies along the aim path when fired and
// ends (state 3) when it hits a puffer (its bubble pops), a bubble (its bubble
// joins that chain), an object that stops shots (its bubble pops) or passes
// the far edge of the play area.
//
// The aim path: up to four straight segments from the launcher along the
// level's aim, ending at the first puffer, bubble or stopping object in the
// way, else bouncing off the window's sides (at most three times) and ending
// at the far edge (the second "fadeoutScreenY" value).

#include <cstdint>

#include "PufferPopper/source/Bubble.h"
#include "container/Vector.h"
#include "math/Capsule.h"
#include "math/Vector3D.h"

namespace pufferPopper {

class Level;

struct AimSegment {
    math::Vector3D start;
    math::Vector3D end;
    float length = 0.0f;
    void set(const math::Vector3D& from, const math::Vector3D& to);
};

class AimPath {
public:
    void clear() { m_segments.clear(); }
    void add(const math::Vector3D& from, const math::Vector3D& to);
    std::uint32_t size() const { return m_segments.size(); }
    const AimSegment& segment(std::uint32_t index) const { return *m_segments.getRef(index); }
    float totalLength() const;
    // Beyond the end the last segment goes on in a straight line; an empty
    // path gives the zero vector.
    math::Vector3D pointAt(float distance) const;
    std::uint32_t segmentAt(float distance) const;

private:
    container::Vector<AimSegment> m_segments;
};

class AmmoBubble {
public:
    enum State : std::int32_t { WAITING = 0, LOADED = 1, FLYING = 2, FINISHED = 3, MADE = 4 };

    explicit AmmoBubble(const Bubble& bubble) : m_bubble(bubble) {}

    Bubble& bubble() { return m_bubble; }
    const Bubble& bubble() const { return m_bubble; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // Waiting: the target radius 0.25; loaded: 0.5.
    void setState(std::int32_t state);
    float radius() const { return m_bubble.radius(); }
    // The launcher's world point (the next shot's place while waiting).
    math::Vector3D launchPosition() const;
    float displayScale() const { return m_state == WAITING ? 0.5f : 1.0f; }

    void update(float step);
    // Flies from the launcher along the aim path ("cannonFire3").
    void fire();
    // Keeps a colour some chain still holds or may still bring.
    void keepColorAvailable();
    void computeAimPath(const math::Vector3D& start, const math::Vector3D& direction, float radius,
                        std::uint32_t depth);
    const AimPath& aimPath() const { return m_aimPath; }
    // One frame of flight along the swept capsule.
    void collide(const math::Capsule& shape);
    void render3D(video::Canvas& canvas, Symbol pass);

private:
    Level* level() const;
    void renderAimGuide(video::Canvas& canvas, const Color& color);

    Bubble m_bubble;
    std::int32_t m_state = WAITING;
    float m_stateTime = 0.0f;
    AimPath m_aimPath;
    float m_travelled = 0.0f;
    float m_speed = 0.0f;
};

}  // namespace pufferPopper
