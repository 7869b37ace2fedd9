/*
 * Forwards the 3D B-spline's methods to the shared spline_algorithms code, passing this object so
 * that code reaches its points, segment table and order. The constructor rebuilds at once, so even
 * a curve with no points has the two empty records described with the type.
 */
#include "math/BSpline3D.h"

#include "math/SplineAlgorithms.h"

namespace math {

BSpline3D::BSpline3D() { rebuild(); }

BSpline3D::~BSpline3D() = default;

Symbol BSpline3D::typeName() const {
    // The symbol is built once, on the first call, and shared afterwards.
    static const Symbol NAME(u"bSpline3D");
    return NAME;
}

Vector3D BSpline3D::startPoint() const { return pointAtParameter(0.0f); }
// The end is parameter 1, which is the end of segment n - 2 and not the last control point, since
// the curve does not pass through its control points.
Vector3D BSpline3D::endPoint() const { return pointAtParameter(1.0f); }
Vector3D BSpline3D::pointAtParameter(float u) const { return spline_algorithms::pointAtParameter(*this, u); }
Vector3D BSpline3D::pointAtDistance(float distance) const {
    return spline_algorithms::pointAtDistance(*this, distance);
}
float BSpline3D::length() const { return spline_algorithms::length(*this); }

void BSpline3D::rebuild() { spline_algorithms::rebuild(*this); }

float BSpline3D::basis(std::int32_t i, float t) const { return spline_algorithms::bSplineBasis(i, t); }

Vector3D BSpline3D::evaluate(std::int32_t k, float t) const { return spline_algorithms::evaluate(*this, k, t); }

Vector3D BSpline3D::pointAtSegmentDistance(std::int32_t k, float x) const {
    return spline_algorithms::pointAtSegmentDistance(*this, k, x);
}

const SplineSegment3D& BSpline3D::segment(std::int32_t k) const { return spline_algorithms::segment(*this, k); }

void BSpline3D::sortSegmentsByDistance(const Vector3D& p) { spline_algorithms::sortSegmentsByDistance(*this, p); }

Vector3D BSpline3D::closestPoint(const Vector3D& p) { return spline_algorithms::closestPoint(*this, p); }

}  // namespace math
