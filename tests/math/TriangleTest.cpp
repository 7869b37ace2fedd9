/*
 * Tests for the triangle type: its face normal, whether a point lies inside it seen from above,
 * ray hits, the side of its plane a point is on, and overlap with a circle in the x-z plane. Every
 * test builds on groundTriangle, which sets the corners first, then computeFaceNormal, then the
 * edge normals by hand. Two tests also swap corners 1 and 2 and call computeFaceNormal again to
 * get the other winding.
 */
#include "math/Triangle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/GeometryTestSupport.h"

namespace {

using geometry_test::near;
using math::Triangle;
using math::Vector2D;
using math::Vector3D;

// The right triangle (0, 0), (0, 1), (1, 0) in the x-z plane at height 0, facing
// up, with its ground edge normals.
Triangle groundTriangle() {
    Triangle t;
    // The corner order fixes the winding, and the tests below rely on it: 0, 1, 2 gives the upward
    // normal (0, 1, 0), and swapping 1 and 2 gives (0, -1, 0).
    t.corner[0] = Vector3D(0, 0, 0);
    t.corner[1] = Vector3D(0, 0, 1);
    t.corner[2] = Vector3D(1, 0, 0);
    t.computeFaceNormal();
    const float s = std::sqrt(0.5f);
    // Each outward edge normal is in (x, z). Edge 0 runs from corner 0 to corner 1 along x = 0.
    // Edge 1 is the slanted edge x + z = 1. Edge 2 lies along z = 0.
    t.edgeNormal[0] = Vector2D(-1, 0);
    t.edgeNormal[1] = Vector2D(s, s);
    t.edgeNormal[2] = Vector2D(0, -1);
    return t;
}

TEST(TriangleTest, NewTriangleIsZeroAndFaceNormalIsUnit) {
    // A default-constructed triangle has every grid point, corner and normal zero, and no normal
    // is computed for it.
    const Triangle zero;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zero.gridPoint[i], math::Point(0, 0));
        EXPECT_EQ(zero.corner[i], Vector3D());
        EXPECT_EQ(zero.edgeNormal[i], Vector2D());
    }
    EXPECT_EQ(zero.faceNormal, Vector3D());

    EXPECT_EQ(groundTriangle().faceNormal, Vector3D(0, 1, 0));
    Triangle flipped = groundTriangle();
    std::swap(flipped.corner[1], flipped.corner[2]);
    flipped.computeFaceNormal();
    EXPECT_EQ(flipped.faceNormal, Vector3D(0, -1, 0));
    Triangle slope;
    slope.corner[0] = Vector3D(0, 0, 0);
    slope.corner[1] = Vector3D(0, 0, 2);
    slope.corner[2] = Vector3D(2, 2, 0);
    slope.computeFaceNormal();
    // From corner 0, the edges are (0, 0, 2) and (2, 2, 0). Their cross product is (-4, 4, 0), of
    // length 4·√2, so a unit-length normal is expected.
    EXPECT_TRUE(near(slope.faceNormal, Vector3D(-std::sqrt(0.5f), std::sqrt(0.5f), 0)));
}

TEST(TriangleTest, ContainsIgnoresHeightAndCountsEdges) {
    struct Case {
        Vector3D p;
        bool inside;
    } cases[] = {
        {Vector3D(0.2f, 0, 0.2f), true},  {Vector3D(0.2f, 50, 0.2f), true},   {Vector3D(0.2f, -3, 0.2f), true},
        {Vector3D(0.5f, 0, 0.5f), true},  {Vector3D(0, 0, 0.5f), true},       {Vector3D(0, 0, 0), true},
        {Vector3D(0.6f, 0, 0.6f), false}, {Vector3D(-0.1f, 0, 0.5f), false},  {Vector3D(0.5f, 0, -0.1f), false},
    };
    for (bool flip : {false, true}) {
        Triangle t = groundTriangle();
        if (flip) {   // the other winding: the edge planes still face outward
            std::swap(t.corner[1], t.corner[2]);
            t.computeFaceNormal();
        }
        for (const Case& c : cases)
            EXPECT_EQ(t.contains(c.p), c.inside) << testing::PrintToString(c.p) << (flip ? " flipped" : "");
    }
}

