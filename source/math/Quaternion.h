#pragma once
// math::Quaternion: a rotation as (x, y, z, w), w last. A turn by angle t about
// a unit axis a is (a sin(t/2), cos(t/2)); vectors are rotated as q v q*; the
// product q1 * q2 applies q2 first. Angles are in degrees unless a name says
// radians.
//
// Script form: an array of the four numbers x, y, z, w. Binary form: the four
// floats, little-endian.

#include <cstdio>

#include "math/Vector3D.h"

namespace math {

class Matrix;

class Quaternion {
public:
    // The identity (0, 0, 0, 1).
    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    Quaternion& operator+=(const Quaternion& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    // All four exactly equal.
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // The Hamilton product this * other.
    Quaternion operator*(const Quaternion& other) const;

    // Negates x, y and z in place.
    void conjugate();
    // Divides by the length, unless the squared length is exactly 0 or 1.
    void normalize();

    // The turn by `degrees` about the axis (not normalised).
    void setAxisAngle(const Vector3D& axis, float degrees);
    void setAxisAngleRadians(double axisX, double axisY, double axisZ, double radians);
    // Q(-x, a) * Q(-y, b) * Q(-z, c): the same rotation as
    // Matrix::setRotationEuler.
    void setEuler(float a, float b, float c);
    // A random unit axis and an angle in [-180, 180].
    void setRandom();
    // The unit quaternion of a rotation matrix.
    void setFromMatrix(const Matrix& m);

    // Angle in degrees in [0, 360]; the axis is the vector part divided by the
    // sine of the half angle, or the vector part itself when that sine is 0 (so
    // the identity gives the axis (0, 0, 0) and the angle 0).
    void getAxisAngle(Vector3D& axis, float& degrees) const;
    Vector3D axis() const;
    float angle() const;

    // Moves this quaternion the fraction t of the way to `other` along the
    // shorter arc (other is negated when the two point apart). Not normalised.
    void slerp(float t, const Quaternion& other);

    // The vector turned by this unit quaternion.
    Vector3D rotate(const Vector3D& v) const;
    // this * p * conjugate(this).
    Quaternion rotateQuaternion(const Quaternion& p) const;

    // A literal array token [x y z w].
    bang::Token toArray() const;
    // Reads four numbers; anything else leaves the quaternion unchanged, logs
    // one line and returns false.
    bool fromArray(const bang::Token& token);
    // 16 bytes. Returns whether the write succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 16 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The axis and angle (degrees) of the rotation Matrix::setLookAt makes.
void lookAtAxisAngle(const Vector3D& direction, const Vector3D& up, Vector3D& axis, float& degrees);

}  // namespace math
