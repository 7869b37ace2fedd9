// Fonts: measuring characters and strings, drawing (snapping, the typewriter
// fraction, the wave), definitions with their glyph files, and the binary record.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextTesting.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "surface/Surface.h"
#include "video/TextAnimation.h"

namespace {

using math::Vector2D;
using text_testing::Drawn;

// Tests build on the text fixture's database, canvas and data folder. record() serializes a font
// through the file font.bin, addTexture() registers a 64 by 64 RGBA texture with the database's
// texture manager, and buffer() opens bytes for reading.
class FontTest : public text_testing::TextFixture {
protected:
    // The font's record as bytes.
    std::string record(const Font& font) {
        return testing_support::writtenBytes([&](std::FILE* file) { return font.serialize(file); },
                                             dir.file("font.bin"));
    }
    // A 64-texel texture of the name, held by the database.
    Texture* addTexture(const char16_t* name) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(64, 64, surface::RGBA8888);
        // The texture takes the pixels by move, and the manager keeps the texture, so the returned
        // pointer is only borrowed.
        auto* texture = new TextureSimple(database, Symbol(name), std::move(pixels));
        database->textureManager()->add(texture);
        return texture;
    }
    // A buffer on the bytes.
    file::BufferBinary buffer(const std::string& bytes) {
        writeDataFile("read.bin", bytes);
        return file::BufferBinary(string::fromUtf8(dir.file("read.bin")));
    }
};

TEST_F(FontTest, StringsMeasureTheirAdvancesSpacesAndSpacing) {
    const Font& font = *addDefaultFont();   // a 8, b 9, the rest 10; spacing 1
    EXPECT_FLOAT_EQ(font.spaceWidth(), 6.0f);   // 0.6 of "o"
    const struct {
        const char16_t* text;
        float width;
    } cases[] = {
        {u"", 0.0f},
        {u"a", 8.0f},          // no spacing after a single character
        {u"ab", 18.0f},        // 8 + 1 + 9
        {u"a b", 25.0f},       // 8 + 1 + 6 + 1 + 9
        {u"a\x7f" u"b", 25.0f},   // an empty slot measures as a space
        {u"a\x1f" u"b", 25.0f},   // so does a control character
        {u"a\u0140b", 25.0f},  // and a code beyond the glyph slots
    };
    // Each width is the sum of the advances plus one spacing between neighbours. A space or any
    // code without a glyph counts as the 6-wide space.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(font.stringWidth(String(c.text)), c.width) << String(c.text).toUtf8();

    // Characters without a glyph measure -1 on their own.
    for (unsigned code : {32u, 127u, 289u, 0u}) EXPECT_EQ(font.characterAdvance(code), -1.0f) << code;
    // 'a' has a glyph, so it measures its own width, unlike the -1 returned for codes without one.
    EXPECT_EQ(font.characterAdvance(u'a'), 8.0f);
}

TEST_F(FontTest, AFixedWidthGivesEveryCharacterTheSameAdvance) {
    const Font& font = *addDefaultFont();
    // With a fixed width of 12, every code advances 12, including the space and codes that have no
    // glyph.
    for (unsigned code : {97u, 98u, 32u, 127u, 400u}) EXPECT_EQ(font.characterAdvance(code, true, 12.0f), 12.0f);
    // The space width stays 0.6 of the fixed width (0.6 × 12 = 7.2), yet the string below counts
    // its space as a full 12.
    EXPECT_FLOAT_EQ(font.spaceWidth(true, 12.0f), 7.2f);
    EXPECT_FLOAT_EQ(font.stringWidth(String(u"a b"), true, 12.0f), 12.0f + 1 + 12 + 1 + 12);
}

TEST_F(FontTest, SnappingRoundsTheStartAndTheTranslation) {
    const Font& font = *addDefaultFont();
    // With snapping, the start (10.4, 20.6) becomes (10, 21), and 'b' follows at 10 + 8 + 1 = 19.
    font.drawString(String(u"ab"), canvas, Vector2D(1, 1), Vector2D(10.4f, 20.6f), true);
    std::vector<Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(Vector2D(glyphs[0].x, glyphs[0].y), Vector2D(10, 21));
    EXPECT_EQ(Vector2D(glyphs[1].x, glyphs[1].y), Vector2D(19, 21));   // 10 + 8 + 1

    // A translation of the canvas is rounded too, and put back afterwards.
    canvas.forget();
    // The fractional canvas translation is drawn at (100, 51), while the world matrix still holds
    // 100.3 after the call.
    canvas.translateXY(100.3f, 50.7f);
    font.drawString(String(u"a"), canvas, Vector2D(1, 1), Vector2D(0, 0), true);
    glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(Vector2D(glyphs[0].x, glyphs[0].y), Vector2D(100, 51));
    EXPECT_FLOAT_EQ(canvas.topMatrix(video::Canvas::WORLD).m[3], 100.3f);

    // Without snapping the fractions stay.
    canvas.forget();
    // The identity matrix clears the translation left over from the step before.
    canvas.loadIdentity();
    font.drawString(String(u"a"), canvas, Vector2D(1, 1), Vector2D(10.4f, 20.6f), false);
    glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(glyphs[0].x, 10.4f);
}

