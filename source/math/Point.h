#pragma once
// math::Point: two signed 32-bit integers (x, y), for pixel and cell positions.
//
// External forms: a text form "%d,%d", a script form (an array of two numbers)
// and a binary form (two little-endian signed 32-bit integers, no header).

#include <cstdint>
#include <cstdio>

class String;
namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

namespace math {

class Point {
public:
    Point() = default;
    Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    void set(std::int32_t x_, std::int32_t y_) {
        x = x_;
        y = y_;
    }

    // Component-wise, with 32-bit wrap-around.
    Point operator+(const Point& o) const;
    Point operator-(const Point& o) const;
    Point& operator+=(const Point& o);
    Point& operator-=(const Point& o);
    // x1 * x2 + y1 * y2 as a signed 32-bit integer (wrapping).
    std::int32_t dot(const Point& o) const;
    // Each component becomes (component * factor) truncated toward zero.
    Point& operator*=(float factor);
    // Component-wise product (wrapping).
    Point& operator*=(const Point& o);
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }

    // "%d,%d"
    String toString() const;
    // A literal array token of two numbers [x y].
    bang::Token toArray() const;
    // Reads elements 0 and 1, each truncated toward zero. A value that is not an
    // array of at least two numbers leaves the point unchanged, logs one line
    // and returns false.
    bool fromArray(const bang::Token& token);
    // 8 bytes: x, y. Returns whether the write succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 8 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    std::int32_t x = 0;
    std::int32_t y = 0;
};

}  // namespace math
