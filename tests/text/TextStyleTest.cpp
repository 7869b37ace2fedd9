// Text styles: metrics, alignment, the three drawing passes and their rules,
// the texture style, reading, copying and the binary record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextStyle.h"
#include "text/TextTesting.h"
#include "texture/TextureTesting.h"
#include "video/TextAnimation.h"

namespace {

using math::Vector2D;
using text::TextStyle;
using text_testing::Drawn;
using text_testing::packed;

// The fixture's default font gives the metrics every test here relies on. Advances are a 8, b 9
// and others 10, and the spacing of 1 comes only between characters, so "ab" is 8 + 1 + 9 = 18
// wide.
class TextStyleTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        font = addDefaultFont();   // a 8, b 9, others 10; spacing 1; height 20, ascent 16
    }
    // Serializes the style into a real file and returns the exact bytes written, so records can be
    // compared byte for byte.
    std::string record(const TextStyle& style) {
        return testing_support::writtenBytes([&](std::FILE* file) { return style.serialize(file); },
                                             dir.file("style.bin"));
    }
    // Writes the bytes to a file and opens a binary reader over it, the input deserialize expects.
    file::BufferBinary buffer(const std::string& bytes) {
        writeDataFile("read.bin", bytes);
        return file::BufferBinary(string::fromUtf8(dir.file("read.bin")));
    }
    // The smallest rectangle (x0, y0, x1, y1) around a strip.
    static std::vector<float> extent(const Drawn& strip) {
        // The ±1e9 start lets the first corner replace every bound. Rounding to thousandths
        // absorbs float noise in the corners, so extents can be compared exactly.
        std::vector<float> box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vector2D& corner : strip.corners) {
            const Vector2D c(std::round(corner.x * 1000) / 1000, std::round(corner.y * 1000) / 1000);
            box[0] = std::min(box[0], c.x);
            box[1] = std::min(box[1], c.y);
            box[2] = std::max(box[2], c.x);
            box[3] = std::max(box[3], c.y);
        }
        return box;
    }

    Font* font = nullptr;
};

// Scale multiplies every metric. A fixed width replaces each advance, and the space too, while the
// spacing stays, so "a b" is 3 × 12 + 2 × 1 = 38.
TEST_F(TextStyleTest, MetricsAreTheFontsTimesTheScale) {
    TextStyle style;
    EXPECT_EQ(style.font(), font);   // the default font
    const String ab(u"ab");
    EXPECT_EQ(style.width(ab), 18.0f);
    EXPECT_EQ(style.height(), 20.0f);
    EXPECT_EQ(style.ascent(), 16.0f);
    EXPECT_EQ(style.characterAdvance(u'a'), 8.0f);
    style.setScale(Vector2D(2, 2));
    EXPECT_EQ(style.width(ab), 36.0f);
    EXPECT_EQ(style.height(), 40.0f);
    EXPECT_EQ(style.ascent(), 32.0f);
    EXPECT_EQ(style.characterAdvance(u'a'), 16.0f);

    style.setScale(Vector2D(1, 1));
    style.setFixedWidth(12);
    style.setFixedWidthEnabled(true);
    EXPECT_EQ(style.characterAdvance(u' '), 12.0f);
    EXPECT_EQ(style.width(String(u"a b")), 38.0f);
}

// Bounds shift the point back by alignment times the width and height. For (0.5, 0.5) at (100, 50)
// that gives x 100 - 9 = 91 and y 50 - 10 = 40. Empty text still has the full height, 20.
TEST_F(TextStyleTest, BoundsFollowTheAlignment) {
    TextStyle style;
    const struct {
        Vector2D alignment;
        const char16_t* text;
        math::Rectangle bounds;
    } cases[] = {
        {{0.5f, 0.5f}, u"ab", {91, 40, 18, 20}},
        {{0, 0}, u"ab", {100, 50, 18, 20}},
        {{1, 1}, u"ab", {82, 30, 18, 20}},
        {{0.5f, 0.5f}, u"", {100, 40, 0, 20}},
    };
    for (const auto& c : cases) {
        style.setAlignment(c.alignment);
        EXPECT_EQ(style.bounds(String(c.text), Vector2D(100, 50)), c.bounds) << c.alignment.x;
    }
}

