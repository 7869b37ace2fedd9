// The packed image: the fourteen pieces the picture is put together from, its
// tint, scale and turn, and nothing before it knows its textures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "cutScene/CutSceneTesting.h"
#include "gui/game/PackedImage.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"

namespace {

using cutscene_testing::extentOf;

// Notes every piece as it is drawn.
class SpiedPackedImage : public GUI::PackedImage {
public:
    // What drawPiece was given for one piece, copied out for later checks.
    struct Piece {
        Texture* texture = nullptr;
        math::Vector2D texCoords[4];
        math::Vector2D corner;
        math::Vector2D size;
        Color color;
    };
    std::vector<Piece> pieces;

protected:
    // Records each piece and checks that it is placed by its corner rather than its centre. It
    // then draws the piece through the base class, so the canvas still gets its vertices.
    void drawPiece(video::Canvas& canvas, const Billboard2D& piece) override {
        Piece seen;
        seen.texture = piece.texture();
        for (unsigned i = 0; i < 4; ++i) seen.texCoords[i] = piece.texCoord(i);
        seen.corner = piece.position();
        seen.size = piece.size();
        seen.color = piece.initialColor();
        pieces.push_back(seen);
        EXPECT_FALSE(piece.isCentered());
        PackedImage::drawPiece(canvas, piece);
    }
};

class PackedImageTest : public cutscene_testing::CutSceneFixture {
protected:
    void SetUp() override {
        CutSceneFixture::SetUp();
        // Builds eight 256 by 256 textures, "shoreA" to "shoreH", and adds them to the manager so
        // a textureBase of "shore" finds them. The array keeps them for comparing pointers.
        for (char letter = 'A'; letter <= 'H'; ++letter) {
            auto pixels = std::make_unique<surface::Surface>();
            pixels->allocate(256, 256, surface::RGBA8888);
            const std::string name = std::string("shore") + letter;
            const Symbol named(string::fromUtf8(name).text());
            textures[letter - 'A'] = new TextureSimple(database, named, std::move(pixels));
            database->textureManager()->add(textures[letter - 'A']);
        }
    }
    // Every vertex the canvas was given, relative to the page's origin (the
    // window's middle).
    math::Rectangle drawnExtent() {
        // Flushing records the pending vertices; clearing afterwards leaves only new vertices for
        // the next call.
        canvas.flushBatch();
        std::vector<video_testing::RecordedVertex> all;
        for (const video_testing::RecordedBatch& batch : canvas.batches)
            all.insert(all.end(), batch.vertices.begin(), batch.vertices.end());
        canvas.batches.clear();
        math::Rectangle extent = extentOf(all);
        // The page's origin is the window's middle, 400 across and 300 down from the corner.
        extent.m_x -= 400;
        extent.m_y -= 300;
        return extent;
    }
    SpiedPackedImage* drawn(const char16_t* source) {
        auto* image = openPageWith<SpiedPackedImage>(source);
        // Forgetting and clearing before the render leaves only this drawing on record.
        canvas.forget();
        canvas.batches.clear();
        openedPage->render(canvas);
        return image;
    }

