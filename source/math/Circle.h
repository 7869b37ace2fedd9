#pragma once
// math::Circle: a radius and a centre, as a hit area and for the 2D collision
// tests of the minigame pieces.
//
// Data form: "radius" (a number) and "position" (an array [x y], the centre).

#include "math/Bounds2D.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"

namespace math {

class Circle : public Bounds2D {
public:
    Circle() = default;
    Circle(float radius, const Vector2D& center) : m_radius(radius), m_center(center) {}
    Circle(const Circle& other) = default;
    Circle& operator=(const Circle& other) = default;
    ~Circle() override;

    // "radius" and "position"; an absent key, or one of the wrong type (one
    // log line), leaves its member unchanged.
    void read(const bang::Dictionary& dictionary) override;

    // The rectangle's own test against this circle: touching does not count.
    bool intersects(const Rectangle& rectangle) const override;
    // |c1 - c2|^2 <= (r1 + r2)^2: touching circles intersect.
    bool intersects(const Circle& other) const override;
    // |p - centre|^2 <= radius^2: the rim counts.
    bool contains(const Vector2D& point) const override;
    bool contains(const Point& point) const override;
    // (cx - r, cy - r, 2r, 2r).
    Rectangle boundingRectangle() const override;

    float m_radius = 0.0f;
    Vector2D m_center;
};

}  // namespace math