TEST_F(FontTest, TheVisibleFractionDrawsTheCharactersThatStartWithinIt) {
    const Font& font = *addDefaultFont();   // "abcd": a at 0, b at 9, c at 19, d at 30; 40 wide
    const struct {
        float fraction;
        const char* shown;
    } cases[] = {{0.0f, ""}, {0.5f, "abc"}, {0.2f, "a"}, {0.25f, "ab"}, {1.0f, "abcd"}};
    // Characters whose start lies strictly below fraction × 40 are drawn. So 0 draws nothing, even
    // 'a' at 0. 0.2 gives 8, which draws 'a' only, 0.25 gives 10, which adds 'b' at 9, and 0.5
    // gives 20, which adds 'c' at 19 but not 'd' at 30.
    for (const auto& c : cases) {
        canvas.forget();
        font.drawText(String(u"abcd"), canvas, Vector2D(1, 1), Vector2D(0, 0), false, c.fraction, font, nullptr,
                      video::RenderState::BLEND_NORMAL, false, 0.0f);
        EXPECT_EQ(canvas.glyphText(), c.shown) << c.fraction;
    }
}

TEST_F(FontTest, ScaleAndSpacesMoveTheCharacters) {
    const Font& font = *addDefaultFont();
    // At scale (2, 3), 'a' becomes 16 wide and 60 tall. The space draws nothing but still moves
    // 'b' along, to 2 × (8 + 1 + 6 + 1) = 32.
    font.drawString(String(u"a b"), canvas, Vector2D(2, 3), Vector2D(0, 0), false);
    const std::vector<Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 2u);   // the space draws nothing
    EXPECT_EQ(glyphs[0].w, 16.0f);
    EXPECT_EQ(glyphs[0].h, 60.0f);
    EXPECT_EQ(glyphs[1].x, 2 * (8 + 1 + 6 + 1));
    // The glyph's own scale is back as it was.
    EXPECT_EQ(font.glyph(u'a')->initialScale(), Vector2D(1, 1));
}

TEST_F(FontTest, AnAnimationLiftsEachCharacterOnItsWave) {
    const Font& font = *addFont(u"wavy");   // every character 10 wide, no spacing
    text::TextAnimation wave;
    wave.magnitude = 0.0f;
    wave.slope = 0.5f;   // offset = x / 2 on the screen
    // The canvas translation counts toward the screen x that the wave uses, so the first
    // character, at 20, is lifted 20 / 2 = 10.
    canvas.translateXY(20, 0);
    font.drawText(String(u"xyz"), canvas, Vector2D(1, 1), Vector2D(0, 0), false, 1.0f, font, &wave,
                  video::RenderState::BLEND_ADDITIVE, false, 0.0f);
    const std::vector<Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].y, 10.0f);   // at x 20
    EXPECT_FLOAT_EQ(glyphs[1].y, 15.0f);   // at x 30
    EXPECT_FLOAT_EQ(glyphs[2].y, 20.0f);
    EXPECT_EQ(glyphs[0].blend, video::RenderState::BLEND_ADDITIVE);
}

TEST_F(FontTest, GlyphsOutsideTheSlotsAreSkippedAndDuplicatesReplace) {
    Font font;
    {
        testing_support::CaptureStream log;
        // Code 32 and code 289 are both refused with a warning, while 288 below is accepted.
        font.addGlyph(32, glyphTexture, 0, 0.1f, 0, 0.1f, Vector2D(5, 5), Vector2D(1, 1), Vector2D(0, 0));
        font.addGlyph(289, glyphTexture, 0, 0.1f, 0, 0.1f, Vector2D(5, 5), Vector2D(1, 1), Vector2D(0, 0));
        EXPECT_NE(log.text().find("WARNING - Font::addGlyph"), std::string::npos);
    }
    EXPECT_EQ(font.glyphCount(), 0u);
    font.addGlyph(288, glyphTexture, 0, 0.1f, 0, 0.1f, Vector2D(5, 5), Vector2D(1, 1), Vector2D(0, 0));
    // The second glyph for 288 replaces the first, so the count stays at 1 and the advance becomes
    // 7.
    font.addGlyph(288, glyphTexture, 0, 0.1f, 0, 0.1f, Vector2D(7, 5), Vector2D(1, 1), Vector2D(0, 0));
    EXPECT_EQ(font.glyphCount(), 1u);
    EXPECT_EQ(font.characterAdvance(288), 7.0f);
}