    Texture* textures[8] = {};
};

// Six whole textures fill a 768 by 512 block from y 88, and G and H give 88-high strips along the
// top. H's 32-wide strips form the right column, 128 × 4 + 88 = 600 high. The whole is 768 + 32 =
// 800 wide and 344 + 256 = 600 high.
TEST_F(PackedImageTest, FourteenPiecesMakeThePicture) {
    const struct {
        char texture;
        float left, right, top, bottom;   // texels; all 0: the whole texture
        math::Vector2D corner, size;
    } expected[] = {
        {'A', 0, 0, 0, 0, {0, 344}, {256, 256}},          {'B', 0, 0, 0, 0, {256, 344}, {256, 256}},
        {'C', 0, 0, 0, 0, {512, 344}, {256, 256}},        {'D', 0, 0, 0, 0, {0, 88}, {256, 256}},
        {'E', 0, 0, 0, 0, {256, 88}, {256, 256}},         {'F', 0, 0, 0, 0, {512, 88}, {256, 256}},
        {'G', 0, 256, 0, 88, {0, 0}, {256, 88}},          {'G', 0, 256, 88, 176, {256, 0}, {256, 88}},
        {'H', 0, 256, 0, 88, {512, 0}, {256, 88}},        {'H', 0, 32, 88, 216, {768, 472}, {32, 128}},
        {'H', 32, 64, 88, 216, {768, 344}, {32, 128}},    {'H', 64, 96, 88, 216, {768, 216}, {32, 128}},
        {'H', 96, 128, 88, 216, {768, 88}, {32, 128}},    {'H', 128, 160, 88, 176, {768, 0}, {32, 88}},
    };
    SpiedPackedImage* image = drawn(u"( textureBase: \"shore\" )");
    ASSERT_EQ(image->pieces.size(), 14u);
    for (unsigned i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const SpiedPackedImage::Piece& piece = image->pieces[i];
        const auto& e = expected[i];
        EXPECT_EQ(piece.texture, textures[e.texture - 'A']);
        const bool whole = e.right == 0;
        // Dividing texels by the 256-texel size gives texture coordinates; for example, G's second
        // strip, rows 88 to 176, runs from 0.34375 to 0.6875.
        const float l = e.left / 256, r = whole ? 1 : e.right / 256, t = e.top / 256, b = whole ? 1 : e.bottom / 256;
        // Corners: upper left, lower left, lower right, upper right.
        EXPECT_EQ(piece.texCoords[0], math::Vector2D(l, t));
        EXPECT_EQ(piece.texCoords[1], math::Vector2D(l, b));
        EXPECT_EQ(piece.texCoords[2], math::Vector2D(r, b));
        EXPECT_EQ(piece.texCoords[3], math::Vector2D(r, t));
        EXPECT_EQ(piece.corner, e.corner);
        EXPECT_EQ(piece.size, e.size);
    }
    // Untransformed and untinted it covers the window's size from the origin.
    EXPECT_EQ(drawnExtent(), math::Rectangle(0, 0, 800, 600));
    // With no color read, each piece is opaque white.
    for (const SpiedPackedImage::Piece& piece : image->pieces) EXPECT_EQ(piece.color, Color(1, 1, 1, 1));
    EXPECT_EQ(image->localBounds(), math::Rectangle(0, 0, 800, 600));
}

// A scale of [2 0.5] turns 800 by 600 into 1600 by 300. A turn of 90 makes it 600 wide and puts it
// above the origin, with y from −800 to 0. Halving as well gives 300 by 400.
TEST_F(PackedImageTest, ItIsTintedAndScaledOrTurnedAboutItsOrigin) {
    const struct {
        const char16_t* source;
        math::Rectangle extent;
    } cases[] = {
        {u"( textureBase: \"shore\" scale: [ 2 0.5 ] )", {0, 0, 1600, 300}},
        // A quarter turn clockwise: up becomes right, right becomes down.
        {u"( textureBase: \"shore\" angle: 90 )", {0, -800, 600, 800}},
        {u"( textureBase: \"shore\" scale: [ 0.5 0.5 ] angle: 90 )", {0, -400, 300, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.source).toUtf8());
        drawn(c.source);
        const math::Rectangle extent = drawnExtent();
        EXPECT_NEAR(extent.m_x, c.extent.m_x, 1e-2);
        EXPECT_NEAR(extent.m_y, c.extent.m_y, 1e-2);
        EXPECT_NEAR(extent.m_w, c.extent.m_w, 1e-2);
        EXPECT_NEAR(extent.m_h, c.extent.m_h, 1e-2);
    }
    // A color of [1 0 0 0.5] reaches the vertices as red 255, green 0 and alpha about 0.5 × 255 =
    // 127.5.
    drawn(u"( textureBase: \"shore\" color: [ 1 0 0 0.5 ] )");
    canvas.flushBatch();
    ASSERT_FALSE(canvas.batches.empty());
    const video_testing::RecordedVertex& tinted = canvas.batches.front().vertices.front();
    EXPECT_EQ(tinted.red(), 255);
    EXPECT_EQ(tinted.green(), 0);
    EXPECT_NEAR(tinted.alpha(), 127.5, 1.0);
}

TEST_F(PackedImageTest, BeforeItsTexturesAreNamedItDrawsNothing) {
    // Without a textureBase no piece is drawn and the canvas gets no vertices.
    SpiedPackedImage* image = drawn(u"( scale: [ 2 2 ] )");
    canvas.flushBatch();
    EXPECT_TRUE(image->pieces.empty());
    EXPECT_TRUE(canvas.batches.empty());
    // Bounds given by the page stand.
    image->read(gui_testing::dictionary(u"( bounds: ( type: 'rectangle' size: [ 100 50 ] ) )"));
    // A rectangle of 100 by 50 centres on the origin, so it starts at −50, −25.
    EXPECT_EQ(image->localBounds(), math::Rectangle(-50, -25, 100, 50));
}

}  // namespace
