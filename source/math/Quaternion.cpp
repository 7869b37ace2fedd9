/*
 * Builds rotations as quaternions from an axis and angle, Euler angles, a rotation matrix or a
 * random draw, reads them back as axis and angle, and composes, blends and applies them. Of the
 * builders, only setFromMatrix calls normalize. rotate and rotateQuaternion use the conjugate as
 * the inverse, so they expect a unit quaternion. The array and binary readers check their input
 * before they assign any field.
 */
#include "math/Quaternion.h"

#include <cmath>

#include "bang/Token.h"
#include "math/ArrayForm.h"
#include "math/BinaryRecord.h"
#include "math/Matrix.h"
#include "math/Numeric.h"
#include "math/Random.h"

namespace math {

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // The vector part is w*o.v + o.w*v + v cross o.v and the scalar part is w*o.w minus the dot
    // product of the vector parts, so the order of the factors matters.
    return Quaternion(w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                      w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - (x * o.x + y * o.y + z * o.z));
}

void Quaternion::conjugate() {
    x = -x;
    y = -y;
    z = -z;
}

void Quaternion::normalize() {
    const float squared = x * x + y * y + z * z + w * w;
    // A zero length is left as it is, which avoids dividing by zero. An exact 1 skips the square
    // root.
    if (squared == 0.0f || squared == 1.0f) return;
    const float length = std::sqrt(squared);
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

void Quaternion::setAxisAngle(const Vector3D& axis, float degrees) {
    setAxisAngleRadians(axis.x, axis.y, axis.z, degrees * DEGREES_TO_RADIANS);
}

void Quaternion::setAxisAngleRadians(double axisX, double axisY, double axisZ, double radians) {
    // Example: axis (0, 0, 1) at 90 degrees gives s = 0.7071 and the result (0, 0, 0.7071,
    // 0.7071). A non-unit axis gives a non-unit quaternion.
    const double half = radians * 0.5;
    const double s = std::sin(half);
    x = static_cast<float>(axisX * s);
    y = static_cast<float>(axisY * s);
    z = static_cast<float>(axisZ * s);
    w = static_cast<float>(std::cos(half));
}

void Quaternion::setEuler(float a, float b, float c) {
    // The product applies its right factor first, so the turn by c about -z acts first, then b
    // about -y, then a about -x.
    Quaternion qa, qb, qc;
    qa.setAxisAngle(Vector3D(-1.0f, 0.0f, 0.0f), a);
    qb.setAxisAngle(Vector3D(0.0f, -1.0f, 0.0f), b);
    qc.setAxisAngle(Vector3D(0.0f, 0.0f, -1.0f), c);
    *this = qa * qb * qc;
}

void Quaternion::setRandom() {
    Vector3D axis;
    axis.setRandomDirection();
    setAxisAngle(axis, randomFloat(-180.0f, 180.0f));
}

void Quaternion::setFromMatrix(const Matrix& matrix) {
    const float* m = matrix.m;
    // m[0], m[5] and m[10] are the diagonal, so t is the trace plus 1, which is 4w^2 for a
    // rotation. The identity gives t = 4, e = 0.25, w = 1 and a zero vector part.
    const float t = m[0] + m[5] + m[10] + 1.0f;
    if (t > 0.00001f) {
        const float e = 0.5f / std::sqrt(t);
        w = 0.25f / e;
        x = (m[9] - m[6]) * e;
        y = (m[2] - m[8]) * e;
        z = (m[4] - m[1]) * e;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const float g = 2.0f * std::sqrt(m[0] + 1.0f - m[5] - m[10]);
        x = g / 4.0f;
        y = (m[1] + m[4]) / g;
        z = (m[2] + m[8]) / g;
        w = (m[9] - m[6]) / g;
    } else if (m[5] > m[10]) {
        const float g = 2.0f * std::sqrt(m[5] + 1.0f - m[0] - m[10]);
        x = (m[1] + m[4]) / g;
        y = g / 4.0f;
        z = (m[6] + m[9]) / g;
        w = (m[2] - m[8]) / g;
    } else {
        const float g = 2.0f * std::sqrt(m[10] + 1.0f - m[0] - m[5]);
        x = (m[2] + m[8]) / g;
        y = (m[6] + m[9]) / g;
        z = g / 4.0f;
        w = (m[4] - m[1]) / g;
    }
    normalize();
}

void Quaternion::getAxisAngle(Vector3D& axis, float& degrees) const {
    // Treating |w| >= 1 as a zero angle keeps acos inside its domain. For example, w = 0.7071
    // gives half = pi/4, which is 90 degrees.
    const double half = std::fabs(w) >= 1.0f ? 0.0 : std::acos(static_cast<double>(w));
    degrees = static_cast<float>(2.0 * half * RADIANS_TO_DEGREES);
    const double s = std::sin(half);
    if (s != 0.0)
        axis.set(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s));
    else
        axis.set(x, y, z);
}

