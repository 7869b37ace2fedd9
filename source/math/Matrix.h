#pragma once
// math::Matrix: a 4 x 4 matrix of floats for the camera, projection and model
// transforms.
//
// Layout, fixed throughout the program: the elements are stored row by row,
// m[4 r + c] being row r, column c. Points are column vectors multiplied on the
// right (x' = m[0] x + m[1] y + m[2] z + m[3]), so the translation sits in m[3],
// m[7], m[11] and m[12..15] is the projective row. The product A * B applies B
// first. Angles are in degrees. Projections look down -z and map depth to 0 at
// the near plane and 1 at the far plane.
//
// Script form: an array of the 16 numbers in storage order. Binary form: the 16
// floats in storage order, little-endian.

#include <cstdio>

class String;
namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

namespace math {

class Quaternion;
class Vector2D;
class Vector3D;

class Matrix {
public:
    // The identity.
    Matrix() { setIdentity(); }

    void setIdentity();
    // All 16 elements exactly equal.
    bool operator==(const Matrix& other) const;

    // The rotation whose columns are c, b and a (in that order, not
    // normalised); no translation.
    void setBasis(const Vector3D& a, const Vector3D& b, const Vector3D& c);
    // The rotation turning the z axis onto the direction, x = up x z; the
    // identity when the direction is parallel to up.
    void setLookAt(const Vector3D& direction, const Vector3D& up);
    // The rotation of a unit quaternion; no translation.
    void setRotation(const Quaternion& q);
    // Rx(-a) * Ry(-b) * Rz(-c): the same rotation as Quaternion::setEuler.
    void setRotationEuler(float a, float b, float c);
    // The identity with the translation in m[3], m[7], m[11].
    void setTranslation(float x, float y, float z);
    void setTranslation(const Vector3D& v);
    // The identity with the diagonal x, y, z.
    void setScale(float x, float y, float z);
    void setScale(const Vector3D& v);
    void setOrthographic(float width, float height, float nearPlane, float farPlane);
    // Field-of-view angles in degrees.
    void setPerspective(float fovX, float fovY, float nearPlane, float farPlane);
    // The view matrix of an eye looking along `direction`.
    void setCamera(const Vector3D& eye, const Vector3D& direction, const Vector3D& up);

    // this * other: other is applied first.
    Matrix operator*(const Matrix& other) const;

    // The point as (x, y, z, 1), divided by w when |w| > 0.0001.
    Vector3D transformPoint(const Vector3D& p) const;
    // The same for (x, y, 0, 1).
    Vector2D transformPoint(const Vector2D& p) const;

    void transpose();
    // Inverts a matrix that keeps its translation in m[12], m[13], m[14] (the
    // transposed layout). False, the matrix unchanged, unless m[15] is 1 and
    // m[3], m[7], m[11] are 0 (within 0.001). A singular matrix is not detected.
    bool invertAffine();

    // A literal array token of the 16 numbers.
    bang::Token toArray() const;
    // Reads 16 numbers; anything else leaves the matrix unchanged, logs one line
    // and returns false.
    bool fromArray(const bang::Token& token);
    // 64 bytes. Returns whether the write succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 64 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    float m[16];
};

}  // namespace math