// ---- definitions ----------------------------------------------------------------------------------------

TEST_F(FontTest, ADefinitionReadsItsGlyphFileAndScalesIt) {
    writeDataFile("fonts/title.!",
                  "[ ( character: \"a\" billboard: ( texture: 'glyphs' size: [ 8 20 ] subRect: [ 97 98 0 20 ] "
                  "centered: 'false' center: [ 1 2 ] ) )\n"
                  "  ( character: \"bee\" billboard: ( texture: 'glyphs' size: [ 9 30 ] subRect: [ 98 99 0 30 ] ) )\n"
                  "  ( character: \" \" billboard: ( texture: 'glyphs' size: [ 9 30 ] ) )\n"
                  "  ( character: \"\" billboard: ( texture: 'glyphs' size: [ 9 30 ] ) )\n"
                  "  ( character: \"a\" billboard: ( texture: 'glyphs' size: [ 11 20 ] subRect: [ 97 98 0 20 ] "
                  "centered: 'false' center: [ 1 2 ] ) ) ]");
    Font font;
    {
        testing_support::CaptureStream log;
        // The log numbers glyph entries from 0. Entry 2 is the space, which is refused because of
        // its code, and entry 3 has an empty character, so both are dropped.
        font.read(database, gui_testing::dictionary(
                                u"( name: 'title' file: \"fonts/title.!\" baseline: 3 scale: [ 2 2 ] spacing: 1 )"));
        const std::string text = log.text();
        EXPECT_NE(text.find("glyph 2 of the font 'title' has the code 32"), std::string::npos) << text;
        EXPECT_NE(text.find("glyph 3 of the font 'title' has no \"character\""), std::string::npos) << text;
    }
    EXPECT_EQ(font.name(), Symbol(u"title"));
    EXPECT_EQ(font.glyphCount(), 2u);
    EXPECT_EQ(font.characterAdvance(u'a'), 22.0f);     // the later "a" (11 wide), scaled twice
    EXPECT_EQ(font.characterAdvance(u'b'), 18.0f);     // "bee" gives "b"
    EXPECT_EQ(font.height(), 60.0f);                   // the tallest (30 texels), doubled
    EXPECT_EQ(font.ascent(), 57.0f);                   // height - baseline
    EXPECT_EQ(font.strikeoutHeight(), 28.5f);          // half the ascent
    EXPECT_EQ(font.spacing(), 1.0f);
    EXPECT_EQ(font.glyph(u'a')->center(), Vector2D(1, 5));   // the baseline added
    EXPECT_FALSE(font.glyph(u'a')->isCentered());
    EXPECT_TRUE(font.glyph(u'b')->isCentered());       // the glyph's own setting stays

    // Written and read back, the glyphs keep their scale but come back not
    // centred, and the height is the tallest glyph's texels, unscaled.
    Font reread;
    file::BufferBinary in = buffer(record(font));
    ASSERT_TRUE(reread.deserialize(database, in));
    EXPECT_EQ(reread.height(), 30.0f);
    // The ascent is read from the record rather than recomputed, so it stays at 57 while the
    // height falls to 30, the unscaled texel height.
    EXPECT_EQ(reread.ascent(), 57.0f);
    EXPECT_EQ(reread.glyph(u'b')->initialScale(), Vector2D(2, 2));
    EXPECT_FALSE(reread.glyph(u'b')->isCentered());
    EXPECT_EQ(reread.glyph(u'a')->center(), Vector2D(1, 5));

    Font explicitMetrics;
    // Without a scale, the height is the tallest glyph's 30 texels. The given ascent and strikeout
    // height replace the values that would otherwise be derived.
    explicitMetrics.read(database,
                         gui_testing::dictionary(u"( name: 'm' file: \"fonts/title.!\" ascent: 7 strikeoutHeight: 2 )"));
    EXPECT_EQ(explicitMetrics.height(), 30.0f);
    EXPECT_EQ(explicitMetrics.ascent(), 7.0f);
    EXPECT_EQ(explicitMetrics.strikeoutHeight(), 2.0f);
}

TEST_F(FontTest, ADefinitionWithoutAGlyphFileHasNoGlyphs) {
    Font font;
    testing_support::CaptureStream log;
    font.read(database, gui_testing::dictionary(u"( name: 'bare' )"));
    EXPECT_NE(log.text().find("names no glyph \"file\""), std::string::npos);
    EXPECT_EQ(font.glyphCount(), 0u);
}

// ---- the binary record ------------------------------------------------------------------------------

