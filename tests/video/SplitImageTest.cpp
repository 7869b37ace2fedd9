// Split images: a picture of any size cut into square tile textures placed so
// that together they show the picture centred on the origin.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "texture/TextureTesting.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/RendererServices.h"
#include "video/SplitImage.h"
#include "video/VideoTesting.h"

namespace {

using namespace texture_testing;

// Adds to TextureFixture helpers that write the test picture into the fixture's folder and read
// texels back from tile textures.
class SplitImageTest : public TextureFixture {
public:
    // An 800 by 600 picture with alpha whose pixel (x, y) tells its place.
    String writeLandscape() {
        // colourAt gives every pixel a distinct colour. Red and green hold the low bytes of x and
        // y, and blue packs the high bits of x into its low four bits and those of y into its high
        // four, so (799, 599) becomes (31, 87, 35). Any texel read back therefore names the exact
        // picture pixel it came from.
        const surface::Surface picture = paint(800, 600, surface::RGBA8888, colourAt);
        const std::string path = dir.file("load/landscape.png");
        testing_support::writeFile(path, "");
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(surface::PNGLoader::savePNG(text(path), picture, 1));
        return text(path);
    }
    static std::vector<std::uint8_t> colourAt(std::uint32_t x, std::uint32_t y) {
        return {static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
                static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)), 255};
    }
    static TextureSimple* tileTexture(const Billboard2D& tile) { return tile.texture()->simpleTexture(); }
    // The channels start at zero and are filled through pixelRGBA's reference parameters, in
    // colourAt's layout so the two compare directly.
    static std::vector<std::uint8_t> tilePixel(TextureSimple* texture, std::uint32_t x, std::uint32_t y) {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        texture->pixelBuffer()->pixelRGBA(x, y, r, g, b, a);
        return {r, g, b, a};
    }
};

