/*
 * Gradient noise over a lattice of whole-number points. noise3D floors each coordinate to find the
 * cell and wraps the cell to 0..255. It hashes the eight corners through the doubled table, takes
 * a gradient dot product at each corner and blends the eight results with the fade curve.
 * fractalNoise3D and turbulence3D add noise3D over octaves at growing frequency. NoiseField feeds
 * noise3D a point shifted by its offset and by its direction scaled by speed times time, so
 * advancing m_time makes the sample drift.
 */
#include "math/Noise.h"

#include <cmath>

#include "math/Numeric.h"

namespace math {

namespace {

constexpr int PERMUTATION[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The permutation twice in a row, so that an index up to 511 needs no wrap.
struct DoubledPermutation {
    int p[512];
    constexpr DoubledPermutation() : p() {
        for (int i = 0; i < 256; ++i) p[i] = p[256 + i] = PERMUTATION[i];
    }
};
constexpr DoubledPermutation P;

// 6t^5 - 15t^4 + 10t^3 gives 0 at 0, 0.5 at 0.5 and 1 at 1. Its first and second derivatives are
// zero at both ends, so neighbouring cells join smoothly.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float blend(float t, float a, float b) { return a + t * (b - a); }

// Example, h = 5: bit 8 is clear, so a = x; h is at least 4 and not 12 or 14, so b = z; bit 1
// negates a and bit 2 is clear, so the result is -x + z.
float grad(int hash, float x, float y, float z) {
    const int h = hash & 15;
    const float a = (h & 8) ? y : x;
    const float b = h < 4 ? y : (h == 12 || h == 14) ? x : z;
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
}

}  // namespace

float noise3D(const Vector3D& p) {
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const float fz = std::floor(p.z);
    // In two's complement, & 255 also wraps negative cells: floor -1 gives 255, so the lattice
    // repeats every 256 units.
    const int X = floorToInt(p.x) & 255;
    const int Y = floorToInt(p.y) & 255;
    const int Z = floorToInt(p.z) & 255;
    // The distance from the cell's lower corner along each axis.
    const float x = p.x - fx;
    const float y = p.y - fy;
    const float z = p.z - fz;
    const float u = fade(x);
    const float v = fade(y);
    const float w = fade(z);
    const int* T = P.p;
    // T[X] + Y is at most 255 + 255 = 510, and the + 1 lookups reach 511, which the doubled table
    // covers without wrapping.
    const int A = T[X] + Y, AA = T[A] + Z, AB = T[A + 1] + Z;
    const int B = T[X + 1] + Y, BA = T[B] + Z, BB = T[B + 1] + Z;
    // The blends run along x, then y, then z. Each grad call gets p minus the corner it hashes, so
    // x - 1 is the offset from the far corner in x.
    return blend(w,
                blend(v, blend(u, grad(T[AA], x, y, z), grad(T[BA], x - 1, y, z)),
                     blend(u, grad(T[AB], x, y - 1, z), grad(T[BB], x - 1, y - 1, z))),
                blend(v, blend(u, grad(T[AA + 1], x, y, z - 1), grad(T[BA + 1], x - 1, y, z - 1)),
                     blend(u, grad(T[AB + 1], x, y - 1, z - 1), grad(T[BB + 1], x - 1, y - 1, z - 1))));
}

float fractalNoise3D(const Vector3D& p, int octaves, float frequencyFactor, float amplitudeFactor) {
    float sum = 0.0f;
    Vector3D q = p;
    float amplitude = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += noise3D(q) * amplitude;
        q *= frequencyFactor;
        amplitude *= amplitudeFactor;
    }
    return sum;
}

float turbulence3D(const Vector3D& p, int octaves, float persistence) {
    float sum = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Recomputed from i on each octave. At i = 0 both powers are 1, since std::pow(x, 0) is 1
        // for any x, so the first octave is noise3D(p) at full weight.
        const float frequency = std::pow(2.0f, static_cast<float>(i));
        Vector3D q = p;
        q *= frequency;
        sum += noise3D(q) * std::pow(persistence, static_cast<float>(i));
    }
    return sum;
}

NoiseField::NoiseField() {
    m_offset.setRandomDirection();
    m_direction.setRandomDirection();
}

float NoiseField::sample(const Vector3D& p) const {
    Vector3D moved = m_direction;
    // Speed and time are multiplied first, then they scale the direction. Example: speed 2 and
    // time 3 move the sample 6 direction lengths from p + m_offset.
    moved *= m_speed * m_time;
    return noise3D(p + m_offset + moved);
}

float NoiseField::sampleOrigin() const { return sample(Vector3D()); }

}  // namespace math
