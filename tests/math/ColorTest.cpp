/*
 * Tests a floating-point RGBA colour and its byte form: arithmetic on all four channels, clamping
 * and blending, conversion to bytes and to packed ARGB, HSV conversion in both directions and the
 * setters built on it, and the text and script-array forms. Most cases are worked values, so a
 * change to rounding, clamping or the hue sector boundaries shows up as one specific failing
 * colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/Color.h"
#include "math/MathTestSupport.h"
#include "string/StringPrinters.h"

namespace {

using math_test::countLines;
using math_test::expectNear;
using math_test::logOf;
using math_test::numbers;

// Used to check that clamping and byte conversion turn a NaN channel into 0.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(ColorTest, DefaultIsOpaqueWhite) { EXPECT_EQ(Color(), Color(1, 1, 1, 1)); }

TEST(ColorTest, ArithmeticIncludesAlpha) {
    Color c(0.5f, 0.25f, 1.0f, 0.5f);
    c += Color(0.5f, 0.25f, 0.0f, 0.25f);
    EXPECT_EQ(c, Color(1.0f, 0.5f, 1.0f, 0.75f));
    c -= Color(0.5f, 0.5f, 0.5f, 0.5f);
    // The -= gives (0.5, 0, 0.5, 0.25), and doubling that gives (1, 0, 1, 0.5); alpha changes like
    // the other channels.
    c *= 2.0f;
    EXPECT_EQ(c, Color(1.0f, 0.0f, 1.0f, 0.5f));
    c *= Color(0.5f, 1.0f, 0.25f, 0.5f);
    EXPECT_EQ(c, Color(0.5f, 0.0f, 0.25f, 0.25f));
    // Each colour channel is multiplied by the alpha of 0.25, so 0.5 becomes 0.125 and 0.25
    // becomes 0.0625; alpha itself is unchanged.
    c.premultiplyAlpha();
    EXPECT_EQ(c, Color(0.125f, 0.0f, 0.0625f, 0.25f));
    EXPECT_TRUE(Color(1, 1, 1, 0) != Color());
}

TEST(ColorTest, ClampAndLerp) {
    Color c(-0.5f, 2.0f, NaN, 0.5f);
    c.clamp();
    EXPECT_EQ(c, Color(0.0f, 1.0f, 0.0f, 0.5f));

    // A factor of 2 gives the end colour, not a value extrapolated beyond it.
    EXPECT_EQ(Color::lerp(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 2.0f), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
}

TEST(ColorTest, BytesClampAndTruncate) {
    struct Case {
        Color color;
        ColorUB bytes;
    };
    // Channels are scaled by 255 and truncated: 0.5 gives 127.5 and then 127, and 0.999 gives
    // 254.7 and then 254. Values out of range clamp to 0 or 255, and NaN gives 0.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, {255, 127, 0, 255}},
        {{2, -1, 0.999f, 1}, {255, 0, 254, 255}},
        {{NaN, 0.2f, 0.4f, 0.0f}, {0, 51, 102, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(ColorUB(c.color) == c.bytes) << testing::PrintToString(c.color);

    // Going from bytes to floats divides by 255, so 51 gives 0.2 and 102 gives 0.4.
    EXPECT_EQ(Color(ColorUB(255, 51, 0, 102)), Color(1.0f, 0.2f, 0.0f, 0.4f));
}

TEST(ColorTest, PackedARGB) {
    EXPECT_EQ(Color(1, 0, 0, 1).toPackedARGB(), 0xFFFF0000u);
    // Alpha takes the top byte, followed by red, green and blue; 0.5 becomes 0x7F by truncation.
    EXPECT_EQ(Color(0, 0.5f, 1, 0.5f).toPackedARGB(), 0x7F007FFFu);
    EXPECT_EQ(ColorUB(0x12, 0x34, 0x56, 0x78).toPackedARGB(), 0x78123456u);
    EXPECT_EQ(ColorUB(Color(1, 0, 0, 1)).toPackedARGB(), Color(1, 0, 0, 1).toPackedARGB());
}

TEST(ColorTest, RgbToHsv) {
    struct Case {
        float r, g, b;
        float h, s, v;
    };
    // For (0.5, 0.25, 0) the maximum 0.5 is in red and the spread is 0.5, so hue is 60 * 0.25 /
    // 0.5 = 30 and saturation is 0.5 / 0.5 = 1. Black reports a hue of -1, while the grey below
    // reports NaN.
    const Case cases[] = {
        {0, 0, 0, -1, 0, 0},        {1, 0, 0, 0, 1, 1},     {0, 1, 0, 120, 1, 1},  {0, 0, 1, 240, 1, 1},
        {1, 0, 1, 300, 1, 1},       {0.5f, 0.25f, 0, 30, 1, 0.5f}, {1, 1, 0.5f, 60, 0.5f, 1},
    };
    for (const Case& c : cases) {
        float h, s, v;
        math::rgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
    float h, s, v;
    math::rgbToHsv(0.5f, 0.5f, 0.5f, h, s, v);   // grey: no hue
    EXPECT_TRUE(std::isnan(h));
    EXPECT_EQ(s, 0.0f);
}

TEST(ColorTest, HsvToRgbSectors) {
    struct Case {
        float h, s, v;
        float r, g, b;
    };
    // For hue 30 at value 0.5 the position within the first sector is 0.5, so green is 0.5 * (1 -
    // 0.5) = 0.25.
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0},     {60, 1, 1, 1, 1, 0},  {120, 1, 1, 0, 1, 0},  {180, 1, 1, 0, 1, 1},
        {240, 1, 1, 0, 0, 1},   {300, 1, 1, 1, 0, 1}, {30, 1, 0.5f, 0.5f, 0.25f, 0},
        {360, 1, 0.5f, 0.5f, 0, 0.5f},   // hue 360 falls into the last case: (v, p, v)
        {90, 0, 0.3f, 0.3f, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        float r, g, b;
        math::hsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-6f) << c.h;
        EXPECT_NEAR(g, c.g, 1e-6f) << c.h;
        EXPECT_NEAR(b, c.b, 1e-6f) << c.h;
    }
}

TEST(ColorTest, SetHsvClampsAndKeepsAlpha) {
    Color c(0, 0, 0, 0.25f);
    // Hue 400 clamps to 360 and saturation 2 clamps to 1, so both colours equal the last-sector
    // result (v, p, v) = (0.5, 0, 0.5); alpha stays 0.25.
    c.setHSV(400.0f, 2.0f, 0.5f);
    Color same(0, 0, 0, 0.25f);
    same.setHSV(360.0f, 1.0f, 0.5f);
    EXPECT_EQ(c, same);
    EXPECT_EQ(c, Color(0.5f, 0.0f, 0.5f, 0.25f));

    c.setHSV(-20.0f, 1.0f, 1.0f);   // a hue not above 0 counts as 0
    EXPECT_EQ(c, Color(1, 0, 0, 0.25f));

    // With value 0.8 and saturation 0.5 the lowest channel is 0.8 * (1 - 0.5) = 0.4, and hue 120
    // puts the value in green.
    expectNear(Color::fromHSVA(120.0f, 0.5f, 0.8f, 0.3f), Color(0.4f, 0.8f, 0.4f, 0.3f));
}

TEST(ColorTest, ChangingOneOfHueSaturationValue) {
    Color c(1.0f, 0.5f, 0.0f, 0.75f);   // hue 30, saturation 1, value 1
    EXPECT_NEAR(c.hue(), 30.0f, 1e-4f);
    EXPECT_EQ(c.saturation(), 1.0f);
    EXPECT_EQ(c.value(), 1.0f);

    Color hue = c;
    // Each setter changes one HSV component and keeps the other two and the alpha. Hue 210 with
    // saturation 1 and value 1 gives (0, 0.5, 1).
    hue.setHue(210.0f);
    expectNear(hue, Color(0.0f, 0.5f, 1.0f, 0.75f));
    Color saturation = c;
    saturation.setSaturation(0.5f);
    // Saturation 0.5 at hue 30 and value 1 raises blue to 1 - 0.5 = 0.5 and green to 0.75.
    expectNear(saturation, Color(1.0f, 0.75f, 0.5f, 0.75f));
    Color value = c;
    value.setValue(0.5f);
    expectNear(value, Color(0.5f, 0.25f, 0.0f, 0.75f));

    // A grey has no hue: setting its saturation gives it hue 0.
    Color grey(0.6f, 0.6f, 0.6f, 1.0f);
    grey.setSaturation(0.5f);
    expectNear(grey, Color(0.6f, 0.3f, 0.3f, 1.0f));
}

TEST(ColorTest, TextAndScriptForms) {
    // Each channel is printed with two decimals, separated by commas.
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 0).toString(), String(u"1.00,0.50,0.25,0.00"));

    const bang::Token token = Color(1, 0.5f, 0.25f, 0).toArray();
    EXPECT_EQ(math_test::numbersText(token), "[1 0.5 0.25 0]");
    EXPECT_FALSE(token.isExecutable());
    // The array holds exactly four numbers and is a plain array, not an executable one.
    EXPECT_EQ(token.array().capacity(), 4u);

    Color c;
    EXPECT_TRUE(c.fromArray(numbers({0.1f, 0.2f, 0.3f, 0.4f})));
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f, 0.4f));

    // A three-number array, a symbol, and a four-element array whose last element is a string:
    // each one is refused with a single log line and leaves the colour as it was.
    for (const bang::Token& bad : {numbers({1, 0, 0}), bang::Token(Symbol(u"red")),
                                   math_test::arrayOf({bang::Token(1.0f), bang::Token(1.0f), bang::Token(1.0f),
                                                       bang::Token(u"1")})}) {
        const std::string log = logOf([&] { EXPECT_FALSE(c.fromArray(bad)); });
        EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find("Color::fromArray: "), std::string::npos) << log;
    }
}

}  // namespace
