#pragma once
// The curve algorithms shared by math::BSpline2D and math::BSpline3D (and so by
// the Catmull-Rom kinds): the two bases, evaluation, the segment table,
// positions by parameter and by distance, segment ordering and the closest
// point. Each
// spline class S provides S::Point, S::Segment, m_point, m_segment, m_order
// and basis(i, t); the few operations that differ between the plane and space
// are overloads below.
//
// Segment k (2 <= k <= n - 2) is evaluated from the control points k - 2 to
// k + 1; table records 0 and 1 stay empty. A segment index outside that range
// evaluates to the zero vector and reads as an empty record, so a table that
// is out of date with its points is never read beyond its end.

#include <cstdint>

#include "container/Vector.h"
#include "math/Box.h"
#include "math/Numeric.h"
#include "math/Rectangle.h"
#include "math/Segment.h"
#include "math/Segment2D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math::spline_algorithms {

inline Rectangle pointBounds(const Vector2D& p) { return Rectangle(p.x, p.y, 0.0f, 0.0f); }
inline Box pointBounds(const Vector3D& p) { return Box(p, Vector3D()); }

inline float boundsDistanceSquared(const Rectangle& bounds, const Vector2D& p) { return bounds.squaredDistanceTo(p); }
inline float boundsDistanceSquared(const Box& bounds, const Vector3D& p) { return bounds.distanceSquared(p); }

inline Vector2D closestOnChord(const Vector2D& from, const Vector2D& to, const Vector2D& p) {
    Vector2D point;
    float t = 0.0f;
    Segment2D(from, to).closestPoint(p, point, t);
    return point;
}
inline Vector3D closestOnChord(const Vector3D& from, const Vector3D& to, const Vector3D& p) {
    Vector3D point;
    float t = 0.0f;
    Segment(from, to).closestPoint(p, point, t);
    return point;
}

