/*
 * Checks Segment2D's closest point to a point, the closest pair between two segments, and the
 * circle intersection test. Parameters are fractions along each segment, clamped to 0..1, and a
 * zero-length segment reports 0. A seeded random comparison against dense sampling covers general
 * and nearly parallel pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "math/Circle.h"
#include "math/MathTestSupport.h"
#include "math/Segment2D.h"

namespace {

using math::Circle;
using math::Segment2D;
using math::Vector2D;

TEST(Segment2DTest, ClosestPointClampsToTheEnds) {
    const Segment2D segment(Vector2D(0, 0), Vector2D(2, 0));
    struct Case {
        Vector2D p;
        Vector2D closest;
        float t;
    };
    // (0.5, -3) projects to x = 0.5, which is a quarter of the length 2, hence t 0.25.
    const Case cases[] = {
        {{3, 1}, {2, 0}, 1.0f},
        {{1, 5}, {1, 0}, 0.5f},
        {{-1, -1}, {0, 0}, 0.0f},
        {{0.5f, -3}, {0.5f, 0}, 0.25f},
    };
    for (const Case& c : cases) {
        Vector2D closest;
        float t = -1;
        segment.closestPoint(c.p, closest, t);
        EXPECT_EQ(closest, c.closest) << testing::PrintToString(c.p);
        EXPECT_EQ(t, c.t) << testing::PrintToString(c.p);
    }
    Vector2D closest;
    float t = -1;
    // A zero-length segment has no direction, so the result is its start with t 0.
    Segment2D(Vector2D(4, 4), Vector2D(4, 4)).closestPoint(Vector2D(9, 9), closest, t);
    EXPECT_EQ(closest, Vector2D(4, 4));
    EXPECT_EQ(t, 0.0f);
}

TEST(Segment2DTest, ClosestPointsOfCrossingParallelAndPointSegments) {
    Segment2D closest;
    float s = -1;
    float t = -1;

    // Crossing: both points at the crossing.
    Segment2D(Vector2D(0, 0), Vector2D(4, 4)).closestPoints(Segment2D(Vector2D(0, 4), Vector2D(4, 0)), closest, s, t);
    EXPECT_NEAR(closest.start.x, 2, 1e-5);
    EXPECT_NEAR(closest.start.y, 2, 1e-5);
    EXPECT_NEAR(closest.end.x, 2, 1e-5);
    EXPECT_NEAR(closest.end.y, 2, 1e-5);
    EXPECT_NEAR(s, 0.5f, 1e-6);
    EXPECT_NEAR(t, 0.5f, 1e-6);

    // Parallel and overlapping on [2, 4]: the middle of the overlap.
    Segment2D(Vector2D(0, 0), Vector2D(4, 0)).closestPoints(Segment2D(Vector2D(2, 1), Vector2D(6, 1)), closest, s, t);
    // The overlap in x is [2, 4] with middle 3, so s = 3 / 4 = 0.75 on the first segment and t =
    // (3 - 2) / 4 = 0.25 on the second.
    EXPECT_EQ(closest.start, Vector2D(3, 0));
    EXPECT_EQ(closest.end, Vector2D(3, 1));
    EXPECT_EQ(s, 0.75f);
    EXPECT_EQ(t, 0.25f);

    // Opposite directions count as parallel too.
    Segment2D(Vector2D(0, 0), Vector2D(4, 0)).closestPoints(Segment2D(Vector2D(6, 1), Vector2D(2, 1)), closest, s, t);
    EXPECT_EQ(closest.start, Vector2D(3, 0));
    EXPECT_EQ(closest.end, Vector2D(3, 1));
    // Running from 6 down to 2, x = 3 lies at (6 - 3) / 4 = 0.75.
    EXPECT_EQ(t, 0.75f);

    // Points: parameters 0.
    Segment2D(Vector2D(1, 1), Vector2D(1, 1)).closestPoints(Segment2D(Vector2D(5, 2), Vector2D(5, 2)), closest, s, t);
    EXPECT_EQ(closest.start, Vector2D(1, 1));
    EXPECT_EQ(closest.end, Vector2D(5, 2));
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(t, 0.0f);

    // A point against a segment.
    Segment2D(Vector2D(3, 5), Vector2D(3, 5)).closestPoints(Segment2D(Vector2D(0, 0), Vector2D(10, 0)), closest, s, t);
    EXPECT_EQ(closest.end, Vector2D(3, 0));
    // (3, 5) projects to x = 3 on a segment of length 10.
    EXPECT_NEAR(t, 0.3f, 1e-6);
}

// The pair found is as close as the closest pair found by sampling, and its
// parameters give its points. Segments within about half a degree of each other
// count as parallel and get the pair from the middle of their overlap, which
// may be farther apart by up to the angle's sine times the lengths.
TEST(Segment2DTest, ClosestPointsMatchAnExhaustiveSearch) {
    // A fixed seed lets a failure be reproduced from its round number.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> coordinate(-10, 10);
    auto randomPoint = [&] { return Vector2D(coordinate(random), coordinate(random)); };
    auto pointAt = [](const Segment2D& segment, float t) {
        Vector2D along = segment.end - segment.start;
        along *= t;
        return segment.start + along;
    };
    for (int round = 0; round < 300; ++round) {
        const Segment2D a(randomPoint(), randomPoint());
        Segment2D b(randomPoint(), randomPoint());
        // b takes a's direction with its end raised by 1e-4, making the pair nearly but not
        // exactly parallel.
        if (round % 5 == 0) {  // nearly parallel
            b.end = b.start + (a.end - a.start);
            b.end.y += 1e-4f;
        }
        Segment2D closest;
        float s = -1;
        float t = -1;
        a.closestPoints(b, closest, s, t);
        // The small slack allows for float rounding at the clamped ends.
        ASSERT_GE(s, -1e-5f);
        ASSERT_LE(s, 1 + 1e-5f);
        ASSERT_GE(t, -1e-5f);
        ASSERT_LE(t, 1 + 1e-5f);
        const float found = (closest.end - closest.start).length();

        // Each of 101 samples on one segment is projected onto the other, so best is an upper
        // bound on the true minimum distance.
        float best = 1e30f;
        for (int i = 0; i <= 100; ++i) {
            const Vector2D p = pointAt(a, i / 100.0f);
            Vector2D q;
            float u = 0;
            b.closestPoint(p, q, u);
            best = std::min(best, (q - p).length());
            const Vector2D p2 = pointAt(b, i / 100.0f);
            a.closestPoint(p2, q, u);
            best = std::min(best, (q - p2).length());
        }
        Vector2D da = a.end - a.start;
        Vector2D db = b.end - b.start;
        // The return values of normalize are summed as the combined length that scales the
        // parallel tolerance.
        const float lengths = da.normalize() + db.normalize();
        const float cosine = da.dot(db);
        // 1 - cos^2 is sin^2, so the cutoff is a sine of 0.01, about 0.57 degrees.
        const bool parallel = 1 - cosine * cosine < 0.0001f;
        EXPECT_LE(found, best + (parallel ? 0.01f * lengths : 1e-3f)) << "round " << round;
        // The returned parameters must reproduce the reported points.
        EXPECT_NEAR((pointAt(a, s) - closest.start).length(), 0, 1e-3) << "round " << round;
        EXPECT_NEAR((pointAt(b, t) - closest.end).length(), 0, 1e-3) << "round " << round;
    }
}

TEST(Segment2DTest, CircleTouchingTheSegmentDoesNotIntersect) {
    const Segment2D segment(Vector2D(0, 0), Vector2D(10, 0));
    Vector2D point(-7, -7);
    // A distance of 2 equals the radius, and touching does not count as intersecting, so the
    // output point is left untouched.
    EXPECT_FALSE(segment.intersectsCircle(Circle(2, Vector2D(5, 2)), point));
    EXPECT_EQ(point, Vector2D(-7, -7));
    // The nearest point is the end (10, 0), which is sqrt(4.25), about 2.06, away and beyond
    // radius 1.
    EXPECT_FALSE(segment.intersectsCircle(Circle(1, Vector2D(12, 0.5f)), point));
    EXPECT_TRUE(segment.intersectsCircle(Circle(2.01f, Vector2D(5, 2)), point));
    // The reported point is the closest point on the segment to the centre.
    EXPECT_EQ(point, Vector2D(5, 0));
    // The end (10, 0) is sqrt(5), about 2.24, from the centre, inside radius 3, and is reported as
    // the clamped point.
    EXPECT_TRUE(segment.intersectsCircle(Circle(3, Vector2D(12, 1)), point));
    EXPECT_EQ(point, Vector2D(10, 0));
}

}  // namespace
