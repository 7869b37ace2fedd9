#pragma once
// Builders and comparisons for the spline tests.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "math/BSpline2D.h"
#include "math/BSpline3D.h"
#include "math/GeometryTestSupport.h"
#include "math/MathTestSupport.h"

namespace spline_test {

// A spline of the given kind holding the points, rebuilt.
template <class Spline, class Point>
Spline splineThrough(std::initializer_list<Point> points) {
    Spline spline;
    for (const Point& p : points) spline.m_point.put(p);
    spline.rebuild();
    return spline;
}

// A 3D point in the ground plane.
inline math::Vector3D ground(float x, float z) { return math::Vector3D(x, 0.0f, z); }

}  // namespace spline_test
