/*
 * Checks the axis-aligned box kept as a centre and half-size extents: growing it around points,
 * spheres and other boxes, and its containment, intersection and squared-distance queries against
 * the constant unit box. The tests pin down the boundary rules: a point on a face is not
 * contained, boxes that share only a face or a corner do intersect, and a sphere that only touches
 * the box does not.
 */
#include "math/Box.h"

#include <gtest/gtest.h>

#include "math/GeometryTestSupport.h"
#include "math/Sphere.h"

namespace {

using math::Box;
using math::Sphere;
using math::Vector3D;

// Centre at the origin with extents of 1, so it spans -1 to 1 on every axis; the later cases are
// measured against these faces.
const Box UNIT(Vector3D(0, 0, 0), Vector3D(1, 1, 1));

TEST(BoxTest, IncludeGrowsToTheBoundingBox) {
    Box box(Vector3D(0, 0, 0), Vector3D(0, 0, 0));
    // Starting from a zero-size box at the origin, including (3, -1, 2) spans 0..3, -1..0 and
    // 0..2, so the centre is each span's midpoint (1.5, -0.5, 1) and the extents are half of each
    // span.
    box.include(Vector3D(3, -1, 2));
    EXPECT_EQ(box.center, Vector3D(1.5f, -0.5f, 1));
    EXPECT_EQ(box.extents, Vector3D(1.5f, 0.5f, 1));

    box.include(Vector3D(1, 0, 1));   // already inside: no change
    EXPECT_EQ(box.minimum(), Vector3D(0, -1, 0));
    EXPECT_EQ(box.maximum(), Vector3D(3, 0, 2));

    box.include(Sphere(Vector3D(0, 0, 0), 2));
    EXPECT_EQ(box.minimum(), Vector3D(-2, -2, -2));
    EXPECT_EQ(box.maximum(), Vector3D(3, 2, 2));

    // This box spans 9..11 in x and -5..5 in z, which stretches the maximum x to 11 and both z
    // limits to 5.
    box.include(Box(Vector3D(10, 0, 0), Vector3D(1, 1, 5)));
    EXPECT_EQ(box.minimum(), Vector3D(-2, -2, -5));
    EXPECT_EQ(box.maximum(), Vector3D(11, 2, 5));

    box.setExtents(Vector3D(1, 1, 1));
    EXPECT_EQ(box.extents, Vector3D(1, 1, 1));
}

TEST(BoxTest, FacesAreOutsideYetSharedFacesIntersect) {
    EXPECT_TRUE(UNIT.contains(Vector3D(0.5f, -0.5f, 0.99f)));
    for (const Vector3D& onFace : {Vector3D(1, 0, 0), Vector3D(-1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, -1, 0),
                                   Vector3D(0, 0, 1), Vector3D(0, 0, -1)})
        EXPECT_FALSE(UNIT.contains(onFace)) << testing::PrintToString(onFace);
    EXPECT_FALSE(UNIT.contains(Vector3D(0, 0, 2)));

    struct Case {
        Vector3D center;
        bool intersects;
    } cases[] = {
        {Vector3D(2, 0, 0), true},       // shares the face x = 1
        {Vector3D(0, -2, 0), true},      // shares the face y = -1
        {Vector3D(2, 2, 2), true},       // shares one corner
        {Vector3D(2.01f, 0, 0), false},  {Vector3D(0, 0, -2.01f), false},
        {Vector3D(0, 2.5f, 0), false},   {Vector3D(0.5f, 0.5f, 0.5f), true},
    };
    // Two boxes with extents of 1 whose centres are 2 apart on an axis share a face; at 2.01 there
    // is a gap. Each pair is tested both ways, so intersects must give the same answer in either
    // order.
    for (const Case& c : cases) {
        const Box other(c.center, Vector3D(1, 1, 1));
        EXPECT_EQ(UNIT.intersects(other), c.intersects) << testing::PrintToString(c.center);
        EXPECT_EQ(other.intersects(UNIT), c.intersects) << testing::PrintToString(c.center);
    }
}

TEST(BoxTest, DistanceAndSphereTest) {
    EXPECT_EQ(UNIT.distanceSquared(Vector3D(0, 0, 0)), 0.0f);
    EXPECT_EQ(UNIT.distanceSquared(Vector3D(1, 1, 1)), 0.0f);
    // (3, 0, 0) is 2 beyond the face x = 1, giving 4; (-3, 3, 0) is 2 out on two axes, 4 + 4 = 8;
    // (2, -2, 3) is 1, 1 and 2 out, 1 + 1 + 4 = 6.
    EXPECT_EQ(UNIT.distanceSquared(Vector3D(3, 0, 0)), 4.0f);
    EXPECT_EQ(UNIT.distanceSquared(Vector3D(-3, 3, 0)), 8.0f);
    EXPECT_EQ(UNIT.distanceSquared(Vector3D(2, -2, 3)), 6.0f);

    // This centre is exactly 2 from the face x = 1, equal to the radius, so intersection needs the
    // distance to be strictly below the radius.
    EXPECT_FALSE(UNIT.intersects(Sphere(Vector3D(3, 0, 0), 2)));   // touching does not count
    EXPECT_TRUE(UNIT.intersects(Sphere(Vector3D(3, 0, 0), 2.01f)));
    EXPECT_TRUE(UNIT.intersects(Sphere(Vector3D(0, 0, 0), 0.1f)));
    // The squared distance to the box is 1 + 1 = 2, a distance of about 1.414, just above the
    // radius 1.4.
    EXPECT_FALSE(UNIT.intersects(Sphere(Vector3D(2, 2, 0), 1.4f)));   // near the edge, not in
}

}  // namespace
