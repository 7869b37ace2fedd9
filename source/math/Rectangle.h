#pragma once
// math::Rectangle: an axis-aligned rectangle, corner (m_x, m_y) and size
// (m_w, m_h), used as a hit area, a screen rectangle, a viewport and a
// bounding rectangle.
//
// A width or height may be negative. Only the include operations and
// contains(const Circle&) normalise it; every other test takes the fields as
// they stand.
//
// External forms:
//   data    a dictionary read by read() (see there); write() gives "x" "y" "w" "h"
//   script  an array of four numbers [x y w h]
//   binary  16 bytes: x, y, w, h as little-endian floats, no header

#include <cstdio>

#include "math/Bounds2D.h"
#include "math/Vector2D.h"

namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

namespace math {

class Rectangle : public Bounds2D {
public:
    Rectangle() = default;
    Rectangle(float x, float y, float w, float h) : m_x(x), m_y(y), m_w(w), m_h(h) {}
    Rectangle(const Rectangle& other) = default;
    Rectangle& operator=(const Rectangle& other) = default;
    ~Rectangle() override;

    void set(float x, float y, float w, float h) {
        m_x = x;
        m_y = y;
        m_w = w;
        m_h = h;
    }
    // All four fields exactly equal.
    bool operator==(const Rectangle& other) const {
        return m_x == other.m_x && m_y == other.m_y && m_w == other.m_w && m_h == other.m_h;
    }

    float right() const { return m_x + m_w; }
    float bottom() const { return m_y + m_h; }
    // Adds v to the corner.
    void move(const Vector2D& v) {
        m_x += v.x;
        m_y += v.y;
    }
    // Scales corner and size.
    Rectangle& operator*=(float factor);

    // Reads, in this order (each key optional):
    //   "size" [w h];  "centered" (a symbol, default true: anything but `false`
    //   is true) puts the corner at (-w/2, -h/2) around the origin;
    //   "position" [x y] sets the corner; "centerPosition" [x y] sets the
    //   corner to the centre minus half the size; then "x", "y", "w", "h"
    //   (numbers) each override their field.
    // A value of the wrong type counts as absent (one log line).
    void read(const bang::Dictionary& dictionary) override;
    // Inserts "x", "y", "w" and "h" as numbers, always all four.
    void write(bang::Dictionary& dictionary) const;

    // Closed overlap on both axes: touching edges intersect.
    bool intersects(const Rectangle& other) const override;
    // squaredDistanceTo(centre) < radius^2: a circle that only touches does not.
    bool intersects(const Circle& circle) const override;
    // x <= px <= x + w and y <= py <= y + h: edges included.
    bool contains(const Vector2D& point) const override;
    bool contains(const Point& point) const override;
    // The circle's bounding square lies within the rectangle, edges included.
    bool contains(const Circle& circle) const;
    Rectangle boundingRectangle() const override { return *this; }

    // Squared distance from a point to the rectangle; 0 inside.
    float squaredDistanceTo(const Vector2D& point) const;

    // Normalise the size to be non-negative, then grow to cover the point,
    // the circle's bounding square or the other rectangle.
    void include(const Vector2D& point);
    void include(const Circle& circle);
    void include(const Rectangle& other);

    // A literal array token of the four numbers [x y w h].
    bang::Token toArray() const;
    // Reads elements 0 to 3. A value that is not an array of at least four
    // numbers leaves the rectangle unchanged, logs one line and returns false.
    bool fromArray(const bang::Token& token);
    // 16 bytes. Returns whether the write succeeded (a failure is logged).
    bool serialize(std::FILE* file) const;
    // Fewer than 16 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_w = 0.0f;
    float m_h = 0.0f;

private:
    // Makes w and h non-negative, keeping the covered area.
    void normalize();
    // Grows the span [start, start + size] to cover [lo, hi].
    static void includeSpan(float& start, float& size, float lo, float hi);
};

}  // namespace math
