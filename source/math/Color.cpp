/*
 * Arithmetic, HSV conversion, packing, text, array and binary forms for the float Color and the
 * byte ColorUB, plus the free rgbToHsv and hsvToRgb they rely on. The hue, saturation and value
 * accessors each convert the whole colour through rgbToHsv, and the setters convert back through
 * setHSV, which clamps its inputs; alpha never passes through HSV. The compound operators change
 * components without clamping.
 */
#include "math/Color.h"

#include <algorithm>

#include "file/Serialization.h"
#include "math/ArrayForm.h"
#include "math/Interpolation.h"
#include "math/Numeric.h"
#include "platform/Format.h"
#include "string/XString.h"

// ---- Color -----------------------------------------------------------------

Color::Color(const ColorUB& bytes)
    : m_r(bytes.r / 255.0f), m_g(bytes.g / 255.0f), m_b(bytes.b / 255.0f), m_a(bytes.a / 255.0f) {}

Color& Color::operator+=(const Color& o) {
    m_r += o.m_r;
    m_g += o.m_g;
    m_b += o.m_b;
    m_a += o.m_a;
    return *this;
}

Color& Color::operator-=(const Color& o) {
    m_r -= o.m_r;
    m_g -= o.m_g;
    m_b -= o.m_b;
    m_a -= o.m_a;
    return *this;
}

Color& Color::operator*=(float f) {
    m_r *= f;
    m_g *= f;
    m_b *= f;
    m_a *= f;
    return *this;
}

Color& Color::operator*=(const Color& o) {
    m_r *= o.m_r;
    m_g *= o.m_g;
    m_b *= o.m_b;
    m_a *= o.m_a;
    return *this;
}

void Color::clamp() {
    m_r = math::clamp(m_r, 0.0f, 1.0f);
    m_g = math::clamp(m_g, 0.0f, 1.0f);
    m_b = math::clamp(m_b, 0.0f, 1.0f);
    m_a = math::clamp(m_a, 0.0f, 1.0f);
}

// Scales the colour channels by alpha; alpha itself stays as it was.
void Color::premultiplyAlpha() {
    m_r *= m_a;
    m_g *= m_a;
    m_b *= m_a;
}

Color Color::lerp(const Color& a, const Color& b, float t) {
    Color result(a.m_r + (b.m_r - a.m_r) * t, a.m_g + (b.m_g - a.m_g) * t, a.m_b + (b.m_b - a.m_b) * t,
                 a.m_a + (b.m_a - a.m_a) * t);
    // The blend is clamped, so extrapolating with t outside [0, 1] stops at the range: from 0 to 1
    // with t = 2 gives 1.
    result.clamp();
    return result;
}

void Color::getHSV(float& h, float& s, float& v) const { math::rgbToHsv(m_r, m_g, m_b, h, s, v); }

float Color::hue() const {
    float h, s, v;
    getHSV(h, s, v);
    return h;
}

float Color::saturation() const {
    float h, s, v;
    getHSV(h, s, v);
    return s;
}

float Color::value() const {
    float h, s, v;
    getHSV(h, s, v);
    return v;
}

void Color::setHSV(float h, float s, float v) {
    // Inputs are clamped first, so the hue of -1 that rgbToHsv gives for black becomes 0; alpha is
    // untouched.
    math::hsvToRgb(math::clamp(h, 0.0f, 360.0f), math::clamp(s, 0.0f, 1.0f), math::clamp(v, 0.0f, 1.0f), m_r, m_g,
                   m_b);
}

void Color::setHue(float hue) {
    float h, s, v;
    getHSV(h, s, v);
    setHSV(hue, s, v);
}

void Color::setSaturation(float saturation) {
    float h, s, v;
    getHSV(h, s, v);
    setHSV(h, saturation, v);
}

void Color::setValue(float value) {
    float h, s, v;
    getHSV(h, s, v);
    setHSV(h, s, value);
}

Color Color::fromHSVA(float h, float s, float v, float a) {
    Color result;
    result.setHSV(h, s, v);
    // Alpha is stored as given, without clamping.
    result.m_a = a;
    return result;
}

namespace {
std::uint32_t packedByte(float component) {
    // Truncates rather than rounds: 0.5 gives 127, from 127.5.
    return static_cast<std::uint32_t>(math::truncateToInt(component * 255.0f));
}
}  // namespace

std::uint32_t Color::toPackedARGB() const {
    // Alpha in the top byte, then red, green and blue: opaque red gives 0xFFFF0000.
    return (packedByte(m_a) << 24) | (packedByte(m_r) << 16) | (packedByte(m_g) << 8) | packedByte(m_b);
}

String Color::toString() const {
    char16_t buffer[256];
    // Two decimals each, comma-separated, e.g. "1.00,0.50,0.00,1.00"; the casts give %f the double
    // it reads from variadic arguments.
    platform::formatInto(buffer, 256, u"%.2f,%.2f,%.2f,%.2f", static_cast<double>(m_r), static_cast<double>(m_g),
                         static_cast<double>(m_b), static_cast<double>(m_a));
    return String(buffer);
}

