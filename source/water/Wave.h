#pragma once
// water::Wave: one travelling sine wave of open water (water::Waves). A plane
// wave runs along its direction; a positional wave runs in circles around its
// position. Its height at the point (x, z) of the water plane and the time t:
// sin(d x wavelength + t x speed) x amplitude, d being the distance from the
// position (positional) or the point's distance along the direction.
//
// Script form: "wavelength", "amplitude", "speed" (numbers, written when not
// 0), "direction" (two numbers, normalised when read; always written),
// "positional" (a boolean, written when true), "position" (two numbers,
// written when not (0, 0)).

#include "math/Vector2D.h"

namespace bang {
class Dictionary;
}

namespace water {

class Wave {
public:
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    float heightAt(float x, float z, float time) const;

    // A wave number: it multiplies the distance.
    float m_wavelength = 0.0f;
    float m_amplitude = 0.0f;
    // Phase change per second.
    float m_speed = 0.0f;
    // In the water's (x, z) plane.
    math::Vector2D m_direction{0.0f, 0.0f};
    bool m_positional = false;
    math::Vector2D m_position{0.0f, 0.0f};
};

}  // namespace water