// Drawing offsets the first glyph by alignment times the width and the ascent, not the height:
// (0.5, 0.5) gives -9 and -8, and (1, 1) gives -18 and -16.
TEST_F(TextStyleTest, TheAlignmentPlacesTheLineByWidthAndAscent) {
    TextStyle style;
    const struct {
        Vector2D alignment;
        Vector2D first;
    } cases[] = {
        {{0.5f, 0.5f}, {-9, -8}},   // centred, half an ascent below the point
        {{0, 0}, {0, 0}},
        {{1, 1}, {-18, -16}},
    };
    for (const auto& c : cases) {
        canvas.forget();
        style.setAlignment(c.alignment);
        style.draw(canvas, String(u"ab"));
        const std::vector<Drawn> glyphs = canvas.glyphs();
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_EQ(Vector2D(glyphs[0].x, glyphs[0].y), c.first) << c.alignment.x;
    }
}

// The passes come in a fixed order: the shadow, then the background font, then the text, then the
// underline strip, then the strikeout strip. That makes 8 items for two glyphs.
TEST_F(TextStyleTest, ShadowBackgroundThenTextWithItsRules) {
    addFont(u"outline", 0.0f, {{u'a', 5.0f}, {u'b', 5.0f}});
    TextStyle style;
    style.setAlignment(Vector2D(0, 0));
    style.setColor(Color(1, 0, 0, 1));
    style.setDropShadow(true);
    style.setDropShadowPosition(Vector2D(2, -2));
    style.setDropShadowColor(Color(0, 0, 0, 1));
    style.setBackground(database->fontFactory()->findFont(Symbol(u"outline")));
    style.setBackgroundPosition(Vector2D(-1, 1));
    style.setBackgroundColor(Color(0, 0, 1, 1));
    style.setUnderline(2);
    style.setUnderlineColor(Color(1, 1, 0, 1));
    style.setStrikeout(1);
    canvas.translateXY(100, 100);
    style.draw(canvas, String(u"ab"));

    const std::vector<Drawn>& seen = canvas.seen();
    // The shadow is the text moved by (2, -2). The outline font's glyphs are 5 wide but are placed
    // at the main font's advances, 100 and 109, moved by (-1, 1). Each pass uses its own colour.
    ASSERT_EQ(seen.size(), 8u);
    const struct {
        float x, y, w;
        std::uint32_t color;
    } glyphs[] = {
        {102, 98, 8, packed(0, 0, 0, 1)},   {111, 98, 9, packed(0, 0, 0, 1)},     // the shadow
        {99, 101, 5, packed(0, 0, 1, 1)},   {108, 101, 5, packed(0, 0, 1, 1)},    // the outline font at a's advance
        {100, 100, 8, packed(1, 0, 0, 1)},  {109, 100, 9, packed(1, 0, 0, 1)},    // the text on top
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].kind, Drawn::GLYPH) << i;
        EXPECT_EQ(seen[i].x, glyphs[i].x) << i;
        EXPECT_EQ(seen[i].y, glyphs[i].y) << i;
        EXPECT_EQ(seen[i].w, glyphs[i].w) << i;
        EXPECT_EQ(seen[i].color, glyphs[i].color) << i;
    }
    // The underline 3 below the origin, 2 to either side, across the whole 18;
    // the strikeout at the font's strikeout height; both tinted by the text colour.
    ASSERT_EQ(seen[6].kind, Drawn::STRIP);
    EXPECT_EQ(extent(seen[6]), (std::vector<float>{0, -5, 18, -1}));
    // The yellow underline times the red text colour gives red.
    EXPECT_EQ(seen[6].color, packed(1, 0, 0, 1));
    EXPECT_EQ(extent(seen[7]), (std::vector<float>{0, 5, 18, 7}));
    EXPECT_EQ(seen[7].color, packed(1, 0, 0, 1));
    // Every colour the draw pushed has been popped again.
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// With renderText off, the shadow and background passes still draw, giving "abab", but neither
// rule does.
TEST_F(TextStyleTest, WithoutTheMainTextItsRulesGoToo) {
    TextStyle style;
    style.setDropShadow(true);
    style.setBackground(font);
    style.setRenderText(false);
    style.setUnderline(2);
    style.setStrikeout(1);
    style.draw(canvas, String(u"ab"));
    EXPECT_EQ(canvas.glyphText(), "abab");
    EXPECT_TRUE(canvas.strips().empty());
}

