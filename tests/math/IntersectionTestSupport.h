#pragma once
// Helpers for the intersection, constraint and height-map tests: seeded random
// shapes and a reference minimisation of the distance between two segments.

#include <algorithm>
#include <cmath>
#include <random>

#include "math/Vector3D.h"

namespace intersection_test {

// Uniform random points and values from a fixed seed.
class RandomShapes {
public:
    explicit RandomShapes(unsigned seed) : m_engine(seed) {}

    float value(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }
    math::Vector3D point(float lo, float hi) { return math::Vector3D(value(lo, hi), value(lo, hi), value(lo, hi)); }
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }

private:
    std::mt19937 m_engine;
};

struct Point3 {
    double x, y, z;
};

inline Point3 toPoint(const math::Vector3D& v) { return {v.x, v.y, v.z}; }

// The distance from p to the segment a-b, in double precision.
inline double pointSegmentDistance(const Point3& p, const Point3& a, const Point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length2 = dx * dx + dy * dy + dz * dz;
    double t = 0.0;
    if (length2 > 0.0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / length2, 0.0, 1.0);
    const double ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y, ez = a.z + dz * t - p.z;
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

// The least distance between the segments a0-a1 and b0-b1, found numerically:
// the distance from the point at parameter s of the first segment to the
// second is convex in s, so a ternary search over s finds its minimum.
inline double segmentDistanceByMinimisation(const math::Vector3D& a0, const math::Vector3D& a1,
                                            const math::Vector3D& b0, const math::Vector3D& b1) {
    const Point3 p0 = toPoint(a0), p1 = toPoint(a1), q0 = toPoint(b0), q1 = toPoint(b1);
    auto at = [&](double s) {
        const Point3 p{p0.x + (p1.x - p0.x) * s, p0.y + (p1.y - p0.y) * s, p0.z + (p1.z - p0.z) * s};
        return pointSegmentDistance(p, q0, q1);
    };
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (at(m1) < at(m2)) hi = m2;
        else lo = m1;
    }
    return std::min({at((lo + hi) / 2.0), at(0.0), at(1.0)});
}

}  // namespace intersection_test
