/*
 * Tests the intersection routines on spheres, capsules, segments, planes and boxes, using cases
 * whose answers can be worked out by hand. Overlap predicates are checked to exclude mere
 * touching. Collision routines are checked to report a normal and a depth through a Contact. Line,
 * segment and plane queries are checked to give their points and parameters in the stated units.
 * Closest points of two segments are checked against worked pairs, against a brute-force distance
 * on random segments, and, for near-parallel segments, against parallelRule, which recomputes the
 * expected middle-of-overlap answer.
 */
#include "math/Intersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/Box.h"
#include "math/Capsule.h"
#include "math/GeometryTestSupport.h"
#include "math/IntersectionTestSupport.h"
#include "math/Matrix.h"
#include "math/Plane.h"
#include "math/Quaternion.h"
#include "math/Segment.h"
#include "math/Sphere.h"

namespace {

using geometry_test::near;
using geometry_test::ORIGIN;
using math::Box;
using math::Capsule;
using math::Contact;
using math::Plane;
using math::Quaternion;
using math::Segment;
using math::Sphere;
using math::Vector3D;

const Vector3D UP(0, 1, 0);

// The rotation by degrees about axis.
Quaternion turn(const Vector3D& axis, float degrees) {
    Quaternion q;
    q.setAxisAngle(axis, degrees);
    return q;
}

TEST(IntersectionTest, OverlapTestsDoNotCountTouching) {
    const Sphere unit(ORIGIN, 1.0f);
    const Segment xAxis(Vector3D(-1, 0, 0), Vector3D(1, 0, 0));
    // Each case is evaluated as the array is built; the loop below only compares the stored
    // results.
    const Plane ground(ORIGIN, UP);
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    } cases[] = {
        {"spheres 2 apart, radii 1", math::spheresOverlap(unit, Sphere(Vector3D(2, 0, 0), 1)), false},
        {"spheres 1.9 apart", math::spheresOverlap(unit, Sphere(Vector3D(0, 1.9f, 0), 1)), true},
        {"touching spheres intersect", Sphere(ORIGIN, 1).intersects(Sphere(Vector3D(2, 0, 0), 1)), true},
        {"point on the surface", math::sphereContains(unit, Vector3D(0, 0, 1)), false},
        {"point inside", math::sphereContains(unit, Vector3D(0, 0, 0.99f)), true},
        {"sphere touching the capsule side",
         math::sphereOverlapsCapsule(Sphere(Vector3D(0, 2, 0), 1), Capsule(xAxis.start, xAxis.end, 1)), false},
        {"sphere reaching the capsule side",
         math::sphereOverlapsCapsule(Sphere(Vector3D(0, 2, 0), 1.01f), Capsule(xAxis.start, xAxis.end, 1)), true},
        {"sphere beyond the capsule end",
         math::sphereOverlapsCapsule(Sphere(Vector3D(3, 0, 0), 1), Capsule(xAxis.start, xAxis.end, 1)), false},
        {"sphere reaching the capsule end",
         math::sphereOverlapsCapsule(Sphere(Vector3D(2.9f, 0, 0), 1), Capsule(xAxis.start, xAxis.end, 1)), true},
        {"sphere touching a segment", math::sphereOverlapsSegment(Sphere(Vector3D(0, 1, 0), 1), xAxis), false},
        {"sphere crossing a segment", math::sphereOverlapsSegment(Sphere(Vector3D(0, 0.5f, 0), 1), xAxis), true},
        {"skew capsules 1 apart, radii 0.5",
         math::capsulesOverlap(Capsule(xAxis.start, xAxis.end, 0.5f),
                               Capsule(Vector3D(0, 1, -1), Vector3D(0, 1, 1), 0.5f)),
         false},
        {"skew capsules 1 apart, radii 0.6",
         math::capsulesOverlap(Capsule(xAxis.start, xAxis.end, 0.6f),
                               Capsule(Vector3D(0, 1, -1), Vector3D(0, 1, 1), 0.6f)),
         true},
        {"capsule and segment 1 apart, radius 1",
         math::capsuleOverlapsSegment(Capsule(xAxis.start, xAxis.end, 1), Segment(Vector3D(0, 1, -1), Vector3D(0, 1, 1))),
         false},
        {"capsule and segment 0.5 apart, radius 1",
         math::capsuleOverlapsSegment(Capsule(xAxis.start, xAxis.end, 1),
                                      Segment(Vector3D(0, 0.5f, -1), Vector3D(0, 0.5f, 1))),
         true},
        {"point on the capsule surface", math::capsuleContains(Capsule(xAxis.start, xAxis.end, 1), Vector3D(0, 1, 0)),
         false},
        {"point inside the capsule", math::capsuleContains(Capsule(xAxis.start, xAxis.end, 1), Vector3D(1.5f, 0, 0)),
         true},
        {"sphere wholly behind the plane", math::sphereOverlapsPlane(Sphere(Vector3D(0, -5, 0), 1), ground), true},
        {"sphere touching the plane from in front", math::sphereOverlapsPlane(Sphere(Vector3D(0, 1, 0), 1), ground),
         false},
        {"sphere touching a box face", math::boxOverlapsSphere(Box(ORIGIN, Vector3D(1, 1, 1)), Sphere(Vector3D(2, 0, 0), 1)),
         false},
        {"sphere reaching into a box", math::boxOverlapsSphere(Box(ORIGIN, Vector3D(1, 1, 1)), Sphere(Vector3D(1.5f, 0, 0), 1)),
         true},
    };
    // Centres exactly a radius sum apart, points exactly on a surface, and capsule axes exactly
    // the sum of radii apart (1 for the skew pair at y 0 and y 1) all count as no overlap.
    // Sphere::intersects, by contrast, counts touching. A sphere anywhere behind the plane
    // overlaps it, so the plane acts as a half-space.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(IntersectionTest, SpheresCollideAlongTheLineOfCentres) {
    Contact contact;
    // Centres 1.5 apart with radii 1 and 1 overlap by 2 - 1.5 = 0.5, and the normal points from
    // the first centre to the second.
    ASSERT_TRUE(math::spheresCollide(Sphere(Vector3D(1, 1, 1), 1), Sphere(Vector3D(1, 1, 2.5f), 1), contact));
    EXPECT_TRUE(near(contact.normal, Vector3D(0, 0, 1)));
    EXPECT_FLOAT_EQ(contact.depth, 0.5f);

