/*
 * Implements the rectangle's hit tests, its growth and its dictionary, array and binary forms. The
 * tests read the fields as they stand. include first normalises the size and then widens each axis
 * through includeSpan, which needs a non-negative size. The array and binary readers check their
 * input before calling set, so a failure leaves the rectangle unchanged.
 */
#include "math/Rectangle.h"

#include <algorithm>

#include "bang/Token.h"
#include "file/Serialization.h"
#include "math/ArrayForm.h"
#include "math/Circle.h"
#include "math/DictionaryForm.h"
#include "math/Point.h"

namespace math {

namespace {

const Symbol& sizeKey() {
    static const Symbol key(u"size");
    return key;
}
const Symbol& centeredKey() {
    static const Symbol key(u"centered");
    return key;
}
const Symbol& positionKey() {
    static const Symbol key(u"position");
    return key;
}
const Symbol& centerPositionKey() {
    static const Symbol key(u"centerPosition");
    return key;
}
const Symbol& xKey() {
    static const Symbol key(u"x");
    return key;
}
const Symbol& yKey() {
    static const Symbol key(u"y");
    return key;
}
const Symbol& wKey() {
    static const Symbol key(u"w");
    return key;
}
const Symbol& hKey() {
    static const Symbol key(u"h");
    return key;
}

const char16_t* const RECTANGLE_READER = u"math::Rectangle::read";

}  // namespace

Rectangle::~Rectangle() = default;

Rectangle& Rectangle::operator*=(float factor) {
    m_x *= factor;
    m_y *= factor;
    m_w *= factor;
    m_h *= factor;
    return *this;
}

void Rectangle::read(const bang::Dictionary& dictionary) {
    Vector2D size(m_w, m_h);
    Vector2D corner(m_x, m_y);
    // This defaults to true, so a dictionary with only "size" [4 2] gives the corner (-2, -1),
    // centred on the origin.
    bool centered = true;

    // Size is read first because both the centred corner and "centerPosition" use it. With
    // "centered" false and no position, the corner keeps its current value.
    readVector2D(dictionary, sizeKey(), size, RECTANGLE_READER);
    if (const bang::Token* value = lookupOfType(dictionary, centeredKey(), bang::TYPE_SYMBOL, RECTANGLE_READER))
        centered = value->asBool();
    if (centered) corner.set(-size.x / 2.0f, -size.y / 2.0f);
    readVector2D(dictionary, positionKey(), corner, RECTANGLE_READER);
    Vector2D center;
    // This is read after "position", so "centerPosition" wins when both keys are present.
    if (readVector2D(dictionary, centerPositionKey(), center, RECTANGLE_READER))
        corner.set(center.x - size.x / 2.0f, center.y - size.y / 2.0f);

    set(corner.x, corner.y, size.x, size.y);
    // The single-number keys are applied last and override whatever the vector keys set.
    readNumber(dictionary, xKey(), m_x, RECTANGLE_READER);
    readNumber(dictionary, yKey(), m_y, RECTANGLE_READER);
    readNumber(dictionary, wKey(), m_w, RECTANGLE_READER);
    readNumber(dictionary, hKey(), m_h, RECTANGLE_READER);
}

void Rectangle::write(bang::Dictionary& dictionary) const {
    dictionary.insert(xKey(), bang::Token(m_x));
    dictionary.insert(yKey(), bang::Token(m_y));
    dictionary.insert(wKey(), bang::Token(m_w));
    dictionary.insert(hKey(), bang::Token(m_h));
}

bool Rectangle::intersects(const Rectangle& other) const {
    // The overlap is closed: (0, 0, 1, 1) and (1, 0, 1, 1) share an edge and count as
    // intersecting.
    return other.m_x + other.m_w >= m_x && other.m_x <= m_x + m_w && other.m_y + other.m_h >= m_y &&
           other.m_y <= m_y + m_h;
}

bool Rectangle::intersects(const Circle& circle) const {
    return squaredDistanceTo(circle.m_center) < circle.m_radius * circle.m_radius;
}

bool Rectangle::contains(const Vector2D& point) const {
    return m_x <= point.x && point.x <= m_x + m_w && m_y <= point.y && point.y <= m_y + m_h;
}

bool Rectangle::contains(const Point& point) const {
    return contains(Vector2D(static_cast<float>(point.x), static_cast<float>(point.y)));
}

bool Rectangle::contains(const Circle& circle) const {
    // Taking the min and max gives the true edges even when the width or height is negative.
    const float left = std::min(m_x, m_x + m_w);
    const float right = std::max(m_x, m_x + m_w);
    const float top = std::min(m_y, m_y + m_h);
    const float bottom = std::max(m_y, m_y + m_h);
    const Vector2D& c = circle.m_center;
    const float r = circle.m_radius;
    return c.x - r >= left && c.x + r <= right && c.y - r >= top && c.y + r <= bottom;
}

float Rectangle::squaredDistanceTo(const Vector2D& point) const {
    // Example: the rectangle (0, 0, 2, 2) and the point (5, -1) give dx = 3 and dy = -1, so the
    // result is 10.
    float dx = 0.0f;
    if (point.x < m_x)
        dx = point.x - m_x;
    else if (point.x > m_x + m_w)
        dx = point.x - (m_x + m_w);
    float dy = 0.0f;
    if (point.y < m_y)
        dy = point.y - m_y;
    else if (point.y > m_y + m_h)
        dy = point.y - (m_y + m_h);
    return dx * dx + dy * dy;
}

void Rectangle::normalize() {
    // Example: x = 5 and w = -3 become x = 2 and w = 3, which covers the same span.
    if (m_w < 0.0f) {
        m_x += m_w;
        m_w = -m_w;
    }
    if (m_h < 0.0f) {
        m_y += m_h;
        m_h = -m_h;
    }
}

void Rectangle::includeSpan(float& start, float& size, float lo, float hi) {
    // The far end grows first. Then a start beyond lo moves to lo while start + size keeps the far
    // end. Example: start 0, size 2, lo -1 and hi 5 give size 5, then start -1 and size 6.
    if (start + size < hi) size = hi - start;
    if (start > lo) {
        size = start + size - lo;
        start = lo;
    }
}

void Rectangle::include(const Vector2D& point) {
    normalize();
    // A point is treated as a span of zero length, with lo equal to hi.
    includeSpan(m_x, m_w, point.x, point.x);
    includeSpan(m_y, m_h, point.y, point.y);
}

void Rectangle::include(const Circle& circle) {
    normalize();
    const Vector2D& c = circle.m_center;
    const float r = circle.m_radius;
    includeSpan(m_x, m_w, c.x - r, c.x + r);
    includeSpan(m_y, m_h, c.y - r, c.y + r);
}

void Rectangle::include(const Rectangle& other) {
    normalize();
    Rectangle o = other;
    // A normalised copy lets other stay const and makes a negative size cover the correct span.
    o.normalize();
    includeSpan(m_x, m_w, o.m_x, o.m_x + o.m_w);
    includeSpan(m_y, m_h, o.m_y, o.m_y + o.m_h);
}

bang::Token Rectangle::toArray() const {
    const float values[4] = {m_x, m_y, m_w, m_h};
    return makeNumberArray(values, 4);
}

bool Rectangle::fromArray(const bang::Token& token) {
    if (!isNumberArray(token, 4, u"math::Rectangle::fromArray")) return false;
    const bang::Array& array = token.array();
    set(array.get(0).number(), array.get(1).number(), array.get(2).number(), array.get(3).number());
    return true;
}

bool Rectangle::serialize(std::FILE* file) const {
    const float values[4] = {m_x, m_y, m_w, m_h};
    // A null file counts as a failed write. The floats are written as raw bytes in x, y, w, h
    // order.
    if (!file || std::fwrite(values, sizeof(float), 4, file) != 4) {
        file::reportFailedTransfer(u"math::Rectangle::serialize", u"fwrite( &m_x, sizeof( float ), 4, file ) == 4");
        return false;
    }
    return true;
}

bool Rectangle::deserialize(file::BufferBinary& buffer) {
    float values[4];
    // Reading into a local array first leaves the fields unchanged when fewer than 16 bytes
    // remain.
    if (!buffer.readBytes(values, sizeof(float) * 4)) {
        file::reportFailedTransfer(u"math::Rectangle::deserialize", u"buffer.readBytes( &m_x, sizeof( float ) * 4 )");
        return false;
    }
    set(values[0], values[1], values[2], values[3]);
    return true;
}

}  // namespace math
