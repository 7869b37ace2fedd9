/*
 * Checks a placement made of a translation and a rotation, where the rotation is held both as an
 * axis with an angle in degrees and as a quaternion. Flag bits mark which form is current, and
 * reading the stale form converts the current one and marks both current. Further checks cover
 * moving points and directions between the local and world frames, composing a parent with a
 * child, a dictionary form that skips default values, and a 45-byte binary record. Order of calls
 * matters throughout, since each setter changes which form is current.
 */
#include "math/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bang/Token.h"
#include "math/GeometryTestSupport.h"

namespace {

using geometry_test::axisAngle;
using geometry_test::near;
using geometry_test::sameRotation;
using geometry_test::valueOf;
using math::Quaternion;
using math::Transform;
using math::Vector3D;
using math_test::numbers;

TEST(TransformTest, ANewTransformIsTheIdentity) {
    Transform t;
    EXPECT_TRUE(t.isIdentity());
    // A fresh transform has only the axis and angle current; its quaternion is built when first
    // read.
    EXPECT_TRUE(t.testFlag(Transform::AXIS_ANGLE_CURRENT));
    EXPECT_FALSE(t.testFlag(Transform::QUATERNION_CURRENT));
    EXPECT_EQ(t.axis(), Vector3D(0, 1, 0));
    EXPECT_EQ(t.angle(), 0.0f);
    EXPECT_EQ(t.rotation(), Quaternion());
    EXPECT_EQ(t.toWorld(Vector3D(1, 2, 3)), Vector3D(1, 2, 3));

    t.setTranslation(Vector3D(0, 0, 1));
    EXPECT_FALSE(t.isIdentity());
    Transform turned;
    // A non-zero angle about the default axis is enough to leave the identity.
    turned.setAngle(5);
    EXPECT_FALSE(turned.isIdentity());
}

TEST(TransformTest, RotationFormsAreConvertedWhenRead) {
    Transform t;
    t.setAxis(Vector3D(0, 0, 1));
    t.setAngle(90);
    // Setting the axis and angle leaves the quaternion stale until rotation() is read, which
    // converts it and marks both forms current.
    EXPECT_FALSE(t.testFlag(Transform::QUATERNION_CURRENT));
    EXPECT_TRUE(near(t.rotation(), axisAngle(Vector3D(0, 0, 1), 90)));
    EXPECT_TRUE(t.testFlag(Transform::QUATERNION_CURRENT));
    EXPECT_TRUE(t.testFlag(Transform::AXIS_ANGLE_CURRENT));

    t.setRotation(axisAngle(Vector3D(1, 0, 0), 60));
    // setRotation marks the axis and angle stale; angle() and axis() convert them back from the
    // quaternion.
    EXPECT_FALSE(t.testFlag(Transform::AXIS_ANGLE_CURRENT));
    EXPECT_NEAR(t.angle(), 60.0f, 1e-4f);
    EXPECT_TRUE(near(t.axis(), Vector3D(1, 0, 0)));
    EXPECT_TRUE(t.testFlag(Transform::AXIS_ANGLE_CURRENT));

    // Setting the angle while the quaternion is current keeps the axis last
    // stored, whatever the quaternion said.
    Transform stale;
    stale.setAxis(Vector3D(0, 1, 0));
    stale.setRotation(axisAngle(Vector3D(1, 0, 0), 60));
    stale.setAngle(30);
    EXPECT_EQ(stale.axis(), Vector3D(0, 1, 0));
    EXPECT_TRUE(near(stale.rotation(), axisAngle(Vector3D(0, 1, 0), 30)));
    stale.setRotation(axisAngle(Vector3D(1, 0, 0), 60));
    stale.setAngle(30);   // the angle last stored, yet axis and angle become current again
    EXPECT_TRUE(near(stale.rotation(), axisAngle(Vector3D(0, 1, 0), 30)));
    stale.setAxis(Vector3D(0, 1, 0));
    EXPECT_TRUE(near(stale.rotation(), axisAngle(Vector3D(0, 1, 0), 30)));
    stale.setRotation(axisAngle(Vector3D(1, 0, 0), 60));
    // An angle of 0 yields the identity quaternion whatever the axis holds.
    stale.setAngle(0);
    EXPECT_EQ(stale.axis(), Vector3D(0, 1, 0));
    EXPECT_EQ(stale.rotation(), Quaternion());

    // An identity quaternion reads back as axis (0, 0, 0): no longer isIdentity.
    Transform fromQuaternion;
    fromQuaternion.setRotation(Quaternion());
    EXPECT_EQ(fromQuaternion.axis(), Vector3D(0, 0, 0));
    EXPECT_FALSE(fromQuaternion.isIdentity());

    Transform basis;
    // The arguments give where the local z, x and y axes point; the first call's z, x and y give
    // the identity.
    basis.setRotationFromBasis(Vector3D(0, 0, 1), Vector3D(1, 0, 0), Vector3D(0, 1, 0));
    EXPECT_TRUE(sameRotation(basis.rotation(), Quaternion()));
    basis.setRotationFromBasis(Vector3D(-1, 0, 0), Vector3D(0, 0, 1), Vector3D(0, 1, 0));   // x -> z, z -> -x
    EXPECT_TRUE(sameRotation(basis.rotation(), axisAngle(Vector3D(0, 1, 0), -90)));

    Transform euler;
    euler.setRotationFromEuler(10, 20, 30);
    Quaternion q;
    q.setEuler(10, 20, 30);
    // The Euler setter must match Quaternion::setEuler exactly.
    EXPECT_EQ(euler.rotation(), q);
}

TEST(TransformTest, FlagBitsWrapAt32) {
    Transform t;
    // Flag numbers wrap modulo 32, so 34 sets bit 2; bit 0 is already set for the current axis and
    // angle, which makes 0x05.
    t.setFlag(34);   // bit 2
    EXPECT_TRUE(t.testFlag(2));
    EXPECT_EQ(t.flags(), 0x05);
    t.clearFlag(2);
    EXPECT_EQ(t.flags(), 0x01);
    // Flags are kept in one byte, so bit 12 is dropped.
    t.setFlag(12);   // beyond the byte: nothing to keep
    EXPECT_EQ(t.flags(), 0x01);
}

TEST(TransformTest, PointsAndDirectionsBetweenFrames) {
    Transform t;
    t.setTranslation(Vector3D(10, 0, 0));
    t.setAxis(Vector3D(0, 1, 0));
    t.setAngle(90);
    // 90 degrees about y turns x into -z; adding the translation (10, 0, 0) gives (10, 0, -1).
    EXPECT_TRUE(near(t.toWorld(Vector3D(1, 0, 0)), Vector3D(10, 0, -1)));
    EXPECT_TRUE(near(t.toLocal(Vector3D(10, 0, -1)), Vector3D(1, 0, 0)));
    EXPECT_TRUE(near(t.rotateDirection(Vector3D(0, 0, -1)), Vector3D(-1, 0, 0)));
    EXPECT_TRUE(near(t.rotateBack(Vector3D(-1, 0, 0)), Vector3D(0, 0, -1)));
    // forward is the local -z axis turned by the rotation, and up is the local y axis.
    EXPECT_TRUE(near(t.forward(), Vector3D(-1, 0, 0)));
    EXPECT_TRUE(near(t.up(), Vector3D(0, 1, 0)));

    Transform tilted;
    tilted.setAxis(Vector3D(1, 0, 0));
    tilted.setAngle(90);
    EXPECT_TRUE(near(tilted.up(), Vector3D(0, 0, 1)));
    // 90 degrees about x turns y into z and -z into y.
    EXPECT_TRUE(near(tilted.forward(), Vector3D(0, 1, 0)));

    // Angle 0 skips the rotation, whatever the axis holds.
    Transform flat;
    // A zero axis with the default angle of 0 still leaves only the translation.
    flat.setAxis(Vector3D(0, 0, 0));
    flat.setTranslation(Vector3D(1, 1, 1));
    EXPECT_EQ(flat.toWorld(Vector3D(2, 3, 4)), Vector3D(3, 4, 5));
    EXPECT_EQ(flat.toLocal(Vector3D(2, 3, 4)), Vector3D(1, 2, 3));

    // compose: the child's translation is turned by the parent.
    Transform child;
    child.setTranslation(Vector3D(1, 0, 0));
    child.setAxis(Vector3D(0, 1, 0));
    child.setAngle(90);
    Transform world = t;
    world.compose(child);
    // The child's translation (1, 0, 0) is turned by the parent into (0, 0, -1) and then moved to
    // (10, 0, -1); the two 90 degree turns about y add up to 180.
    EXPECT_TRUE(near(world.translation(), Vector3D(10, 0, -1)));
    EXPECT_NEAR(world.angle(), 180.0f, 1e-3f);
    // 180 degrees about y sends (1, 0, 0) to (-1, 0, 0), which the translation moves to (9, 0,
    // -1).
    EXPECT_TRUE(near(world.toWorld(Vector3D(1, 0, 0)), Vector3D(9, 0, -1)));
}

TEST(TransformTest, ReadsItsDictionaryForm) {
    bang::Dictionary d;
    d.insert(Symbol(u"translation"), numbers({1, 2, 3}));
    d.insert(Symbol(u"angle"), bang::Token(45.0f));
    d.insert(Symbol(u"axis"), numbers({0, 0, 2}));
    Transform t;
    t.read(d);
    EXPECT_EQ(t.translation(), Vector3D(1, 2, 3));
    EXPECT_EQ(t.angle(), 45.0f);
    // The axis is normalized on read: (0, 0, 2) becomes (0, 0, 1).
    EXPECT_EQ(t.axis(), Vector3D(0, 0, 1));

    // Absent keys leave their members; wrong types count as absent, logged.
    bang::Dictionary partial;
    partial.insert(Symbol(u"angle"), bang::Token(u"ninety"));
    // A 2-number axis is the wrong shape, so it is logged and the old axis is kept.
    partial.insert(Symbol(u"axis"), numbers({1, 0}));
    const std::string log = math_test::logOf([&] { t.read(partial); });
    EXPECT_EQ(math_test::countLines(log), 2) << log;
    EXPECT_NE(log.find("key 'angle' is type 'string', should be type 'number'"), std::string::npos) << log;
    EXPECT_NE(log.find("key 'axis'"), std::string::npos) << log;
    EXPECT_EQ(t.translation(), Vector3D(1, 2, 3));
    EXPECT_EQ(t.angle(), 45.0f);
    EXPECT_EQ(t.axis(), Vector3D(0, 0, 1));
}

TEST(TransformTest, WritesOnlyWhatDiffersFromTheDefault) {
    bang::Dictionary d;
    Transform().write(d);
    // Even a default transform writes its axis, as the one key.
    EXPECT_EQ(d.keys().size(), 1u);
    ASSERT_NE(valueOf(d, u"axis"), nullptr);
    EXPECT_EQ(math_test::numbersText(*valueOf(d, u"axis")), "[0 1 0]");

    Transform t;
    t.setTranslation(Vector3D(0, -1, 0));
    t.setRotation(axisAngle(Vector3D(1, 0, 0), 90));
    bang::Dictionary full;
    t.write(full);
    EXPECT_EQ(full.keys().size(), 3u);
    EXPECT_EQ(math_test::numbersText(*valueOf(full, u"translation")), "[0 -1 0]");
    // The angle is converted back from the quaternion before it is written.
    EXPECT_NEAR(valueOf(full, u"angle")->number(), 90.0f, 1e-4f);

    // Written and read back: the same placement.
    Transform back;
    back.read(full);
    EXPECT_TRUE(near(back.toWorld(Vector3D(0, 1, 0)), t.toWorld(Vector3D(0, 1, 0))));
}

TEST(TransformTest, BinaryForm) {
    Transform t;
    t.setTranslation(Vector3D(1, 2, 3));
    t.setRotation(Quaternion(0, 0, 0.6f, 0.8f));
    const std::string bytes = geometry_test::bytesWritten([&](std::FILE* f) { return t.serialize(f); });
    // The record is 12 bytes of translation at 0, a quaternion at 28 and a flag byte at 44; bytes
    // 12 to 27 are not compared here.
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes.substr(0, 12), geometry_test::floatBytes({1, 2, 3}));
    EXPECT_EQ(bytes.substr(28, 16), geometry_test::floatBytes({0, 0, 0.6f, 0.8f}));
    // After setRotation only the quaternion is current, so the flag byte is 0x02.
    EXPECT_EQ(bytes[44], 0x02);

    geometry_test::BytesBuffer whole(bytes);
    Transform back;
    EXPECT_TRUE(back.deserialize(whole.buffer()));
    EXPECT_EQ(back.translation(), Vector3D(1, 2, 3));
    EXPECT_EQ(back.flags(), 0x02);
    EXPECT_EQ(back.rotation(), Quaternion(0, 0, 0.6f, 0.8f));

    // A short record, and one that marks no rotation form current: unchanged.
    std::string noForm = bytes;
    // A flag byte of zero marks neither rotation form as current.
    noForm[44] = 0;
    for (const std::string& bad : {bytes.substr(0, 44), noForm}) {
        geometry_test::BytesBuffer buffer(bad);
        Transform untouched;
        const std::string log = math_test::logOf([&] { EXPECT_FALSE(untouched.deserialize(buffer.buffer())); });
        EXPECT_EQ(math_test::countLines(log), 1) << log;
        EXPECT_TRUE(untouched.isIdentity());
        // A failed read keeps the default flags, with only the axis and angle current.
        EXPECT_EQ(untouched.flags(), 0x01);
    }
}

}  // namespace
