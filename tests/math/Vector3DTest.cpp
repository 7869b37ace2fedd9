/*
 * Tests for the 3D vector type. They cover component-wise arithmetic, scaling, copying and
 * assigning, the right-handed cross product, length and normalisation, projection and reflection,
 * and angles between unit vectors. They also cover random directions over the sphere and the text
 * and script array forms. The random tests reseed the generator and replay the same draws by hand
 * to fix their order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/MathTestSupport.h"
#include "math/Random.h"
#include "math/Vector3D.h"
#include "platform/RuntimeRandom.h"
#include "string/StringPrinters.h"

namespace {

using math::Vector3D;
using math_test::countLines;
using math_test::expectNear;
using math_test::logOf;
using math_test::numbers;

TEST(Vector3DTest, ArithmeticIsComponentWise) {
    Vector3D v(2.0f, -4.0f, 6.0f);
    // (2·0.5, -4·2, 6·-1) = (1, -8, -6).
    v.scale(0.5f, 2.0f, -1.0f);
    EXPECT_EQ(v, Vector3D(1.0f, -8.0f, -6.0f));
    v /= Vector3D(1.0f, -2.0f, 3.0f);
    EXPECT_EQ(v, Vector3D(1.0f, 4.0f, -2.0f));
    v *= Vector3D(2.0f, 0.5f, 0.25f);
    v += Vector3D(1.0f, 1.0f, 1.0f);
    v -= Vector3D(0.0f, 0.0f, 0.5f);
    v *= 2.0f;
    v /= 4.0f;
    // Step by step, (1, 4, -2) becomes (2, 2, -0.5), then (3, 3, 0.5), then (3, 3, 0), then (6, 6,
    // 0), and finally (1.5, 1.5, 0).
    EXPECT_EQ(v, Vector3D(1.5f, 1.5f, 0.0f));
    EXPECT_EQ(Vector3D(1, 2, 3) - Vector3D(1, 1, 1) + Vector3D(0, 0, 1), Vector3D(0, 1, 3));
    EXPECT_TRUE(Vector3D(1, 2, 3) != Vector3D(1, 2, 4));
    EXPECT_FALSE(Vector3D(1, 2, 3) != Vector3D(1, 2, 3));

    Vector3D copied;
    copied.copy(Vector3D(4, 5, 6));
    Vector3D assigned;
    assigned.assign(copied);
    EXPECT_EQ(assigned, Vector3D(4, 5, 6));
}

TEST(Vector3DTest, CrossProductIsRightHanded) {
    const Vector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(x.cross(y), z);
    EXPECT_EQ(y.cross(z), x);
    EXPECT_EQ(z.cross(x), y);
    EXPECT_EQ(y.cross(x), Vector3D(0, 0, -1));
    const Vector3D a(1, 2, 3), b(-2, 0.5f, 4);
    const Vector3D c = a.cross(b);
    // (2·4 - 3·0.5, 3·-2 - 1·4, 1·0.5 - 2·-2) = (6.5, -10, 4.5). Its dot products with a and b
    // come out exactly 0.
    EXPECT_EQ(c, Vector3D(6.5f, -10.0f, 4.5f));
    EXPECT_EQ(c.dot(a), 0.0f);
    EXPECT_EQ(c.dot(b), 0.0f);
}

TEST(Vector3DTest, LengthNormalizeAndProject) {
    Vector3D zero;
    EXPECT_EQ(zero.normalize(), 0.0f);
    EXPECT_EQ(zero.length(), 0.0f);
    EXPECT_EQ(zero, Vector3D());

    Vector3D v(2.0f, -3.0f, 6.0f);
    EXPECT_EQ(v.length(), 7.0f);
    // normalize returns the old length: √(4 + 9 + 36) = 7.
    EXPECT_EQ(v.normalize(), 7.0f);
    expectNear(v, Vector3D(2.0f / 7, -3.0f / 7, 6.0f / 7));

    Vector3D fast(0.0f, 10.0f, 0.0f);
    fast.normalizeFast();
    expectNear(fast, Vector3D(0, 1, 0), 2e-3f);

    EXPECT_EQ(Vector3D(1, 2, 3).projectOnto(Vector3D()), Vector3D());
    // The axis's sign and length do not matter: (0, 0, 3) is the part of (1, 2, 3) along z.
    EXPECT_EQ(Vector3D(1, 2, 3).projectOnto(Vector3D(0, 0, -2)), Vector3D(0, 0, 3));
}

TEST(Vector3DTest, ReflectKeepsTheLength) {
    Vector3D v(0.0f, -3.0f, 3.0f);
    // The cosine is 3 / (3√2 · 1) = √0.5. The part along the argument (z = 3) is kept, and the
    // rest, (0, -3), is reversed.
    const float cosine = v.reflect(Vector3D(0.0f, 0.0f, 5.0f));
    EXPECT_NEAR(cosine, std::sqrt(0.5f), 1e-6f);
    expectNear(v, Vector3D(0.0f, 3.0f, 3.0f));
}

TEST(Vector3DTest, AngleBetweenUnitVectors) {
    EXPECT_NEAR(Vector3D(1, 0, 0).angleBetweenUnit(Vector3D(0, 0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3D(1, 0, 0).angleBetweenUnit(Vector3D(-1, 0, 0)), 180.0f, 1e-4f);
    // A dot product a little beyond 1 from rounding is clamped, not NaN.
    EXPECT_EQ(Vector3D(1.0000001f, 0, 0).angleBetweenUnit(Vector3D(1.0000001f, 0, 0)), 0.0f);
}

TEST(Vector3DTest, RandomDirectionsAreUnitVectorsSpreadOverTheSphere) {
    math::seedRandom(21);
    Vector3D sum;
    int upper = 0;
    // Two thousand draws keep the statistical bounds below loose enough for a fixed seed.
    for (int i = 0; i < 2000; ++i) {
        Vector3D v;
        v.setRandomDirection();
        EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
        sum += v;
        upper += v.z > 0.0f;
    }
    // The mean vector must be near the origin, and about half the directions must have positive z.
    EXPECT_LT(sum.length() / 2000.0f, 0.08f);
    EXPECT_NEAR(upper, 1000, 120);
}

TEST(Vector3DTest, RandomDirectionDrawsUThenV) {
    platform::seedRuntimeRandom(4);
    // Each draw is divided by 32767 here, as the direction's own calculation is expected to do.
    const float u = platform::runtimeRandom() / 32767.0f;
    const float v = platform::runtimeRandom() / 32767.0f;
    math::seedRandom(4);
    Vector3D direction;
    direction.setRandomDirection();
    // theta comes from the second draw (v) and phi from the first (u). Swapping them would make
    // the expectation fail.
    const float theta = std::acos(2.0f * v - 1.0f);
    const float phi = u * 6.2831855f;
    expectNear(direction, Vector3D(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)));
}

TEST(Vector3DTest, TextAndScriptForms) {
    EXPECT_EQ(Vector3D(1, -0.5f, 100).toString(), String(u"1.00,-0.50,100.00"));

    const bang::Token token = Vector3D(1, -0.5f, 100).toArray();
    EXPECT_EQ(math_test::numbersText(token), "[1 -0.5 100]");
    EXPECT_FALSE(token.isExecutable());
    EXPECT_EQ(token.array().capacity(), 3u);
    // makeVector3DToken gives the same array form as toArray.
    EXPECT_EQ(math_test::numbersText(bang::makeVector3DToken(Vector3D(4, 5, 6))), "[4 5 6]");

    Vector3D v;
    // A fourth element is ignored.
    EXPECT_TRUE(v.fromArray(numbers({7, 8, 9, 10})));
    EXPECT_EQ(v, Vector3D(7, 8, 9));

    // A two-element array is rejected, leaving the vector as it was and writing one log line.
    const std::string log = logOf([&] { EXPECT_FALSE(v.fromArray(numbers({1, 2}))); });
    EXPECT_EQ(v, Vector3D(7, 8, 9));
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("math::Vector3D::fromArray: value is type 'array' of 2 elements, should be type 'array' of 3 numbers"),
              std::string::npos)
        << log;
}

}  // namespace
