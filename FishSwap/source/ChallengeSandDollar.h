#pragma once
// fishSwap::ChallengeSandDollar: a sand dollar of the challenge level. It
// falls from where it appeared, lands on the sea floor (y 40), blinks for
// 2 s and is done, unless a fish grabs it first. Drawn as the spinning gold
// coin (one turn a second while it falls, still once landed) with a shadow on
// the floor that darkens as it sinks.

#include "math/Spatial3D.h"
#include "math/Sphere.h"
#include "video/Renderable3D.h"

namespace fishSwap {

class ChallengeSandDollar : public math::Spatial3D, public video::Renderable3D {
public:
    math::Vector3D position() const override { return m_position; }

    void update(float step);
    // The pass "shadow" draws the shadow, the main pass the coin.
    void render3D(video::Canvas& canvas, Symbol pass) override;

    // Where a fish touches it: 40 units around it.
    math::Sphere sphere() const { return math::Sphere(m_position, 40.0f); }
    // "challengeSandDollarGrabbed" at its position, at once; then it is done.
    void grabbed();
    bool isDone() const { return m_done; }
    bool isLanded() const { return m_landed; }
    float age() const { return m_age; }
    float landedTime() const { return m_landedTime; }

private:
    math::Vector3D m_velocity;
    float m_age = 0.0f;
    bool m_landed = false;
    float m_landedTime = 0.0f;
    bool m_done = false;
};

}  // namespace fishSwap