    // The same centre: any unit direction, the full depth.
    ASSERT_TRUE(math::spheresCollide(Sphere(ORIGIN, 1), Sphere(ORIGIN, 2), contact));
    EXPECT_NEAR(contact.normal.length(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(contact.depth, 3.0f);

    const Contact untouched(Vector3D(7, 7, 7), 7);
    contact = untouched;
    // On a miss the contact is left exactly as given.
    EXPECT_FALSE(math::spheresCollide(Sphere(ORIGIN, 1), Sphere(Vector3D(2, 0, 0), 1), contact));
    EXPECT_EQ(contact.normal, untouched.normal);
    EXPECT_EQ(contact.depth, untouched.depth);
}

TEST(IntersectionTest, SphereCollidesWithPlaneAsAHalfSpace) {
    const Plane ground(Vector3D(0, 1, 0), UP);
    Contact contact;
    // The plane is y = 1, facing up. The centre is 0.5 above it, so the sphere reaches 1 - 0.5 =
    // 0.5 through it, and the normal is the plane's normal reversed.
    ASSERT_TRUE(math::sphereCollidesWithPlane(Sphere(Vector3D(3, 1.5f, 3), 1), ground, contact));
    EXPECT_EQ(contact.normal, Vector3D(0, -1, 0));
    EXPECT_FLOAT_EQ(contact.depth, 0.5f);

    // Wholly behind: deeper than the radius.
    ASSERT_TRUE(math::sphereCollidesWithPlane(Sphere(Vector3D(0, -3, 0), 1), ground, contact));
    // The centre is 4 behind the plane, so depth = 1 + 4 = 5.
    EXPECT_FLOAT_EQ(contact.depth, 5.0f);

    // The centre is exactly one radius in front, and touching is not a collision here.
    EXPECT_FALSE(math::sphereCollidesWithPlane(Sphere(Vector3D(0, 2, 0), 1), ground, contact));
}

TEST(IntersectionTest, BoxCollidesWithPlaneAtItsDeepestCorner) {
    const Plane ground(ORIGIN, UP);
    const Box box(Vector3D(0, 1, 0), Vector3D(1, 1, 1));
    Contact contact(Vector3D(7, 7, 7), 7);

    // The lowest face exactly on the plane counts, with depth 0.
    ASSERT_TRUE(math::boxCollidesWithPlane(box, Quaternion(), ground, contact));
    EXPECT_EQ(contact.normal, Vector3D(0, -1, 0));
    EXPECT_EQ(contact.depth, 0.0f);

    EXPECT_FALSE(math::boxCollidesWithPlane(Box(Vector3D(0, 1.01f, 0), Vector3D(1, 1, 1)), Quaternion(), ground,
                                            contact));

    // Turned 45 degrees about z an edge points down, sqrt 2 below the centre.
    ASSERT_TRUE(math::boxCollidesWithPlane(box, turn(Vector3D(0, 0, 1), 45), ground, contact));
    // The lowest edge sits sqrt 2 below the centre at y 1, so it is sqrt 2 - 1 deep.
    EXPECT_NEAR(contact.depth, std::sqrt(2.0f) - 1.0f, 1e-5f);

    // The matrix form moves the corners by the matrix's own translation too.
    math::Matrix lowered;
    lowered.setTranslation(0, -0.5f, 0);
    // A translation of -0.5 in y puts the bottom face 0.5 below the plane; +0.5 lifts it clear.
    ASSERT_TRUE(math::boxCollidesWithPlane(box, lowered, ground, contact));
    EXPECT_NEAR(contact.depth, 0.5f, 1e-6f);
    math::Matrix raised;
    raised.setTranslation(0, 0.5f, 0);
    EXPECT_FALSE(math::boxCollidesWithPlane(box, raised, ground, contact));
}

TEST(IntersectionTest, BoxesCollideOnTheAxisOfLeastOverlap) {
    const Vector3D unitExtents(1, 1, 1);
    struct Case {
        const char* what;
        Box b;
        Quaternion orientationB;
        Vector3D normal;
        float depth;
    } cases[] = {
        // Parallel edges give zero cross products: skipped, the face axis wins.
        {"side by side along +x", Box(Vector3D(1.5f, 0, 0), unitExtents), Quaternion(), Vector3D(1, 0, 0), 0.5f},
        {"side by side along -x", Box(Vector3D(-1.5f, 0, 0), unitExtents), Quaternion(), Vector3D(-1, 0, 0), 0.5f},
        {"stacked", Box(Vector3D(0.2f, 1.9f, -0.3f), unitExtents), Quaternion(), Vector3D(0, 1, 0), 0.1f},
        {"a corner into a face", Box(Vector3D(2.3f, 0, 0), unitExtents), turn(Vector3D(0, 0, 1), 45),
         Vector3D(1, 0, 0), 1.0f + std::sqrt(2.0f) - 2.3f},
    };
    // Box A is the unrotated unit cube at the origin, and the normal points from A towards B.
    // Stacked centres 1.9 apart in y overlap by 0.1, against 1.8 in x and 1.7 in z, so y wins. In
    // the corner case, B's nearest corner is sqrt 2 from its centre after the turn and reaches 1 +
    // sqrt 2 - 2.3 past A's face.
    for (const Case& c : cases) {
        Contact contact;
        ASSERT_TRUE(math::boxesCollide(Box(ORIGIN, unitExtents), Quaternion(), c.b, c.orientationB, contact))
            << c.what;
        EXPECT_TRUE(near(contact.normal, c.normal)) << c.what;
        EXPECT_NEAR(contact.depth, c.depth, 1e-5f) << c.what;
    }

    // Two ridges crossing at right angles: only the edge axis y sees the
    // small overlap 2 sqrt 2 - 2.7.
    Contact contact;
    // A's top edge runs along z at y = sqrt 2, and B's lowest edge runs along x at y = 2.7 - sqrt
    // 2. Their cross product is y, and the overlap on that axis is about 0.128.
    ASSERT_TRUE(math::boxesCollide(Box(ORIGIN, unitExtents), turn(Vector3D(0, 0, 1), 45),
                                   Box(Vector3D(0, 2.7f, 0), unitExtents), turn(Vector3D(1, 0, 0), 45), contact));
    EXPECT_TRUE(near(contact.normal, UP));
    EXPECT_NEAR(contact.depth, 2.0f * std::sqrt(2.0f) - 2.7f, 1e-5f);

    // Apart on a face axis, and apart only on an edge axis.
    EXPECT_FALSE(math::boxesCollide(Box(ORIGIN, unitExtents), Quaternion(), Box(Vector3D(2.01f, 0, 0), unitExtents),
                                    Quaternion(), contact));
    // At 2.9 those edges are 2.9 - 2 sqrt 2, about 0.07, apart.
    EXPECT_FALSE(math::boxesCollide(Box(ORIGIN, unitExtents), turn(Vector3D(0, 0, 1), 45),
                                    Box(Vector3D(0, 2.9f, 0), unitExtents), turn(Vector3D(1, 0, 0), 45), contact));
}

TEST(IntersectionTest, BoxCollidesWithSphereByPushingItOut) {
    Contact contact;
    // The box top is at y = 1 and the centre is 0.5 above it, so the unit sphere is pushed up by
    // 0.5.
    ASSERT_TRUE(math::boxCollidesWithSphere(Box(Vector3D(5, 0, 0), Vector3D(1, 1, 1)), Quaternion(),
                                            Sphere(Vector3D(5, 1.5f, 0.2f), 1), contact));
    EXPECT_TRUE(near(contact.normal, UP));
    EXPECT_NEAR(contact.depth, 0.5f, 1e-5f);

    // A long box turned a quarter about z lies along y: a sphere above it is
    // pushed up out of its far end.
    const Box turnedBox(ORIGIN, Vector3D(2, 1, 1));
    const Quaternion quarter = turn(Vector3D(0, 0, 1), 90);
    // After the quarter turn the box spans y from -2 to 2 and x from -1 to 1, so the sphere at y
    // 2.5 is 0.5 deep at the box's end.
    ASSERT_TRUE(math::boxCollidesWithSphere(turnedBox, quarter, Sphere(Vector3D(0, 2.5f, 0), 1), contact));
    EXPECT_TRUE(near(contact.normal, UP));
    EXPECT_NEAR(contact.depth, 0.5f, 1e-5f);
    // Beside it, within 2 of the centre along x, it is clear.
    EXPECT_FALSE(math::boxCollidesWithSphere(turnedBox, quarter, Sphere(Vector3D(2.01f, 0, 0), 1), contact));
}

TEST(IntersectionTest, LineMeetsSphereInOrderAlongTheLine) {
    const Sphere sphere(ORIGIN, 2);
    Vector3D first(9, 9, 9);
    Vector3D second(9, 9, 9);
    // Both points lie beyond the segment's end: the whole line counts.
    EXPECT_EQ(Segment(Vector3D(-5, 0, 0), Vector3D(-4, 0, 0)).lineIntersectsSphere(sphere, first, second), 2);
    // Points come in order from start towards end: this segment runs towards +x, so -2 comes
    // first, and the reversed segment below gives +2 first.
    EXPECT_TRUE(near(first, Vector3D(-2, 0, 0)));
    EXPECT_TRUE(near(second, Vector3D(2, 0, 0)));
    EXPECT_EQ(Segment(Vector3D(4, 0, 0), Vector3D(3, 0, 0)).lineIntersectsSphere(sphere, first, second), 2);
    EXPECT_TRUE(near(first, Vector3D(2, 0, 0)));

    first = second = Vector3D(9, 9, 9);
    // Grazing at distance 2 gives one point and leaves second untouched.
    EXPECT_EQ(Segment(Vector3D(-5, 2, 0), Vector3D(5, 2, 0)).lineIntersectsSphere(sphere, first, second), 1);
    EXPECT_EQ(first, Vector3D(0, 2, 0));
    EXPECT_EQ(second, Vector3D(9, 9, 9));

    first = Vector3D(9, 9, 9);
    // At distance 3 from the centre the line misses, and the outputs are not written.
    EXPECT_EQ(Segment(Vector3D(-5, 3, 0), Vector3D(5, 3, 0)).lineIntersectsSphere(sphere, first, second), 0);
    EXPECT_EQ(first, Vector3D(9, 9, 9));
}

TEST(IntersectionTest, PlaneMeetsLinesAndSegments) {
    const Plane plane(Vector3D(0, 1, 0), UP);
    Vector3D point(9, 9, 9);
    float t = -9;

    // A start on the plane wins even with a parallel direction.
    ASSERT_TRUE(plane.intersectLine(Vector3D(3, 1, 4), Vector3D(1, 0, 0), point, t));
    EXPECT_EQ(point, Vector3D(3, 1, 4));
    EXPECT_EQ(t, 0.0f);
    ASSERT_TRUE(plane.intersectLine(Vector3D(0, 3, 0), Vector3D(0, -1, 0), point, t));
    EXPECT_EQ(point, Vector3D(0, 1, 0));
    // t is measured along the given direction: 2 down to the plane, and -2 when the direction
    // points away, which still counts.
    EXPECT_EQ(t, 2.0f);
    ASSERT_TRUE(plane.intersectLine(Vector3D(0, 3, 0), Vector3D(0, 1, 0), point, t));
    EXPECT_EQ(point, Vector3D(0, 1, 0));
    EXPECT_EQ(t, -2.0f);
    point = Vector3D(9, 9, 9);
    // Parallel and off the plane gives false, and point keeps its 9s.
    EXPECT_FALSE(plane.intersectLine(Vector3D(0, 3, 0), Vector3D(1, 0, 0), point, t));
    EXPECT_EQ(point, Vector3D(9, 9, 9));

    // A segment that stops short still answers true, with t > 1.
    ASSERT_TRUE(plane.intersectSegment(Segment(Vector3D(0, 3, 0), Vector3D(0, 2, 0)), point, t));
    EXPECT_EQ(point, Vector3D(0, 1, 0));
    EXPECT_EQ(t, 2.0f);
    // Here t counts whole segment lengths. This segment ends on the plane at t 1, while the one
    // above falls 1 per length and reaches the plane at t 2.
    ASSERT_TRUE(plane.intersectSegment(Segment(Vector3D(0, 3, 0), Vector3D(5, 1, 0)), point, t));
    EXPECT_EQ(point, Vector3D(5, 1, 0));
    EXPECT_EQ(t, 1.0f);
    ASSERT_TRUE(plane.intersectSegment(Segment(Vector3D(2, 1, 0), Vector3D(5, 7, 0)), point, t));
    EXPECT_EQ(point, Vector3D(2, 1, 0));
    EXPECT_EQ(t, 0.0f);
    // A level segment above the plane gives false.
    EXPECT_FALSE(plane.intersectSegment(Segment(Vector3D(0, 3, 0), Vector3D(5, 3, 0)), point, t));

    // The segment form measures t along the unit direction from start.
    Vector3D direction;
    // The segment is 0.5 long, yet t is 2: the distance from start along the unit direction, not 4
    // segment lengths.
    ASSERT_TRUE(Segment(Vector3D(0, 3, 0), Vector3D(0, 2.5f, 0)).intersectPlane(plane, point, direction, t));
    EXPECT_EQ(direction, Vector3D(0, -1, 0));
    EXPECT_EQ(point, Vector3D(0, 1, 0));
    EXPECT_EQ(t, 2.0f);
}

TEST(IntersectionTest, SegmentIntersectsSphereStrictly) {
    const Segment segment(Vector3D(-1, 0.5f, 0), Vector3D(1, 0.5f, 0));
    Vector3D point(9, 9, 9);
    // The segment passes 0.5 from the centre, inside radius 1.
    ASSERT_TRUE(segment.intersectsSphere(Sphere(ORIGIN, 1), point));
    EXPECT_EQ(point, Vector3D(0, 0.5f, 0));
    point = Vector3D(9, 9, 9);
    // With radius 0.5 the segment only grazes, so the strict test fails and point is left
    // untouched.
    EXPECT_FALSE(segment.intersectsSphere(Sphere(ORIGIN, 0.5f), point));
    EXPECT_EQ(point, Vector3D(9, 9, 9));
}

// ---- closest points of two segments --------------------------------------------

struct ClosestPair {
    // closest.start lies on the first segment and closest.end on the second; s and t start at -1
    // so that a parameter left unwritten fails the range checks.
    Segment closest;
    float s = -1;
    float t = -1;
};

ClosestPair closestPoints(const Segment& a, const Segment& b) {
    ClosestPair pair;
    a.closestPoints(b, pair.closest, pair.s, pair.t);
    return pair;
}

// The point at fraction t from start to end, so t 0.5 is the midpoint.
Vector3D along(const Segment& segment, float t) {
    Vector3D offset = segment.end - segment.start;
    offset *= t;
    return segment.start + offset;
}

TEST(SegmentClosestPointsTest, KnownPairsInEachKindOfRegion) {
    const Segment a(Vector3D(-1, 0, 0), Vector3D(1, 0, 0));
    struct Case {
        const char* what;
        Segment b;
        Vector3D onA;
        Vector3D onB;
        float s;
        float t;
    } cases[] = {
        {"crossing", Segment(Vector3D(0, 1, -1), Vector3D(0, 1, 1)), ORIGIN, Vector3D(0, 1, 0), 0.5f, 0.5f},
        {"beyond the end of a", Segment(Vector3D(2, 1, -1), Vector3D(2, 1, 1)), Vector3D(1, 0, 0), Vector3D(2, 1, 0),
         1.0f, 0.5f},
        {"beyond the start of b", Segment(Vector3D(0.5f, 1, 1), Vector3D(0.5f, 1, 3)), Vector3D(0.5f, 0, 0),
         Vector3D(0.5f, 1, 1), 0.75f, 0.0f},
        {"beyond the end of b", Segment(Vector3D(0.5f, 1, -3), Vector3D(0.5f, 1, -1)), Vector3D(0.5f, 0, 0),
         Vector3D(0.5f, 1, -1), 0.75f, 1.0f},
        {"corner: end of a, start of b", Segment(Vector3D(2, 1, 1), Vector3D(2, 1, 3)), Vector3D(1, 0, 0),
         Vector3D(2, 1, 1), 1.0f, 0.0f},
        {"corner: start of a, end of b", Segment(Vector3D(-3, 1, -3), Vector3D(-3, 1, -1)), Vector3D(-1, 0, 0),
         Vector3D(-3, 1, -1), 0.0f, 1.0f},
        {"skew, lines meeting beyond a's end", Segment(Vector3D(2, 1, -1), Vector3D(4, 1, 3)), Vector3D(1, 0, 0),
         Vector3D(2.2f, 1, -0.6f), 1.0f, 0.1f},
        {"corner: both ends", Segment(Vector3D(3, 1, -3), Vector3D(3.5f, 1, -2)), Vector3D(1, 0, 0),
         Vector3D(3.5f, 1, -2), 1.0f, 1.0f},
        {"a point against a segment", Segment(Vector3D(3, 0, 2), Vector3D(3, 0, 2)), Vector3D(1, 0, 0),
         Vector3D(3, 0, 2), 1.0f, 0.0f},
    };
    // Example, "skew, lines meeting beyond a's end": s clamps to a's end (1, 0, 0). Projecting
    // that point onto b, direction (2, 0, 4), gives t = ((-1)*2 + 1*4)/20 = 0.1, the point (2.2,
    // 1, -0.6).
    for (const Case& c : cases) {
        const ClosestPair pair = closestPoints(a, c.b);
        EXPECT_TRUE(near(pair.closest.start, c.onA)) << c.what;
        EXPECT_TRUE(near(pair.closest.end, c.onB)) << c.what;
        EXPECT_NEAR(pair.s, c.s, 1e-5f) << c.what;
        EXPECT_NEAR(pair.t, c.t, 1e-5f) << c.what;
    }

    // Two points: each is its own closest point; the parameters are 0.
    const ClosestPair points = closestPoints(Segment(Vector3D(1, 2, 3), Vector3D(1, 2, 3)),
                                             Segment(Vector3D(4, 5, 6), Vector3D(4, 5, 6)));
    EXPECT_EQ(points.closest.start, Vector3D(1, 2, 3));
    EXPECT_EQ(points.closest.end, Vector3D(4, 5, 6));
    EXPECT_EQ(points.s, 0.0f);
    EXPECT_EQ(points.t, 0.0f);
}

TEST(SegmentClosestPointsTest, DistanceMatchesMinimisationOnRandomSegments) {
    intersection_test::RandomShapes random(20240611);
    int tested = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Segments of very different lengths, near and far, so that every
        // region of the parameter plane is reached.
        const Vector3D a0 = random.point(-5, 5);
        Vector3D aDirection = random.point(-1, 1);
        aDirection *= random.value(0.05f, 8.0f);
        const Vector3D b0 = random.point(-5, 5);
        Vector3D bDirection = random.point(-1, 1);
        bDirection *= random.value(0.05f, 8.0f);
        const Segment a(a0, a0 + aDirection);
        const Segment b(b0, b0 + bDirection);

        Vector3D d0 = a.end - a.start;
        Vector3D d1 = b.end - b.start;
        d0.normalize();
        d1.normalize();
        const float cosine = d0.dot(d1);
        // 1 - cos^2 is the squared sine of the angle, so below 0.001 means under about 1.8
        // degrees.
        if (std::fabs(1.0f - cosine * cosine) < 0.001f) continue;  // the parallel rule, tested below
        ++tested;

        const ClosestPair pair = closestPoints(a, b);
        const double expected = intersection_test::segmentDistanceByMinimisation(a.start, a.end, b.start, b.end);
        const double actual = (pair.closest.end - pair.closest.start).length();
        // The tolerance grows with the distance: 2e-4 at distance 0 and 2.2e-3 at distance 10.
        ASSERT_NEAR(actual, expected, 2e-4 * (1.0 + expected))
            << "trial " << trial << ": " << testing::PrintToString(a.start) << "-" << testing::PrintToString(a.end)
            << " and " << testing::PrintToString(b.start) << "-" << testing::PrintToString(b.end);
        // The parameters lie within the segments and name the points.
        ASSERT_GE(pair.s, 0.0f);
        ASSERT_LE(pair.s, 1.0f);
        ASSERT_GE(pair.t, 0.0f);
        ASSERT_LE(pair.t, 1.0f);
        ASSERT_TRUE(near(along(a, pair.s), pair.closest.start, 1e-4f)) << "trial " << trial;
        ASSERT_TRUE(near(along(b, pair.t), pair.closest.end, 1e-4f)) << "trial " << trial;
    }
    // At most 99 of the 3000 pairs may be skipped as near-parallel.
    EXPECT_GT(tested, 2900);
}

// The parallel rule: the middle of the overlap of the two projections.
ClosestPair parallelRule(const Segment& a, const Segment& b) {
    // Works in centre and half-length form: c0 and c1 are midpoints, d0 and d1 unit directions, e0
    // and e1 half lengths.
    const double length0 = (a.end - a.start).length();
    const double length1 = (b.end - b.start).length();
    const Vector3D c0 = along(a, 0.5f);
    const Vector3D c1 = along(b, 0.5f);
    Vector3D d0 = a.end - a.start;
    d0 /= static_cast<float>(length0);
    Vector3D d1 = b.end - b.start;
    d1 /= static_cast<float>(length1);
    const double e0 = length0 / 2, e1 = length1 / 2;
    const Vector3D diff = c0 - c1;
    const double a01 = -d0.dot(d1), b0 = diff.dot(d0), b1 = -diff.dot(d1);
    const double sum = e0 + e1;
    // sign is -1 when the directions point opposite ways (a01 > 0) and +1 otherwise.
    const double sign = a01 > 0 ? -1.0 : 1.0;
    // Example: for a = (0,0,0)-(4,0,0) and b = (2,1,0)-(6,1,0), c0 = (2,0,0), c1 = (4,1,0), e0 =
    // e1 = 2, b0 = -2, b1 = 2 and sign is 1. Then s0 = 2 and s1 = -1, and s0 becomes 1, giving
    // (3,0,0) and (3,1,0).
    double s0 = std::clamp(-(b0 - sign * b1) / 2, -sum, sum);
    const double s1 = -sign * s0 * e1 / sum;
    s0 += sign * s1;
    ClosestPair pair;
    d0 *= static_cast<float>(s0);
    d1 *= static_cast<float>(s1);
    pair.closest.start = c0 + d0;
    pair.closest.end = c1 + d1;
    // Offsets from the centres turn back into fractions: in that example (2 + 1)/4 = 0.75 for s
    // and (2 - 1)/4 = 0.25 for t.
    pair.s = static_cast<float>((e0 + s0) / (2 * e0));
    pair.t = static_cast<float>((e1 + s1) / (2 * e1));
    return pair;
}

TEST(SegmentClosestPointsTest, ParallelSegmentsMeetInTheMiddleOfTheirOverlap) {
    const Segment a(Vector3D(0, 0, 0), Vector3D(4, 0, 0));
    struct Case {
        const char* what;
        Segment b;
        Vector3D onA;
        Vector3D onB;
        float s;
        float t;
    } cases[] = {
        {"same direction", Segment(Vector3D(2, 1, 0), Vector3D(6, 1, 0)), Vector3D(3, 0, 0), Vector3D(3, 1, 0), 0.75f,
         0.25f},
        {"opposite direction", Segment(Vector3D(6, 1, 0), Vector3D(2, 1, 0)), Vector3D(3, 0, 0), Vector3D(3, 1, 0),
         0.75f, 0.75f},
        {"on one line", Segment(Vector3D(2, 0, 0), Vector3D(6, 0, 0)), Vector3D(3, 0, 0), Vector3D(3, 0, 0), 0.75f,
         0.25f},
    };
    // In the opposite-direction case b runs from x 6 to x 2, so its point (3, 1, 0) lies three
    // quarters of the way from its start.
    for (const Case& c : cases) {
        const ClosestPair pair = closestPoints(a, c.b);
        EXPECT_TRUE(near(pair.closest.start, c.onA)) << c.what;
        EXPECT_TRUE(near(pair.closest.end, c.onB)) << c.what;
        EXPECT_NEAR(pair.s, c.s, 1e-5f) << c.what;
        EXPECT_NEAR(pair.t, c.t, 1e-5f) << c.what;
    }

    // Directions a quarter of a degree apart are below the threshold: the
    // parallel rule applies, although the true closest pair lies at b's start.
    const Segment slightlyTurned(Vector3D(2, 1, 0), Vector3D(6, 1.02f, 0));
    const ClosestPair pair = closestPoints(a, slightlyTurned);
    const ClosestPair rule = parallelRule(a, slightlyTurned);
    EXPECT_TRUE(near(pair.closest.start, rule.closest.start));
    EXPECT_TRUE(near(pair.closest.end, rule.closest.end));
    EXPECT_NEAR(pair.s, rule.s, 1e-5f);
    EXPECT_NEAR(pair.t, rule.t, 1e-5f);
    // The rule's point on b sits near x = 3, where b is about 1.005 above a, while the true
    // minimum of 1 is at b's start (2, 1, 0).
    EXPECT_GT((pair.closest.end - pair.closest.start).length(), 1.004f);
    EXPECT_NEAR(intersection_test::segmentDistanceByMinimisation(a.start, a.end, slightlyTurned.start,
                                                                 slightlyTurned.end),
                1.0, 1e-6);

    // Given lengths replace the measured ones: the same answer when they agree.
    ClosestPair given;
    // This overload is given lengths of 4 and 4, which are the true lengths, and returns the same
    // pair as the measured form.
    a.closestPoints(4.0f, Segment(Vector3D(2, 1, 0), Vector3D(6, 1, 0)), 4.0f, given.closest, given.s, given.t);
    EXPECT_TRUE(near(given.closest.start, Vector3D(3, 0, 0)));
    EXPECT_NEAR(given.t, 0.25f, 1e-6f);
}

}  // namespace
