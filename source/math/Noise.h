#pragma once
// Three-dimensional gradient noise (improved noise) for drifting and wobbling
// effects: about -1 to 1, and 0 at every point with whole-number coordinates.

#include "math/Vector3D.h"

namespace math {

float noise3D(const Vector3D& p);
// Sum over the octaves of noise3D(q) * amplitude; q starts at p and is
// multiplied by frequencyFactor, the amplitude starts at 1 and is multiplied by
// amplitudeFactor after each octave.
float fractalNoise3D(const Vector3D& p, int octaves, float frequencyFactor, float amplitudeFactor);
// Sum over the octaves of noise3D(p * 2^i) * persistence^i.
float turbulence3D(const Vector3D& p, int octaves, float persistence);

// A moving sample point in the noise: offset + direction * (speed * time). The
// owner advances the time.
class NoiseField {
public:
    // Time 0, speed 1, offset and direction each a random unit vector.
    NoiseField();

    float sample(const Vector3D& p) const;
    float sampleOrigin() const;

    float m_time = 0.0f;
    float m_speed = 1.0f;
    Vector3D m_offset;
    Vector3D m_direction;
};

}  // namespace math