Vector3D Quaternion::axis() const {
    Vector3D result;
    float degrees;
    getAxisAngle(result, degrees);
    return result;
}

float Quaternion::angle() const {
    Vector3D unused;
    float degrees;
    getAxisAngle(unused, degrees);
    return degrees;
}

void Quaternion::slerp(float t, const Quaternion& other) {
    double ox = other.x, oy = other.y, oz = other.z, ow = other.w;
    double c = static_cast<double>(x) * ox + static_cast<double>(y) * oy + static_cast<double>(z) * oz +
               static_cast<double>(w) * ow;
    // q and -q are the same rotation, and flipping other when the dot product is negative makes
    // the blend take the shorter arc.
    if (c < 0.0) {
        c = -c;
        ox = -ox;
        oy = -oy;
        oz = -oz;
        ow = -ow;
    }
    double k0, k1;
    const double td = t;
    // When the two are nearly equal, sin(theta) is near 0, so a linear blend replaces the
    // division. Otherwise, c = 0 and t = 0.5 give theta = pi/2 and both weights 0.7071.
    if (1.0 - c > 0.0001) {
        const double theta = std::acos(c);
        const double s = std::sin(theta);
        k0 = std::sin((1.0 - td) * theta) / s;
        k1 = std::sin(td * theta) / s;
    } else {
        k0 = 1.0 - td;
        k1 = td;
    }
    x = static_cast<float>(k0 * x + k1 * ox);
    y = static_cast<float>(k0 * y + k1 * oy);
    z = static_cast<float>(k0 * z + k1 * oz);
    w = static_cast<float>(k0 * w + k1 * ow);
}

Vector3D Quaternion::rotate(const Vector3D& v) const {
    Quaternion inverse = *this;
    inverse.conjugate();
    // v enters as a pure quaternion with w = 0. The vector part of q v q* is the turned vector,
    // and it is correct only for a unit q.
    const Quaternion turned = *this * Quaternion(v.x, v.y, v.z, 0.0f) * inverse;
    return Vector3D(turned.x, turned.y, turned.z);
}

Quaternion Quaternion::rotateQuaternion(const Quaternion& p) const {
    Quaternion inverse = *this;
    inverse.conjugate();
    return *this * p * inverse;
}

bang::Token Quaternion::toArray() const {
    const float values[4] = {x, y, z, w};
    return makeNumberArray(values, 4);
}

bool Quaternion::fromArray(const bang::Token& token) {
    // Fields are assigned only after the check, so a rejected token leaves the quaternion
    // unchanged.
    if (!isNumberArray(token, 4, u"math::Quaternion::fromArray")) return false;
    const bang::Array& array = token.array();
    x = array.get(0).number();
    y = array.get(1).number();
    z = array.get(2).number();
    w = array.get(3).number();
    return true;
}

bool Quaternion::serialize(std::FILE* file) const {
    const float values[4] = {x, y, z, w};
    return writeFloats(values, 4, file);
}

bool Quaternion::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    // The 16 bytes are read as four floats, in the x, y, z, w order that serialize writes.
    if (!record.take(buffer, 16, u"math::Quaternion::deserialize")) return false;
    x = record.nextFloat();
    y = record.nextFloat();
    z = record.nextFloat();
    w = record.nextFloat();
    return true;
}

void lookAtAxisAngle(const Vector3D& direction, const Vector3D& up, Vector3D& axis, float& degrees) {
    // The look-at rotation is built as a matrix and then converted, so the result is normalised by
    // setFromMatrix.
    Matrix m;
    m.setLookAt(direction, up);
    Quaternion q;
    q.setFromMatrix(m);
    q.getAxisAngle(axis, degrees);
}

}  // namespace math
