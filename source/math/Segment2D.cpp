/*
 * The 2D segment hands its closest-point work to the shared segment algorithms and builds its
 * circle test on closestPoint.
 */
#include "math/Segment2D.h"

#include "math/Circle.h"
#include "math/SegmentAlgorithms.h"

namespace math {

void Segment2D::closestPoint(const Vector2D& p, Vector2D& point, float& t) const {
    segment_algorithms::closestPoint(start, end, p, point, t);
}

void Segment2D::closestPoints(const Segment2D& other, Segment2D& closest, float& s, float& t) const {
    // This overload measures both lengths itself. Callers that already know the lengths can call
    // the other overload and skip the measuring.
    closestPoints((end - start).length(), other, (other.end - other.start).length(), closest, s, t);
}

void Segment2D::closestPoints(float length, const Segment2D& other, float otherLength, Segment2D& closest,
                              float& s, float& t) const {
    segment_algorithms::closestPoints(*this, length, other, otherLength, closest, s, t);
}

bool Segment2D::intersectsCircle(const Circle& circle, Vector2D& point) const {
    Vector2D nearest;
    float t = 0.0f;
    closestPoint(circle.m_center, nearest, t);
    // The strict comparison means a segment that only touches the circle is not a hit. point is
    // written only on a hit.
    if ((nearest - circle.m_center).lengthSquared() >= circle.m_radius * circle.m_radius) return false;
    point = nearest;
    return true;
}

}  // namespace math
