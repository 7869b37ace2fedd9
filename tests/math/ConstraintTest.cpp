/*
 * Tests functions that push a moving circle or sphere so that it stays outside, or inside, a
 * shape: spheres, circles, capsules, Catmull-Rom splines, planes, rectangles, boxes with a mask of
 * faces, and a wedge. Each function takes the mover and the shape and returns the mover's adjusted
 * centre, leaving it unchanged when it already lies on its side. The sphere test checks the
 * invariants on seeded random shapes; the other tests check worked positions, including ties, the
 * box's face, edge and corner regions, and the parsing of the side words. The local helpers read
 * or write one axis of a vector by index and give box results relative to the box centre.
 */
#include "math/Constraint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Capsule.h"
#include "math/Capsule2D.h"
#include "math/Circle.h"
#include "math/GeometryTestSupport.h"
#include "math/IntersectionTestSupport.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "math/Sphere.h"

namespace {

using geometry_test::near;
using geometry_test::unit;
using math::Circle;
using math::Sphere;
using math::Vector2D;
using math::Vector3D;
using math::SIDE_INSIDE;
using math::SIDE_OUTSIDE;

// Axis 0 is x, axis 1 is y, and any other value is z.
float component(const Vector3D& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

void setComponent(Vector3D& v, int axis, float value) {
    if (axis == 0) v.x = value;
    else if (axis == 1) v.y = value;
    else v.z = value;
}

TEST(ConstraintTest, SideWords) {
    // Only the exact lowercase word "inside" parses as inside; any other symbol, including a
    // capitalised one or the empty symbol, gives outside.
    EXPECT_EQ(math::parseSide(Symbol(u"inside")), SIDE_INSIDE);
    EXPECT_EQ(math::parseSide(Symbol(u"outside")), SIDE_OUTSIDE);
    EXPECT_EQ(math::parseSide(Symbol(u"Inside")), SIDE_OUTSIDE);
    EXPECT_EQ(math::parseSide(Symbol(u"sideways")), SIDE_OUTSIDE);
    EXPECT_EQ(math::parseSide(Symbol::empty()), SIDE_OUTSIDE);
    EXPECT_EQ(math::sideName(SIDE_INSIDE), Symbol(u"inside"));
    EXPECT_EQ(math::sideName(SIDE_OUTSIDE), Symbol(u"outside"));
    // A value that is neither side has an empty name.
    EXPECT_EQ(math::sideName(static_cast<math::Side>(2)), Symbol::empty());

    // The arguments are the point, a point on the plane and the plane's normal. A point below the
    // origin plane with normal +y is behind it; a point on the plane is not.
    EXPECT_TRUE(math::isBehindPlane(Vector3D(0, -1, 0), Vector3D(), Vector3D(0, 1, 0)));
    EXPECT_FALSE(math::isBehindPlane(Vector3D(5, 0, 5), Vector3D(), Vector3D(0, 1, 0)));
}

TEST(ConstraintTest, SphereConstraintKeepsItsSideOnRandomInputs) {
    // The fixed seed makes the 2000 trials repeatable.
    intersection_test::RandomShapes random(77);
    const float epsilon = 1e-4f;
    for (int trial = 0; trial < 2000; ++trial) {
        const Sphere container(random.point(-3, 3), random.value(0, 3));
        const Sphere moving(container.center + random.point(-4, 4), random.value(0, 3));
        // The mover is clear when the centres are at least the sum of the radii apart, touching
        // included.
        const bool clearOutside = (moving.center - container.center).length() >= container.radius + moving.radius;

        const Vector3D outside = math::constrainToSphere(moving, container, SIDE_OUTSIDE);
        const float outsideDistance = (outside - container.center).length();
        // The epsilon absorbs floating-point error in the computed distance.
        ASSERT_GE(outsideDistance, container.radius + moving.radius - epsilon) << "trial " << trial;
        if (clearOutside) {
            ASSERT_EQ(outside, moving.center) << "trial " << trial;
        } else {
            ASSERT_NEAR(outsideDistance, container.radius + moving.radius, epsilon) << "trial " << trial;
        }

        const Vector3D inside = math::constrainToSphere(moving, container, SIDE_INSIDE);
        // The mover's centre may lie at most the container radius minus its own radius from the
        // container's centre. This limit is clamped at 0 for a mover larger than its container.
        const float keep = std::max(container.radius - moving.radius, 0.0f);
        ASSERT_LE((inside - container.center).length(), keep + epsilon) << "trial " << trial;
        // Only centres clearly inside the allowed radius must stay put; centres within epsilon of
        // it may move slightly.
        if ((moving.center - container.center).length() <= keep - epsilon) {
            ASSERT_EQ(inside, moving.center) << "trial " << trial;
        }
    }

    // Coincident centres go out along +x; a mover larger than its container
    // ends on the container's centre.
    EXPECT_EQ(math::constrainToSphere(Sphere(Vector3D(1, 2, 3), 0.5f), Sphere(Vector3D(1, 2, 3), 2), SIDE_OUTSIDE),
              Vector3D(3.5f, 2, 3));
    // A radius of 5 inside a radius of 2 leaves an allowed distance of max(2 - 5, 0) = 0, which
    // puts the result on the container's centre.
    EXPECT_EQ(math::constrainToSphere(Sphere(Vector3D(4, 2, 3), 5), Sphere(Vector3D(1, 2, 3), 2), SIDE_INSIDE),
              Vector3D(1, 2, 3));
}

TEST(ConstraintTest, CircleAndCapsuleConstraints) {
    const Circle container(2, Vector2D(1, 1));
    // Container radius 2 at (1, 1) with a mover of radius 0.5: outside needs a centre distance of
    // 2.5, so (1, 2) moves along +y to (1, 3.5), while (1, 4), at distance 3, stays.
    EXPECT_TRUE(
        near(math::constrainToCircle(Circle(0.5f, Vector2D(1, 2)), container, SIDE_OUTSIDE), Vector2D(1, 3.5f)));
    EXPECT_TRUE(near(math::constrainToCircle(Circle(0.5f, Vector2D(1, 4)), container, SIDE_OUTSIDE), Vector2D(1, 4)));
    // When the centres coincide the mover goes out along +x, as with spheres, to (3.5, 1).
    EXPECT_TRUE(
        near(math::constrainToCircle(Circle(0.5f, Vector2D(1, 1)), container, SIDE_OUTSIDE), Vector2D(3.5f, 1)));
    // Inside allows a distance of 2 - 0.5 = 1.5, so (4, 1) comes back to (2.5, 1), while (2, 1),
    // at distance 1, stays.
    EXPECT_TRUE(near(math::constrainToCircle(Circle(0.5f, Vector2D(4, 1)), container, SIDE_INSIDE), Vector2D(2.5f, 1)));
    EXPECT_TRUE(near(math::constrainToCircle(Circle(0.5f, Vector2D(2, 1)), container, SIDE_INSIDE), Vector2D(2, 1)));

    // Against the circle / sphere of the capsule's radius at the nearest point
    // of its segment, the ends included.
    const math::Capsule2D flat(Vector2D(0, 0), Vector2D(4, 0), 1);
    // The nearest segment point to (1, 0.5) is (1, 0), so the mover goes along +y to 1 + 0.5 =
    // 1.5.
    EXPECT_TRUE(
        near(math::constrainToCapsule2D(Circle(0.5f, Vector2D(1, 0.5f)), flat, SIDE_OUTSIDE), Vector2D(1, 1.5f)));
    // Beyond the end of the segment the nearest point is the end (4, 0), and the mover at distance
    // 1 goes out to 1.5.
    EXPECT_TRUE(near(math::constrainToCapsule2D(Circle(0.5f, Vector2D(5, 0)), flat, SIDE_OUTSIDE), Vector2D(5.5f, 0)));
    // Inside keeps the centre within 1 - 0.5 = 0.5 of the segment point (2, 0).
    EXPECT_TRUE(near(math::constrainToCapsule2D(Circle(0.5f, Vector2D(2, -3)), flat, SIDE_INSIDE), Vector2D(2, -0.5f)));

    const math::Capsule capsule(Vector3D(0, 0, 0), Vector3D(0, 0, 4), 1);
    EXPECT_TRUE(near(math::constrainToCapsule(Sphere(Vector3D(0, 0.5f, 2), 0.5f), capsule, SIDE_OUTSIDE),
                     Vector3D(0, 1.5f, 2)));
    EXPECT_TRUE(near(math::constrainToCapsule(Sphere(Vector3D(0, 0, -1), 0.5f), capsule, SIDE_OUTSIDE),
                     Vector3D(0, 0, -1.5f)));
    // At distance 3 from the axis the sphere is clear of the capsule and is returned exactly.
    EXPECT_EQ(math::constrainToCapsule(Sphere(Vector3D(0, 3, 2), 0.5f), capsule, SIDE_OUTSIDE), Vector3D(0, 3, 2));
    // Inside limits the centre to 1 - 0.25 = 0.75 from the axis point (0, 0, 1).
    EXPECT_TRUE(near(math::constrainToCapsule(Sphere(Vector3D(3, 0, 1), 0.25f), capsule, SIDE_INSIDE),
                     Vector3D(0.75f, 0, 1)));
}

TEST(ConstraintTest, SplineConstraintsUseTheCurvesClosestPoint) {
    // A Catmull-Rom spline through four points on a line runs from (1, 0) to
    // (2, 0) along it.
    math::CatmullRomSpline2D flat;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) flat.m_point.put(Vector2D(x, 0));
    flat.rebuild();
    // The 0.5 passed with the curve acts as its radius, as the expected points show: a mover of
    // radius 0.2 above (1.5, 0) is put at 0.5 + 0.2 = 0.7 outside and at 0.5 - 0.2 = 0.3 inside.
    EXPECT_TRUE(near(math::constrainToSpline2D(Circle(0.2f, Vector2D(1.5f, 0.3f)), flat, 0.5f, SIDE_OUTSIDE),
                      Vector2D(1.5f, 0.7f), 1e-4f));
    EXPECT_TRUE(near(math::constrainToSpline2D(Circle(0.2f, Vector2D(1.5f, 1.0f)), flat, 0.5f, SIDE_INSIDE),
                      Vector2D(1.5f, 0.3f), 1e-4f));

    math::CatmullRomSpline3D line;
    for (float z : {0.0f, 1.0f, 2.0f, 3.0f}) line.m_point.put(Vector3D(0, 0, z));
    line.rebuild();
    EXPECT_TRUE(near(math::constrainToSpline3D(Sphere(Vector3D(0.3f, 0, 1.5f), 0.2f), line, 0.5f, SIDE_OUTSIDE),
                     Vector3D(0.7f, 0, 1.5f), 1e-4f));
    // The curve ends at (0, 0, 2), so a sphere at z = 4 is 2 away, beyond 0.7, and stays.
    EXPECT_TRUE(near(math::constrainToSpline3D(Sphere(Vector3D(0, 0, 4), 0.2f), line, 0.5f, SIDE_OUTSIDE),
                     Vector3D(0, 0, 4)));
}

TEST(ConstraintTest, PlaneConstraintKeepsTheSphereOnOneSide) {
    // The plane y = 2 with normal +y. With a sphere radius of 1, outside means a centre y of at
    // least 3 and inside means at most 1.
    const math::Plane plane(Vector3D(0, 2, 0), Vector3D(0, 1, 0));
    struct Case {
        float y;
        math::Side side;
        float expectedY;
    } cases[] = {
        {3.5f, SIDE_OUTSIDE, 3.5f}, {3.0f, SIDE_OUTSIDE, 3.0f}, {2.5f, SIDE_OUTSIDE, 3.0f},
        {-4.0f, SIDE_OUTSIDE, 3.0f}, {0.5f, SIDE_INSIDE, 0.5f}, {1.0f, SIDE_INSIDE, 1.0f},
        {1.5f, SIDE_INSIDE, 1.0f},  {9.0f, SIDE_INSIDE, 1.0f},
    };
    // A centre on the wrong side at any depth, such as y = -4 outside or y = 9 inside, is put on
    // the limit rather than reflected across the plane; centres exactly on the limit stay.
    for (const Case& c : cases)
        EXPECT_EQ(math::constrainToPlane(Sphere(Vector3D(5, c.y, -5), 1), plane, c.side), Vector3D(5, c.expectedY, -5))
            << "y " << c.y << " side " << c.side;
}

TEST(ConstraintTest, RectangleConstraint) {
    // Half-sizes of (2, 1) make a rectangle 4 wide and 2 tall around (10, -5); the cases give
    // offsets from that centre.
    const Vector2D center(10, -5);
    const Vector2D half(2, 1);
    // Inside clamps each axis of the offset to the half-size minus the radius: 1.8 becomes 2 - 0.5
    // = 1.5, and a radius of 3 gives (2 - 3, 1 - 3) = (-1, -2) whatever the offset. Outside pushes
    // through the side with the smaller penetration; from the centre that is y, with 1 + 0.5
    // against 2 + 0.5, giving (0, -1.5). Off a corner the push is away from the corner (2, 1):
    // (2.2, 1.2) lies 0.28 from it, under 0.5, and moves out to 0.5 along the diagonal, while
    // (2.4, 1.4) lies 0.57 away and stays.
    struct Case {
        const char* what;
        Vector2D offset;
        float radius;
        math::Side side;
        Vector2D expected;
    } cases[] = {
        {"inside, within", Vector2D(1, 0.2f), 0.5f, SIDE_INSIDE, Vector2D(1, 0.2f)},
        {"inside, sticking out along x", Vector2D(1.8f, 0.2f), 0.5f, SIDE_INSIDE, Vector2D(1.5f, 0.2f)},
        {"inside, larger than the rectangle", Vector2D(0.3f, -0.2f), 3, SIDE_INSIDE, Vector2D(-1, -2)},
        {"outside, clear", Vector2D(3, 0), 0.5f, SIDE_OUTSIDE, Vector2D(3, 0)},
        {"outside, on the centre: out along -y", Vector2D(0, 0), 0.5f, SIDE_OUTSIDE, Vector2D(0, -1.5f)},
        {"outside, through the +x side", Vector2D(2.2f, 0.3f), 0.5f, SIDE_OUTSIDE, Vector2D(2.5f, 0.3f)},
        {"outside, through the -y side", Vector2D(-1, -1.2f), 0.5f, SIDE_OUTSIDE, Vector2D(-1, -1.5f)},
        {"outside, off a corner", Vector2D(2.2f, 1.2f), 0.5f, SIDE_OUTSIDE,
         Vector2D(2 + 0.5f / std::sqrt(2.0f), 1 + 0.5f / std::sqrt(2.0f))},
        {"outside, in a corner region out of reach", Vector2D(2.4f, 1.4f), 0.5f, SIDE_OUTSIDE, Vector2D(2.4f, 1.4f)},
        {"any side but 0 is outside", Vector2D(2.2f, 0.3f), 0.5f, static_cast<math::Side>(7), Vector2D(2.5f, 0.3f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(math::constrainToRectangle(Circle(c.radius, center + c.offset), center, half, c.side),
                          center + c.expected))
            << c.what;

    // A square: equal penetrations push along y.
    EXPECT_TRUE(near(math::constrainToRectangle(Circle(0.5f, Vector2D(0, 0)), Vector2D(0, 0), Vector2D(1, 1),
                                                 SIDE_OUTSIDE),
                      Vector2D(0, -1.5f)));
}

// ---- box ----------------------------------------------------------------------------

const Vector3D BOX_CENTER(10, 0, -5);
// These are half-sizes per axis; the radius below applies to every box case.
const Vector3D BOX_EXTENTS(1, 2, 3);
const float BOX_RADIUS = 0.5f;

// Places the sphere at the given offset from the box centre and returns the result as an offset
// again, so the cases read in box coordinates. A mask of -1 sets every face bit.
Vector3D boxConstraint(const Vector3D& offset, std::int32_t mask, math::Side side = SIDE_OUTSIDE) {
    return math::constrainToBox(Sphere(BOX_CENTER + offset, BOX_RADIUS), BOX_CENTER, BOX_EXTENTS, side, mask) -
           BOX_CENTER;
}

// Each face has one mask bit: bit 2 * axis for the + face and the next bit for the - face. So +x
// is 1, -x is 2, +y is 4, -y is 8, +z is 16 and -z is 32.
int faceBit(int axis, float sign) { return 1 << (2 * axis + (sign > 0 ? 0 : 1)); }

TEST(ConstraintTest, BoxPushesThroughTheNearestSolidFace) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Just inside the face.
            Vector3D offset(0.1f, -0.2f, 0.3f);
            // The centre sits 0.1 inside this face and well inside the others, so this face is the
            // nearest. The sphere goes out to the extent plus the radius on this axis, with its
            // other coordinates kept.
            setComponent(offset, axis, sign * (component(BOX_EXTENTS, axis) - 0.1f));
            Vector3D expected = offset;
            setComponent(expected, axis, sign * (component(BOX_EXTENTS, axis) + BOX_RADIUS));
            EXPECT_TRUE(near(boxConstraint(offset, -1), expected)) << "axis " << axis << " sign " << sign;
            EXPECT_TRUE(near(boxConstraint(offset, faceBit(axis, sign)), expected)) << "axis " << axis;
            // With only the opposite face solid, all the way through the box.
            Vector3D through = offset;
            setComponent(through, axis, -sign * (component(BOX_EXTENTS, axis) + BOX_RADIUS));
            // When the nearer face is masked off, the push goes out through the solid opposite
            // face, all the way across the box.
            EXPECT_TRUE(near(boxConstraint(offset, faceBit(axis, -sign)), through)) << "axis " << axis;
        }
    }
    // Only the top solid: a sphere under the box comes up through the top.
    EXPECT_TRUE(near(boxConstraint(Vector3D(0, -2.2f, 0), faceBit(1, 1)), Vector3D(0, 2.5f, 0)));

