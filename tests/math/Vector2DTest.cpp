/*
 * Tests for the 2D vector type. They cover component-wise arithmetic, dot and cross products,
 * length and normalisation, and unit vectors from whole degrees. They also cover rotation, the
 * angle between vectors, projection and reflection, the random direction, the text form, and the
 * script array form with its logged failures. The angle tests tie setFromAngle, rotate and angleTo
 * to one convention: angles turn (1, 0) towards negative y, so 90 degrees gives (0, -1).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "math/MathTestSupport.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "platform/RuntimeRandom.h"
#include "string/StringPrinters.h"

namespace {

using math::Vector2D;
using math_test::countLines;
using math_test::expectNear;
using math_test::logOf;
using math_test::numbers;

TEST(Vector2DTest, ArithmeticIsComponentWise) {
    Vector2D v(6.0f, -8.0f);
    // Division is per component: (6/2, -8/4) = (3, -2).
    v /= Vector2D(2.0f, 4.0f);
    EXPECT_EQ(v, Vector2D(3.0f, -2.0f));
    v *= Vector2D(2.0f, 0.5f);
    EXPECT_EQ(v, Vector2D(6.0f, -1.0f));
    v -= Vector2D(1.0f, 1.0f);
    // (6 - 1, -1 - 1) / 5 = (1, -0.4).
    v /= 5.0f;
    EXPECT_EQ(v, Vector2D(1.0f, -0.4f));
    EXPECT_EQ(Vector2D(1, 2) + Vector2D(3, 4), Vector2D(4, 6));
    EXPECT_EQ(Vector2D(1, 2) - Vector2D(3, 5), Vector2D(-2, -3));
    EXPECT_EQ(Vector2D(3, 4).dot(Vector2D(2, -1)), 2.0f);
    // The 2D cross product is the scalar x1·y2 - y1·x2, which is 1·1 - 0·0 = 1 here.
    EXPECT_EQ(Vector2D(1, 0).cross(Vector2D(0, 1)), 1.0f);
    EXPECT_EQ(Vector2D(2, 5).getX(), 2.0f);
    EXPECT_EQ(Vector2D(2, 5).getY(), 5.0f);
}

TEST(Vector2DTest, InequalityWhenEitherComponentDiffers) {
    EXPECT_TRUE(Vector2D(1, 2) != Vector2D(1, 3));
    EXPECT_TRUE(Vector2D(1, 2) != Vector2D(0, 2));
    EXPECT_FALSE(Vector2D(1, 2) != Vector2D(1, 2));
    // Signed zeros compare equal, so -0.0 does not make the vectors differ.
    EXPECT_FALSE(Vector2D(0.0f, 0.0f) != Vector2D(-0.0f, 0.0f));
}

TEST(Vector2DTest, LengthAndNormalize) {
    Vector2D zero;
    EXPECT_EQ(zero.length(), 0.0f);
    // normalize returns the length before scaling. A zero vector returns 0 and stays zero instead
    // of becoming NaN.
    EXPECT_EQ(zero.normalize(), 0.0f);
    EXPECT_EQ(zero, Vector2D(0, 0));
    zero.normalizeFast();
    EXPECT_EQ(zero, Vector2D(0, 0));

    Vector2D v(3.0f, -4.0f);
    EXPECT_EQ(v.lengthSquared(), 25.0f);
    EXPECT_EQ(v.normalize(), 5.0f);
    // After normalize, the components equal (3/5, -4/5) exactly.
    EXPECT_EQ(v, Vector2D(0.6f, -0.8f));

    Vector2D fast(30.0f, 40.0f);
    fast.normalizeFast();
    // normalizeFast is only approximate, so a tolerance of 2e-3 is allowed.
    expectNear(fast, Vector2D(0.6f, 0.8f), 2e-3f);
}

TEST(Vector2DTest, UnitVectorsByWholeDegrees) {
    Vector2D v;
    v.setFromAngle(0);
    EXPECT_EQ(v, Vector2D(1, 0));
    v.setFromAngle(90);
    EXPECT_EQ(v, Vector2D(0, -1));
    v.setFromAngle(450);
    // Angles wrap every 360 degrees: 450 gives the same vector as 90.
    EXPECT_EQ(v, Vector2D(0, -1));
    v.setFromAngle(270);
    EXPECT_EQ(v, Vector2D(0, 1));
    v.setFromAngle(180);
    EXPECT_EQ(v, Vector2D(-1, 0));
    // Every entry of the table is the unit vector of its angle.
    for (unsigned a = 0; a < 720; ++a) {
        v.setFromAngle(a);
        const double radians = a * math::DEGREES_TO_RADIANS;
        expectNear(v, Vector2D(static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians))));
    }
}

TEST(Vector2DTest, RotateTurnsTowardsNegativeY) {
    Vector2D v(2.5f, -1.25f);
    Vector2D byZero = v;
    byZero.rotate(0.0f);
    // A rotation by 0 must leave the bits exactly equal, not just close, so the check uses memcmp.
    EXPECT_EQ(std::memcmp(&byZero, &v, sizeof(v)), 0);

    Vector2D rotated = v;
    rotated.rotate(90.0f);
    Vector2D quarter = v;
    quarter.rotate90();
    // rotate90 maps (x, y) to (y, -x): (2.5, -1.25) becomes (-1.25, -2.5), which matches a general
    // rotate(90) up to rounding.
    EXPECT_EQ(quarter, Vector2D(-1.25f, -2.5f));
    expectNear(rotated, quarter);

    quarter.rotateMinus90();
    EXPECT_EQ(quarter, v);

    for (unsigned a : {1u, 45u, 123u, 300u}) {
        Vector2D turned(1, 0);
        turned.rotate(static_cast<float>(a));
        Vector2D table;
        table.setFromAngle(a);
        // Rotating (1, 0) by a degrees must give the same vector as setFromAngle(a).
        expectNear(turned, table);
    }
}

TEST(Vector2DTest, AngleTo) {
    struct Case {
        Vector2D self, other;
        float degrees;
    };
    const Case cases[] = {
        {{0, -1}, {1, 0}, 90.0f},
        {{0, 1}, {1, 0}, 270.0f},
        {{1, 0}, {1, 0}, 0.0f},
        {{-3, 0}, {1, 0}, 180.0f},
        {{0, -5}, {1, 0}, 90.0f},   // this vector is normalised first
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.self.angleTo(c.other), c.degrees, 1e-3f) << testing::PrintToString(c.self);

    // The result turns the other vector onto this one.
    for (float degrees : {10.0f, 135.0f, 250.0f, 359.0f}) {
        Vector2D other(0.6f, 0.8f);
        Vector2D self = other;
        self.rotate(degrees);
        const float angle = self.angleTo(other);
        EXPECT_NEAR(angle, degrees, 0.05f);
        other.rotate(angle);
        // Rotating the argument by the returned angle brings it onto this vector, which ties
        // angleTo to rotate's direction.
        expectNear(other, self, 1e-3f);
    }
}

TEST(Vector2DTest, ProjectAndReflect) {
    // Projecting onto the zero vector gives zero rather than dividing by zero.
    EXPECT_EQ(Vector2D(2, 3).projectOnto(Vector2D(0, 0)), Vector2D(0, 0));
    EXPECT_EQ(Vector2D(2, 3).projectOnto(Vector2D(4, 0)), Vector2D(2, 0));
    // (1, 1) and (1, -1) are perpendicular, so the projection is zero up to rounding.
    expectNear(Vector2D(1, 1).projectOnto(Vector2D(1, -1)), Vector2D(0, 0));

    Vector2D v(2.0f, 2.0f);
    // reflect returns the cosine between the vector and the argument: 6 / (2√2 · 3) = √0.5. It
    // mirrors the vector across the argument's line, so (2, 2) becomes (2, -2).
    const float cosine = v.reflect(Vector2D(3.0f, 0.0f));
    EXPECT_NEAR(cosine, std::sqrt(0.5f), 1e-6f);
    expectNear(v, Vector2D(2.0f, -2.0f));
}

TEST(Vector2DTest, RandomDirectionComesFromTheRunTimeGenerator) {
    // The expectation below needs math::seedRandom(99) to set up the same sequence as
    // seedRuntimeRandom(99), with the direction taken from its first draw modulo 360.
    platform::seedRuntimeRandom(99);
    const int raw = platform::runtimeRandom();
    math::seedRandom(99);
    Vector2D v;
    v.setRandomDirection();
    Vector2D expected;
    expected.setFromAngle(static_cast<unsigned>(raw) % 360u);
    EXPECT_EQ(v, expected);
}

TEST(Vector2DTest, TextForm) {
    // Components are printed with two decimals and separated by a comma, so -2.556 rounds to
    // -2.56.
    EXPECT_EQ(Vector2D(1.0f, -2.556f).toString(), String(u"1.00,-2.56"));
    EXPECT_EQ(Vector2D().toString(), String(u"0.00,0.00"));
}

TEST(Vector2DTest, ScriptForm) {
    const bang::Token token = Vector2D(1.5f, -2.0f).toArray();
    ASSERT_EQ(token.type(), bang::TYPE_ARRAY);
    EXPECT_FALSE(token.isExecutable());
    // The array is made with room for exactly two elements.
    EXPECT_EQ(token.array().capacity(), 2u);
    EXPECT_EQ(math_test::numbersText(token), "[1.5 -2]");

    Vector2D v;
    EXPECT_TRUE(v.fromArray(numbers({4.25f, -1.0f, 99.0f})));   // extra elements are ignored
    EXPECT_EQ(v, Vector2D(4.25f, -1.0f));
}

TEST(Vector2DTest, MalformedScriptFormsLeaveTheVectorAndLogOneLine) {
    using math_test::arrayOf;
    struct Case {
        bang::Token token;
        const char* logged;
    };
    const Case cases[] = {
        {bang::Token(3.0f), "value is type 'number', should be type 'array' of 2 numbers"},
        {bang::Token(), "value is type 'error', should be type 'array' of 2 numbers"},
        {numbers({1.0f}), "value is type 'array' of 1 elements, should be type 'array' of 2 numbers"},
        {numbers({}), "value is type 'array' of 0 elements"},
        {arrayOf({bang::Token(1.0f), bang::Token(u"2")}), "array element 1 is type 'string', should be type 'number'"},
        {arrayOf({bang::Token(Symbol(u"x")), bang::Token(1.0f)}), "array element 0 is type 'symbol'"},
    };
    for (const Case& c : cases) {
        Vector2D v(7.0f, 8.0f);
        bool read = true;
        // fromArray runs inside logOf so that its log output can be checked.
        const std::string log = logOf([&] { read = v.fromArray(c.token); });
        EXPECT_FALSE(read);
        // A failed read must not change any part of the vector.
        EXPECT_EQ(v, Vector2D(7.0f, 8.0f));
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find("math::Vector2D::fromArray: "), std::string::npos) << log;
        // The expected texts are substrings, so a message may go on after them. The element index
        // reported is the first one that is not a number.
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

}  // namespace
