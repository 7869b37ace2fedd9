#pragma once
// water::Ripple: a ring of waves spreading from a point of open water
// (water::Waves) and dying away over its lifespan. Its radius grows by its
// speed every second; inside the radius its height at distance q from the
// position is sin(q x wavelength + age x speed) x amplitude x (1 - age /
// lifespan), outside it 0. It has ended once its age passes its lifespan.
//
// Script form (read only): "wavelength", "amplitude", "speed" (numbers) and
// "position" (two numbers).

#include "math/Vector2D.h"

namespace bang {
class Dictionary;
}

namespace water {

class Ripple {
public:
    void read(const bang::Dictionary& dictionary);

    // Older by the step, wider by step x speed.
    void advance(float step);
    bool hasEnded() const { return m_lifespan < m_age; }
    float heightAt(float x, float z) const;

    float m_age = 0.0f;
    float m_lifespan = 0.0f;
    float m_radius = 0.0f;
    float m_wavelength = 0.0f;
    float m_amplitude = 0.0f;
    float m_speed = 0.0f;
    math::Vector2D m_position{0.0f, 0.0f};
};

}  // namespace water
