#pragma once
// math::Vector2D: two floats, the most used value type of the program.
//
// Angles are in degrees; a positive rotation turns (1, 0) towards (0, -1).
// External forms: a text form for messages, a script form (an array of two
// numbers) and a binary form (two little-endian floats, no header).

#include <cstdio>

class String;
namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

namespace math {

class Vector2D {
public:
    Vector2D() = default;
    Vector2D(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    float getX() const { return x; }
    float getY() const { return y; }

    Vector2D operator+(const Vector2D& o) const { return Vector2D(x + o.x, y + o.y); }
    Vector2D operator-(const Vector2D& o) const { return Vector2D(x - o.x, y - o.y); }
    Vector2D& operator+=(const Vector2D& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2D& operator-=(const Vector2D& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2D& operator*=(float f) {
        x *= f;
        y *= f;
        return *this;
    }
    // No zero test: division follows IEEE arithmetic.
    Vector2D& operator/=(float f) {
        x /= f;
        y /= f;
        return *this;
    }
    Vector2D& operator*=(const Vector2D& o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    Vector2D& operator/=(const Vector2D& o) {
        x /= o.x;
        y /= o.y;
        return *this;
    }
    // Exact float comparison.
    bool operator==(const Vector2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2D& o) const { return x != o.x || y != o.y; }

    float dot(const Vector2D& o) const { return x * o.x + y * o.y; }
    // x1 * y2 - y1 * x2: the z of the 3D cross product.
    float cross(const Vector2D& o) const { return x * o.y - y * o.x; }
    float lengthSquared() const { return dot(*this); }
    // 0 for the zero vector.
    float length() const;

    // Divides by the length unless it is 0 (then unchanged); returns the length
    // the vector had.
    float normalize();
    // Multiplies by inverseSqrt of the squared length, unless that is 0.
    void normalizeFast();
    void negate() {
        x = -x;
        y = -y;
    }

    // Turns by `degrees`: x' = x cos a + y sin a, y' = -x sin a + y cos a. An
    // angle of 0 leaves the vector bit for bit unchanged.
    void rotate(float degrees);
    // (x, y) becomes (y, -x): rotate by 90.
    void rotate90() { set(y, -x); }
    // (x, y) becomes (-y, x).
    void rotateMinus90() { set(-y, x); }

    // other * (this . other / other . other); the zero vector when other is zero.
    Vector2D projectOnto(const Vector2D& other) const;
    // Mirrors this vector across `axis`, keeping its length; returns the cosine
    // between the mirrored direction and the axis.
    float reflect(const Vector2D& axis);
    // The angle in [0, 360) by which rotate must turn `other` (a unit vector) to
    // point along this vector.
    float angleTo(const Vector2D& other) const;

    // The unit vector at a whole number of degrees, from a table built on the
    // first call: (cos a, -sin a), so 90 gives (0, -1).
    void setFromAngle(unsigned degrees);
    // setFromAngle of a raw value of the run-time generator mod 360.
    void setRandomDirection();

    // "%.2f,%.2f"
    String toString() const;
    // A literal array token of two numbers [x y].
    bang::Token toArray() const;
    // Reads elements 0 and 1 of an array token. A value that is not an array of
    // at least two numbers leaves the vector unchanged, logs one line and
    // returns false.
    bool fromArray(const bang::Token& token);
    // 8 bytes: x, y. Returns whether the write succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 8 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    float x = 0.0f;
    float y = 0.0f;
};

// v * factor, as a new vector.
inline Vector2D scaled(Vector2D v, float factor) {
    v *= factor;
    return v;
}

}  // namespace math
