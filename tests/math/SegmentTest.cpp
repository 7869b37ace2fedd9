/*
 * Checks that the 3D Segment's closestPoint clamps its parameter to the ends, that a zero-length
 * segment reports its start with t 0, and that a default segment sits at the origin.
 */
#include "math/Segment.h"

#include <gtest/gtest.h>

#include "math/GeometryTestSupport.h"

namespace {

using math::Segment;
using math::Vector3D;

TEST(SegmentTest, ClosestPointClampsToTheEnds) {
    const Segment segment(Vector3D(0, 0, 0), Vector3D(2, 0, 0));
    struct Case {
        Vector3D p;
        Vector3D point;
        float t;
    } cases[] = {
        {Vector3D(3, 1, 0), Vector3D(2, 0, 0), 1.0f},
        {Vector3D(1, 5, 0), Vector3D(1, 0, 0), 0.5f},
        {Vector3D(-1, 0, 4), Vector3D(0, 0, 0), 0.0f},
        {Vector3D(0, 3, 0), Vector3D(0, 0, 0), 0.0f},
        {Vector3D(2, 0, -3), Vector3D(2, 0, 0), 1.0f},
        {Vector3D(0.5f, 0, 9), Vector3D(0.5f, 0, 0), 0.25f},
    };
    for (const Case& c : cases) {
        // Preset away from every expected answer, so a missed write shows.
        Vector3D point(9, 9, 9);
        float t = -1;
        segment.closestPoint(c.p, point, t);
        EXPECT_EQ(point, c.point) << testing::PrintToString(c.p);
        EXPECT_EQ(t, c.t) << testing::PrintToString(c.p);
    }

    const Segment point(Vector3D(1, 1, 1), Vector3D(1, 1, 1));
    Vector3D closest;
    float t = -1;
    point.closestPoint(Vector3D(4, 5, 6), closest, t);
    EXPECT_EQ(closest, Vector3D(1, 1, 1));
    EXPECT_EQ(t, 0.0f);

    const Segment empty;
    EXPECT_EQ(empty.start, Vector3D());
    EXPECT_EQ(empty.end, Vector3D());
}

}  // namespace
