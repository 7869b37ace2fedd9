#pragma once
// Test helpers of the text classes: a fixture with the framework, an asset
// database on a folder of the test's own and fonts made glyph by glyph on one
// texture, and a canvas that records what reaches the device: every glyph
// quad of the sprite batch (decoded back into its character) and every strip
// of the vertex renderer (rectangles and lines), in drawing order. Glyphs come
// out on the screen (the batch places them); strips in the coordinates they
// were drawn in (the device would apply the transform).
//
// The test fonts: each glyph is cut from a 512-texel texture at u = code / 512,
// 20 texels tall (so the font's height is 20), anchored at its lower left
// (baseline 0), 10 pixels wide unless the widths given say otherwise; the
// ascent is 16 and the strikeout height 6.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/GuiTesting.h"
#include "math/Vector2D.h"
#include "support/TestSupport.h"
#include "video/RenderState.h"
#include "video/VideoTesting.h"

class Font;
class KorveldDatabase;
class Texture;

namespace text::richText {
class Node;
}

namespace text_testing {

// One thing the canvas saw drawn.
struct Drawn {
    enum Kind { GLYPH, STRIP };
    Kind kind = GLYPH;
    // A glyph's character, its lower-left corner and size, from the quad.
    char16_t character = 0;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    // The packed colour of its first vertex.
    std::uint32_t color = 0;
    // The batch's states (glyphs).
    video::RenderState::TextureStyle textureStyle = 0;
    video::RenderState::BlendStyle blend = 0;
    // A strip's corners as drawn.
    std::vector<math::Vector2D> corners;
};

class TextCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override;
    void renderVertexRenderer(video::VertexRenderer& renderer) override;

    // Flushes the batch first.
    const std::vector<Drawn>& seen();
    // The characters of the glyphs seen, in drawing order.
    std::string glyphText();
    std::vector<Drawn> glyphs();
    std::vector<Drawn> strips();
    void forget();

    std::vector<Drawn> drawn;
};

// Packed like the vertices.
std::uint32_t packed(float r, float g, float b, float a);

// A rich-text tree in brief: P[...] paragraph, F[...] format, C[...] colour,
// U[...] underline, 'word' text, _ space, / line break, B picture; children
// separated by blanks.
std::string describe(const text::richText::Node* node);

class TextFixture : public gui_testing::GuiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A font held by the database's font factory under the name.
    Font* addFont(const char16_t* name, float spacing = 0.0f, const std::map<char16_t, float>& widths = {},
                  float ascent = 16.0f);
    // The default font "font" with 'a' 8 and 'b' 9 wide, spacing 1.
    Font* addDefaultFont();

    // Writes a file into the database folder.
    void writeDataFile(const std::string& name, const std::string& bytes);

    testing_support::TempDir dir;
    KorveldDatabase* database = nullptr;
    Texture* glyphTexture = nullptr;
    TextCanvas canvas;
};

}  // namespace text_testing
