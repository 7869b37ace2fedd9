/*
 * Keeps a transform's rotation in two forms, an axis with an angle in degrees and a quaternion,
 * with m_flags recording which are up to date. Setters store one form and reset the flags to that
 * form alone. Const getters refresh a stale form from the other and add its bit, which is why
 * those members are mutable. The transforming operations go through angle() and rotation(), so
 * either form may be the stored one. Script read and write use axis and angle, while the binary
 * form stores both forms and the flag byte as they stand.
 */
#include "math/Transform.h"

#include "bang/Token.h"
#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "math/DictionaryForm.h"
#include "math/Matrix.h"
#include "math/TransformKeys.h"

namespace math {

namespace {

// Masks for the two flag indices: axis-angle is 1, quaternion is 2.
constexpr std::uint8_t AXIS_ANGLE_BIT = 1u << Transform::AXIS_ANGLE_CURRENT;
constexpr std::uint8_t QUATERNION_BIT = 1u << Transform::QUATERNION_CURRENT;

}  // namespace

Transform::Transform() : m_axis(0.0f, 1.0f, 0.0f), m_flags(AXIS_ANGLE_BIT) {}

void Transform::setRotation(const Quaternion& q) {
    if (testFlag(QUATERNION_CURRENT) && m_rotation == q) return;
    m_rotation = q;
    // Assigning rather than or-ing drops the axis-angle bit, so the next axis() or angle()
    // recomputes from q.
    m_flags = QUATERNION_BIT;
}

const Quaternion& Transform::rotation() const {
    if (!testFlag(QUATERNION_CURRENT)) {
        m_rotation.setAxisAngle(m_axis, m_angle);
        // The axis-angle bit stays: both forms now agree.
        m_flags |= QUATERNION_BIT;
    }
    return m_rotation;
}

void Transform::setAxis(const Vector3D& axis) {
    // The early return needs the axis form current, since a stale m_axis can equal the argument
    // without matching the quaternion.
    if (testFlag(AXIS_ANGLE_CURRENT) && m_axis == axis) return;
    m_axis = axis;
    // If the quaternion was current, m_angle may be an old value that now counts as current too;
    // setAxisAngleOf avoids this by setting both.
    m_flags = AXIS_ANGLE_BIT;
}

void Transform::setAngle(float degrees) {
    if (testFlag(AXIS_ANGLE_CURRENT) && m_angle == degrees) return;
    m_angle = degrees;
    m_flags = AXIS_ANGLE_BIT;
}

void Transform::setAxisAngleOf(const Quaternion& q) {
    Vector3D axis;
    float degrees = 0.0f;
    q.getAxisAngle(axis, degrees);
    setAxis(axis);
    setAngle(degrees);
}

const Vector3D& Transform::axis() const {
    // angle() refreshes axis and angle together, so one call serves both.
    angle();
    return m_axis;
}

float Transform::angle() const {
    if (!testFlag(AXIS_ANGLE_CURRENT)) {
        m_rotation.getAxisAngle(m_axis, m_angle);
        m_flags |= AXIS_ANGLE_BIT;
    }
    return m_angle;
}

void Transform::setRotationFromBasis(const Vector3D& a, const Vector3D& b, const Vector3D& c) {
    Matrix m;
    m.setBasis(a, c, b);
    Quaternion q;
    q.setFromMatrix(m);
    setRotation(q);
}

void Transform::setRotationFromEuler(float a, float b, float c) {
    Quaternion q;
    q.setEuler(a, b, c);
    setRotation(q);
}

Vector3D Transform::up() const { return rotation().rotate(Vector3D(0.0f, 1.0f, 0.0f)); }

Vector3D Transform::forward() const { return rotation().rotate(Vector3D(0.0f, 0.0f, -1.0f)); }

void Transform::compose(const Transform& child) {
    // Copied because setRotation below replaces m_rotation, which rotation() returns by reference;
    // the child's offset is rotated by the parent's rotation.
    const Quaternion parentRotation = rotation();
    m_translation += parentRotation.rotate(child.m_translation);
    setRotation(parentRotation * child.rotation());
}

Vector3D Transform::toWorld(const Vector3D& p) const { return rotateDirection(p) + m_translation; }

Vector3D Transform::toLocal(const Vector3D& p) const { return rotateBack(p - m_translation); }

Vector3D Transform::rotateDirection(const Vector3D& v) const {
    // Testing angle() skips building and applying the quaternion for unrotated transforms; it may
    // first refresh axis and angle from the quaternion.
    if (angle() == 0.0f) return v;
    return rotation().rotate(v);
}

Vector3D Transform::rotateBack(const Vector3D& v) const {
    if (angle() == 0.0f) return v;
    Quaternion back = rotation();
    // For a unit quaternion the conjugate is the inverse rotation.
    back.conjugate();
    return back.rotate(v);
}

bool Transform::isIdentity() const {
    return m_translation == Vector3D() && axis() == Vector3D(0.0f, 1.0f, 0.0f) && angle() == 0.0f;
}

void Transform::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::Transform::read";
    readVector3D(dictionary, transform_keys::translationKey(), m_translation, reader);
    float degrees = 0.0f;
    if (readNumber(dictionary, transform_keys::angleKey(), degrees, reader)) setAngle(degrees);
    Vector3D axisRead;
    if (readVector3D(dictionary, transform_keys::axisKey(), axisRead, reader)) {
        // Normalised before storing, so a script axis of (0, 2, 0) becomes (0, 1, 0).
        axisRead.normalize();
        setAxis(axisRead);
    }
}

void Transform::write(bang::Dictionary& dictionary) const {
    if (m_translation != Vector3D()) dictionary.insert(transform_keys::translationKey(), m_translation.toArray());
    // axis() and angle() may first refresh the axis form from the quaternion.
    if (axis() != Vector3D()) dictionary.insert(transform_keys::axisKey(), axis().toArray());
    if (angle() != 0.0f) dictionary.insert(transform_keys::angleKey(), bang::Token(angle()));
}

bool Transform::serialize(std::FILE* file) const {
    const float values[11] = {m_translation.x, m_translation.y, m_translation.z, m_axis.x, m_axis.y, m_axis.z,
                              m_angle,         m_rotation.x,    m_rotation.y,    m_rotation.z, m_rotation.w};
    // 11 floats of 4 bytes plus the flag byte make the 45 bytes deserialize takes.
    return writeFloats(values, 11, file) && file::serializeUChar(m_flags, file);
}

bool Transform::deserialize(file::BufferBinary& buffer) {
    const char16_t* function = u"math::Transform::deserialize";
    RecordReader record;
    // The whole record is taken before any field is decoded, so a short buffer changes nothing.
    if (!record.take(buffer, 45, function)) return false;
    const Vector3D translation = record.nextVector3D();
    const Vector3D axis = record.nextVector3D();
    const float angle = record.nextFloat();
    const float x = record.nextFloat();
    const float y = record.nextFloat();
    const float z = record.nextFloat();
    const float w = record.nextFloat();
    const std::uint8_t flags = record.nextByte();
    // Neither form current would leave nothing to refresh from; members are assigned only after
    // this check, so a failure leaves the transform unchanged.
    if ((flags & (AXIS_ANGLE_BIT | QUATERNION_BIT)) == 0) {
        file::reportFailedTransfer(function, u"flags mark a current rotation");
        return false;
    }
    m_translation = translation;
    m_axis = axis;
    m_angle = angle;
    m_rotation = Quaternion(x, y, z, w);
    m_flags = flags;
    return true;
}

}  // namespace math
