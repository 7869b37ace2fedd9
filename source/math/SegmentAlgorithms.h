#pragma once
// The closest-point algorithms shared by math::Segment2D and math::Segment: a
// segment S provides `start` and `end` of a vector type with dot, length and the
// arithmetic operators, the same in the plane and in space.

#include <cmath>

namespace math::segment_algorithms {

// Segments whose unit directions d0, d1 have |1 - (d0 . d1)^2| below this count
// as parallel.
inline constexpr float PARALLEL_THRESHOLD = 0.0001f;

inline float clampTo(float value, float extent) {
    if (value < -extent) return -extent;
    if (value <= extent) return value;
    return extent;
}

// The point of the segment nearest to `p` and its parameter in [0, 1]; a segment
// of zero length gives `start` and 0.
template <class Vector>
void closestPoint(const Vector& start, const Vector& end, const Vector& p, Vector& point, float& t) {
    const Vector d = end - start;
    const float a = (p - start).dot(d);
    if (a <= 0.0f) {
        point = start;
        t = 0.0f;
        return;
    }
    const float c = d.dot(d);
    if (a >= c) {
        point = end;
        t = 1.0f;
        return;
    }
    t = a / c;
    Vector along = d;
    along *= t;
    point = start + along;
}

// Both segments in centre, unit direction and extent form: the points are
// c0 + d0 s0 and c1 + d1 s1 with s0 in [-e0, e0] and s1 in [-e1, e1]. The
// squared distance is a convex quadratic in (s0, s1); its unconstrained
// minimum, scaled by det, is (a01 b1 - b0, a01 b0 - b1). The parameter plane is
// split into nine regions around the rectangle of valid parameters: inside it
// the minimum is taken as it is; in a side region the minimum lies on the
// nearer edge of the rectangle; in a corner region on one of the two edges
// meeting at the corner, the first tried being the edge along which the
// quadratic still falls towards the rectangle.
template <class S>
void closestPoints(const S& segment, float length, const S& other, float otherLength, S& closest, float& s,
                   float& t) {
    using Vector = decltype(segment.start);
    Vector c0 = segment.start + segment.end;
    c0 *= 0.5f;
    Vector c1 = other.start + other.end;
    c1 *= 0.5f;
    Vector d0 = segment.end - segment.start;
    if (length > 0.0f) d0 /= length;
    Vector d1 = other.end - other.start;
    if (otherLength > 0.0f) d1 /= otherLength;
    const float e0 = length / 2.0f;
    const float e1 = otherLength / 2.0f;

    const Vector diff = c0 - c1;
    const float a01 = -d0.dot(d1);
    const float b0 = diff.dot(d0);
    const float b1 = -diff.dot(d1);
    const float det = std::fabs(1.0f - a01 * a01);

    // The best s0 for a given s1 and the best s1 for a given s0, each clamped
    // to its segment.
    auto bestS0 = [&](float s1Value) { return clampTo(-(a01 * s1Value + b0), e0); };
    auto bestS1 = [&](float s0Value) { return clampTo(-(a01 * s0Value + b1), e1); };

    float s0;
    float s1;
    if (det >= PARALLEL_THRESHOLD) {
        s0 = a01 * b1 - b0;
        s1 = a01 * b0 - b1;
        const float extDet0 = e0 * det;
        const float extDet1 = e1 * det;
        // Region of each parameter: -1 below its range, 0 within, 1 above.
        const int region0 = s0 < -extDet0 ? -1 : (s0 <= extDet0 ? 0 : 1);
        const int region1 = s1 < -extDet1 ? -1 : (s1 <= extDet1 ? 0 : 1);
        if (region0 == 0 && region1 == 0) {
            // Both minima inside the segments.
            const float inverse = 1.0f / det;
            s0 *= inverse;
            s1 *= inverse;
        } else if (region0 == 0) {
            // Beyond one end of the other segment only.
            s1 = region1 * e1;
            s0 = bestS0(s1);
        } else if (region1 == 0) {
            // Beyond one end of this segment only.
            s0 = region0 * e0;
            s1 = bestS1(s0);
        } else {
            // A corner: try the edge s1 = +-e1 first; when its best s0 runs out
            // past the corner's own side, the minimum lies on the edge
            // s0 = +-e0 instead.
            s1 = region1 * e1;
            const float trial = -(a01 * s1 + b0);
            if (region0 * trial > e0) {
                s0 = region0 * e0;
                s1 = bestS1(s0);
            } else {
                s0 = clampTo(trial, e0);
            }
        }
    } else {
        // Parallel: the middle of the overlap of the two projections.
        const float sum = e0 + e1;
        const float sign = a01 > 0.0f ? -1.0f : 1.0f;
        s0 = clampTo(-(b0 - sign * b1) / 2.0f, sum);
        // Two points given zero lengths by the caller have no overlap to share.
        s1 = sum > 0.0f ? -sign * s0 * e1 / sum : 0.0f;
        s0 = s0 + sign * s1;
    }

    Vector along0 = d0;
    along0 *= s0;
    Vector along1 = d1;
    along1 *= s1;
    closest.start = c0 + along0;
    closest.end = c1 + along1;
    s = e0 != 0.0f ? (e0 + s0) / (2.0f * e0) : 0.0f;
    t = e1 != 0.0f ? (e1 + s1) / (2.0f * e1) : 0.0f;
}

}  // namespace math::segment_algorithms
