#include "math/Ballistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/GeometryTestSupport.h"

namespace {

using geometry_test::near;
using geometry_test::ORIGIN;
using math::Vector3D;

TEST(BallisticsTest, ReachAtTheLimitIsUnreachable) {
    EXPECT_FALSE(math::isTargetReachable(ORIGIN, Vector3D(10, 0, 0), 10, 10));   // discriminant exactly 0
    EXPECT_TRUE(math::isTargetReachable(ORIGIN, Vector3D(9, 0, 0), 10, 10));
    EXPECT_TRUE(math::isTargetReachable(ORIGIN, Vector3D(0, 0, 9), 10, 10));     // z counts as horizontal
    EXPECT_FALSE(math::isTargetReachable(ORIGIN, Vector3D(0, 6, 0), 10, 10));    // higher than it rises
    EXPECT_TRUE(math::isTargetReachable(ORIGIN, Vector3D(0, 4, 0), 10, 10));
    EXPECT_TRUE(math::isTargetReachable(Vector3D(3, 3, 3), Vector3D(3, 3, 3), 10, 0));   // same point
    EXPECT_TRUE(math::isTargetReachable(ORIGIN, Vector3D(1000, 0, 0), 0, 1));   // no gravity
    EXPECT_FALSE(math::isTargetReachable(ORIGIN, Vector3D(1000, 0, 0), 0, 0));
}

TEST(BallisticsTest, MinimumLaunchSpeed) {
    const Vector3D target(10, 0, 0);   // needs a speed just above 10 with gravity 10
    float speed = -1;
    EXPECT_TRUE(math::minimumLaunchSpeed(ORIGIN, target, 20, 30, 1, 10, speed));
    EXPECT_EQ(speed, 20.0f);   // the low bound already reaches

    speed = -1;
    EXPECT_FALSE(math::minimumLaunchSpeed(ORIGIN, target, 1, 10, 1, 10, speed));
    EXPECT_EQ(speed, -1.0f);

    EXPECT_TRUE(math::minimumLaunchSpeed(ORIGIN, target, 5, 105, 5, 10, speed));
    EXPECT_GT(speed, 10.0f);
    EXPECT_LE(speed, 15.0f);
    EXPECT_TRUE(math::isTargetReachable(ORIGIN, target, 10, speed));

    EXPECT_TRUE(math::minimumLaunchSpeed(ORIGIN, target, 5, 11, 50, 10, speed));
    EXPECT_EQ(speed, 11.0f);   // a tolerance wider than the interval gives the high bound

    // A tolerance that can never be met still ends, on a reaching speed.
    EXPECT_TRUE(math::minimumLaunchSpeed(ORIGIN, target, 0, 100, -1, 10, speed));
    EXPECT_NEAR(speed, 10.0f, 1e-4f);
    EXPECT_TRUE(math::isTargetReachable(ORIGIN, target, 10, speed));
}

TEST(BallisticsTest, LaunchAngles) {
    float a1 = -1, a2 = -1;
    EXPECT_EQ(math::launchAngles(10, 0, 10, 10, a1, a2), 0);
    EXPECT_EQ(math::launchAngles(5, 0, 10, 10, a1, a2), 2);
    EXPECT_NEAR(a1, 15.0f, 1e-3f);
    EXPECT_NEAR(a2, 75.0f, 1e-3f);

    EXPECT_EQ(math::launchAngles(0, -3, 10, 10, a1, a2), 1);
    EXPECT_EQ(a1, -90.0f);
    EXPECT_EQ(math::launchAngles(0, 0, 10, 10, a1, a2), 1);
    EXPECT_EQ(a1, 90.0f);
    EXPECT_EQ(math::launchAngles(3, 3, 10, 0, a1, a2), 1);   // no gravity: straight at it
    EXPECT_NEAR(a1, 45.0f, 1e-4f);

    // From a point to another: the height difference and the x-z distance.
    EXPECT_EQ(math::launchAnglesTo(Vector3D(1, 2, 1), Vector3D(4, 2, 5), 10, 10, a1, a2), 2);
    EXPECT_NEAR(a1, 15.0f, 1e-3f);
    EXPECT_NEAR(a2, 75.0f, 1e-3f);
    float b1, b2;
    EXPECT_EQ(math::launchAnglesTo(ORIGIN, Vector3D(5, 2, 0), 10, 10, a1, a2), 2);
    EXPECT_EQ(math::launchAngles(5, 2, 10, 10, b1, b2), 2);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    EXPECT_GT(a1, 15.0f);   // aiming higher needs a steeper flat shot
}

TEST(BallisticsTest, TiltedDirection) {
    Vector3D out;
    math::tiltedDirection(out, ORIGIN, Vector3D(5, 2, 0), 45);
    EXPECT_TRUE(near(out, Vector3D(std::sqrt(0.5f), std::sqrt(0.5f), 0)));
    math::tiltedDirection(out, Vector3D(1, 0, 1), Vector3D(1, -7, -3), 30);
    EXPECT_TRUE(near(out, Vector3D(0, 0.5f, -std::sqrt(0.75f))));
    math::tiltedDirection(out, ORIGIN, Vector3D(3, 0, 0), -90);
    EXPECT_TRUE(near(out, Vector3D(0, -1, 0)));

    math::tiltedDirection(out, ORIGIN, Vector3D(0, 5, 0), 10);
    EXPECT_EQ(out, Vector3D(0, 1, 0));
    math::tiltedDirection(out, ORIGIN, Vector3D(0, -5, 0), 10);
    EXPECT_EQ(out, Vector3D(0, -1, 0));
    math::tiltedDirection(out, ORIGIN, ORIGIN, 10);
    EXPECT_EQ(out, Vector3D(0, 1, 0));
}

TEST(BallisticsTest, RangeAndFlightTimes) {
    EXPECT_NEAR(math::projectileRange(0, 10, 45, 10), 10.0f, 1e-4f);
    EXPECT_EQ(math::projectileRange(0, 10, 45, 0), 0.0f);
    // Thrown flat from 5 up: falls for 1 second.
    EXPECT_NEAR(math::projectileRange(5, 3, 0, 10), 3.0f, 1e-5f);
    EXPECT_EQ(math::projectileRange(-100, 10, 45, 10), 0.0f);   // a level it never reaches

    float t1 = -1, t2 = -1;
    EXPECT_EQ(math::flightTimes(0, 10, 90, 10, t1, t2), 1);
    EXPECT_NEAR(t1, 2.0f, 1e-5f);
    EXPECT_EQ(math::flightTimes(-3.2f, 10, 90, 10, t1, t2), 2);   // a level above: passed going up and down
    EXPECT_NEAR(t1, 0.4f, 1e-4f);
    EXPECT_NEAR(t2, 1.6f, 1e-4f);
    EXPECT_EQ(math::flightTimes(5, 0, 0, 10, t1, t2), 1);
    EXPECT_NEAR(t1, 1.0f, 1e-5f);
    t1 = t2 = -1;
    EXPECT_EQ(math::flightTimes(0, 10, 45, 0, t1, t2), 0);
    EXPECT_EQ(math::flightTimes(-6, 10, 90, 10, t1, t2), 0);
    EXPECT_EQ(t1, -1.0f);
    EXPECT_EQ(t2, -1.0f);
}

TEST(BallisticsTest, SmallHelpers) {
    EXPECT_FLOAT_EQ(math::atanFloat(1), 0.78539816f);
    EXPECT_EQ(math::halfProduct(3, 5), 7.5f);
}

}  // namespace
