/*
 * Checks a path that grows a 3D spline one point at a time and, on trim, drops control points the
 * window has passed while keeping every distance measured along the path unchanged. The path keeps
 * m_offset, the summed length of the segments it has dropped, and m_window, the range given to the
 * last trim. The helpers lay a fixed ten-point track, reach the spline as a BSpline3D, and find
 * where a segment begins along the path. Each trim test samples points at fixed distances before
 * trimming and compares them with the same distances afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "math/BSpline3D.h"
#include "math/SplinePath3D.h"
#include "math/SplineTestSupport.h"

namespace {

using math::BSpline3D;
using math::SplinePath3D;
using math::Vector3D;
using geometry_test::near;

// Each step moves forward in x and z by uneven amounts, so the segments differ in length and a
// wrong offset shows up as a shifted point.
const Vector3D kTrack[] = {{0, 0, 0}, {2, 0, 1},   {3, 1, 3},   {5, 0, 4},   {6, 2, 7},
                           {9, 1, 8}, {10, 0, 11}, {13, 1, 12}, {14, 0, 15}, {16, 2, 16}};

void layTrack(SplinePath3D& path) {
    for (const Vector3D& p : kTrack) path.addPoint(p);
}

// A dynamic_cast to a reference throws std::bad_cast rather than returning null, so a spline that
// is not a BSpline3D fails the test loudly.
const BSpline3D& curveOf(const SplinePath3D& path) { return dynamic_cast<const BSpline3D&>(*path.spline()); }

// The start of segment k, measured along the path.
float segmentStart(const SplinePath3D& path, int k) {
    // Segments 0 and 1 are empty records, so the first real segment is 2; segment k starts at the
    // offset plus the lengths of segments 2 to k - 1, so k = 2 gives just m_offset and k = 4 adds
    // segments 2 and 3.
    float start = path.m_offset;
    for (int j = 2; j < k; ++j) start += curveOf(path).segment(j).length;
    return start;
}

std::vector<float> distancesFrom(float start, float end) {
    std::vector<float> distances;
    // Twenty evenly spaced samples that include start and stop one step short of end, so start 0
    // and end 10 give 0, 0.5, and so on up to 9.5.
    for (int i = 0; i < 20; ++i) distances.push_back(start + (end - start) * static_cast<float>(i) / 20.0f);
    return distances;
}

TEST(SplinePath3DTest, GrowsPointByPoint) {
    for (bool catmullRom : {true, false}) {
        SplinePath3D path(catmullRom);
        EXPECT_EQ(path.spline()->typeName(), Symbol(catmullRom ? u"catmullRom3D" : u"bSpline3D"));
        EXPECT_EQ(path.length(), 0.0f);
        layTrack(path);
        EXPECT_EQ(path.spline()->numPoints(), 10u);
        EXPECT_EQ(path.length(), path.spline()->length());
        EXPECT_GT(path.length(), 0.0f);
        EXPECT_EQ(path.pointAt(1.5f), path.spline()->pointAtDistance(1.5f));

        // A window that begins 0.1 into segment 4 has passed segments 2 and 3, so the path drops
        // points and the offset grows.
        path.trim(segmentStart(path, 4) + 0.1f, 100.0f);
        EXPECT_GT(path.m_offset, 0.0f);
        path.clear();
        EXPECT_EQ(path.spline()->numPoints(), 0u);
        EXPECT_EQ(path.length(), 0.0f);
        EXPECT_EQ(path.m_offset, 0.0f);
        EXPECT_EQ(path.m_window.m_first, 0.0f);
        EXPECT_EQ(path.m_window.m_second, 0.0f);
    }
}

TEST(SplinePath3DTest, TrimDropsThePassedPointsAndKeepsDistances) {
    struct Case {
        int segment;  // the segment that holds the window start
        unsigned removed;
    };
    // The window starts halfway into the given segment, so segments 2 to segment - 1 lie wholly
    // behind it and one point goes for each of them: segment 5 removes 3 points.
    const Case cases[] = {{2, 0}, {3, 1}, {5, 3}, {8, 6}};
    for (bool catmullRom : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (catmullRom ? "Catmull-Rom" : "B-spline") << ", segment " << c.segment);
            SplinePath3D path(catmullRom);
            layTrack(path);
            const float start = segmentStart(path, c.segment) + 0.5f * curveOf(path).segment(c.segment).length;
            // Before the trim the offset is 0, so the start of the window's segment is exactly the
            // length that the trim drops.
            const float dropped = segmentStart(path, c.segment);
            const float total = path.length();
            std::vector<Vector3D> before;
            const std::vector<float> distances = distancesFrom(start, total);
            for (float d : distances) before.push_back(path.pointAt(d));

            path.trim(start, start + 2.0f);
            EXPECT_EQ(path.spline()->numPoints(), 10u - c.removed);
            // The new offset is the summed length of the dropped segments, up to float rounding.
            EXPECT_NEAR(path.m_offset, dropped, 1e-4f);
            EXPECT_EQ(path.m_window.m_first, start);
            EXPECT_EQ(path.m_window.m_second, start + 2.0f);
            // length() still counts from the original start of the path, with the dropped part
            // carried in the offset.
            EXPECT_NEAR(path.length(), total, 1e-4f);
            for (unsigned i = 0; i < distances.size(); ++i)
                EXPECT_TRUE(near(path.pointAt(distances[i]), before[i], 1e-4f)) << "distance " << distances[i];
        }
    }
}

TEST(SplinePath3DTest, RepeatedTrimsKeepDistances) {
    SplinePath3D path(true);
    layTrack(path);
    const float total = path.length();
    const std::vector<float> distances = distancesFrom(0.6f * total, total);
    std::vector<Vector3D> before;
    for (float d : distances) before.push_back(path.pointAt(d));
    // Each trim adds to the offset left by the one before, so the sampled points at 0.6 of the
    // total and beyond must survive four trims in a row.
    for (float start : {0.2f * total, 0.3f * total, 0.45f * total, 0.6f * total}) path.trim(start, total);
    EXPECT_LT(path.spline()->numPoints(), 10u);
    for (unsigned i = 0; i < distances.size(); ++i)
        EXPECT_TRUE(near(path.pointAt(distances[i]), before[i], 1e-4f)) << "distance " << distances[i];
}

TEST(SplinePath3DTest, TrimLeavesThePathAloneWhenNothingCanGo) {
    struct Case {
        const char* name;
        unsigned points;
        float start;
    };
    // A window at or before the offset has passed no whole segment, a window past the end removes
    // nothing either, and four points make only one real segment, which cannot go.
    const Case cases[] = {
        {"window at the offset", 10, 0.0f},
        {"window before the path", 10, -5.0f},
        {"window beyond the end", 10, 1000.0f},
        {"four points", 4, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplinePath3D path(false);
        for (unsigned i = 0; i < c.points; ++i) path.addPoint(kTrack[i]);
        const float length = path.length();
        path.trim(c.start, c.start + 1.0f);
        EXPECT_EQ(path.spline()->numPoints(), c.points);
        EXPECT_EQ(path.m_offset, 0.0f);
        EXPECT_EQ(path.length(), length);
        // The window is recorded even when the trim removes no point.
        EXPECT_EQ(path.m_window.m_first, c.start);
    }
}

}  // namespace