    // The centre of a cube is equally near all faces: the lowest set face wins.
    const Vector3D cube(1, 1, 1);
    // Mask -1 has +x (bit 0) set; ~1 clears that bit, which leaves -x (bit 1) as the lowest set
    // face.
    EXPECT_EQ(math::constrainToBox(Sphere(Vector3D(), 0.5f), Vector3D(), cube, SIDE_OUTSIDE, -1), Vector3D(1.5f, 0, 0));
    EXPECT_EQ(math::constrainToBox(Sphere(Vector3D(), 0.5f), Vector3D(), cube, SIDE_OUTSIDE, ~1),
              Vector3D(-1.5f, 0, 0));

    // Clear of the box (touching included) and a mask of 0 never move.
    EXPECT_EQ(boxConstraint(Vector3D(1.5f, 0, 0), -1), Vector3D(1.5f, 0, 0));
    EXPECT_EQ(boxConstraint(Vector3D(0.5f, 0, 0), 0), Vector3D(0.5f, 0, 0));
    // With mask 0 the sphere stays where it is, even with the inside side and far beyond the box.
    EXPECT_EQ(boxConstraint(Vector3D(5, 0, 0), 0, SIDE_INSIDE), Vector3D(5, 0, 0));
}

TEST(ConstraintTest, BoxPushesOffEdgesBetweenTwoSolidFaces) {
    // Every edge: the free axis and the signs of the other two.
    for (int free = 0; free < 3; ++free) {
        // These are the two axes other than the free one, in increasing order.
        const int first = free == 0 ? 1 : 0;
        const int second = free == 2 ? 1 : 2;
        for (float sign1 : {1.0f, -1.0f}) {
            for (float sign2 : {1.0f, -1.0f}) {
                Vector3D offset;
                setComponent(offset, free, 0.3f * component(BOX_EXTENTS, free));
                // Being 0.2 beyond both faces puts the centre in the edge's region, about 0.28
                // from the edge and so within the radius.
                setComponent(offset, first, sign1 * (component(BOX_EXTENTS, first) + 0.2f));
                setComponent(offset, second, sign2 * (component(BOX_EXTENTS, second) + 0.2f));
                Vector3D edgePoint = offset;
                setComponent(edgePoint, first, sign1 * component(BOX_EXTENTS, first));
                setComponent(edgePoint, second, sign2 * component(BOX_EXTENTS, second));
                // The sphere is pushed out from the nearest edge point to the radius, along the
                // direction from that point.
                const Vector3D expected = edgePoint + scaled(unit(offset - edgePoint), BOX_RADIUS);
                const int bits = faceBit(first, sign1) | faceBit(second, sign2);
                const std::string what = "free axis " + std::to_string(free) + ", signs " +
                                         std::to_string(sign1) + " " + std::to_string(sign2);

                EXPECT_TRUE(near(boxConstraint(offset, -1), expected)) << what;
                EXPECT_TRUE(near(boxConstraint(offset, bits), expected)) << what;
                // One of the two faces open: no edge, the solid face pushes.
                Vector3D throughFirst = offset;
                setComponent(throughFirst, first, sign1 * (component(BOX_EXTENTS, first) + BOX_RADIUS));
                // With only the first face solid the centre goes out through that face alone, to
                // the extent plus the radius on the first axis.
                EXPECT_TRUE(near(boxConstraint(offset, faceBit(first, sign1)), throughFirst)) << what;
            }
        }
    }

    // In a corner region every pass matches; the corner is the nearest point
    // of all three edges.
    const Vector3D corner(1, 2, 3);
    // Being 0.2, 0.1 and 0.2 beyond the faces puts the centre 0.3 from the corner (1, 2, 3),
    // within the radius of 0.5.
    const Vector3D offset(1.2f, 2.1f, 3.2f);
    EXPECT_TRUE(near(boxConstraint(offset, -1), corner + scaled(unit(offset - corner), BOX_RADIUS)));
}

