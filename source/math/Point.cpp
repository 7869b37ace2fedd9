/*
 * Integer point arithmetic done on unsigned copies, so overflow wraps with defined behaviour, plus
 * conversions to text, to a number-array token and to an 8-byte binary record.
 */
#include "math/Point.h"

#include "file/Serialization.h"
#include "math/ArrayForm.h"
#include "math/Numeric.h"
#include "platform/Format.h"
#include "string/XString.h"

namespace math {

namespace {
// Unsigned arithmetic wraps modulo 2^32, and converting back gives the two's-complement value, so
// INT32_MAX + 1 comes out as INT32_MIN.
std::int32_t wrapped(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::uint32_t bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }
}  // namespace

Point Point::operator+(const Point& o) const { return Point(wrapped(bits(x) + bits(o.x)), wrapped(bits(y) + bits(o.y))); }

Point Point::operator-(const Point& o) const { return Point(wrapped(bits(x) - bits(o.x)), wrapped(bits(y) - bits(o.y))); }

Point& Point::operator+=(const Point& o) {
    *this = *this + o;
    return *this;
}

Point& Point::operator-=(const Point& o) {
    *this = *this - o;
    return *this;
}

std::int32_t Point::dot(const Point& o) const { return wrapped(bits(x) * bits(o.x) + bits(y) * bits(o.y)); }

Point& Point::operator*=(float factor) {
    // Example: (7, -3) * 0.5 gives (3, -1). A product beyond the int range becomes INT32_MIN
    // through truncateToInt, and components above 2^24 in magnitude already lose low bits when
    // converted to float.
    x = truncateToInt(static_cast<float>(x) * factor);
    y = truncateToInt(static_cast<float>(y) * factor);
    return *this;
}

Point& Point::operator*=(const Point& o) {
    x = wrapped(bits(x) * bits(o.x));
    y = wrapped(bits(y) * bits(o.y));
    return *this;
}

String Point::toString() const {
    char16_t buffer[256];
    platform::formatInto(buffer, 256, u"%d,%d", x, y);
    return String(buffer);
}


bang::Token Point::toArray() const {
    const float values[2] = {static_cast<float>(x), static_cast<float>(y)};
    return makeNumberArray(values, 2);
}

bool Point::fromArray(const bang::Token& token) {
    if (!isNumberArray(token, 2, u"math::Point::fromArray")) return false;
    const bang::Array& array = token.array();
    set(array.get(0).asInt(), array.get(1).asInt());
    return true;
}


bool Point::serialize(std::FILE* file) const {
    const std::int32_t values[2] = {x, y};
    // A null file gives false and nothing is written.
    return file && std::fwrite(values, sizeof(std::int32_t), 2, file) == 2;
}

bool Point::deserialize(file::BufferBinary& buffer) {
    // Reading into a temporary means a short read leaves x and y unchanged.
    std::int32_t values[2];
    if (!buffer.readBytes(values, sizeof(std::int32_t) * 2)) {
        file::reportFailedTransfer(u"math::Point::deserialize", u"buffer.readBytes( &x, sizeof( x ) * 2 )");
        return false;
    }
    set(values[0], values[1]);
    return true;
}

}  // namespace math