TEST_F(FontTest, ARecordKeepsMetricsAndGlyphsAndRecomputesTheHeight) {
    Texture* second = addTexture(u"other");
    Font written;
    {
        testing_support::CaptureStream quiet;   // a definition without glyphs, for its metrics
        written.read(database, gui_testing::dictionary(u"( name: 'mixed' spacing: 1.5 baseline: 2 ascent: 9 "
                                                       u"strikeoutHeight: 4 )"));
    }
    written.addGlyph(u'q', glyphTexture, 0.25f, 0.5f, 0.0f, 0.0625f, Vector2D(8, 32), Vector2D(2, 2), Vector2D(1, 1));
    // The read-back center of 'p' is (0, 1). The loop below finds the written and read centers
    // equal, so the baseline of 2 was already added to (0, -1) when the glyph was added.
    written.addGlyph(u'p', second, 0.1f, 0.2f, 0.3f, 0.4f, Vector2D(4, 4), Vector2D(1, 1), Vector2D(0, -1));
    // This glyph spans 0.125 of its texture's height and sets the height of 64 checked below, so
    // the glyph texture must be 512 texels tall.
    written.addGlyph(u'r', glyphTexture, 0.5f, 0.75f, 0.0f, 0.125f, Vector2D(8, 64), Vector2D(1, 1), Vector2D(0, 0));
    const std::string bytes = record(written);
    // name, four floats, two sections: one glyph on "other" (p comes first), two on "glyphs"
    EXPECT_EQ(bytes.size(), 7u + 16 + 1 + (7 + 2 + 42) + (8 + 2 + 2 * 42));

    Font read;
    file::BufferBinary in = buffer(bytes);
    ASSERT_TRUE(read.deserialize(database, in));
    // Reading consumed exactly the bytes of the record, with nothing left over.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read.name(), Symbol(u"mixed"));
    EXPECT_EQ(read.spacing(), 1.5f);
    EXPECT_EQ(read.baseline(), 2.0f);
    EXPECT_EQ(read.ascent(), 9.0f);
    EXPECT_EQ(read.strikeoutHeight(), 4.0f);
    EXPECT_EQ(read.height(), 64.0f);   // 0.125 of 512 texels
    for (unsigned code : {112u, 113u, 114u}) {
        const Billboard2D& a = *written.glyph(code);
        const Billboard2D& b = *read.glyph(code);
        EXPECT_EQ(b.texture(), a.texture()) << code;
        for (unsigned corner = 0; corner < 4; ++corner) EXPECT_EQ(b.texCoord(corner), a.texCoord(corner)) << code;
        EXPECT_EQ(b.size(), a.size()) << code;
        EXPECT_EQ(b.initialScale(), a.initialScale()) << code;
        EXPECT_EQ(b.center(), a.center()) << code;
        EXPECT_FALSE(b.isCentered());
    }
    EXPECT_EQ(read.glyph(u'p')->center(), Vector2D(0, 1));   // anchor plus the baseline
    EXPECT_EQ(read.glyphCount(), 3u);
}

TEST_F(FontTest, ARecordCutShortIsRefusedWherever) {
    Font written;
    written.setName(Symbol(u"cut"));
    written.addGlyph(u'q', glyphTexture, 0.25f, 0.5f, 0.0f, 0.0625f, Vector2D(8, 32), Vector2D(1, 1), Vector2D(0, 0));
    const std::string bytes = record(written);
    testing_support::CaptureStream quiet;
    // Every prefix of the record is refused, from length 0 up to one byte short of the whole.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Font read;
        file::BufferBinary in = buffer(bytes.substr(0, length));
        EXPECT_FALSE(read.deserialize(database, in)) << length;
    }
}

TEST_F(FontTest, AMissingTextureBecomesThePlaceholder) {
    Font written;
    Texture* gone = addTexture(u"gone");
    written.addGlyph(u'q', gone, 0, 1, 0, 1, Vector2D(8, 8), Vector2D(1, 1), Vector2D(0, 0));
    const std::string bytes = record(written);
    // The texture is removed before reading, so the record names a texture that no longer exists.
    database->textureManager()->remove(Symbol(u"gone"));
    testing_support::CaptureStream quiet;
    Font read;
    file::BufferBinary in = buffer(bytes);
    ASSERT_TRUE(read.deserialize(database, in));
    ASSERT_NE(read.glyph(u'q')->texture(), nullptr);
    EXPECT_EQ(read.glyph(u'q')->texture()->name(), Symbol(u"gone"));
    // The glyph spans the whole texture (0 to 1), so the height is the placeholder's full 8
    // texels.
    EXPECT_EQ(read.height(), 8.0f);   // the 8-texel placeholder
}

}  // namespace
