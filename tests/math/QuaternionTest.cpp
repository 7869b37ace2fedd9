/*
 * Tests math::Quaternion, stored as (x, y, z, w) with (0, 0, 0, 1) as the identity. It covers
 * building from an axis and angle, composition and rotating vectors, normalising, and reading the
 * axis and angle back. It also covers conversion from a matrix, slerp, and the script and binary
 * forms.
 */
#include "math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/GeometryTestSupport.h"
#include "math/Matrix.h"
#include "math/Random.h"

namespace {

using geometry_test::axisAngle;
using geometry_test::near;
using geometry_test::sameRotation;
using math::Matrix;
using math::Quaternion;
using math::Vector3D;

// Under the right-hand rule a quarter turn about z takes +x to +y, and one about y takes +x to -z.
// Here w = cos 45°, and the vector part is the axis times sin 45°.
TEST(QuaternionTest, AxisAngleRotatesByTheRightHandRule) {
    const Quaternion quarter = axisAngle(Vector3D(0, 0, 1), 90);
    EXPECT_TRUE(near(quarter, Quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f))));
    EXPECT_TRUE(near(quarter.rotate(Vector3D(1, 0, 0)), Vector3D(0, 1, 0)));
    EXPECT_TRUE(near(axisAngle(Vector3D(0, 1, 0), 90).rotate(Vector3D(1, 0, 0)), Vector3D(0, 0, -1)));
    EXPECT_EQ(Quaternion(), Quaternion(0, 0, 0, 1));

    Quaternion radians;
    radians.setAxisAngleRadians(0.0, 0.0, 1.0, 3.141592653589793 / 2);
    EXPECT_TRUE(near(radians, quarter));

    // The axis is used as given: a longer axis gives a longer vector part.
    EXPECT_TRUE(near(axisAngle(Vector3D(0, 0, 2), 90), Quaternion(0, 0, 2 * std::sqrt(0.5f), std::sqrt(0.5f))));
}

// a * b rotates by b first: b turns (0, 1, 0) about x to (0, 0, 1), which a, about z, leaves
// alone. In b * a, a first sends it to (-1, 0, 0), which b keeps. conjugate negates only the
// vector part.
TEST(QuaternionTest, ProductAppliesItsRightOperandFirst) {
    const Quaternion a = axisAngle(Vector3D(0, 0, 1), 90);
    const Quaternion b = axisAngle(Vector3D(1, 0, 0), 90);
    const Vector3D v(0, 1, 0);
    EXPECT_TRUE(near((a * b).rotate(v), a.rotate(b.rotate(v))));
    EXPECT_TRUE(near((a * b).rotate(v), Vector3D(0, 0, 1)));
    EXPECT_TRUE(near((b * a).rotate(v), Vector3D(-1, 0, 0)));

    // rotateQuaternion turns a rotation into another frame: a b a*.
    EXPECT_TRUE(sameRotation(a.rotateQuaternion(b), axisAngle(Vector3D(0, 1, 0), 90)));

    Quaternion c(1, 2, 3, 4);
    c.conjugate();
    EXPECT_EQ(c, Quaternion(-1, -2, -3, 4));
    c += Quaternion(1, 1, 1, 1);
    EXPECT_EQ(c, Quaternion(0, -1, -2, 5));
}

// normalize divides by the length, so (0, 3, 0, 4), of length 5, becomes (0, 0.6, 0, 0.8). A zero
// quaternion is left as it is, and a unit one comes back bit for bit.
TEST(QuaternionTest, NormalizeLeavesZeroAndUnitLengthAlone) {
    Quaternion zero(0, 0, 0, 0);
    zero.normalize();
    EXPECT_EQ(zero, Quaternion(0, 0, 0, 0));
    Quaternion unit(0.6f, 0, 0, 0.8f);
    const Quaternion before = unit;
    unit.normalize();
    EXPECT_EQ(unit, before);
    Quaternion q(0, 3, 0, 4);
    q.normalize();
    EXPECT_TRUE(near(q, Quaternion(0, 0.6f, 0, 0.8f)));
}

TEST(QuaternionTest, AxisAndAngleComeBack) {
    Vector3D axis(5, 5, 5);
    float degrees = -1;
    // The identity gives angle 0 and a zero axis.
    Quaternion().getAxisAngle(axis, degrees);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3D(0, 0, 0));

    const Vector3D diagonal(1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f));
    const Quaternion q = axisAngle(diagonal, 120);
    EXPECT_NEAR(q.angle(), 120.0f, 1e-4f);
    EXPECT_TRUE(near(q.axis(), diagonal));

    // A negative angle comes back as the same turn about the reversed axis; a
    // quaternion with a negative w as a turn beyond 180 degrees.
    const Quaternion back = axisAngle(Vector3D(0, 1, 0), -90);
    EXPECT_NEAR(back.angle(), 90.0f, 1e-4f);
    EXPECT_TRUE(near(back.axis(), Vector3D(0, -1, 0)));
    // At 270 degrees w = cos 135° is negative, and the turn is read back as 270 about +y, not 90
    // about -y.
    const Quaternion far = axisAngle(Vector3D(0, 1, 0), 270);
    EXPECT_NEAR(far.angle(), 270.0f, 1e-4f);
    EXPECT_TRUE(near(far.axis(), Vector3D(0, 1, 0)));
    // A half turn about x.
    EXPECT_NEAR(axisAngle(Vector3D(1, 0, 0), 180).angle(), 180.0f, 1e-4f);

    // The look-at rotation from z to +x is a quarter turn about y.
    Vector3D lookAxis;
    float lookAngle = 0;
    math::lookAtAxisAngle(Vector3D(3, 0, 0), Vector3D(0, 1, 0), lookAxis, lookAngle);
    EXPECT_NEAR(lookAngle, 90.0f, 1e-3f);
    EXPECT_TRUE(near(lookAxis, Vector3D(0, 1, 0)));
}

