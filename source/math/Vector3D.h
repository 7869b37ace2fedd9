#pragma once
// math::Vector3D: three floats, the coordinate of the island world and of all
// 3D scenes (right-handed, y up).
//
// External forms: a text form for messages, a script form (an array of three
// numbers) and a binary form (three little-endian floats, no header).

#include <cstdio>

class String;
namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

namespace math {

class Vector3D {
public:
    Vector3D() = default;
    Vector3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    // Plain three-float copies from `other`.
    void copy(const Vector3D& other) { *this = other; }
    void assign(const Vector3D& other) { *this = other; }

    Vector3D operator+(const Vector3D& o) const { return Vector3D(x + o.x, y + o.y, z + o.z); }
    Vector3D operator-(const Vector3D& o) const { return Vector3D(x - o.x, y - o.y, z - o.z); }
    Vector3D& operator+=(const Vector3D& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3D& operator-=(const Vector3D& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3D& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    // No zero test: division follows IEEE arithmetic.
    Vector3D& operator/=(float f) {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }
    Vector3D& operator*=(const Vector3D& o) {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        return *this;
    }
    Vector3D& operator/=(const Vector3D& o) {
        x /= o.x;
        y /= o.y;
        z /= o.z;
        return *this;
    }
    // Multiplies each component by its own factor.
    void scale(float sx, float sy, float sz) {
        x *= sx;
        y *= sy;
        z *= sz;
    }
    // Exact float comparison of all three.
    bool operator==(const Vector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3D& o) const { return !(*this == o); }

    float dot(const Vector3D& o) const { return x * o.x + y * o.y + z * o.z; }
    // this x other.
    Vector3D cross(const Vector3D& o) const {
        return Vector3D(y * o.z - o.y * z, z * o.x - o.z * x, o.y * x - y * o.x);
    }
    float lengthSquared() const { return dot(*this); }
    // 0 for the zero vector.
    float length() const;
    // Divides by the length unless it is 0 (then unchanged); returns the length
    // the vector had.
    float normalize();
    // Multiplies by inverseSqrt of the squared length, unless that is 0.
    void normalizeFast();

    // other * (this . other / other . other); the zero vector when other is zero.
    Vector3D projectOnto(const Vector3D& other) const;
    // Mirrors this vector across `axis`, keeping its length; returns the cosine
    // between the mirrored direction and the axis.
    float reflect(const Vector3D& axis);
    // The angle in degrees between two unit vectors (dot product clamped to [-1, 1]).
    float angleBetweenUnit(const Vector3D& other) const;
    // A random unit vector, uniform on the sphere, from two draws of randomFloat.
    void setRandomDirection();

    // "%.2f,%.2f,%.2f"
    String toString() const;
    // A literal array token of three numbers [x y z].
    bang::Token toArray() const;
    // Reads elements 0 to 2 of an array token. A value that is not an array of
    // at least three numbers leaves the vector unchanged, logs one line and
    // returns false.
    bool fromArray(const bang::Token& token);
    // 12 bytes: x, y, z. A failed write is logged; returns whether it succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 12 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// v * factor, as a new vector.
inline Vector3D scaled(Vector3D v, float factor) {
    v *= factor;
    return v;
}

}  // namespace math

namespace bang {
// A token holding toArray of the vector.
Token makeVector3DToken(const math::Vector3D& vector);
}  // namespace bang
