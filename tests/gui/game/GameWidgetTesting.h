#pragma once
// What the tests of the game's widgets share, on top of the cut-scene fixture
// (the framework, a data folder of the test's own, pages, an 800 by 600
// window):
// - the fonts "font" (glyphs 10 wide) and "fontSmall" (glyphs 6 wide), both
//   20 high;
// - a canvas that keeps everything drawn in order: each textured quad with
//   its texture's name, its corners on the screen and its texture
//   coordinates by billboard corner, and each untextured strip (rectangles,
//   lines) with its vertices' colours;
// - pictures: square textures of 64 texels and billboards on them, filed with
//   the asset database;
// - the documents folder, the user manager, the island set, the item
//   database, the input and the shop's kept purchase requests, taken back
//   after every test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "cutScene/CutSceneTesting.h"
#include "framework/Input.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "shop/Shop.h"
#include "support/AssetStubs.h"
#include "surface/Surface.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "user/UserManager.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/VertexBatch.h"

namespace game_widget_testing {

// One thing drawn: a textured quad (its vertices in the batch's order: upper
// left, lower left, upper right, lower right) or an untextured strip.
struct Piece {
    enum Kind { QUAD, STRIP };
    Kind kind = QUAD;
    std::string texture;   // a quad's
    std::vector<video_testing::RecordedVertex> vertices;
    std::vector<math::Vector2D> uv;   // a quad's, by vertex

    math::Rectangle extent() const { return cutscene_testing::extentOf(vertices); }
    math::Vector2D center() const {
        const math::Rectangle e = extent();
        return math::Vector2D(e.m_x + e.m_w * 0.5f, e.m_y + e.m_h * 0.5f);
    }
    // A quad's texture coordinates at the billboard's corner 0 (upper left),
    // 1 (lower left), 2 (lower right) or 3 (upper right).
    math::Vector2D texCoord(unsigned corner) const {
        static constexpr unsigned VERTEX[4] = {0, 1, 3, 2};
        return uv.at(VERTEX[corner & 3]);
    }
    // The colour of the vertex nearest the corner of the extent (left or
    // right, top or bottom), as 0xAARRGGBB.
    std::uint32_t cornerColor(bool left, bool top) const {
        const math::Rectangle e = extent();
        const math::Vector2D corner(left ? e.m_x : e.m_x + e.m_w, top ? e.m_y + e.m_h : e.m_y);
        const video_testing::RecordedVertex* nearest = nullptr;
        float best = 1e30f;
        for (const video_testing::RecordedVertex& v : vertices) {
            const float d = std::fabs(v.x - corner.x) + std::fabs(v.y - corner.y);
            if (d < best) {
                best = d;
                nearest = &v;
            }
        }
        return nearest ? nearest->color : 0u;
    }
    // A glyph quad's character.
    char character() const { return static_cast<char>(std::lround(uv.at(0).x * 512.0f)); }
};

class PieceCanvas : public text_testing::TextCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        const std::string name = texture ? String(texture->name().text()).toUtf8() : std::string();
        for (unsigned first = 0; first + 3 < batch.vertexCount(); first += 4) {
            Piece quad;
            quad.texture = name;
            for (unsigned i = first; i < first + 4; ++i) {
                const video::ColoredTexturedVertex& v = batch.vertices().get(i);
                quad.vertices.push_back({v.x, v.y, v.color});
                quad.uv.emplace_back(v.u, v.v);
            }
            pieces.push_back(quad);
        }
        TextCanvas::renderVertexBatch(batch);
    }
    void renderVertexRenderer(video::VertexRenderer& drawnStrip) override {
        TextCanvas::renderVertexRenderer(drawnStrip);
        Piece strip;
        strip.kind = Piece::STRIP;
        strip.vertices = batches.back().vertices;
        pieces.push_back(strip);
    }

    // Everything so far (the batch drawn first).
    const std::vector<Piece>& all() {
        flushBatch();
        return pieces;
    }
    // The quads on the texture, in drawing order.
    std::vector<Piece> quadsOf(const std::string& texture) {
        std::vector<Piece> found;
        for (const Piece& piece : all())
            if (piece.kind == Piece::QUAD && piece.texture == texture) found.push_back(piece);
        return found;
    }
    std::vector<Piece> stripsDrawn() {
        std::vector<Piece> found;
        for (const Piece& piece : all())
            if (piece.kind == Piece::STRIP) found.push_back(piece);
        return found;
    }
    // The characters of the glyphs drawn in the colour, in drawing order.
    std::string textIn(std::uint32_t color) {
        std::string text;
        for (const Piece& piece : all())
            if (piece.texture == "glyphs" && piece.vertices.front().color == color) text.push_back(piece.character());
        return text;
    }
    // The glyphs drawn in the colour.
    std::vector<Piece> glyphsIn(std::uint32_t color) {
        std::vector<Piece> found;
        for (const Piece& piece : all())
            if (piece.texture == "glyphs" && piece.vertices.front().color == color) found.push_back(piece);
        return found;
    }
    // The index of the first piece on the texture, -1 when there is none.
    int firstIndexOf(const std::string& texture) {
        const std::vector<Piece>& drawn = all();
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].texture == texture) return static_cast<int>(i);
        return -1;
    }
    void clear() {
        forget();
        pieces.clear();
        batches.clear();
    }

    std::vector<Piece> pieces;
};

