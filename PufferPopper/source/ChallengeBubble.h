#pragma once
// A bubble the crab shoots on the challenge level: it flies straight on
// (never slower than "challengeBubbleMinSpeed"), traps the sand dollars it
// meets, and pops on the first puffer it touches, growing to twice its size
// over 0.1 s. It is done once off the screen or popped; the level deletes it.

#include <cstdint>

#include "math/Spatial3D.h"
#include "math/Sphere.h"
#include "math/Vector3D.h"
#include "video/Renderable3D.h"

namespace pufferPopper {
namespace challenge {

class Puffer;

class Bubble : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { FLYING = 0, POPPING = 1, DONE = 2, CONSTRUCTED = 3 };

    Bubble(const math::Vector3D& position, const math::Vector3D& direction, float speed);

    void update(float step);
    // The billboard "bubbleCrab" flat at its place, on the unnamed pass only.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    void setState(std::int32_t state);
    void onHitPuffer(const Puffer&) { setState(POPPING); }
    bool isFlying() const { return m_state == FLYING; }
    bool isDone() const { return m_state == DONE; }

    // 24 growing to 32 over its first second; while popping, up to twice that.
    float radius() const;
    math::Sphere boundingSphere() const { return math::Sphere(m_position, radius()); }
    std::int32_t state() const { return m_state; }
    float age() const { return m_age; }
    float speed() const { return m_speed; }
    const math::Vector3D& direction() const { return m_direction; }

private:
    float m_age = 0.0f;
    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
    math::Vector3D m_direction;
    float m_speed = 0.0f;
};

}  // namespace challenge
}  // namespace pufferPopper