// The weights of the four control points k - 2 to k + 1 (i = -2 to 1) of a
// segment at t in [0, 1]: the uniform cubic B-spline, which passes near its
// points, and the Catmull-Rom spline, which passes through them.
inline float bSplineBasis(std::int32_t i, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    switch (i) {
        case -2:
            return (t * (t * (3.0f - t) - 3.0f) + 1.0f) / 6.0f;
        case -1:
            return (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
        case 0:
            return (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
        case 1:
            return t3 / 6.0f;
        default:
            return 0.0f;
    }
}

inline float catmullRomBasis(std::int32_t i, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    switch (i) {
        case -2:
            return 0.5f * (-t3 + 2.0f * t2 - t);
        case -1:
            return 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f);
        case 0:
            return 0.5f * (-3.0f * t3 + 4.0f * t2 + t);
        case 1:
            return 0.5f * (t3 - t2);
        default:
            return 0.0f;
    }
}

// The number of segment records that may be read: n - 1 for n >= 4 points,
// never more than the table holds.
template <class S>
std::int32_t usableRecords(const S& spline) {
    const std::int32_t n = static_cast<std::int32_t>(spline.m_point.size());
    const std::int32_t records = static_cast<std::int32_t>(spline.m_segment.size());
    return n - 1 < records ? n - 1 : records;
}

template <class S>
typename S::Point evaluate(const S& spline, std::int32_t k, float t) {
    typename S::Point result;
    const std::int32_t n = static_cast<std::int32_t>(spline.m_point.size());
    if (k < 2 || k + 1 >= n) return result;
    for (std::int32_t i = -2; i <= 1; ++i)
        result += scaled(*spline.m_point.getRef(static_cast<unsigned>(k + i)), spline.basis(i, t));
    return result;
}

template <class S>
const typename S::Segment& segment(const S& spline, std::int32_t k) {
    static const typename S::Segment empty;
    if (k < 0 || k >= static_cast<std::int32_t>(spline.m_segment.size())) return empty;
    return *spline.m_segment.getRef(static_cast<unsigned>(k));
}

template <class S>
void rebuild(S& spline) {
    using Segment = typename S::Segment;
    spline.m_segment.clear();
    const unsigned n = spline.m_point.size();
    if (n <= 3) {
        spline.m_segment.put(Segment());
        spline.m_segment.put(Segment());
        return;
    }
    spline.m_segment.reserve(n - 1);
    for (unsigned k = 0; k + 1 < n; ++k) {
        Segment record;
        if (k >= 2) {
            const std::int32_t index = static_cast<std::int32_t>(k);
            typename S::Point previous = evaluate(spline, index, 0.0f);
            record.bounds = pointBounds(previous);
            for (int i = 1; i <= Segment::SAMPLES; ++i) {
                const typename S::Point current =
                    evaluate(spline, index, static_cast<float>(i) / static_cast<float>(Segment::SAMPLES));
                const float length = (current - previous).length();
                record.bounds.include(current);
                record.subLength[i - 1] = length;
                record.length += length;
                previous = current;
            }
        }
        spline.m_segment.put(record);
    }
}

template <class S>
float length(const S& spline) {
    float total = 0.0f;
    for (const typename S::Segment& record : spline.m_segment) total += record.length;
    return total;
}

template <class S>
typename S::Point pointAtParameter(const S& spline, float u) {
    const std::int32_t n = static_cast<std::int32_t>(spline.m_point.size());
    if (n <= 3) return typename S::Point();
    if (!(u >= 0.0f)) u = 0.0f;  // NaN too
    if (u > 1.0f) u = 1.0f;
    const std::int32_t m = n - 3;
    const float scaledU = static_cast<float>(m) * u;
    std::int32_t e = floorToInt(scaledU);
    float f = scaledU - static_cast<float>(e);
    if (e >= m) {
        e = m - 1;
        f = 1.0f;
    }
    return evaluate(spline, e + 2, f);
}

template <class S>
typename S::Point pointAtSegmentDistance(const S& spline, std::int32_t k, float x) {
    using Segment = typename S::Segment;
    const Segment& record = segment(spline, k);
    float b = 0.0f;
    for (int i = 0; i < Segment::SAMPLES; ++i) {
        const float c = b;
        b += record.subLength[i];
        if (x < b) {
            const float f = b == c ? 0.0f : (x - c) / (b - c);
            return evaluate(spline, k, (static_cast<float>(i) + f) / static_cast<float>(Segment::SAMPLES));
        }
    }
    return evaluate(spline, k, 1.0f);
}

template <class S>
typename S::Point pointAtDistance(const S& spline, float x) {
    const unsigned n = spline.m_point.size();
    if (n <= 3) return typename S::Point();
    if (x <= 0.0f) return *spline.m_point.getRef(1);
    const std::int32_t records = usableRecords(spline);
    float b = 0.0f;
    for (std::int32_t k = 2; k < records; ++k) {
        const float length = spline.m_segment.getRef(static_cast<unsigned>(k))->length;
        if (x < b + length) return pointAtSegmentDistance(spline, k, x - b);
        b += length;
    }
    return *spline.m_point.getRef(n - 2);
}

template <class S>
void sortSegmentsByDistance(S& spline, const typename S::Point& p) {
    spline.m_order.clear();
    if (spline.m_point.size() < 4) return;
    const std::int32_t records = usableRecords(spline);
    for (std::int32_t k = 2; k < records; ++k) {
        typename S::OrderEntry entry;
        entry.segment = k;
        entry.key = boundsDistanceSquared(spline.m_segment.getRef(static_cast<unsigned>(k))->bounds, p);
        unsigned at = 0;
        while (at < spline.m_order.size() && !(spline.m_order.getRef(at)->key > entry.key)) ++at;
        if (at == spline.m_order.size())
            spline.m_order.put(entry);
        else
            spline.m_order.insertAt(at, entry);
    }
}

template <class S>
typename S::Point closestPoint(S& spline, const typename S::Point& p) {
    using Point = typename S::Point;
    using Segment = typename S::Segment;
    if (spline.m_point.size() <= 3) return Point();
    sortSegmentsByDistance(spline, p);
    Point best;
    float bestSquared = 0.0f;
    bool found = false;
    for (const typename S::OrderEntry& entry : spline.m_order) {
        if (found && entry.key > bestSquared) break;  // no later segment can be nearer
        Point previous = evaluate(spline, entry.segment, 0.0f);
        for (int j = 1; j <= Segment::SAMPLES; ++j) {
            const Point current =
                evaluate(spline, entry.segment, static_cast<float>(j) / static_cast<float>(Segment::SAMPLES));
            const Point q = closestOnChord(previous, current, p);
            const float squared = (q - p).lengthSquared();
            if (!found || squared < bestSquared) {
                best = q;
                bestSquared = squared;
                found = true;
            }
            previous = current;
        }
    }
    return best;
}

}  // namespace math::spline_algorithms