// The smallest rectangle around several pieces.
inline math::Rectangle extentOfAll(const std::vector<Piece>& pieces) {
    std::vector<video_testing::RecordedVertex> vertices;
    for (const Piece& piece : pieces) vertices.insert(vertices.end(), piece.vertices.begin(), piece.vertices.end());
    return cutscene_testing::extentOf(vertices);
}

inline void expectNear(const math::Rectangle& actual, const math::Rectangle& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.m_x, expected.m_x, tolerance);
    EXPECT_NEAR(actual.m_y, expected.m_y, tolerance);
    EXPECT_NEAR(actual.m_w, expected.m_w, tolerance);
    EXPECT_NEAR(actual.m_h, expected.m_h, tolerance);
}

inline void expectNear(const math::Vector2D& actual, const math::Vector2D& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class GameWidgetFixture : public cutscene_testing::CutSceneFixture {
protected:
    // The shop's sand-dollar display stops blinking (a refused purchase makes it blink).
    static void forgetShopFlash() { shop::Shop::instance().sandDollarDisplay().update(10.0f); }

    void SetUp() override {
        CutSceneFixture::SetUp();
        addFont(u"font");
        std::map<char16_t, float> narrow;
        for (char16_t c = 33; c < 127; ++c) narrow[c] = 6.0f;
        addFont(u"fontSmall", 0.0f, narrow);
        forgetShopFlash();
    }
    void TearDown() override {
        drawing.clear();
        forgetShopFlash();
        user::UserManager::destroyInstance();
        island::Islands::destroyInstance();
        item::ItemDatabase::destroyInstance();
        framework::Input::destroyInstance();
        CutSceneFixture::TearDown();
    }

    // A 64 by 64 texture of the name (white), filed with the asset database.
    Texture* addTexture(const char16_t* name) { return testing_support::addWhiteTexture(database, name, 64); }
    // A billboard of the name and size on a texture of the same name, centred.
    void addPicture(const char16_t* name, float width, float height) {
        testing_support::addWhitePicture(database, name, width, height, 64);
    }

    // Draws the widget (in its page) and answers what was drawn.
    const std::vector<Piece>& drawnBy(GUI::Widget& widget) {
        drawing.clear();
        widget.render(drawing);
        return drawing.all();
    }

    // The cursor at a window point.
    static void putCursor(float x, float y) {
        framework::Input::instance()->setMousePosition(math::Point(static_cast<int>(x), static_cast<int>(y)));
    }

    marova2_testing::ScopedDocuments documents;
    PieceCanvas drawing;
};

}  // namespace game_widget_testing
