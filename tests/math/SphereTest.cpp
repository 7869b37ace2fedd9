/*
 * Checks Sphere containment and intersection, which both count the surface as inside. Also covers
 * the sphere enclosing a box, the sphere and cap measure functions, and a capsule's bounding box.
 */
#include "math/Sphere.h"

#include <gtest/gtest.h>

#include "math/Box.h"
#include "math/Capsule.h"
#include "math/GeometryTestSupport.h"

namespace {

using geometry_test::near;
using math::Box;
using math::Capsule;
using math::Sphere;
using math::Vector3D;

TEST(SphereTest, TheSurfaceCounts) {
    const Sphere sphere(Vector3D(1, 0, 0), 2);
    EXPECT_TRUE(sphere.contains(Vector3D(3, 0, 0)));
    EXPECT_TRUE(sphere.contains(Vector3D(1, 0, -2)));
    EXPECT_FALSE(sphere.contains(Vector3D(3.001f, 0, 0)));
    EXPECT_TRUE(sphere.contains(Vector3D(1, 0, 0)));

    EXPECT_TRUE(sphere.intersects(Sphere(Vector3D(4, 0, 0), 1)));    // touching
    // Centres 3.01 apart exceed the radius sum of 3.
    EXPECT_FALSE(sphere.intersects(Sphere(Vector3D(4.01f, 0, 0), 1)));
    EXPECT_TRUE(sphere.intersects(Sphere(Vector3D(1, 0.5f, 0), 0.1f)));   // inside

    const Sphere empty;
    EXPECT_EQ(empty.center, Vector3D());
    EXPECT_EQ(empty.radius, 0.0f);
    // A zero radius still contains its own centre, because the surface counts.
    EXPECT_TRUE(empty.contains(Vector3D()));
}

TEST(SphereTest, SphereAroundABoxReachesItsCorners) {
    const Sphere around(Box(Vector3D(1, 2, 3), Vector3D(2, 3, 6)));
    EXPECT_EQ(around.center, Vector3D(1, 2, 3));
    // Extents act as half-sizes: sqrt(2^2 + 3^2 + 6^2) = sqrt(49) = 7, so the corner (3, 5, 9)
    // lies exactly on the surface.
    EXPECT_FLOAT_EQ(around.radius, 7.0f);
    EXPECT_TRUE(around.contains(Vector3D(3, 5, 9)));
}

TEST(SphereTest, Measures) {
    // Radius 3 gives 36 pi, and radius 2 gives a surface of 16 pi.
    EXPECT_FLOAT_EQ(math::sphereVolume(3), 113.097336f);
    EXPECT_FLOAT_EQ(math::sphereArea(2), 50.265484f);
    // A cap as high as the sphere is the whole sphere; half of it is a half.
    EXPECT_FLOAT_EQ(math::sphereCapVolume(2, 4), math::sphereVolume(2));
    // Heights beyond the diameter clamp to the whole sphere, and heights below zero give 0.
    EXPECT_FLOAT_EQ(math::sphereCapVolume(2, 9), math::sphereVolume(2));
    EXPECT_FLOAT_EQ(math::sphereCapVolume(2, 2), math::sphereVolume(2) / 2);
    EXPECT_FLOAT_EQ(math::sphereCapArea(2, 4), math::sphereArea(2));
    EXPECT_FLOAT_EQ(math::sphereCapArea(2, 9), math::sphereArea(2));
    EXPECT_EQ(math::sphereCapArea(2, -1), 0.0f);
    // A cap of height h has area 2 pi r h, here 2 pi * 2 * 1 = 4 pi.
    EXPECT_FLOAT_EQ(math::sphereCapArea(2, 1), 4 * 3.14159265f);
}

TEST(SphereTest, CapsuleBoundingBoxHoldsBothEndSpheres) {
    const Capsule capsule(Vector3D(0, 0, 0), Vector3D(4, -2, 0), 1);
    const Box box = capsule.boundingBox();
    // Each end sphere widens the box by radius 1, so x runs from -1 to 4 + 1 and y from -2 - 1 to
    // 0 + 1.
    EXPECT_EQ(box.minimum(), Vector3D(-1, -3, -1));
    EXPECT_EQ(box.maximum(), Vector3D(5, 1, 1));
    const Capsule empty;
    EXPECT_EQ(empty.start, Vector3D());
    EXPECT_EQ(empty.end, Vector3D());
    EXPECT_EQ(empty.radius, 0.0f);
}

}  // namespace