// At scale 2 the rule spans the scaled width, 36, but keeps its unscaled place and thickness:
// underline 1 spans -4..-2 around -3.
TEST_F(TextStyleTest, ScaledRulesSpanTheScaledWidth) {
    TextStyle style;
    style.setAlignment(Vector2D(0, 0));
    style.setScale(Vector2D(2, 2));
    style.setUnderline(1);
    style.draw(canvas, String(u"ab"));
    ASSERT_EQ(canvas.strips().size(), 1u);
    EXPECT_EQ(extent(canvas.strips()[0]), (std::vector<float>{0, -4, 36, -2}));
}

// Without an outer override, the style's own texture style reaches the glyph. A pushed override
// wins instead. Drawing leaves no override of its own behind.
TEST_F(TextStyleTest, AnOuterTextureStyleWinsOverTheStylesOwn) {
    TextStyle style;
    style.setTextureStyle(video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    style.draw(canvas, String(u"a"));
    EXPECT_EQ(canvas.glyphs().at(0).textureStyle, video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_FALSE(canvas.hasTextureStyleOverride());

    canvas.forget();
    canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    style.draw(canvas, String(u"a"));
    EXPECT_EQ(canvas.glyphs().at(0).textureStyle, video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.popTextureStyleOverride();
}

// An empty string draws no underline either, and a hidden style draws nothing at all.
TEST_F(TextStyleTest, HiddenStylesAndEmptyTextsDrawNothing) {
    TextStyle style;
    style.setUnderline(1);
    style.draw(canvas, String(u""));
    style.setVisible(false);
    style.draw(canvas, String(u"ab"));
    EXPECT_TRUE(canvas.seen().empty());
}

// Each newline moves the baseline down by the height, 20, an empty line included, so "c" sits at
// -60. The second "b" is at 9 + 1 = 10.
TEST_F(TextStyleTest, LinesGoDownByTheHeight) {
    TextStyle style;
    style.setAlignment(Vector2D(0, 0));
    style.drawLines(canvas, String(u"a\nbb\n\nc"));
    const std::vector<Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(canvas.glyphText(), "abbc");
    EXPECT_EQ(glyphs[0].y, 0.0f);
    EXPECT_EQ(glyphs[1].y, -20.0f);
    EXPECT_EQ(glyphs[2].x, 10.0f);
    EXPECT_EQ(glyphs[3].y, -60.0f);   // after an empty line
}

// With no font, the style measures zero and draws nothing. The three calls log the complaint only
// once.
TEST_F(TextStyleTest, AStyleWithoutAFontMeasuresNothingAndSaysSoOnce) {
    testing_support::CaptureStream log;
    TextStyle style(nullptr);
    EXPECT_EQ(style.width(String(u"ab")), 0.0f);
    EXPECT_EQ(style.height(), 0.0f);
    style.draw(canvas, String(u"ab"));
    EXPECT_TRUE(canvas.seen().empty());
    const std::string text = log.text();
    EXPECT_EQ(texture_testing::countOf(text, "a text style without a font"), 1u) << text;
}

// ---- reading ------------------------------------------------------------------------------------------

TEST_F(TextStyleTest, ReadingTakesEveryKeyGiven) {
    // Reading sets only the keys present, so the font stays the default. The layout block creates
    // an animation carrying its slope.
    addFont(u"shade");
    TextStyle style;
    style.read(database, gui_testing::dictionary(
                             u"( alignment: [ 0 1 ] scale: [ 2 3 ] color: [ 1 0 0 1 ] background: 'shade' "
                             u"backgroundPosition: [ 1 2 ] backgroundColor: [ 0 1 0 1 ] dropShadow: 'true' "
                             u"dropShadowPosition: [ 3 4 ] dropShadowColor: [ 0 0 1 1 ] renderText: 'false' "
                             u"underline: 2 underlineColor: [ 0 0 0 1 ] strikeout: 3 snapToPixel: 'false' "
                             u"blend: 'additive' textureStyle: 'addColor' fixedWidth: 7 "
                             u"layout: ( slope: 2 animate: 'false' ) )"));
    EXPECT_EQ(style.font(), font);   // no "font": unchanged
    EXPECT_EQ(style.alignment(), Vector2D(0, 1));
    EXPECT_EQ(style.scale(), Vector2D(2, 3));
    EXPECT_EQ(style.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(style.background(), database->fontFactory()->findFont(Symbol(u"shade")));
    EXPECT_EQ(style.backgroundPosition(), Vector2D(1, 2));
    EXPECT_EQ(style.backgroundColor(), Color(0, 1, 0, 1));
    EXPECT_TRUE(style.dropShadow());
    EXPECT_EQ(style.dropShadowPosition(), Vector2D(3, 4));
    EXPECT_EQ(style.dropShadowColor(), Color(0, 0, 1, 1));
    EXPECT_FALSE(style.renderText());
    EXPECT_EQ(style.underline(), 2.0f);
    EXPECT_EQ(style.underlineColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(style.strikeout(), 3.0f);
    EXPECT_FALSE(style.snapToPixel());
    EXPECT_EQ(style.blend(), video::RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(style.textureStyle(), video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_TRUE(style.isFixedWidthEnabled());
    EXPECT_EQ(style.fixedWidth(), 7.0f);
    ASSERT_NE(style.animation(), nullptr);
    EXPECT_EQ(style.animation()->slope, 2.0f);

    testing_support::CaptureStream quiet;
    // Naming an unknown font sets the font to null rather than keeping the old one. An unknown
    // blend falls back to normal.
    style.read(database, gui_testing::dictionary(u"( font: 'missing' blend: 'sparkle' )"));
    EXPECT_EQ(style.font(), nullptr);
    EXPECT_EQ(style.blend(), video::RenderState::BLEND_NORMAL);
}

// Copying gives the copy an animation of its own with the same slope, so updating or restarting
// one leaves the other's time alone.
TEST_F(TextStyleTest, ACopyHasAnAnimationOfItsOwn) {
    TextStyle style;
    auto* animation = new text::TextAnimation();
    animation->slope = 3.0f;
    style.setAnimation(animation);
    TextStyle copy(style);
    ASSERT_NE(copy.animation(), nullptr);
    EXPECT_NE(copy.animation(), style.animation());
    EXPECT_EQ(copy.animation()->slope, 3.0f);
    copy.updateAnimation(1.0f);
    EXPECT_EQ(copy.animation()->animationTime, 1.0f);
    EXPECT_EQ(style.animation()->animationTime, 0.0f);
    copy.restartAnimation();
    EXPECT_EQ(copy.animation()->animationTime, 0.0f);

    TextStyle assigned(nullptr);
    // Assigning over a style made with no font takes the source's font and animation.
    // Self-assignment then leaves both intact.
    assigned = style;
    assigned = assigned;
    EXPECT_EQ(assigned.font(), font);
    EXPECT_EQ(assigned.animation()->slope, 3.0f);
}

// ---- the binary record ------------------------------------------------------------------------------

TEST_F(TextStyleTest, ADefaultStyleIsItsFontNameAndTheFlags4600) {
    // The scale of 5 set before reading returns to (1, 1), so deserialize resets fields to their
    // defaults instead of keeping old values. Writing the read style again gives the same bytes.
    const std::string bytes = record(TextStyle());
    EXPECT_EQ(bytes, std::string("\x01" "font\0" "\x00\x46\x00\x00", 10));
    TextStyle read(nullptr);
    read.setScale(Vector2D(5, 5));
    file::BufferBinary in = buffer(bytes);
    ASSERT_TRUE(read.deserialize(database, in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read.font(), font);
    EXPECT_EQ(read.scale(), Vector2D(1, 1));
    EXPECT_EQ(record(read), bytes);
}

// Every field set here differs from its default, so a field lost in the record would show. The
// animation alone is not recorded, and it reads back as null.
TEST_F(TextStyleTest, EveryFieldSurvivesTheRecordButTheAnimation) {
    Font* shade = addFont(u"shade");
    TextStyle style;
    style.setAlignment(Vector2D(0, 1));
    style.setScale(Vector2D(2, 3));
    style.setColor(Color(1, 0, 0, 1));
    style.setBackground(shade);
    style.setBackgroundPosition(Vector2D(1, 2));
    style.setBackgroundColor(Color(0, 1, 0, 1));
    style.setDropShadowPosition(Vector2D(3, 4));
    style.setDropShadowColor(Color(0, 0, 1, 1));
    style.setDropShadow(true);
    style.setRenderText(false);
    style.setVisible(false);
    style.setUnderline(2);
    style.setUnderlineColor(Color(0, 0, 0, 1));
    style.setStrikeout(3);
    style.setSnapToPixel(false);
    style.setBlend(video::RenderState::BLEND_MODULATE);
    style.setTextureStyle(video::RenderState::TEXTURE_STYLE_SUBTRACT_COLOR);
    style.setFixedWidth(7);
    style.setFixedWidthEnabled(true);
    style.setAnimation(new text::TextAnimation());
    const std::string bytes = record(style);

    TextStyle read;
    file::BufferBinary in = buffer(bytes);
    ASSERT_TRUE(read.deserialize(database, in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read.font(), font);
    EXPECT_EQ(read.alignment(), Vector2D(0, 1));
    EXPECT_EQ(read.scale(), Vector2D(2, 3));
    EXPECT_EQ(read.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(read.background(), shade);
    EXPECT_EQ(read.backgroundPosition(), Vector2D(1, 2));
    EXPECT_EQ(read.backgroundColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(read.dropShadowPosition(), Vector2D(3, 4));
    EXPECT_EQ(read.dropShadowColor(), Color(0, 0, 1, 1));
    EXPECT_TRUE(read.dropShadow());
    EXPECT_FALSE(read.renderText());
    EXPECT_FALSE(read.isVisible());
    EXPECT_EQ(read.underline(), 2.0f);
    EXPECT_EQ(read.underlineColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(read.strikeout(), 3.0f);
    EXPECT_FALSE(read.snapToPixel());
    EXPECT_EQ(read.blend(), video::RenderState::BLEND_MODULATE);
    EXPECT_EQ(read.textureStyle(), video::RenderState::TEXTURE_STYLE_SUBTRACT_COLOR);
    EXPECT_TRUE(read.isFixedWidthEnabled());
    EXPECT_EQ(read.fixedWidth(), 7.0f);
    EXPECT_EQ(read.animation(), nullptr);
    EXPECT_EQ(record(read), bytes);

    // Cut anywhere, the record is refused and the style left alone.
    testing_support::CaptureStream quiet;
    // The record is cut at every length short of the whole, and each cut is refused. Scale and
    // visibility keep their defaults, not the record's (2, 3) and false, so a failed read applies
    // none of the record.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        TextStyle partial;
        file::BufferBinary cut = buffer(bytes.substr(0, length));
        EXPECT_FALSE(partial.deserialize(database, cut)) << length;
        EXPECT_EQ(partial.scale(), Vector2D(1, 1)) << length;
        EXPECT_TRUE(partial.isVisible()) << length;
    }
}

// The record still reads successfully after the font leaves the factory. Both the font and the
// background then come back null.
TEST_F(TextStyleTest, FontNamesTheFactoryLacksLeaveNoFont) {
    Font* shade = addFont(u"shade");
    TextStyle style(shade);
    style.setBackground(shade);
    const std::string bytes = record(style);
    database->fontFactory()->removeFont(Symbol(u"shade"));
    testing_support::CaptureStream quiet;
    TextStyle read;
    file::BufferBinary in = buffer(bytes);
    ASSERT_TRUE(read.deserialize(database, in));
    EXPECT_EQ(read.font(), nullptr);
    EXPECT_EQ(read.background(), nullptr);
}

}  // namespace
