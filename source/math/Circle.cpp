/*
 * Circle hit and overlap tests on squared lengths, its bounding rectangle, and its data form.
 */
#include "math/Circle.h"

#include "bang/Token.h"
#include "math/DictionaryForm.h"
#include "math/Point.h"

namespace math {

Circle::~Circle() = default;

void Circle::read(const bang::Dictionary& dictionary) {
    static const Symbol RADIUS(u"radius");
    static const Symbol POSITION(u"position");
    const char16_t* reader = u"math::Circle::read";
    readNumber(dictionary, RADIUS, m_radius, reader);
    readVector2D(dictionary, POSITION, m_center, reader);
}

// Delegated, so a circle-rectangle overlap gives one answer whichever side is asked.
bool Circle::intersects(const Rectangle& rectangle) const { return rectangle.intersects(*this); }

bool Circle::intersects(const Circle& other) const {
    const float reach = m_radius + other.m_radius;
    // Squared lengths avoid a square root; example: centres 3 apart with radii 1 and 2 give 9 <=
    // 9, true.
    return (m_center - other.m_center).lengthSquared() <= reach * reach;
}

bool Circle::contains(const Vector2D& point) const {
    const float radiusSquared = m_radius * m_radius;
    return (point - m_center).lengthSquared() <= radiusSquared;
}

bool Circle::contains(const Point& point) const {
    // Converts the point's coordinates to float and uses the vector test.
    return contains(Vector2D(static_cast<float>(point.x), static_cast<float>(point.y)));
}

Rectangle Circle::boundingRectangle() const {
    return Rectangle(m_center.x - m_radius, m_center.y - m_radius, 2.0f * m_radius, 2.0f * m_radius);
}

}  // namespace math
