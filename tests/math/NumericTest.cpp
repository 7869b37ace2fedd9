/*
 * Tests scalar helpers: float-to-int rounding and out-of-range conversion, sign and absolute
 * value, powers of two, decimal digits, a fast inverse square root, clamp, and the easing curves
 * and lerp. It then tests integer and float wrapping, shortest angle differences and collision
 * category names. Most cases are tables run in a loop, with the input streamed into each failure
 * message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/Angle.h"
#include "math/CollisionCategory.h"
#include "math/Interpolation.h"
#include "math/Numeric.h"

namespace {

TEST(NumericTest, RoundingToIntegers) {
    struct Case {
        float x;
        int floor, ceil, round;
    };
    // round sends halves to the even neighbour, so 2.5 gives 2 and -1.5 gives -2, while 2.51 and
    // -1.49 go to the nearer integer.
    const Case cases[] = {
        {2.5f, 2, 3, 2},     {2.51f, 2, 3, 3},  {-1.5f, -2, -1, -2}, {-1.49f, -2, -1, -1},
        {-1.51f, -2, -1, -2}, {3.0f, 3, 3, 3},   {0.0f, 0, 0, 0},     {-0.25f, -1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::floorToInt(c.x), c.floor) << c.x;
        EXPECT_EQ(math::ceilToInt(c.x), c.ceil) << c.x;
        EXPECT_EQ(math::round(c.x), c.round) << c.x;
    }
}

TEST(NumericTest, OutOfRangeConversionsAreDefined) {
    // NaN, values above the int range and -infinity all give INT32_MIN; -2147483648 is INT32_MIN
    // itself, and in-range values truncate toward zero, so -2.9 gives -2.
    EXPECT_EQ(math::truncateToInt(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
    EXPECT_EQ(math::truncateToInt(1e10f), INT32_MIN);
    EXPECT_EQ(math::truncateToInt(-2147483648.0f), INT32_MIN);
    EXPECT_EQ(math::truncateToInt(-2.9f), -2);
    EXPECT_EQ(math::floorToInt(-std::numeric_limits<float>::infinity()), INT32_MIN);
}

TEST(NumericTest, AbsoluteAndSign) {
    EXPECT_EQ(math::abs(-2.5f), 2.5f);
    EXPECT_EQ(math::absolute(-0.0f), 0.0f);
    EXPECT_EQ(math::sign(-3.0f), -1.0f);
    EXPECT_EQ(math::sign(0.0f), 0.0f);
    EXPECT_EQ(math::sign(0.1f), 1.0f);
}

TEST(NumericTest, PowersOfTwo) {
    EXPECT_TRUE(math::isPowerOfTwo(0));
    EXPECT_TRUE(math::isPowerOfTwo(1));
    EXPECT_TRUE(math::isPowerOfTwo(1024));
    EXPECT_FALSE(math::isPowerOfTwo(6));
    struct Case {
        std::uint32_t n, next;
    };
    // Zero rounds up to 1, and anything above 2^31 is held at 2^31 because 2^32 does not fit in 32
    // bits.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{1024, 1024}, Case{1025, 2048},
                          Case{0x80000000u, 0x80000000u}, Case{0x80000001u, 0x80000000u}, Case{0xFFFFFFFFu, 0x80000000u}})
        EXPECT_EQ(math::nextPowerOfTwo(c.n), c.next) << c.n;
}

TEST(NumericTest, DecimalDigits) {
    // digit(n, i) is the i-th decimal digit counting from the least significant one; positions
    // past the last digit give 0, even position 4294967295.
    EXPECT_EQ(math::digit(4321, 0), 1u);
    EXPECT_EQ(math::digit(4321, 1), 2u);
    EXPECT_EQ(math::digit(4321, 3), 4u);
    EXPECT_EQ(math::digit(4321, 4), 0u);
    EXPECT_EQ(math::digit(4294967295u, 9), 4u);
    EXPECT_EQ(math::digit(4294967295u, 10), 0u);
    EXPECT_EQ(math::digit(4294967295u, 4294967295u), 0u);
}

TEST(NumericTest, FastInverseSquareRootIsClose) {
    for (float x : {0.01f, 0.5f, 1.0f, 2.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(math::inverseSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
}

TEST(NumericTest, ClampLetsLowWinAndSendsNaNToLow) {
    // With the bounds reversed, low 10 wins over high 0; NaN fails every comparison and ends at
    // low.
    EXPECT_EQ(math::clamp(5, 10, 0), 10);
    EXPECT_EQ(math::clamp(5, 0, 10), 5);
    EXPECT_EQ(math::clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(math::clamp(7.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(math::clamp(std::numeric_limits<float>::quiet_NaN(), 0.25f, 1.0f), 0.25f);
}

TEST(NumericTest, EasingCurves) {
    struct Case {
        float t, easeIn, easeOut, easeInOut;
    };
    // The expected values follow 1 - cos(t*pi/2) for easeIn, sin(t*pi/2) for easeOut and (1 -
    // cos(t*pi))/2 for easeInOut; at t = 2 these give 2, 0 and 0, so t is not clamped.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.5f, 1.0f - std::cos(static_cast<float>(math::PI) / 4), std::sin(static_cast<float>(math::PI) / 4), 0.5f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {2.0f, 2.0f, 0.0f, 0.0f},   // t is not limited
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(math::easeInCosine(c.t), c.easeIn, 1e-6f) << c.t;
        EXPECT_NEAR(math::easeOutSine(c.t), c.easeOut, 1e-6f) << c.t;
        EXPECT_NEAR(math::easeInOutCosine(c.t), c.easeInOut, 1e-6f) << c.t;
        EXPECT_NEAR(math::easeInOut(c.t), c.easeInOut, 1e-6f) << c.t;
        EXPECT_NEAR(math::interpolateEaseIn(10.0f, 20.0f, c.t), 10.0f + 10.0f * c.easeIn, 1e-5f);
        EXPECT_NEAR(math::interpolateEaseOut(10.0f, 20.0f, c.t), 10.0f + 10.0f * c.easeOut, 1e-5f);
        EXPECT_NEAR(math::interpolateEaseInOut(10.0f, 20.0f, c.t), 10.0f + 10.0f * c.easeInOut, 1e-5f);
    }
    EXPECT_EQ(math::lerp(2.0f, 4.0f, 0.25f), 2.5f);
    // lerp does not clamp t either: 2 + (4 - 2) * -1 = 0.
    EXPECT_EQ(math::lerp(2.0f, 4.0f, -1.0f), 0.0f);
}

TEST(AngleTest, WrapIntegers) {
    struct Case {
        int a, b, wrapped;
    };
    // A negative a wraps into (0, b], so -3 by 3 and -720 by 360 give b itself, while a
    // non-negative a gives a % b; a b of 0 or below returns a unchanged. The INT32_MIN case uses
    // an unsigned magnitude because negating INT32_MIN overflows int: 2147483648 % 7 is 2, so the
    // result is 5.
    for (const Case& c : {Case{-3, 3, 3}, Case{7, 3, 1}, Case{3, 3, 0}, Case{2, 3, 2}, Case{-1, 360, 359},
                          Case{-720, 360, 360}, Case{INT32_MIN, 7, 7 - static_cast<int>(2147483648u % 7)},
                          Case{5, 0, 5}, Case{-5, -3, -5}})
        EXPECT_EQ(math::wrap(c.a, c.b), c.wrapped) << c.a << " " << c.b;
}

TEST(AngleTest, WrapFloats) {
    struct Case {
        float a, b, wrapped;
    };
    // Float wrapping lands in (0, b], so 360 and -360 both give 360; a b that is 0, negative or
    // NaN returns a.
    for (const Case& c : {Case{-1.0f, 360.0f, 359.0f}, Case{360.0f, 360.0f, 360.0f}, Case{370.5f, 360.0f, 10.5f},
                          Case{-360.0f, 360.0f, 360.0f}, Case{12.0f, 0.0f, 12.0f}, Case{12.0f, -5.0f, 12.0f}})
        EXPECT_FLOAT_EQ(math::wrap(c.a, c.b), c.wrapped) << c.a << " " << c.b;
    EXPECT_EQ(math::wrap(3.0f, std::numeric_limits<float>::quiet_NaN()), 3.0f);
}

TEST(AngleTest, DifferencesTakeTheShortWay) {
    struct Case {
        float a, b, difference;
    };
    // The difference is b minus a, taken the short way round; an exact half turn gives 180 from 0
    // to 180 but -180 from -90 to 90.
    for (const Case& c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{-90, 90, -180},
                          Case{720, 45, 45}, Case{30, 30, 0}})
        EXPECT_FLOAT_EQ(math::angleDifference(c.a, c.b), c.difference) << c.a << " " << c.b;

    // lerpAngle wraps the start into (0, 360], then adds t times the short difference: -10 becomes
    // 350, plus 0.5 * 30 gives 365, and the sum is not wrapped again.
    EXPECT_FLOAT_EQ(math::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);   // not wrapped again
    EXPECT_FLOAT_EQ(math::lerpAngle(-10.0f, 20.0f, 0.5f), 365.0f);
    EXPECT_FLOAT_EQ(math::lerpAngle(10.0f, 350.0f, 0.25f), 5.0f);
}

TEST(CollisionCategoryTest, NamesAndValues) {
    struct Case {
        const char16_t* name;
        std::uint32_t value;
    };
    for (const Case& c : {Case{u"none", 0}, Case{u"terrain", 1}, Case{u"obstacle", 2}, Case{u"all", 0xFFFF}}) {
        EXPECT_EQ(math::parseCollisionCategory(Symbol(c.name)), c.value);
        EXPECT_EQ(math::collisionCategoryName(c.value), Symbol(c.name));
    }
    // Names match case-sensitively, and an empty symbol parses to 0; a value with no name of its
    // own, such as 3, is named none.
    EXPECT_EQ(math::parseCollisionCategory(Symbol(u"Terrain")), 0u);
    EXPECT_EQ(math::parseCollisionCategory(Symbol()), 0u);
    EXPECT_EQ(math::collisionCategoryName(3), Symbol(u"none"));
}

}  // namespace
