/*
 * Forwards every curve operation of the 2D B-spline to the shared spline_algorithms code, passing
 * this object so that code can read and write its segment table and order. Only the bounding
 * rectangle and the name are computed here. The constructor rebuilds at once, so the table exists
 * before any query.
 */
#include "math/BSpline2D.h"

#include "math/SplineAlgorithms.h"

namespace math {

BSpline2D::BSpline2D() { rebuild(); }

BSpline2D::~BSpline2D() = default;

Symbol BSpline2D::typeName() const {
    // The symbol is built once, on the first call, and shared afterwards.
    static const Symbol NAME(u"bSpline2D");
    return NAME;
}

Vector2D BSpline2D::startPoint() const { return pointAtParameter(0.0f); }
Vector2D BSpline2D::endPoint() const { return pointAtParameter(1.0f); }
Vector2D BSpline2D::pointAtParameter(float u) const { return spline_algorithms::pointAtParameter(*this, u); }
Vector2D BSpline2D::pointAtDistance(float distance) const {
    return spline_algorithms::pointAtDistance(*this, distance);
}
float BSpline2D::length() const { return spline_algorithms::length(*this); }

Rectangle BSpline2D::boundingRectangle() const {
    // With no records there is nothing to bound, so the default rectangle is returned.
    if (m_segment.isEmpty()) return Rectangle();
    // The union starts from record 0's bounds and takes in each later record's bounds.
    Rectangle bounds = m_segment.getRef(0)->bounds;
    for (unsigned k = 1; k < m_segment.size(); ++k) bounds.include(m_segment.getRef(k)->bounds);
    return bounds;
}

void BSpline2D::rebuild() { spline_algorithms::rebuild(*this); }

float BSpline2D::basis(std::int32_t i, float t) const { return spline_algorithms::bSplineBasis(i, t); }

Vector2D BSpline2D::evaluate(std::int32_t k, float t) const { return spline_algorithms::evaluate(*this, k, t); }

Vector2D BSpline2D::pointAtSegmentDistance(std::int32_t k, float x) const {
    return spline_algorithms::pointAtSegmentDistance(*this, k, x);
}

const SplineSegment2D& BSpline2D::segment(std::int32_t k) const { return spline_algorithms::segment(*this, k); }

void BSpline2D::sortSegmentsByDistance(const Vector2D& p) { spline_algorithms::sortSegmentsByDistance(*this, p); }

Vector2D BSpline2D::closestPoint(const Vector2D& p) { return spline_algorithms::closestPoint(*this, p); }

}  // namespace math