// With 256-pixel tiles, 800 wide needs 4 columns (the last only 32 pixels) and 600 high needs 3
// rows (the last 88 pixels), so 4 × 3 = 12 tiles.
TEST_F(SplitImageTest, An800By600PictureMakesTwelveTilesColumnByColumn) {
    const String file = writeLandscape();
    auto image = std::make_unique<video::SplitImage>(file, String(u"shot"), 256);
    EXPECT_EQ(image->width(), 800.0f);
    EXPECT_EQ(image->height(), 600.0f);
    ASSERT_EQ(image->tileCount(), 12u);

    for (unsigned i = 0; i < 12; ++i) {
        const Billboard2D& tile = image->tile(i);
        ASSERT_NE(tile.texture(), nullptr);
        const Symbol name = tile.texture()->name();
        char expected[16];
        // Tile names are the prefix followed by the index padded to two digits, so tile 3 is
        // shot03.
        std::snprintf(expected, sizeof expected, "shot%02u", i);
        EXPECT_EQ(name.toString().toUtf8(), expected);
        // Each tile texture is registered in the database's manager under that name, and the
        // manager hands back the very object the tile holds.
        ASSERT_TRUE(manager()->exists(name));
        EXPECT_EQ(manager()->texture(name), tile.texture());
        TextureSimple* texture = tileTexture(tile);
        EXPECT_EQ(texture->size(), 256u);
        EXPECT_EQ(texture->wrap(), Texture::WRAP_CLAMP_TO_EDGE);
        EXPECT_EQ(texture->database(), database);
        // A billboard of the whole tile texture, anchored at its top-left corner.
        EXPECT_EQ(tile.size(), math::Vector2D(256, 256));
        EXPECT_FALSE(tile.isCentered());
        // With y growing upwards, a non-centred anchor at (0, 256) on a 256-square billboard puts
        // its position at the top-left corner.
        EXPECT_EQ(tile.center(), math::Vector2D(0, 256));
        EXPECT_EQ(tile.texCoord(2), math::Vector2D(1, 1));
        // Column by column: x = 256 (i / 3), y = 256 (i % 3).
        const float x = 256.0f * (i / 3);
        const float y = 256.0f * (i % 3);
        // The picture is shifted left by half its width and rows are flipped upward. Tile 5 is
        // column 1, row 2, so pixel (256, 512) lands at (256 − 400, 300 − 512) = (−144, −212).
        EXPECT_EQ(tile.position().x, x - 400.0f) << i;
        EXPECT_EQ(tile.position().y, 300.0f - y) << i;
    }
    EXPECT_EQ(image->tile(0).position().x, -400.0f);
    EXPECT_EQ(image->tile(0).position().y, 300.0f);

    // Tile 03 starts at pixel (256, 0).
    EXPECT_EQ(tilePixel(tileTexture(image->tile(3)), 0, 0), colourAt(256, 0));
    // Texel (255, 255) is pixel (256 + 255, 0 + 255), so the tile copies a full square without
    // offset or flip.
    EXPECT_EQ(tilePixel(tileTexture(image->tile(3)), 255, 255), colourAt(511, 255));
    // The last tile holds the 32 by 88 corner; the rest of its square is clear.
    TextureSimple* last = tileTexture(image->tile(11));
    // Tile 11 is column 11 / 3 = 3 and row 11 % 3 = 2, so texel (0, 0) is pixel (768, 512) and the
    // picture ends at texel (31, 87).
    EXPECT_EQ(tilePixel(last, 0, 0), colourAt(768, 512));
    EXPECT_EQ(tilePixel(last, 31, 87), colourAt(799, 599));
    // Texels past the picture's right and bottom edges are zero in every channel, alpha included,
    // which is why the tile is not opaque.
    EXPECT_EQ(tilePixel(last, 32, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(tilePixel(last, 0, 88), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(tilePixel(last, 255, 255), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(last->isOpaque());

    // Destroyed, it leaves none of its tile textures behind.
    image.reset();
    for (const char16_t* name : {u"shot00", u"shot05", u"shot11"}) EXPECT_FALSE(manager()->exists(Symbol(name)));
    EXPECT_EQ(manager()->textureCount(), 0u);
    // Captured only after the reset, the log holds just what the lookup below writes.
    testing_support::CaptureStream log;
    EXPECT_TRUE(manager()->texture(Symbol(u"shot00"))->isPlaceholder());
    EXPECT_TRUE(contains(log.text(), "Texture shot00 not found in database framework"));
}

TEST_F(SplitImageTest, EachTileIsQueuedAsABillboardOfItsTexture) {
    video::SplitImage image(writeLandscape(), String(u"shot"), 256);
    ASSERT_EQ(image.tileCount(), 12u);
    video_testing::RecordingCanvas canvas;
    canvas.pushMatrix();
    canvas.translateXY(400.0f, 300.0f);   // the picture's centre to the middle of an 800 by 600 window
    image.render(canvas);
    canvas.popMatrix();
    // One texture per tile: each tile draws the one before it.
    EXPECT_EQ(canvas.countLog("renderVertexBatch 4"), 11u);
    const video::VertexBatch& batch = canvas.vertexBatch();
    ASSERT_EQ(batch.vertexCount(), 4u);
    EXPECT_EQ(batch.settings().m_texture, image.tile(11).texture());
    // The last tile covers x 768..1024 and y 600 - 512 - 256 .. 600 - 512 of the window, its
    // texture's top-left texel at the top-left corner.
    const struct {
        float x, y, u, v;
    } corners[4] = {{768, 88, 0, 0}, {768, -168, 0, 1}, {1024, 88, 1, 0}, {1024, -168, 1, 1}};
    for (unsigned i = 0; i < 4; ++i) {
        const video::ColoredTexturedVertex& vertex = batch.vertices().get(i);
        EXPECT_FLOAT_EQ(vertex.x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(vertex.y, corners[i].y) << i;
        EXPECT_FLOAT_EQ(vertex.z, 0.0f) << i;
        EXPECT_EQ(vertex.u, corners[i].u) << i;
        EXPECT_EQ(vertex.v, corners[i].v) << i;
    }
}

TEST_F(SplitImageTest, DestroyingRemovesABillboardTheManagerMadeOnATileTexture) {
    auto image = std::make_unique<video::SplitImage>(writeLandscape(), String(u"shot"), 256);
    Billboard2DManager* billboards = database->billboard2DManager();
    // shot04 has no billboard until the lookup below makes one, so the missing-name warning is
    // turned off.
    billboards->setWarnWhenMissing(false);
    const Billboard2D* onTile = billboards->billboard(Symbol(u"shot04"));
    EXPECT_EQ(onTile->texture(), image->tile(4).texture());
    image.reset();
    // The manager's billboard would otherwise point at the deleted tile texture.
    EXPECT_FALSE(billboards->exists(Symbol(u"shot04")));
    EXPECT_FALSE(manager()->exists(Symbol(u"shot04")));
}

// A 1 by 404 strip cut into 4-pixel tiles gives 404 / 4 = 101 tiles in one column, enough for a
// three-digit index.
TEST_F(SplitImageTest, TilesReplaceTexturesOfTheirNamesAndNumbersGrowPastTwoDigits) {
    // tile00 is registered before the SplitImage exists, so the first tile must take its name.
    manager()->add(new TextureSimple(database, Symbol(u"tile00"), std::make_unique<surface::Surface>(plain(8, 8, 1, 1, 1))));
    const surface::Surface strip = plain(1, 101 * 4, 5, 6, 7);
    ASSERT_TRUE(surface::PNGLoader::savePNG(text(dir.file("strip.png")), strip, 1));
    video::SplitImage image(text(dir.file("strip.png")), String(u"tile"), 4);
    ASSERT_EQ(image.tileCount(), 101u);
    // Two-digit padding is a minimum width, so index 100 is written in full.
    EXPECT_EQ(image.tile(100).texture()->name().toString().toUtf8(), "tile100");
    EXPECT_EQ(manager()->texture(Symbol(u"tile00")), image.tile(0).texture());
    // 101 textures in all, so the earlier tile00 was replaced rather than kept beside the tile.
    EXPECT_EQ(manager()->textureCount(), 101u);
}

TEST_F(SplitImageTest, APictureThatCannotBeLoadedGivesNoTiles) {
    testing_support::CaptureStream log;
    video::SplitImage image(text(dir.file("missing.png")), String(u"none"), 256);
    // A failed load still constructs the image: no tiles, zero size, a log line naming the file
    // and nothing registered.
    EXPECT_EQ(image.tileCount(), 0u);
    EXPECT_EQ(image.width(), 0.0f);
    EXPECT_EQ(image.height(), 0.0f);
    EXPECT_TRUE(contains(log.text(), "missing.png"));
    EXPECT_EQ(manager()->textureCount(), 0u);
}

TEST_F(SplitImageTest, TheRenderersLoadingPictureIsASplitImage) {
    const String file = writeLandscape();
    video::RendererServices services;
    EXPECT_TRUE(services.loadLoadingImage(file));
    ASSERT_NE(services.loadingImage(), nullptr);
    EXPECT_EQ(services.loadingImage()->tileCount(), 12u);
    // The loading image's tiles take the prefix loadingScreen.
    EXPECT_TRUE(manager()->exists(Symbol(u"loadingScreen00")));
    services.drawLoadingImage();   // no canvas: nothing to draw on
    services.releaseLoadingImage();
    EXPECT_FALSE(manager()->exists(Symbol(u"loadingScreen00")));
    testing_support::CaptureStream log;
    EXPECT_FALSE(services.loadLoadingImage(text(dir.file("load/none.png"))));
    EXPECT_EQ(services.loadingImage(), nullptr);

    // The loading texture is a texture of the current database, named by its
    // place in the data folder.
    writePicture("media/loadingScreenTexture.jpg", plain(16, 16, 0, 0, 250));
    // The 16 by 16 picture is registered under the given name with a listed size of 512, a change
    // the texture reports in the log captured above.
    services.loadLoadingTexture(Symbol(u"loadingScreenTexture"), text(dir.file("media/loadingScreenTexture.jpg")), 1);
    Texture* loading = manager()->texture(Symbol(u"loadingScreenTexture"));
    ASSERT_EQ(loading->kind(), Texture::KIND_SIMPLE);
    EXPECT_FALSE(loading->isPlaceholder());
    auto* loadingImage = static_cast<TextureSimple*>(loading);
    EXPECT_EQ(loadingImage->size(), 512u);
    // The stored name is relative to the data folder, not the full path passed in.
    EXPECT_TRUE(loadingImage->file() == String(u"media/loadingScreenTexture.jpg"));
    // JPEG is lossy, so blue is checked against 250 / 255 within a tolerance.
    EXPECT_NEAR(loadingImage->texel(2, 2).m_b, 250 / 255.0f, 0.03f);
    EXPECT_TRUE(contains(log.text(), "Updating listed size (512) for texture loadingScreenTexture"));
    services.releaseLoadingTexture(Symbol(u"loadingScreenTexture"));
    // Unlike releasing the loading image, releasing the loading texture leaves it registered.
    EXPECT_TRUE(manager()->exists(Symbol(u"loadingScreenTexture")));
}

}  // namespace