bang::Token Color::toArray() const {
    const float values[4] = {m_r, m_g, m_b, m_a};
    return math::makeNumberArray(values, 4);
}

bool Color::fromArray(const bang::Token& token) {
    // When the check fails the components are left unchanged.
    if (!math::isNumberArray(token, 4, u"Color::fromArray")) return false;
    const bang::Array& array = token.array();
    m_r = array.get(0).number();
    m_g = array.get(1).number();
    m_b = array.get(2).number();
    m_a = array.get(3).number();
    return true;
}

bool Color::serialize(std::FILE* file) const {
    const float values[4] = {m_r, m_g, m_b, m_a};
    // All four floats go out in one fwrite of their in-memory bytes; a null file is reported the
    // same way as a short write.
    if (!file || std::fwrite(values, sizeof(float), 4, file) != 4) {
        file::reportFailedTransfer(u"Color::serialize", u"fwrite( &m_r, sizeof( float ), 4, file ) == 4");
        return false;
    }
    return true;
}

bool Color::deserialize(file::BufferBinary& buffer) {
    float values[4];
    // Read into a local first, so a failed read leaves the colour's components unchanged.
    if (!buffer.readBytes(values, sizeof(float) * 4)) {
        file::reportFailedTransfer(u"Color::deserialize", u"buffer.readBytes( &m_r, sizeof( float ) * 4 )");
        return false;
    }
    m_r = values[0];
    m_g = values[1];
    m_b = values[2];
    m_a = values[3];
    return true;
}

// ---- ColorUB -----------------------------------------------------------------

namespace {
unsigned char toByte(float component) {
    // Clamped before the cast: 1.2 gives 255, -0.1 gives 0, 0.5 gives 127.
    return static_cast<unsigned char>(math::clamp(component * 255.0f, 0.0f, 255.0f));
}
}  // namespace

ColorUB::ColorUB(const Color& color)
    : r(toByte(color.m_r)), g(toByte(color.m_g)), b(toByte(color.m_b)), a(toByte(color.m_a)) {}

std::uint32_t ColorUB::toPackedARGB() const {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

bool ColorUB::serialize(std::FILE* file) const {
    const unsigned char values[4] = {r, g, b, a};
    // Bytes go out in r, g, b, a order, the same order deserialize assigns them.
    if (!file || std::fwrite(values, sizeof(unsigned char), 4, file) != 4) {
        file::reportFailedTransfer(u"ColorUB::serialize", u"fwrite( &r, sizeof( unsigned char ), 4, file ) == 4");
        return false;
    }
    return true;
}

bool ColorUB::deserialize(file::BufferBinary& buffer) {
    unsigned char values[4];
    if (!buffer.readBytes(values, sizeof(unsigned char) * 4)) {
        file::reportFailedTransfer(u"ColorUB::deserialize", u"buffer.readBytes( &r, sizeof( unsigned char ) * 4 )");
        return false;
    }
    r = values[0];
    g = values[1];
    b = values[2];
    a = values[3];
    return true;
}

// ---- HSV ---------------------------------------------------------------------

namespace math {

void rgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
    // v is the largest channel and s the spread relative to it; black returns hue -1 and
    // saturation 0.
    const float max = std::max(r, std::max(g, b));
    const float min = std::min(r, std::min(g, b));
    v = max;
    if (max == 0.0f) {
        s = 0.0f;
        h = -1.0f;
        return;
    }
    const float d = max - min;
    s = d / max;
    // The sector follows the largest channel, red starting at 0, green offset by 2 and blue by 4,
    // then scaled to 60 degrees each. Example: (0, 1, 0) gives (0 - 0) / 1 + 2 = 2, so 120.
    if (r == max)
        h = (g - b) / d;
    else if (g != max)
        h = (r - g) / d + 4.0f;
    else
        h = (b - r) / d + 2.0f;
    h *= 60.0f;
    // Wraps negatives from the red sector: (1, 0, 0.5) gives -30, stored as 330.
    if (h < 0.0f) h += 360.0f;
}

void hsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
    // Zero saturation is grey: every channel equals v, whatever the hue.
    if (s == 0.0f) {
        r = g = b = v;
        return;
    }
    // Splits the hue into a 60-degree sector i and the fraction f within it; p, q and t are the
    // channel levels the sector mixes. Example: h = 90, s = 1, v = 1 gives i = 1, f = 0.5, q =
    // 0.5, so (0.5, 1, 0).
    const float sector = h / 60.0f;
    const int i = floorToInt(sector);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        // Any sector other than 0 to 4, sector 5 included, falls here.
        default: r = v, g = p, b = q; break;
    }
}

}  // namespace math