TEST(TriangleTest, RayHitsWithinReachOnly) {
    const Triangle t = groundTriangle();
    const Vector3D down(0, -1, 0);
    Vector3D hit(9, 9, 9);
    // The segment from height 5 to height -5 crosses y = 0 at its own x and z, so the hit is (0.2,
    // 0, 0.2).
    EXPECT_TRUE(t.intersectRay(Vector3D(0.2f, 5, 0.2f), Vector3D(0.2f, -5, 0.2f), down, hit));
    EXPECT_EQ(hit, Vector3D(0.2f, 0, 0.2f));
    // Reaching exactly the face still hits.
    EXPECT_TRUE(t.intersectRay(Vector3D(0.2f, 5, 0.2f), Vector3D(0.2f, 0, 0.2f), down, hit));

    hit = Vector3D(9, 9, 9);
    EXPECT_FALSE(t.intersectRay(Vector3D(0.2f, 5, 0.2f), Vector3D(0.2f, 1, 0.2f), down, hit));   // too short
    // Pointing upward, away from the face, the ray misses even though its end is far away.
    EXPECT_FALSE(t.intersectRay(Vector3D(0.2f, 5, 0.2f), Vector3D(0.2f, 9, 0.2f), Vector3D(0, 1, 0), hit));
    EXPECT_FALSE(t.intersectRay(Vector3D(2, 5, 2), Vector3D(2, -5, 2), down, hit));   // the plane, not the triangle
    // Parallel to the face: no hit, even starting inside it.
    EXPECT_FALSE(t.intersectRay(Vector3D(0.2f, 0, 0.2f), Vector3D(5, 0, 0.2f), Vector3D(1, 0, 0), hit));
    // The misses since hit was reset leave it untouched, so hit is written only on a hit.
    EXPECT_EQ(hit, Vector3D(9, 9, 9));

    // From below, slanting.
    const float s = std::sqrt(0.5f);
    // Starting at y = -1 and moving along (s, s, 0), the ray rises 1 in y while x goes from -0.5
    // to 0.5. It meets the plane at (0.5, 0, 0.2), where x + z = 0.7 and the point is inside.
    EXPECT_TRUE(t.intersectRay(Vector3D(-0.5f, -1, 0.2f), Vector3D(4.5f, 4, 0.2f), Vector3D(s, s, 0), hit));
    EXPECT_TRUE(near(hit, Vector3D(0.5f, 0, 0.2f)));
}

TEST(TriangleTest, AboveAndCircleOverlap) {
    const Triangle t = groundTriangle();
    EXPECT_TRUE(t.isAbove(Vector3D(0, 1, 0)));
    // (5, 0, 5) lies far outside the triangle seen from above, yet it counts. So isAbove looks
    // only at the plane, and a point on the plane counts as above.
    EXPECT_TRUE(t.isAbove(Vector3D(5, 0, 5)));
    EXPECT_FALSE(t.isAbove(Vector3D(0, -0.1f, 0)));

    struct Case {
        Vector2D center;   // (x, z)
        float radius;
        bool overlaps;
    } cases[] = {
        {Vector2D(0.2f, 0.2f), 0.1f, true},    // inside
        {Vector2D(-0.5f, 0.5f), 0.4f, false},  // beside the edge x = 0
        {Vector2D(-0.5f, 0.5f), 0.5f, true},   // touching it
        {Vector2D(5, 5), 100, true},            // all around
        {Vector2D(1.3f, -0.3f), 0.4f, false},  // off the corner (1, 0): only the corner axis separates
        {Vector2D(1.3f, -0.3f), 0.45f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.overlapsCircleXZ(c.center, c.radius), c.overlaps)
            << testing::PrintToString(c.center) << " r " << c.radius;
}

}  // namespace
