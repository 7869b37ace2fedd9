/*
 * Tests math::Plane, which stores a point and a normal used at whatever length it has, and the
 * free function planeHeightAt.
 */
#include "math/Plane.h"

#include <gtest/gtest.h>

#include "math/GeometryTestSupport.h"

namespace {

using geometry_test::near;
using math::Plane;
using math::Vector3D;

// The three-point form takes (b - a) × (c - a): (2, 0, 0) × (0, 0, 2) = (0, -4, 0). normalize
// leaves a zero normal at zero, and the default plane is y = 0 facing up.
TEST(PlaneTest, ThreePointNormalIsNotNormalised) {
    const Plane plane(Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 0, 2));
    EXPECT_EQ(plane.normal, Vector3D(0, -4, 0));
    EXPECT_EQ(plane.point, Vector3D(0, 0, 0));
    Plane unit = plane;
    unit.normalize();
    EXPECT_EQ(unit.normal, Vector3D(0, -1, 0));

    Plane zero(Vector3D(1, 1, 1), Vector3D(0, 0, 0));
    zero.normalize();
    EXPECT_EQ(zero.normal, Vector3D(0, 0, 0));

    const Plane ground;
    EXPECT_EQ(ground.normal, Vector3D(0, 1, 0));
    EXPECT_EQ(ground.point, Vector3D(0, 0, 0));
}

// constant() is normal · point, and equation hands it back as d with its sign unchanged: 2, not
// -2. Distances are normal · (p - point), so a normal of length 2 doubles them.
TEST(PlaneTest, DistancesAndProjection) {
    const Plane plane(Vector3D(0, 2, 0), Vector3D(0, 1, 0));
    EXPECT_EQ(plane.constant(), 2.0f);
    float a, b, c, d;
    plane.equation(a, b, c, d);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(d, 2.0f);
    EXPECT_EQ(plane.distanceTo(Vector3D(5, 7, -3)), 5.0);
    EXPECT_EQ(plane.signedDistance(Vector3D(5, -1, -3)), -3.0f);
    EXPECT_EQ(plane.project(Vector3D(5, 7, -3)), Vector3D(5, 2, -3));

    // A longer normal scales the distances with it.
    const Plane scaled(Vector3D(0, 0, 0), Vector3D(0, 0, 2));
    EXPECT_EQ(scaled.distanceTo(Vector3D(0, 0, 3)), 6.0);
    EXPECT_EQ(scaled.signedDistance(Vector3D(0, 0, -3)), -6.0f);

    // Tilted plane through (1, 0, 0) with a unit normal.
    Plane tilted(Vector3D(1, 0, 0), Vector3D(1, 1, 0));
    tilted.normalize();
    EXPECT_TRUE(near(tilted.project(Vector3D(1, 1, 5)), Vector3D(0.5f, 0.5f, 5)));
}

// planeHeightAt fails, leaving y untouched, when the normal has no y part. Otherwise it gives the
// plane's height at the point's x and z, ignoring its y. For normal (-1, 1, 0) through (1, 1, 0),
// x = 3 gives y = 3.
TEST(PlaneTest, HeightAbovePoint) {
    float y = -7.0f;
    EXPECT_FALSE(math::planeHeightAt(Vector3D(1, 0, 1), Vector3D(0, 0, 0), Vector3D(1, 0, 0), y));
    EXPECT_EQ(y, -7.0f);

    EXPECT_TRUE(math::planeHeightAt(Vector3D(3, 100, 5), Vector3D(0, 2, 0), Vector3D(0, 1, 0), y));
    EXPECT_EQ(y, 2.0f);
    // A slope rising one per unit of x: normal (-1, 1, 0).
    EXPECT_TRUE(math::planeHeightAt(Vector3D(3, 0, 5), Vector3D(1, 1, 0), Vector3D(-1, 1, 0), y));
    EXPECT_EQ(y, 3.0f);
}

}  // namespace
