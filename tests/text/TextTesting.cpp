/*
 * Builds the shared scaffolding of the text tests: a fixture whose database gets a white 512-texel
 * glyph texture and fonts laid out on it, and a canvas that turns what reaches the device back
 * into readable records. Fonts from addFont place each character's glyph at u = code / 512, so
 * TextCanvas::renderVertexBatch can recover the character from a quad's first texture coordinate.
 * Records pile up in drawn as batches and strips arrive; the queries flush the pending batch
 * before reading, and forget clears them, which TearDown calls before the framework goes. SetUp
 * must run before addFont, since fonts use glyphTexture and the database.
 */
#include "text/TextTesting.h"

#include <cmath>
#include <memory>

#include "bang/KorveldDatabase.h"
#include "surface/Surface.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/RichTextNodes.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/VertexBatch.h"

namespace text_testing {

namespace {

// The glyph texture's side in texels; addFont divides by it to place glyphs and renderVertexBatch
// multiplies by it to recover them, so both must agree.
constexpr float GLYPH_TEXELS = 512.0f;

}  // namespace

// Goes through Color so the result matches the packed ARGB stored in the recorded vertices,
// letting tests compare Drawn::color directly.
std::uint32_t packed(float r, float g, float b, float a) { return Color(r, g, b, a).toPackedARGB(); }

std::string describe(const text::richText::Node* node) {
    using namespace text::richText;
    // A null node reads as "null" so a missing child still shows in the string.
    if (!node) return "null";
    if (const auto* word = dynamic_cast<const NodeText*>(node)) return "'" + word->text().toUtf8() + "'";
    if (dynamic_cast<const NodeSpace*>(node)) return "_";
    if (dynamic_cast<const NodeLineBreak*>(node)) return "/";
    if (dynamic_cast<const NodeBillboard2D*>(node)) return "B";
    // Container kinds keep their children; all the checks below run, so a node matching several
    // kinds takes the last one's letter, and an unknown type stays "?". Example: a paragraph
    // holding text "ab", a space and "c" gives P['ab' _ 'c'].
    std::string kind = "?";
    if (dynamic_cast<const NodeParagraph*>(node)) kind = "P";
    if (dynamic_cast<const NodeFormat*>(node)) kind = "F";
    if (dynamic_cast<const NodeColor*>(node)) kind = "C";
    if (dynamic_cast<const NodeUnderline*>(node)) kind = "U";
    std::string text = kind + "[";
    for (unsigned i = 0; i < node->childCount(); ++i) text += (i ? " " : "") + describe(node->child(i));
    return text + "]";
}

void TextCanvas::renderVertexBatch(video::VertexBatch& batch) {
    const auto& vertices = batch.vertices();
    // Walks whole quads of four vertices; the condition stops before a trailing group of fewer
    // than four, and only three corners of each quad are read.
    for (unsigned first = 0; first + 3 < batch.vertexCount(); first += 4) {
        const video::ColoredTexturedVertex& upperLeft = vertices.get(first);
        const video::ColoredTexturedVertex& lowerLeft = vertices.get(first + 1);
        const video::ColoredTexturedVertex& upperRight = vertices.get(first + 2);
        Drawn glyph;
        glyph.kind = Drawn::GLYPH;
        // Inverts addFont's placement: for 'a' (97) u is 97 / 512, and multiplying by 512 gives 97
        // again; rounding absorbs float error.
        glyph.character = static_cast<char16_t>(std::lround(upperLeft.u * GLYPH_TEXELS));
        glyph.x = lowerLeft.x;
        glyph.y = lowerLeft.y;
        // Width and height come from corner differences, the height positive when the upper corner
        // has the larger y.
        glyph.w = upperRight.x - upperLeft.x;
        glyph.h = upperLeft.y - lowerLeft.y;
        glyph.color = upperLeft.color;
        glyph.textureStyle = batch.settings().m_textureStyle;
        glyph.blend = batch.settings().m_blend;
        drawn.push_back(glyph);
    }
    // The base class still records its own log entry after the quads are captured.
    RecordingCanvas::renderVertexBatch(batch);
}

void TextCanvas::renderVertexRenderer(video::VertexRenderer& drawnStrip) {
    RecordingCanvas::renderVertexRenderer(drawnStrip);
    Drawn strip;
    strip.kind = Drawn::STRIP;
    const auto& vertices = renderer.coloredVertices();
    for (unsigned i = 0; i < vertices.size(); ++i) strip.corners.emplace_back(vertices.get(i).x, vertices.get(i).y);
    // An empty strip is still recorded, with colour left 0.
    if (vertices.size() > 0) strip.color = vertices.get(0).color;
    drawn.push_back(strip);
}

const std::vector<Drawn>& TextCanvas::seen() {
    // Quads still queued in the batch reach renderVertexBatch only once flushed, so every query
    // below reads after this.
    flushBatch();
    return drawn;
}

// Narrows each char16_t to char, which keeps the ASCII codes the test fonts hold.
std::string TextCanvas::glyphText() {
    std::string text;
    for (const Drawn& d : seen())
        if (d.kind == Drawn::GLYPH) text.push_back(static_cast<char>(d.character));
    return text;
}

std::vector<Drawn> TextCanvas::glyphs() {
    std::vector<Drawn> result;
    for (const Drawn& d : seen())
        if (d.kind == Drawn::GLYPH) result.push_back(d);
    return result;
}

std::vector<Drawn> TextCanvas::strips() {
    std::vector<Drawn> result;
    for (const Drawn& d : seen())
        if (d.kind == Drawn::STRIP) result.push_back(d);
    return result;
}

void TextCanvas::forget() {
    // Flushing before clearing keeps quads queued earlier from turning up as records after the
    // clear.
    flushBatch();
    drawn.clear();
    log.clear();
}

void TextFixture::SetUp() {
    GuiFixture::SetUp();
    database = db();
    // ASSERT in SetUp stops the test here when there is no database, before it is used.
    ASSERT_NE(database, nullptr);
    database->setPath(string::fromUtf8(dir.path()));
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(512, 512, surface::RGBA8888);
    pixels->fill(255, 255, 255, 255);
    // Registered with the texture manager so the fonts' glyphs refer to a texture the database
    // knows; glyphTexture stays a plain pointer to it.
    glyphTexture = new TextureSimple(database, Symbol(u"glyphs"), std::move(pixels));
    database->textureManager()->add(glyphTexture);
    // The texture of the canvas's lines (rules, outlines), so that none is missing.
    auto line = std::make_unique<surface::Surface>();
    line->allocate(8, 8, surface::RGBA8888);
    database->textureManager()->add(new TextureSimple(database, Symbol(u"korveldCanvasLine"), std::move(line)));
}

void TextFixture::TearDown() {
    // Drops records and flushes the batch while the framework and its textures still exist.
    canvas.forget();
    GuiFixture::TearDown();
}

Font* TextFixture::addFont(const char16_t* name, float spacing, const std::map<char16_t, float>& widths,
                           float ascent) {
    auto* font = new Font();
    font->setName(Symbol(name));
    font->setSpacing(spacing);
    // Codes 33 to 126 are the printable ASCII characters; space (32) gets no glyph here.
    for (unsigned code = 33; code < 127; ++code) {
        const auto found = widths.find(static_cast<char16_t>(code));
        // Characters missing from widths default to 10 pixels; addDefaultFont overrides 'a' and
        // 'b'.
        const float width = found != widths.end() ? found->second : 10.0f;
        // Each glyph is one texel wide in u, from code / 512 to (code + 1) / 512, and 20 texels
        // tall in v, drawn width by 20.
        font->addGlyph(code, glyphTexture, code / GLYPH_TEXELS, (code + 1) / GLYPH_TEXELS, 0.0f, 20.0f / GLYPH_TEXELS,
                       math::Vector2D(width, 20.0f), math::Vector2D(1.0f, 1.0f), math::Vector2D(0.0f, 0.0f));
    }
    font->setAscent(ascent);
    font->setStrikeoutHeight(6.0f);
    database->fontFactory()->addFont(font);
    return font;
}

Font* TextFixture::addDefaultFont() { return addFont(u"font", 1.0f, {{u'a', 8.0f}, {u'b', 9.0f}}); }

void TextFixture::writeDataFile(const std::string& name, const std::string& bytes) {
    // The name is streamed into the failure message, so a failed write names its file.
    ASSERT_TRUE(testing_support::writeFile(dir.file(name), bytes)) << name;
}

}  // namespace text_testing
