#pragma once
// math::Transform: a translation plus a rotation, the placement of every scene
// node and minigame piece. The rotation is held as an axis and an angle
// (degrees) or as a quaternion; setting one form makes the other stale, and
// reading a stale form recomputes it from the current one. The transforming
// operations skip the rotation when the angle is 0.
//
// Script form: a dictionary with "translation", "angle" and "axis".
// Binary form: translation, axis, angle, quaternion (x, y, z, w) as
// little-endian floats, then the flag byte: 45 bytes.

#include <cstdint>
#include <cstdio>

#include "math/Quaternion.h"
#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}

namespace math {

class Transform {
public:
    // Flag bits: which rotation forms are up to date (at least one always is).
    enum : unsigned { AXIS_ANGLE_CURRENT = 0, QUATERNION_CURRENT = 1 };

    // No translation, axis (0, 1, 0), angle 0, identity quaternion; axis and
    // angle current.
    Transform();

    const Vector3D& translation() const { return m_translation; }
    void setTranslation(const Vector3D& translation) { m_translation = translation; }

    // Stores the quaternion (current) and makes axis and angle stale; nothing
    // when the quaternion is current and equal.
    void setRotation(const Quaternion& q);
    // The quaternion, refreshed from axis and angle when stale.
    const Quaternion& rotation() const;
    // Stores the axis as given (current) and makes the quaternion stale; the
    // angle stays what was last stored. Nothing when already current and equal.
    void setAxis(const Vector3D& axis);
    // Stores the angle (current) and makes the quaternion stale; the axis stays
    // what was last stored. Nothing when already current and equal.
    void setAngle(float degrees);
    // Stores the quaternion's axis and angle (setAxis, then setAngle), so that
    // axis and angle are current and the quaternion is stale.
    void setAxisAngleOf(const Quaternion& q);
    // Axis and angle, refreshed from the quaternion when stale.
    const Vector3D& axis() const;
    float angle() const;

    // The rotation whose matrix has the columns b, c, a.
    void setRotationFromBasis(const Vector3D& a, const Vector3D& b, const Vector3D& c);
    // setRotation of Quaternion::setEuler(a, b, c).
    void setRotationFromEuler(float a, float b, float c);

    // The rotation applied to (0, 1, 0) and to (0, 0, -1).
    Vector3D up() const;
    Vector3D forward() const;

    // Places `child` (given relative to this transform) into this transform's
    // frame: this becomes the child's transform in the parent's space.
    void compose(const Transform& child);
    // A local point into the parent's space, and back.
    Vector3D toWorld(const Vector3D& p) const;
    Vector3D toLocal(const Vector3D& p) const;
    // Directions: rotated, or rotated back; no translation.
    Vector3D rotateDirection(const Vector3D& v) const;
    Vector3D rotateBack(const Vector3D& v) const;

    // No translation, the axis exactly (0, 1, 0) and the angle 0.
    bool isIdentity() const;

    // "translation" (three numbers), "angle" (through setAngle), "axis" (three
    // numbers, normalised, through setAxis), each only when present.
    void read(const bang::Dictionary& dictionary);
    // "translation" unless zero, "axis" unless the zero vector, "angle" unless 0.
    void write(bang::Dictionary& dictionary) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 45 bytes left, or a flag byte marking neither form current:
    // unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    // Bit n (taken modulo 32) of the flag byte.
    void setFlag(unsigned n) { m_flags = static_cast<std::uint8_t>(m_flags | bit(n)); }
    bool testFlag(unsigned n) const { return (m_flags & bit(n)) != 0; }
    void clearFlag(unsigned n) { m_flags = static_cast<std::uint8_t>(m_flags & ~bit(n)); }
    std::uint8_t flags() const { return m_flags; }

private:
    static unsigned bit(unsigned n) { return 1u << (n % 32); }

    Vector3D m_translation;
    // The rotation forms are refreshed lazily, also through const accessors.
    mutable Vector3D m_axis;
    mutable float m_angle = 0.0f;
    mutable Quaternion m_rotation;
    mutable std::uint8_t m_flags;
};

}  // namespace math
