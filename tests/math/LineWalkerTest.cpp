/*
 * Tests LineWalker, which steps from one grid point to another through the cells of the line
 * between them, giving each point from next() until isDone(). Fixed cases pin the exact cells,
 * including rounding that depends on direction. A set-up test checks the internal step fields for
 * one shallow line, and a seeded random test checks that every walk is connected and runs from
 * start to end in max(|dx|, |dy|) + 1 points. A last test walks ends whose x difference does not
 * fit in 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "math/LineWalker.h"
#include "math/MathTestSupport.h"

namespace {

using math::LineWalker;
using math::Point;

// Collects every point of a walk; isDone is checked before each next, so the first next returns
// the start itself and a zero-length line gives one point.
std::vector<Point> walk(const Point& from, const Point& to) {
    std::vector<Point> points;
    for (LineWalker walker(from, to); !walker.isDone();) points.push_back(walker.next());
    return points;
}

TEST(LineWalkerTest, VisitsTheCellsOfTheLine) {
    struct Case {
        const char* name;
        Point from;
        Point to;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"shallow", {0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // The error starts at half a step, so the way back differs.
        {"shallow, backwards", {3, 1}, {0, 0}, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {"steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"diagonal tie counts as x dominant", {0, 0}, {-2, 2}, {{0, 0}, {-1, 1}, {-2, 2}}},
        {"vertical", {5, 2}, {5, -1}, {{5, 2}, {5, 1}, {5, 0}, {5, -1}}},
        {"single point", {2, 2}, {2, 2}, {{2, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(walk(c.from, c.to), c.points) << c.name;
}

// For (0, 0) to (-3, 1) x dominates, so steps and denominator are |dx| = 3, numerator is |dy| = 1,
// and the error starts at 1.
TEST(LineWalkerTest, SetUpOfAShallowLine) {
    const LineWalker walker(Point(0, 0), Point(-3, 1));
    EXPECT_EQ(walker.steps, 3);
    EXPECT_EQ(walker.denominator, 3);
    EXPECT_EQ(walker.numerator, 1);
    EXPECT_EQ(walker.error, 1);
    EXPECT_EQ(walker.xStep1, 0);
    EXPECT_EQ(walker.xStep2, -1);
    EXPECT_EQ(walker.yStep1, 1);
    EXPECT_EQ(walker.yStep2, 0);
    EXPECT_EQ(walker.index, 0);
}

TEST(LineWalkerTest, EveryWalkIsConnectedFromStartToEnd) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> coordinate(-40, 40);
    for (int round = 0; round < 200; ++round) {
        const Point from(coordinate(random), coordinate(random));
        const Point to(coordinate(random), coordinate(random));
        const std::vector<Point> points = walk(from, to);
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        ASSERT_EQ(points.size(), static_cast<size_t>(steps + 1));
        EXPECT_EQ(points.front(), from);
        EXPECT_EQ(points.back(), to);
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_LE(std::abs(points[i].x - points[i - 1].x), 1);
            EXPECT_LE(std::abs(points[i].y - points[i - 1].y), 1);
        }
    }
}

// INT32_MAX minus INT32_MIN is 2^32 - 1, past the int range; the walk must still start at the
// first end and advance x by one.
TEST(LineWalkerTest, FarEndsDoNotOverflow) {
    LineWalker walker(Point(INT32_MIN, 0), Point(INT32_MAX, 3));
    EXPECT_EQ(walker.next(), Point(INT32_MIN, 0));
    EXPECT_EQ(walker.next(), Point(INT32_MIN + 1, 0));
    EXPECT_FALSE(walker.isDone());
}

}  // namespace