// Fifty seeded random unit quaternions go through a rotation matrix and back. A half turn has w =
// 0 and a matrix trace of 1 + 2 cos 180° = -1. The axes chosen make x, y or z the largest diagonal
// term in turn.
TEST(QuaternionTest, FromMatrixGivesBackTheRotationInEveryBranch) {
    math::seedRandom(1234);
    for (int i = 0; i < 50; ++i) {
        Quaternion q;
        q.setRandom();
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        Matrix m;
        m.setRotation(q);
        Quaternion back;
        back.setFromMatrix(m);
        EXPECT_TRUE(sameRotation(back, q, 2e-5f)) << i;
    }
    // Half turns have a trace of -1: each of the three diagonal branches.
    const float s = std::sqrt(0.5f);
    for (const Vector3D& axis : {Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, 0, 1), Vector3D(s, s, 0),
                                 Vector3D(0, s, s), Vector3D(s, 0, -s), Vector3D(0.6f, 0, 0.8f)}) {
        const Quaternion q = axisAngle(axis, 180);
        Matrix m;
        m.setRotation(q);
        Quaternion back;
        back.setFromMatrix(m);
        EXPECT_TRUE(sameRotation(back, q)) << testing::PrintToString(axis);
    }
}

// Midway between 10 and 110 degrees about y is 60, and t = 0 returns start unchanged.
TEST(QuaternionTest, SlerpEndsAndMiddle) {
    const Quaternion start = axisAngle(Vector3D(0, 1, 0), 10);
    const Quaternion end = axisAngle(Vector3D(0, 1, 0), 110);

    Quaternion q = start;
    q.slerp(0.0f, end);
    EXPECT_EQ(q, start);
    q = start;
    q.slerp(1.0f, end);
    EXPECT_TRUE(near(q, end, 1e-6f));
    q = start;
    q.slerp(0.5f, end);
    EXPECT_TRUE(near(q, axisAngle(Vector3D(0, 1, 0), 60)));

    // The other end negated (a negative dot product): the short way to -other.
    const Quaternion negated(-end.x, -end.y, -end.z, -end.w);
    q = start;
    q.slerp(1.0f, negated);
    EXPECT_TRUE(near(q, end, 1e-6f));
    q = start;
    q.slerp(0.5f, negated);
    EXPECT_TRUE(near(q, axisAngle(Vector3D(0, 1, 0), 60)));

    // Nearly equal ends blend linearly.
    q = start;
    q.slerp(0.25f, start);
    EXPECT_TRUE(near(q, start, 1e-6f));
}

// toArray lists x, y, z, w; a token that is not an array fails with one log line and no change.
// serialize writes the four floats in the same order, and a buffer one float short fails, leaving
// the default quaternion.
TEST(QuaternionTest, ScriptAndBinaryForms) {
    const Quaternion q(0.5f, -0.5f, 0.25f, 1);
    EXPECT_EQ(math_test::numbersText(q.toArray()), "[0.5 -0.5 0.25 1]");
    Quaternion read;
    EXPECT_TRUE(read.fromArray(q.toArray()));
    EXPECT_EQ(read, q);
    const std::string log =
        math_test::logOf([&] { EXPECT_FALSE(read.fromArray(bang::Token(Symbol(u"identity")))); });
    EXPECT_EQ(math_test::countLines(log), 1) << log;
    EXPECT_EQ(read, q);

    const std::string bytes = geometry_test::bytesWritten([&](std::FILE* f) { return q.serialize(f); });
    EXPECT_EQ(bytes, geometry_test::floatBytes({0.5f, -0.5f, 0.25f, 1}));
    geometry_test::BytesBuffer whole(bytes);
    Quaternion back;
    EXPECT_TRUE(back.deserialize(whole.buffer()));
    EXPECT_EQ(back, q);
    geometry_test::BytesBuffer shortBuffer(bytes.substr(0, 12));
    Quaternion untouched;
    math_test::logOf([&] { EXPECT_FALSE(untouched.deserialize(shortBuffer.buffer())); });
    EXPECT_EQ(untouched, Quaternion());
}

}  // namespace
