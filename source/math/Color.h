#pragma once
// Color: four floats red, green, blue and alpha, nominally 0..1, the colour value
// of the renderer, the widgets, the particles and the scripts. ColorUB is its
// byte form for vertex data and stored pictures. Both pack into a 32-bit ARGB
// word for the 3D device. HSV conversion changes hue, saturation or value while
// keeping the other two.
//
// External forms of Color: a text form "%.2f,%.2f,%.2f,%.2f", a script form (an
// array of four numbers [r g b a]) and a binary form (four little-endian floats).
// ColorUB has a binary form of four bytes r, g, b, a.

#include <cstdint>
#include <cstdio>

class String;
class ColorUB;
namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

class Color {
public:
    // Opaque white.
    Color() = default;
    constexpr Color(float r, float g, float b, float a) : m_r(r), m_g(g), m_b(b), m_a(a) {}
    // Each byte divided by 255.
    explicit Color(const ColorUB& bytes);

    bool operator==(const Color& o) const { return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
    // Component-wise on all four, alpha included.
    Color& operator+=(const Color& o);
    Color& operator-=(const Color& o);
    Color& operator*=(float f);
    // Component-wise product (modulation).
    Color& operator*=(const Color& o);

    // Each component to [0, 1]; a NaN becomes 0.
    void clamp();
    // r, g and b multiplied by a.
    void premultiplyAlpha();
    // a + (b - a) * t on all four components, then clamped; t is not limited.
    static Color lerp(const Color& a, const Color& b, float t);

    // Hue in degrees (-1 for black), saturation and value of r, g, b.
    void getHSV(float& h, float& s, float& v) const;
    float hue() const;
    float saturation() const;
    float value() const;
    // h clamped to [0, 360] (a NaN hue counts as 0), s and v to [0, 1]; alpha
    // unchanged.
    void setHSV(float h, float s, float v);
    void setHue(float h);
    void setSaturation(float s);
    void setValue(float v);
    static Color fromHSVA(float h, float s, float v, float a);

    // (a*255) << 24 | (r*255) << 16 | (g*255) << 8 | (b*255), each product
    // truncated to an integer, without clamping or masking.
    std::uint32_t toPackedARGB() const;

    String toString() const;
    // A literal array token of four numbers [r g b a].
    bang::Token toArray() const;
    // Reads elements 0 to 3 of an array token. A value that is not an array of
    // at least four numbers leaves the colour unchanged, logs one line and
    // returns false.
    bool fromArray(const bang::Token& token);
    // 16 bytes: r, g, b, a. A failed write is logged; returns whether it succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 16 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    float m_r = 1.0f;
    float m_g = 1.0f;
    float m_b = 1.0f;
    float m_a = 1.0f;
};

// The color that leaves what it modulates unchanged.
inline constexpr Color OPAQUE_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

class ColorUB {
public:
    ColorUB(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each byte is clamp(component * 255, 0, 255) truncated toward zero.
    explicit ColorUB(const Color& color);

    bool operator==(const ColorUB& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    // a << 24 | r << 16 | g << 8 | b
    std::uint32_t toPackedARGB() const;
    // 4 bytes: r, g, b, a. A failed write is logged; returns whether it succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 4 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

namespace math {

// Hue in degrees [0, 360), saturation and value. Black gives s = 0, h = -1; a
// grey (maximum equal to minimum, not 0) gives a NaN hue.
void rgbToHsv(float r, float g, float b, float& h, float& s, float& v);
void hsvToRgb(float h, float s, float v, float& r, float& g, float& b);

}  // namespace math
