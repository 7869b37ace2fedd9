/*
 * Tests Polygon2D and Polygon3D: winding-number containment built on the integer orientation
 * helpers, closest point and nearness, reading from dictionaries, and the binary form. The helpers
 * fill m_points directly. The shared shapes are the counter-clockwise kSquare, its clockwise twin,
 * and a unit square that exposes truncation. Polygon3D is checked to work in x and z and to keep
 * the query's height.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "bang/Token.h"
#include "math/BoundsTestSupport.h"
#include "math/MathTestSupport.h"
#include "math/Orientation.h"
#include "math/Polygon2D.h"
#include "math/Polygon3D.h"

namespace {

using bounds_test::dictionaryOf;
using math::Polygon2D;
using math::Polygon3D;
using math::Vector2D;
using math::Vector3D;
using math_test::arrayOf;
using math_test::countLines;
using math_test::logOf;
using math_test::numbers;

Polygon2D polygonOf(std::initializer_list<Vector2D> points) {
    Polygon2D polygon;
    for (const Vector2D& p : points) polygon.m_points.put(p);
    return polygon;
}

Polygon3D groundPolygonOf(std::initializer_list<Vector3D> points) {
    Polygon3D polygon;
    for (const Vector3D& p : points) polygon.m_points.put(p);
    return polygon;
}

// Multiplies every vertex by factor, which lifts small shapes clear of the truncation in orient2D.
Polygon2D scaledPolygon(const Polygon2D& polygon, float factor) {
    Polygon2D result = polygon;
    for (Vector2D& p : result.m_points) p *= factor;
    return result;
}

const Polygon2D kSquare = polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
const Polygon2D kClockwiseSquare = polygonOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
const Polygon2D kUnitSquare = polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

// orient2D returns the cross product (b - a) × (c - a) cut to an int toward zero: 0.99 gives 0 and
// -1.5 gives -1. For (1e6, 0) × (0, 1e6) = 1e12 only the sign is checked. orientXZ uses (2, 0) ×
// (0, 2) = 4.
TEST(OrientationTest, TruncatesTowardZeroAndKeepsTheSign) {
    const Vector2D a(0, 0);
    const Vector2D b(1, 0);
    EXPECT_EQ(math::orient2D(a, b, Vector2D(0, 3)), 3);
    EXPECT_EQ(math::orient2D(a, b, Vector2D(0, -3)), -3);
    EXPECT_EQ(math::orient2D(a, b, Vector2D(5, 0.99f)), 0);
    EXPECT_EQ(math::orient2D(a, b, Vector2D(5, -0.99f)), 0);
    EXPECT_EQ(math::orient2D(a, b, Vector2D(5, -1.5f)), -1);
    // Beyond the integer range the side is kept.
    EXPECT_GT(math::orient2D(a, Vector2D(1e6f, 0), Vector2D(0, 1e6f)), 0);
    EXPECT_LT(math::orient2D(a, Vector2D(1e6f, 0), Vector2D(0, -1e6f)), 0);
    // The ground form reads z and ignores y.
    EXPECT_EQ(math::orientXZ(Vector3D(0, 50, 0), Vector3D(2, -7, 0), Vector3D(0, 3, 2)), 4);
}

// A counter-clockwise outline counts +1 for each turn around the point and a clockwise one counts
// -1. contains is true exactly when the count is nonzero. The unit square scaled by 10 puts its
// centre 5 from each edge, which survives truncation.
TEST(Polygon2DTest, WindingNumbers) {
    struct Case {
        const char* name;
        Polygon2D polygon;
        Vector2D point;
        int winding;
    };
    // In the concave shape, point (5, 6) lies in the notch above the inward vertex (5, 2), so it
    // is outside, while (2, 2) lies in the body.
    const Case cases[] = {
        {"counter-clockwise square", kSquare, {5, 5}, 1},
        {"clockwise square", kClockwiseSquare, {5, 5}, -1},
        {"outside", kSquare, {15, 5}, 0},
        {"above", kSquare, {5, 10.5f}, 0},
        // Cross products of 0.5 with both vertical edges truncate to 0.
        {"unit square centre", kUnitSquare, {0.5f, 0.5f}, 0},
        {"unit square scaled by 10", scaledPolygon(kUnitSquare, 10), {5, 5}, 1},
        {"outline wound twice", polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         {5, 5}, 2},
        {"concave notch", polygonOf({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}), {5, 6}, 0},
        {"concave body", polygonOf({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}), {2, 2}, 1},
        // Cross products near 5e9 stay positive.
        {"large square", scaledPolygon(kSquare, 10000), {50000, 50000}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.polygon.windingNumber(c.point), c.winding) << c.name;
        EXPECT_EQ(c.polygon.contains(c.point), c.winding != 0) << c.name;
    }
}

// An empty polygon is treated as unbounded: contains and isNear are true for any point, and
// closestPoint gives the origin.
TEST(Polygon2DTest, EmptyPolygonContainsEverything) {
    const Polygon2D empty;
    EXPECT_TRUE(empty.contains(Vector2D(1e6f, -3)));
    EXPECT_TRUE(empty.isNear(Vector2D(1e6f, -3), 0));
    EXPECT_EQ(empty.closestPoint(Vector2D(4, 4)), Vector2D(0, 0));
}

// closestPoint picks the nearest point on any edge, even for points inside; ties go to the first
// edge, from (0, 0) to (10, 0). One vertex gives that vertex, and two vertices give their segment.
TEST(Polygon2DTest, ClosestPointAndNearness) {
    struct Case {
        const char* name;
        Polygon2D polygon;
        Vector2D point;
        Vector2D closest;
    };
    const Case cases[] = {
        {"beside an edge", kSquare, {13, 4}, {10, 4}},
        {"past a corner", kSquare, {-3, -4}, {0, 0}},
        {"inside, all edges equal: the first wins", kSquare, {5, 5}, {5, 0}},
        {"inside, nearest edge", kSquare, {8, 5}, {10, 5}},
        {"one vertex", polygonOf({{2, 3}}), {9, 9}, {2, 3}},
        {"two vertices", polygonOf({{0, 0}, {4, 0}}), {1, -2}, {1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.polygon.closestPoint(c.point), c.closest) << c.name;

    // Exactly 2 away and outside: not near; inside: always near.
    EXPECT_FALSE(kSquare.isNear(Vector2D(12, 5), 2));
    EXPECT_TRUE(kSquare.isNear(Vector2D(11.9f, 5), 2));
    EXPECT_TRUE(kSquare.isNear(Vector2D(5, 5), 0));
    EXPECT_FALSE(kSquare.isNear(Vector2D(-1, -1), 1.4f));
}

// read replaces the points only when the dictionary has a 'points' key. Extra numbers in a vertex
// are ignored, so (3, 4, 5) gives (3, 4), and an empty array clears the polygon.
TEST(Polygon2DTest, ReadReplacesOnlyWhenPointsArePresent) {
    Polygon2D polygon = kSquare;
    polygon.read(dictionaryOf({{u"name", bang::Token(u"x")}}));
    EXPECT_EQ(polygon.m_points.size(), 4u);

    polygon.read(dictionaryOf({{u"points", arrayOf({numbers({1, 2}), numbers({3, 4, 5})})}}));
    ASSERT_EQ(polygon.m_points.size(), 2u);
    EXPECT_EQ(polygon.m_points.get(0), Vector2D(1, 2));
    EXPECT_EQ(polygon.m_points.get(1), Vector2D(3, 4));

    polygon.read(dictionaryOf({{u"points", arrayOf({})}}));
    EXPECT_EQ(polygon.m_points.size(), 0u);

    // A bad element keeps its place as (0, 0); a bad "points" is ignored.
    std::string log = logOf(
        [&] { polygon.read(dictionaryOf({{u"points", arrayOf({numbers({1, 2}), bang::Token(7.0f), numbers({5, 6})})}})); });
    ASSERT_EQ(polygon.m_points.size(), 3u);
    EXPECT_EQ(polygon.m_points.get(1), Vector2D(0, 0));
    EXPECT_EQ(countLines(log), 1) << log;

    // Each plain number in 'points' is a bad vertex, so both become (0, 0) and each logs a line.
    log = logOf([&] { polygon.read(dictionaryOf({{u"points", numbers({1, 2})}})); });
    ASSERT_EQ(polygon.m_points.size(), 2u);
    EXPECT_EQ(polygon.m_points.get(0), Vector2D(0, 0));
    EXPECT_EQ(countLines(log), 2) << log;
    log = logOf([&] { polygon.read(dictionaryOf({{u"points", bang::Token(u"none")}})); });
    EXPECT_EQ(polygon.m_points.size(), 2u);
    EXPECT_NE(log.find("'points' is type 'string', should be type 'array'"), std::string::npos) << log;
}

// serialize writes the vertex count and then each vertex's coordinates; an empty polygon writes
// only the count. deserialize replaces any existing points and consumes the whole buffer.
TEST(Polygon2DTest, BinaryForm) {
    const Polygon2D polygon = polygonOf({{1, 2}, {-2, 0.5f}});
    EXPECT_EQ(bounds_test::written([&](std::FILE* f) { return polygon.serialize(f); }),
              "02 00 00 00 00 00 80 3F 00 00 00 40 00 00 00 C0 00 00 00 3F");
    EXPECT_EQ(bounds_test::written([](std::FILE* f) { return Polygon2D().serialize(f); }), "00 00 00 00");

    bounds_test::Bytes bytes(std::string("\x02\x00\x00\x00\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x00\xC0\x00\x00\x00\x3F",
                                           20));
    Polygon2D read = kSquare;
    EXPECT_TRUE(read.deserialize(bytes.buffer));
    ASSERT_EQ(read.m_points.size(), 2u);
    EXPECT_EQ(read.m_points.get(0), Vector2D(1, 2));
    EXPECT_EQ(read.m_points.get(1), Vector2D(-2, 0.5f));
    EXPECT_TRUE(bytes.buffer.atEnd());
}

// Each failure, whether an impossible count, a vertex cut short or a missing count, clears the
// polygon and logs one line instead of keeping partial data.
TEST(Polygon2DTest, BadBinaryGivesAnEmptyPolygon) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"count far beyond the file", std::string("\xFF\xFF\xFF\x7F\x00\x00\x80\x3F\x00\x00\x00\x40", 12)},
        {"last vertex cut short",
         std::string("\x02\x00\x00\x00\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x00\x00\x00\x00", 18)},
        {"no count", std::string("\x02\x00", 2)},
    };
    for (const Case& c : cases) {
        bounds_test::Bytes bytes(c.bytes);
        Polygon2D polygon = kSquare;
        const std::string log = logOf([&] { EXPECT_FALSE(polygon.deserialize(bytes.buffer)) << c.name; });
        EXPECT_TRUE(polygon.m_points.isEmpty()) << c.name;
        EXPECT_EQ(countLines(log), 1) << c.name << ": " << log;
    }
}

// Only x and z matter: containment holds at any height, and closestPoint keeps the query's y, so
// (13, 50, 4) goes to the edge x = 10 at (10, 50, 4).
TEST(Polygon3DTest, WorksOnTheGroundAndIgnoresHeights) {
    const Polygon3D ground = groundPolygonOf({{0, 0, 0}, {10, 5, 0}, {10, -5, 10}, {0, 0, 10}});
    EXPECT_TRUE(ground.contains(Vector3D(5, 1000, 5)));
    EXPECT_EQ(ground.windingNumber(Vector3D(5, -1000, 5)), 1);
    EXPECT_FALSE(ground.contains(Vector3D(15, 0, 5)));
    EXPECT_EQ(ground.closestPoint(Vector3D(13, 50, 4)), Vector3D(10, 50, 4));
    EXPECT_EQ(ground.closestPoint(Vector3D(-3, 7, -4)), Vector3D(0, 7, 0));
    EXPECT_FALSE(ground.isNear(Vector3D(12, 0, 5), 2));
    EXPECT_TRUE(ground.isNear(Vector3D(11.9f, -100, 5), 2));  // the height does not count

    // The unit square's centre is not counted, as in the plane.
    const Polygon3D unit = groundPolygonOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    EXPECT_FALSE(unit.contains(Vector3D(0.5f, 0, 0.5f)));

    const Polygon3D empty;
    EXPECT_TRUE(empty.contains(Vector3D(1, 2, 3)));
    EXPECT_EQ(empty.closestPoint(Vector3D(1, 2, 3)), Vector3D(0, 0, 0));
    EXPECT_EQ(groundPolygonOf({{4, 9, 4}}).closestPoint(Vector3D(1, 2, 3)), Vector3D(4, 2, 4));
}

// read with no 'points' keeps the old ones. In the binary form each vertex also carries z, and a
// buffer cut short by one coordinate fails and empties the polygon.
TEST(Polygon3DTest, ReadAndBinaryForm) {
    Polygon3D polygon;
    polygon.read(dictionaryOf({{u"points", arrayOf({numbers({1, 2, 3}), numbers({4, 5, 6})})}}));
    ASSERT_EQ(polygon.m_points.size(), 2u);
    EXPECT_EQ(polygon.m_points.get(1), Vector3D(4, 5, 6));
    polygon.read(dictionaryOf({}));
    EXPECT_EQ(polygon.m_points.size(), 2u);

    EXPECT_EQ(bounds_test::written([&](std::FILE* f) { return polygon.serialize(f); }),
              "02 00 00 00 00 00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40 00 00 A0 40 00 00 C0 40");
    bounds_test::Bytes bytes(std::string("\x01\x00\x00\x00\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x40\x40", 16));
    EXPECT_TRUE(polygon.deserialize(bytes.buffer));
    ASSERT_EQ(polygon.m_points.size(), 1u);
    EXPECT_EQ(polygon.m_points.get(0), Vector3D(1, 2, 3));

    bounds_test::Bytes shortBytes(std::string("\x01\x00\x00\x00\x00\x00\x80\x3F\x00\x00\x00\x40", 12));
    const std::string log = logOf([&] { EXPECT_FALSE(polygon.deserialize(shortBytes.buffer)); });
    EXPECT_TRUE(polygon.m_points.isEmpty());
    EXPECT_EQ(countLines(log), 1) << log;
}

}  // namespace
