/*
 * Checks the 2D and 3D B-spline and Catmull-Rom curves: evaluation, the per-segment table, lookup
 * by parameter and by distance, closest-point search, segment ordering, the dictionary and binary
 * forms, and the factories. Each spline is built by putting control points in m_point and then
 * calling rebuild, which fills m_segment; real segments are numbered 2 to n - 2, and segment k is
 * weighted over control points k - 2 to k + 1. A Catmull-Rom spline is also used through a
 * BSpline2D pointer, so both kinds are tested with the same calls. Most results are compared
 * within a tolerance using near or against a brute-force search over the same chords.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "math/BSpline2D.h"
#include "math/BSpline3D.h"
#include "math/BoundsTestSupport.h"
#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/GeometryTestSupport.h"
#include "math/MathTestSupport.h"
#include "math/SplineFactory.h"
#include "math/SplineTestSupport.h"

namespace {

using bounds_test::dictionaryOf;
using bounds_test::symbolToken;
using math::BSpline2D;
using math::BSpline3D;
using math::CatmullRomSpline2D;
using math::CatmullRomSpline3D;
using math::Rectangle;
using math::Vector2D;
using math::Vector3D;
using math_test::arrayOf;
using math_test::countLines;
using math_test::logOf;
using math_test::numbers;
using spline_test::ground;
using geometry_test::near;
using spline_test::splineThrough;

// Fixing the point type lets a plain brace list of coordinates deduce as Vector2D or Vector3D.
template <class Spline>
Spline spline2D(std::initializer_list<Vector2D> points) {
    return splineThrough<Spline, Vector2D>(points);
}
template <class Spline>
Spline spline3D(std::initializer_list<Vector3D> points) {
    return splineThrough<Spline, Vector3D>(points);
}

// A wavy outline with segments of different lengths.
const std::initializer_list<Vector2D> kWave = {{0, 0}, {1, 2}, {3, 1}, {4, 4}, {7, 3}, {8, 6}, {6, 8}, {3, 7}};
// A straight line along x whose curve runs from x = 1 to x = 5 (Catmull-Rom).
const std::initializer_list<Vector2D> kLine = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};

// --- the curve ---

TEST(SplineTest, CatmullRomThroughFourPointsOnALine) {
    // Four collinear points make one segment, which runs from the second point to the third:
    // length 1, midpoint at x = 1.5.
    const CatmullRomSpline2D flat = spline2D<CatmullRomSpline2D>({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_TRUE(near(flat.startPoint(), Vector2D(1, 0)));
    EXPECT_TRUE(near(flat.endPoint(), Vector2D(2, 0)));
    EXPECT_NEAR(flat.length(), 1.0f, 1e-5f);
    EXPECT_TRUE(near(flat.pointAtDistance(0.5f), Vector2D(1.5f, 0)));

    // ground(x, z) places the points along z at y = 0, so the same check is made in the ground
    // plane.
    const CatmullRomSpline3D space =
        spline3D<CatmullRomSpline3D>({ground(0, 0), ground(0, 1), ground(0, 2), ground(0, 3)});
    EXPECT_TRUE(near(space.startPoint(), ground(0, 1)));
    EXPECT_TRUE(near(space.endPoint(), ground(0, 2)));
    EXPECT_NEAR(space.length(), 1.0f, 1e-5f);
    EXPECT_TRUE(near(space.pointAtDistance(0.5f), ground(0, 1.5f)));
}

TEST(SplineTest, BSplineStartsBetweenItsControlPoints) {
    // For evenly spaced collinear points the B-spline start (P0 + 4 P1 + P2) / 6 is (0 + 4 + 2) /
    // 6 = 1, which lands on P1.
    EXPECT_TRUE(near(spline2D<BSpline2D>({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).startPoint(), Vector2D(1, 0)));

    const BSpline2D zigzag = spline2D<BSpline2D>({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    // Zigzag start (P0 + 4 P1 + P2) / 6 gives x = 6 / 6 = 1 and y = 4 / 6; the end (P1 + 4 P2 +
    // P3) / 6 gives x = 12 / 6 = 2 and y = 2 / 6.
    EXPECT_TRUE(near(zigzag.startPoint(), Vector2D(1, 2.0f / 3.0f)));
    EXPECT_TRUE(near(zigzag.endPoint(), Vector2D(2, 1.0f / 3.0f)));
    // By distance the ends are control points 1 and n - 2, off the curve.
    EXPECT_EQ(zigzag.pointAtDistance(0.0f), Vector2D(1, 1));
    // A distance past the length gives control point n - 2, here (2, 0), not the curve's end (2,
    // 1/3).
    EXPECT_EQ(zigzag.pointAtDistance(zigzag.length() + 1.0f), Vector2D(2, 0));

    const BSpline3D space = spline3D<BSpline3D>({{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}});
    // z follows x here, so z at the start is (0 + 4 + 2) / 6 = 1.
    EXPECT_TRUE(near(space.startPoint(), Vector3D(1, 2.0f / 3.0f, 1)));
}

// Weights that do not sum to 1 move the curve away from its points; a
// Catmull-Rom segment that does not end on its control points, or segments
// that do not meet, show a wrong weight just as well.
TEST(SplineTest, SegmentsMeetAndCatmullRomPassesThroughItsPoints) {
    const CatmullRomSpline2D catmullRom = spline2D<CatmullRomSpline2D>(kWave);
    const BSpline2D bSpline = spline2D<BSpline2D>(kWave);
    // Both kinds are reached through a BSpline2D pointer, so the same basis and evaluate calls
    // test each of them.
    const BSpline2D* kinds[] = {&catmullRom, &bSpline};
    for (const BSpline2D* spline : kinds) {
        SCOPED_TRACE(spline->typeName().toString().toUtf8());
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            float sum = 0.0f;
            // Offsets -2 to 1 are the four control points of one segment; their weights must sum
            // to 1 at every t that is tried.
            for (int i = -2; i <= 1; ++i) sum += spline->basis(i, t);
            EXPECT_NEAR(sum, 1.0f, 1e-6f) << "t " << t;
            // Offsets outside -2 to 1 weigh nothing, so a segment never reads beyond its four
            // points.
            EXPECT_EQ(spline->basis(2, t), 0.0f);
            EXPECT_EQ(spline->basis(-3, t), 0.0f);
        }
        // The end of each real segment must equal the start of the next one; the last real segment
        // is n - 2, so k stops at n - 3.
        for (int k = 2; k + 2 < static_cast<int>(spline->numPoints()); ++k)
            EXPECT_TRUE(near(spline->evaluate(k, 1.0f), spline->evaluate(k + 1, 0.0f), 1e-5f)) << "segment " << k;
    }
    // Catmull-Rom segment k starts on control point k - 1 and ends on control point k.
    for (int k = 2; k + 1 < static_cast<int>(catmullRom.numPoints()); ++k) {
        EXPECT_TRUE(near(catmullRom.evaluate(k, 0.0f), catmullRom.controlPoint(k - 1))) << "segment " << k;
        EXPECT_TRUE(near(catmullRom.evaluate(k, 1.0f), catmullRom.controlPoint(k))) << "segment " << k;
    }
}

TEST(SplineTest, SegmentTableHasOneRecordPerSegmentAndTwoEmptyOnes) {
    const CatmullRomSpline2D spline = spline2D<CatmullRomSpline2D>(kWave);
    // Two empty records for segments 0 and 1, plus n - 3 real ones, give n - 1 records: 7 for the
    // eight kWave points.
    ASSERT_EQ(spline.m_segment.size(), kWave.size() - 1);
    for (int k : {0, 1}) {
        EXPECT_EQ(spline.segment(k).length, 0.0f);
        EXPECT_EQ(spline.segment(k).bounds, Rectangle());
    }
    float total = 0.0f;
    for (int k = 2; k + 1 < static_cast<int>(spline.numPoints()); ++k) {
        const math::SplineSegment2D& record = spline.segment(k);
        float sum = 0.0f;
        // The segment length is kept as the sum of its chord lengths in subLength.
        for (float sub : record.subLength) sum += sub;
        EXPECT_FLOAT_EQ(record.length, sum);
        // The chords are no longer than the curve and not much shorter.
        float fine = 0.0f;
        // 600 small chords stand in for the true arc; a coarser chord sum can only come out
        // shorter, so it must be at most this and within 1% of it.
        for (int i = 0; i < 600; ++i)
            fine += (spline.evaluate(k, (i + 1) / 600.0f) - spline.evaluate(k, i / 600.0f)).length();
        EXPECT_LE(record.length, fine + 1e-4f);
        EXPECT_GT(record.length, fine * 0.99f);
        // Both ends of a Catmull-Rom segment are control points; the bounds hold them.
        EXPECT_TRUE(record.bounds.contains(spline.controlPoint(k - 1))) << "segment " << k;
        EXPECT_TRUE(record.bounds.contains(spline.controlPoint(k))) << "segment " << k;
        total += record.length;
    }
    // The spline length is the sum of the lengths of the real segments.
    EXPECT_FLOAT_EQ(spline.length(), total);
    // An index outside the table reads as an empty record.
    EXPECT_EQ(spline.segment(-1).length, 0.0f);
    EXPECT_EQ(spline.segment(100).length, 0.0f);
}

TEST(SplineTest, TooFewPointsGiveAnEmptyCurve) {
    // With fewer than four points there is no real segment, so only the two empty records remain
    // and every query returns the zero point or the zero rectangle.
    for (unsigned n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        CatmullRomSpline2D spline;
        for (unsigned i = 0; i < n; ++i) spline.m_point.put(Vector2D(100.0f + i, 50.0f));
        spline.rebuild();
        EXPECT_EQ(spline.m_segment.size(), 2u);
        EXPECT_EQ(spline.length(), 0.0f);
        EXPECT_EQ(spline.startPoint(), Vector2D());
        EXPECT_EQ(spline.pointAtParameter(0.5f), Vector2D());
        EXPECT_EQ(spline.pointAtDistance(1.0f), Vector2D());
        EXPECT_EQ(spline.closestPoint(Vector2D(100, 50)), Vector2D());
        EXPECT_EQ(spline.boundingRectangle(), Rectangle(0, 0, 0, 0));

        CatmullRomSpline3D space;
        for (unsigned i = 0; i < n; ++i) space.m_point.put(Vector3D(100.0f + i, 50.0f, 3.0f));
        space.rebuild();
        EXPECT_EQ(space.length(), 0.0f);
        EXPECT_EQ(space.endPoint(), Vector3D());
        EXPECT_EQ(space.pointAtDistance(1.0f), Vector3D());
        EXPECT_EQ(space.closestPoint(Vector3D(100, 50, 3)), Vector3D());
    }
}

// Four segments of very different lengths each get a quarter of the parameter range: u = 0.6 gives
// 0.6 * 4 = 2.4, which is segment 2 + 2 = 4 at t = 0.4; u = 0.125 gives segment 2 at t = 0.5.
TEST(SplineTest, ParameterGivesEachSegmentAnEqualShareAndIsClamped) {
    // Segments 2..5 of very different lengths.
    const CatmullRomSpline2D spline =
        spline2D<CatmullRomSpline2D>({{0, 0}, {1, 0}, {2, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
    struct Case {
        float u;
        int segment;
        float t;
    };
    const Case cases[] = {{0.0f, 2, 0.0f},
                          {0.125f, 2, 0.5f},
                          {0.25f, 3, 0.0f},
                          {0.6f, 4, 0.4f},
                          {1.0f, 5, 1.0f},
                          // Outside [0, 1] the parameter is clamped.
                          {-3.0f, 2, 0.0f},
                          {7.0f, 5, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 2, 0.0f},
                          {std::numeric_limits<float>::infinity(), 5, 1.0f}};
    for (const Case& c : cases)
        EXPECT_TRUE(near(spline.pointAtParameter(c.u), spline.evaluate(c.segment, c.t), 1e-4f)) << "u " << c.u;
    // The Catmull-Rom end is control point n - 2, here (12, 0).
    EXPECT_TRUE(near(spline.endPoint(), Vector2D(12, 0), 1e-5f));

    const BSpline3D space = spline3D<BSpline3D>({ground(0, 0), ground(1, 2), ground(3, 1), ground(4, 4), ground(7, 3)});
    // Five points make segments 2 and 3, so a parameter below 0 gives the start of segment 2 and
    // one above 1 gives the end of segment 3.
    EXPECT_TRUE(near(space.pointAtParameter(-1.0f), space.evaluate(2, 0.0f)));
    EXPECT_TRUE(near(space.pointAtParameter(2.0f), space.evaluate(3, 1.0f)));
}

TEST(SplineTest, DistanceWalksAcrossSegments) {
    // Uneven spacing along a line: the curve runs from x = 1 to x = 6 and the
    // parameter is not proportional to the distance.
    const CatmullRomSpline2D line = spline2D<CatmullRomSpline2D>({{0, 0}, {1, 0}, {2, 0}, {4, 0}, {6, 0}, {7, 0}});
    // The curve spans x = 1 to x = 6, so the length is 5, even though the control points are not
    // evenly spaced.
    EXPECT_NEAR(line.length(), 5.0f, 1e-4f);
    // The lookup walks chords, so a point is matched only within 0.01.
    for (float d : {0.2f, 0.5f, 1.7f, 3.0f, 4.9f, 4.99f})
        EXPECT_TRUE(near(line.pointAtDistance(d), Vector2D(1.0f + d, 0), 0.01f)) << "distance " << d;
    // A negative distance gives the start; a distance past the end, or NaN, gives the end. This
    // differs from the parameter lookup, where NaN gives the start.
    EXPECT_EQ(line.pointAtDistance(-1.0f), Vector2D(1, 0));
    EXPECT_EQ(line.pointAtDistance(5.5f), Vector2D(6, 0));
    EXPECT_EQ(line.pointAtDistance(std::numeric_limits<float>::quiet_NaN()), Vector2D(6, 0));

    // Within a segment: chord by chord; past its end, the segment's end.
    const CatmullRomSpline2D wave = spline2D<CatmullRomSpline2D>(kWave);
    const math::SplineSegment2D& record = wave.segment(3);
    const float firstChord = record.subLength[0];
    // A segment has 12 chords, so a full first chord lands at t = 1/12, and half of that chord
    // lands at t = 0.5/12, linear within the chord.
    EXPECT_TRUE(near(wave.pointAtSegmentDistance(3, firstChord), wave.evaluate(3, 1.0f / 12.0f), 1e-4f));
    EXPECT_TRUE(near(wave.pointAtSegmentDistance(3, 0.5f * firstChord), wave.evaluate(3, 0.5f / 12.0f), 1e-4f));
    EXPECT_TRUE(near(wave.pointAtSegmentDistance(3, record.length + 1.0f), wave.evaluate(3, 1.0f)));
}

TEST(SplineTest, BoundingRectangleAlwaysReachesTheOrigin) {
    // The curve lies far from the origin, yet the rectangle still has to hold (0, 0) as well as
    // the curve, whose segment runs from (101, 50) to (102, 52).
    const CatmullRomSpline2D far = spline2D<CatmullRomSpline2D>({{100, 50}, {101, 50}, {102, 52}, {103, 50}});
    const Rectangle bounds = far.boundingRectangle();
    EXPECT_TRUE(bounds.contains(Vector2D(0, 0)));
    EXPECT_TRUE(bounds.contains(Vector2D(101, 50)));
    EXPECT_TRUE(bounds.contains(Vector2D(102, 52)));
    EXPECT_NEAR(bounds.right(), 102.0f, 1e-4f);
}

TEST(SplineTest, SegmentOrderIsAscendingAndKeepsTiesInOrder) {
    // kLine gives segments 2 to 5, and segment k spans x = k - 1 to k.
    CatmullRomSpline2D line = spline2D<CatmullRomSpline2D>(kLine);  // segment k spans x = k - 1 .. k
    auto order = [&](Vector2D p) {
        line.sortSegmentsByDistance(p);
        std::vector<int> segments;
        for (const BSpline2D::OrderEntry& entry : line.m_order) segments.push_back(entry.segment);
        return segments;
    };
    // From x = 4.5 the nearest segment is 5 and the others follow in order of their distance.
    EXPECT_EQ(order(Vector2D(4.5f, 0)), (std::vector<int>{5, 4, 3, 2}));
    // (2, 0) lies in the bounds of segments 2 and 3: both keys are 0.
    EXPECT_EQ(order(Vector2D(2, 0)), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(line.m_order.getRef(1)->key, 0.0f);
    // Segment 4 spans x = 3 to 4, so its bounds lie one unit from (2, 0) and its key is 1.
    EXPECT_FLOAT_EQ(line.m_order.getRef(2)->key, 1.0f);
    // Far above the middle every segment is about as far: the order follows the keys.
    const std::vector<int> above = order(Vector2D(3.5f, 10));
    EXPECT_EQ(above.size(), 4u);
    // Every key is at most the key after it.
    for (unsigned i = 1; i < line.m_order.size(); ++i)
        EXPECT_LE(line.m_order.getRef(i - 1)->key, line.m_order.getRef(i)->key);

    // Three points give no real segment, so there is nothing to order.
    CatmullRomSpline2D few = spline2D<CatmullRomSpline2D>({{0, 0}, {1, 0}, {2, 0}});
    few.sortSegmentsByDistance(Vector2D());
    EXPECT_TRUE(few.m_order.isEmpty());
}

// The nearest point of all 12 x (n - 3) chords, without any pruning.
template <class Spline, class Point>
float bruteForceSquaredDistance(const Spline& spline, const Point& p) {
    // The best squared distance starts at the largest float, so the first chord always replaces
    // it.
    float best = std::numeric_limits<float>::max();
    for (int k = 2; k + 1 < static_cast<int>(spline.numPoints()); ++k)
        for (int j = 0; j < 12; ++j) {
            const Point a = spline.evaluate(k, j / 12.0f);
            const Point b = spline.evaluate(k, (j + 1) / 12.0f);
            const Point d = b - a;
            // t is p's projection onto the chord as a fraction of the chord's length; a
            // zero-length chord uses its start point.
            float t = d.lengthSquared() > 0 ? (p - a).dot(d) / d.lengthSquared() : 0.0f;
            // Clamping t to 0..1 keeps the nearest point on the chord, so a probe past a chord's
            // end picks that end.
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            Point q = d;
            q *= t;
            q += a;
            best = std::min(best, (q - p).lengthSquared());
        }
    return best;
}

TEST(SplineTest, ClosestPointIsTheNearestPointOfTheChords) {
    BSpline2D bSpline = spline2D<BSpline2D>(kWave);
    CatmullRomSpline2D catmullRom = spline2D<CatmullRomSpline2D>(kWave);
    const Vector2D probes[] = {{0, 0}, {4, 4}, {5, 5}, {9, 9}, {-3, 2}, {4, 2.5f}, {6.5f, 6}, {2, 8}};
    for (const Vector2D& p : probes) {
        SCOPED_TRACE(testing::PrintToString(p));
        const Vector2D b = bSpline.closestPoint(p);
        // closestPoint must reach the nearest point of the same 12 chords per segment, not a point
        // on the exact curve.
        EXPECT_NEAR((b - p).lengthSquared(), bruteForceSquaredDistance(bSpline, p), 1e-4f);
        const Vector2D c = catmullRom.closestPoint(p);
        EXPECT_NEAR((c - p).lengthSquared(), bruteForceSquaredDistance(catmullRom, p), 1e-4f);
    }
    CatmullRomSpline2D line = spline2D<CatmullRomSpline2D>(kLine);
    // On a straight line the nearest point is straight below the probe.
    EXPECT_TRUE(near(line.closestPoint(Vector2D(3.3f, 2)), Vector2D(3.3f, 0), 1e-4f));
    // A probe before the start clamps to the curve's first point (1, 0).
    EXPECT_TRUE(near(line.closestPoint(Vector2D(-4, -1)), Vector2D(1, 0), 1e-4f));

    CatmullRomSpline3D space =
        spline3D<CatmullRomSpline3D>({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 2, 2}, {4, 0, 4}, {5, 1, 3}, {4, 3, 2}});
    for (const Vector3D& p : {Vector3D(2, 2, 2), Vector3D(0, 0, 0), Vector3D(5, -1, 3), Vector3D(3, 1, 1.5f)}) {
        const Vector3D q = space.closestPoint(p);
        EXPECT_NEAR((q - p).lengthSquared(), bruteForceSquaredDistance(space, p), 1e-4f) << testing::PrintToString(p);
    }
}

// --- data form ---

TEST(SplineFormTest, ReadReplacesThePointsAndRebuilds) {
    CatmullRomSpline2D spline;
    spline.read(
        dictionaryOf({{u"points", arrayOf({numbers({0, 0}), numbers({1, 0}), numbers({2, 0}), numbers({3, 0})})}}));
    ASSERT_EQ(spline.numPoints(), 4u);
    EXPECT_NEAR(spline.length(), 1.0f, 1e-5f);

    // Absent "points": nothing changes.
    spline.read(dictionaryOf({{u"other", numbers({1})}}));
    EXPECT_EQ(spline.numPoints(), 4u);

    // A value of the wrong type counts as absent, with one log line.
    const std::string log = logOf([&] { spline.read(dictionaryOf({{u"points", bang::Token(3.0f)}})); });
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("points"), std::string::npos) << log;
    EXPECT_EQ(spline.numPoints(), 4u);

    // An element that is not a point is logged and read as the origin.
    const std::string badElement = logOf([&] {
        spline.read(dictionaryOf({{u"points", arrayOf({numbers({5, 5}), bang::Token(1.0f)})}}));
    });
    EXPECT_GE(countLines(badElement), 1);
    // The bad element still takes a place, so two points remain and the second one is the origin.
    ASSERT_EQ(spline.numPoints(), 2u);
    EXPECT_EQ(spline.controlPoint(1), Vector2D());

    // An empty array empties the spline.
    spline.read(dictionaryOf({{u"points", arrayOf({})}}));
    EXPECT_EQ(spline.numPoints(), 0u);
    EXPECT_EQ(spline.length(), 0.0f);

    BSpline3D space;
    space.read(dictionaryOf({{u"points", arrayOf({numbers({0, 0, 0}), numbers({0, 0, 1}), numbers({0, 0, 2}),
                                                  numbers({0, 0, 3}), numbers({0, 0, 4})})}}));
    EXPECT_EQ(space.numPoints(), 5u);
    // The B-spline runs from (0, 0, 1) to (0, 0, 3), so five unit-spaced points on z give a length
    // of 2.
    EXPECT_NEAR(space.length(), 2.0f, 1e-5f);
}

TEST(SplineFormTest, WriteGivesTheKindAndThePoints) {
    bang::Dictionary empty;
    BSpline2D().write(empty);
    // With no points, only the "type" key is written, as a literal symbol rather than an
    // executable one.
    EXPECT_EQ(empty.keyVector().size(), 1u);
    ASSERT_NE(empty.lookup(Symbol(u"type")), nullptr);
    EXPECT_EQ(empty.lookup(Symbol(u"type"))->symbol(), Symbol(u"bSpline2D"));
    EXPECT_FALSE(empty.lookup(Symbol(u"type"))->isExecutable());

    bang::Dictionary full;
    spline3D<CatmullRomSpline3D>({{1, 2, 3}, {4, 5, 6}}).write(full);
    EXPECT_EQ(full.lookup(Symbol(u"type"))->symbol(), Symbol(u"catmullRom3D"));
    const bang::Token* points = full.lookup(Symbol(u"points"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->type(), bang::TYPE_ARRAY);
    EXPECT_FALSE(points->isExecutable());
    ASSERT_EQ(points->array().size(), 2u);
    // Each point is written as a literal array of its coordinates.
    EXPECT_EQ(math_test::numbersText(points->array().get(0)), "[1 2 3]");
    EXPECT_EQ(math_test::numbersText(points->array().get(1)), "[4 5 6]");
}

TEST(SplineFormTest, FactoriesMakeTheNamedKind) {
    struct Case {
        const char16_t* type;
        const char16_t* made2D;  // null: no 2D spline
        const char16_t* made3D;
    };
    // Each factory builds only its own dimension; any other type, including "spline", gives null
    // with one log line.
    const Case cases[] = {{u"bSpline2D", u"bSpline2D", nullptr},
                          {u"catmullRom2D", u"catmullRom2D", nullptr},
                          {u"bSpline3D", nullptr, u"bSpline3D"},
                          {u"catmullRom3D", nullptr, u"catmullRom3D"},
                          {u"spline", nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.type).toUtf8());
        const bang::Dictionary dictionary = dictionaryOf(
            {{u"type", symbolToken(c.type)},
             {u"points", arrayOf({numbers({0, 0, 0}), numbers({1, 0, 0}), numbers({2, 0, 0}), numbers({3, 0, 0})})}});
        std::string log;
        std::unique_ptr<math::Spline2D> flat;
        log = logOf([&] { flat.reset(math::createSpline2D(dictionary)); });
        if (c.made2D) {
            ASSERT_NE(flat, nullptr);
            EXPECT_EQ(flat->typeName(), Symbol(c.made2D));
            EXPECT_EQ(flat->numPoints(), 4u);
            // The 2D factory reads these 3-number points without logging anything.
            EXPECT_TRUE(log.empty()) << log;
        } else {
            EXPECT_EQ(flat, nullptr);
            EXPECT_EQ(countLines(log), 1) << log;
        }
        std::unique_ptr<math::Spline3D> space;
        log = logOf([&] { space.reset(math::createSpline3D(dictionary)); });
        if (c.made3D) {
            ASSERT_NE(space, nullptr);
            EXPECT_EQ(space->typeName(), Symbol(c.made3D));
            // The 3D curve runs between the second and third of four unit-spaced points, which
            // gives a length of 1.
            EXPECT_NEAR(space->length(), 1.0f, 1e-5f);
        } else {
            EXPECT_EQ(space, nullptr);
            EXPECT_EQ(countLines(log), 1) << log;
        }
    }
    // "type" missing or not a symbol: no spline, one log line.
    for (const bang::Dictionary& bad : {dictionaryOf({}), dictionaryOf({{u"type", bang::Token(u"bSpline2D")}})}) {
        std::unique_ptr<math::Spline2D> flat;
        const std::string log = logOf([&] { flat.reset(math::createSpline2D(bad)); });
        EXPECT_EQ(flat, nullptr);
        EXPECT_EQ(countLines(log), 1) << log;
    }
}

TEST(SplineFormTest, WrittenFormReadsBackAsTheSameSpline) {
    const CatmullRomSpline2D original = spline2D<CatmullRomSpline2D>(kWave);
    bang::Dictionary dictionary;
    original.write(dictionary);
    std::unique_ptr<math::Spline2D> copy(math::createSpline2D(dictionary));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeName(), original.typeName());
    ASSERT_EQ(copy->numPoints(), original.numPoints());
    for (unsigned i = 0; i < original.numPoints(); ++i) EXPECT_EQ(copy->controlPoint(i), original.controlPoint(i));
    // Same points rebuilt the same way give exactly the same length.
    EXPECT_EQ(copy->length(), original.length());
}

// --- binary form ---

TEST(SplineBinaryTest, PointsAsCountAndFloats) {
    const BSpline2D flat = spline2D<BSpline2D>({{1, 2}, {3, 4}});
    // The layout is a 4-byte point count followed by each coordinate as a float: 4 + 4 * 4 bytes
    // for two 2D points.
    EXPECT_EQ(bounds_test::written([&](std::FILE* f) { return flat.serialize(f); }),
              bounds_test::hex(std::string("\x02\0\0\0", 4) + geometry_test::floatBytes({1, 2, 3, 4})));
    // An empty spline writes only a zero count.
    EXPECT_EQ(bounds_test::written([](std::FILE* f) { return CatmullRomSpline3D().serialize(f); }), "00 00 00 00");

    const CatmullRomSpline3D space =
        spline3D<CatmullRomSpline3D>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 0, 1}, {2, 2, 2}});
    bounds_test::Bytes bytes(geometry_test::bytesWritten([&](std::FILE* f) { return space.serialize(f); }));
    // Five 3D points take 12 bytes each after the 4-byte count: 64 bytes in total.
    EXPECT_EQ(bytes.buffer.numBytes(), 4u + 5u * 12u);
    CatmullRomSpline3D read;
    ASSERT_TRUE(read.deserialize(bytes.buffer));
    ASSERT_EQ(read.numPoints(), 5u);
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(read.controlPoint(i), space.controlPoint(i));
    EXPECT_EQ(read.length(), space.length());  // rebuilt
    EXPECT_TRUE(bytes.buffer.atEnd());
}

TEST(SplineBinaryTest, ShortOrOversizedBuffersFailCleanly) {
    const std::string count3 = std::string("\x03\0\0\0", 4);
    struct Case {
        const char* name;
        std::string bytes;
        unsigned pointsAfter;
    };
    // Too few bytes for the count leaves the old four points alone; a count with too few floats
    // behind it leaves the spline with no points.
    const Case cases[] = {
        {"no count", std::string("\x03\0", 2), 4},
        {"last point cut short", count3 + geometry_test::floatBytes({1, 2, 3, 4, 5}), 0},
        {"count beyond the file", std::string("\xFF\xFF\xFF\x7F", 4) + geometry_test::floatBytes({1, 2}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSpline2D spline = spline2D<BSpline2D>({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
        bounds_test::Bytes bytes(c.bytes);
        const std::string log = logOf([&] { EXPECT_FALSE(spline.deserialize(bytes.buffer)); });
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_EQ(spline.numPoints(), c.pointsAfter);
        // Whatever the outcome, the segment table matches the points: n - 1 records for four or
        // more points, otherwise two.
        EXPECT_EQ(spline.m_segment.size(), c.pointsAfter >= 4 ? c.pointsAfter - 1 : 2u);
    }
}

TEST(SplineBinaryDeathTest, AShortBlockWriteEndsTheProgram) {
    testing_support::TempDir dir;
    const std::string path = dir.file("spline.bin");
    ASSERT_TRUE(testing_support::writeFile(path, ""));
    const BSpline2D flat = spline2D<BSpline2D>({{1, 2}});
    const BSpline3D space = spline3D<BSpline3D>({{1, 2, 3}});
    // The file is opened read-only, so the write fails and serialize ends the process with exit
    // code 255 and a message naming the function and the expected size of two floats per point.
    EXPECT_EXIT(
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");  // writes fail
            flat.serialize(file);
        },
        ::testing::ExitedWithCode(255), "math::Spline2D::serialize.*m_point.size\\(\\) \\* 2");
    EXPECT_EXIT(
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            space.serialize(file);
        },
        ::testing::ExitedWithCode(255), "math::Spline3D::serialize");
}

}  // namespace
