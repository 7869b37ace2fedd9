#pragma once
// math::BSpline3D: the uniform cubic B-spline through control points in
// space, with its segment table (12 samples per segment). The curve does not
// pass through the control points.
//
// With n points the table holds n - 1 records when n >= 4 (records 0 and 1
// empty, record k the segment from points k - 2 to k + 1), and two empty
// records when n <= 3, when the curve is undefined and every position is
// (0, 0, 0).

#include <cstdint>

#include "container/Vector.h"
#include "math/Spline3D.h"
#include "math/SplineSegment3D.h"

namespace math {

class BSpline3D : public Spline3D {
public:
    using Point = Vector3D;
    using Segment = SplineSegment3D;
    // One entry of the segment order: a segment and its squared distance key.
    struct OrderEntry {
        std::int32_t segment = 0;
        float key = 0.0f;
    };

    BSpline3D();
    ~BSpline3D() override;

    // "bSpline3D".
    Symbol typeName() const override;
    // pointAtParameter(0) and pointAtParameter(1).
    Vector3D startPoint() const override;
    Vector3D endPoint() const override;
    // u in [0, 1] (clamped), each segment taking an equal share whatever its
    // length: 0 is the start of segment 2, 1 the end of segment n - 2.
    Vector3D pointAtParameter(float u) const override;
    // The position at an arc length along the table's chords: control point 1
    // at or before 0, control point n - 2 beyond the end.
    Vector3D pointAtDistance(float distance) const override;
    // The sum of the records' lengths.
    float length() const override;
    void rebuild() override;
    // The weight of control point k + i (i in -2..1) at t in [0, 1]; 0 for any
    // other i.
    virtual float basis(std::int32_t i, float t) const;

    // The point of segment k at local parameter t.
    Vector3D evaluate(std::int32_t k, float t) const;
    // The point of segment k at distance x along its 12 chords.
    Vector3D pointAtSegmentDistance(std::int32_t k, float x) const;
    // Record k; an empty record for an index outside the table.
    const SplineSegment3D& segment(std::int32_t k) const;
    // Fills m_order with the segments 2 to n - 2, ascending by the squared
    // distance from p to their bounds; equal keys keep the segment order.
    void sortSegmentsByDistance(const Vector3D& p);
    // The nearest point of the 12-chord approximation of the curve; (0, 0, 0)
    // with fewer than four points.
    Vector3D closestPoint(const Vector3D& p);

    container::Vector<SplineSegment3D> m_segment;
    container::Vector<OrderEntry> m_order;
};

}  // namespace math