TEST(ConstraintTest, BoxInsideClampsToTheExtentsLessTheRadius) {
    EXPECT_TRUE(near(boxConstraint(Vector3D(0.2f, 1.0f, -2.0f), -1, SIDE_INSIDE), Vector3D(0.2f, 1.0f, -2.0f)));
    // Inside limits each axis to the extents minus the radius, (0.5, 1.5, 2.5): -1.8 becomes -1.5
    // and 0.9 becomes 0.5.
    EXPECT_TRUE(near(boxConstraint(Vector3D(0.9f, -1.8f, 0), -1, SIDE_INSIDE), Vector3D(0.5f, -1.5f, 0)));
    EXPECT_TRUE(near(boxConstraint(Vector3D(9, 9, -9), -1, SIDE_INSIDE), Vector3D(0.5f, 1.5f, -2.5f)));
    // A sphere larger than the box ends at extents - radius, a negative
    // number, on each axis it does not fit.
    EXPECT_EQ(math::constrainToBox(Sphere(Vector3D(0.3f, 0, 0), 2), Vector3D(), Vector3D(1, 3, 3), SIDE_INSIDE, -1),
              Vector3D(-1, 0, 0));
}

// ---- wedge ----------------------------------------------------------------------------

TEST(ConstraintTest, WedgeKeepsTheSphereOutside) {
    // The cases are offsets from this centre, within extents of 1.
    const Vector3D center(3, 1, -2);
    const Vector3D extents(1, 1, 1);
    // This is the slope's normal. offSlope measures from (1, 1, 1) along it, giving (y - x) / √2,
    // so the slope is the plane y = x in the wedge's own coordinates, with the back at x = 1, the
    // bottom at y = -1 and the ends at z = ±1.
    const Vector3D n = unit(Vector3D(-1, 1, 0));
    const float r = 0.25f;
    // A push off an edge at 45 degrees splits r evenly over two axes, r / √2 on each.
    const float k = r / std::sqrt(2.0f);
    // Out of a point by r along the direction from the point.
    auto offPoint = [&](const Vector3D& point, const Vector3D& s) { return point + scaled(unit(s - point), r); };
    // Onto the slope moved out by r, along its normal.
    auto offSlope = [&](const Vector3D& s) {
        return s + scaled(n, r - (s - Vector3D(1, 1, 1)).dot(n));
    };
    // (-0.5, 0.5) lies (0.5 + 0.5) / √2 ≈ 0.71 from the slope, beyond r, so it stays; (-0.2, 0)
    // lies 0.14 from it and is moved out to r. For the slope end edges, the nearest slope point to
    // (0, 0.1) is (0.05, 0.05), on the end z = ±1.
    struct Case {
        const char* what;
        Vector3D s;
        Vector3D expected;
    } cases[] = {
        {"far away", Vector3D(5, 5, 5), Vector3D(5, 5, 5)},
        {"in front of the slope, out of reach", Vector3D(-0.5f, 0.5f, 0), Vector3D(-0.5f, 0.5f, 0)},
        {"over the slope", Vector3D(-0.2f, 0, 0), offSlope(Vector3D(-0.2f, 0, 0))},
        {"under the bottom", Vector3D(0, -1.1f, 0.3f), Vector3D(0, -1.25f, 0.3f)},
        {"behind the back", Vector3D(1.1f, 0.2f, 0.3f), Vector3D(1.25f, 0.2f, 0.3f)},
        {"beyond the +z end", Vector3D(0.5f, 0, 1.1f), Vector3D(0.5f, 0, 1.25f)},
        {"beyond the -z end", Vector3D(0.5f, 0, -1.1f), Vector3D(0.5f, 0, -1.25f)},
        {"inside, nearest the back", Vector3D(0.9f, 0, 0), Vector3D(1.25f, 0, 0)},
        {"inside, nearest the slope", Vector3D(0.1f, 0, 0), offSlope(Vector3D(0.1f, 0, 0))},
        {"inside, nearest the bottom", Vector3D(0.5f, -0.9f, 0), Vector3D(0.5f, -1.25f, 0)},
        {"inside, nearest the +z end", Vector3D(0.5f, 0, 0.9f), Vector3D(0.5f, 0, 1.25f)},
        {"top edge g-m", Vector3D(1.1f, 1.1f, 0), Vector3D(1 + k, 1 + k, 0)},
        {"bottom back edge h-o", Vector3D(1.1f, -1.1f, 0.2f), Vector3D(1 + k, -1 - k, 0.2f)},
        {"foot edge l-t", Vector3D(-1.1f, -1.1f, 0.2f), Vector3D(-1 - k, -1 - k, 0.2f)},
        {"slope end edge g-l", Vector3D(0, 0.1f, 1.1f), offPoint(Vector3D(0.05f, 0.05f, 1), Vector3D(0, 0.1f, 1.1f))},
        {"slope end edge m-t", Vector3D(0, 0.1f, -1.1f),
         offPoint(Vector3D(0.05f, 0.05f, -1), Vector3D(0, 0.1f, -1.1f))},
        {"back end edge h-g", Vector3D(1.1f, 0, 1.1f), Vector3D(1 + k, 0, 1 + k)},
        {"back end edge o-m", Vector3D(1.1f, 0, -1.1f), Vector3D(1 + k, 0, -1 - k)},
        {"bottom end edge h-l", Vector3D(0, -1.1f, 1.1f), Vector3D(0, -1 - k, 1 + k)},
        {"bottom end edge o-t", Vector3D(0, -1.1f, -1.1f), Vector3D(0, -1 - k, -1 - k)},
    };
    // Each case puts the sphere at the wedge centre plus s and compares the result back as an
    // offset, with a tolerance for the √2 terms.
    for (const Case& c : cases) {
        // No side argument is passed here; every case expects the sphere to end up outside the
        // wedge.
        const Vector3D result = math::constrainToWedge(Sphere(center + c.s, r), center, extents, n);
        EXPECT_TRUE(near(result - center, c.expected, 1e-5f)) << c.what;
    }
}

}  // namespace
