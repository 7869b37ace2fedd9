// A texture loaded from a file, uploaded to the OpenGL device of an offscreen
// window and drawn over the whole back buffer, reads back with its texels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "texture/TextureTesting.h"
#include "video/VertexFormat.h"
#include "video/VideoTesting.h"

namespace {

using namespace texture_testing;
namespace g = platform::graphics;

// Runs against the real OpenGL renderer rather than the fake device, so the framework starts only
// after the renderer is installed.
class TextureGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(text(dir.path()));
    }
    void TearDown() override {
        // Undone in reverse: the framework and its textures go before the renderer they were made
        // on.
        delete startUp;
        video_testing::removeRenderer();
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
};

TEST_F(TextureGLTest, ALoadedTextureDrawsItsTexels) {
    auto* window = new video::DirectXWindow();
    video::Window::setInstance(window);
    // 800 by 600 divides evenly by the 4 texels, giving each texel a 200 by 150 pixel block.
    window->open(Size2D(800, 600), false, false, false);
    ASSERT_TRUE(video::KorveldD3DX::instance().ready());
    platform::GraphicsDevice& device = *video::KorveldD3DX::instance().device();

    // 4 by 4 texels, each its own colour, saved with an alpha channel (rgba8888).
    auto colour = [](std::uint32_t x, std::uint32_t y) {
        // Red grows with x, green with y, and blue is 250 on the diagonal and 10 elsewhere, so a
        // transposed upload shows.
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(40 + 60 * x), static_cast<std::uint8_t>(30 + 70 * y),
                                         static_cast<std::uint8_t>(x == y ? 250 : 10), 255};
    };
    ASSERT_TRUE(surface::PNGLoader::savePNG(text(dir.file("tiles.png")), paint(4, 4, surface::RGBA8888, colour), 1));
    auto* texture = new TextureSimple(database, Symbol(u"tiles"), String(u"tiles.png"), 4, false,
                                      Texture::WRAP_CLAMP_TO_EDGE, Texture::SOURCE_PNG_NO_ALPHA,
                                      Texture::IPHONE_PVR_PERCEPTUAL);
    database->textureManager()->add(texture);
    platform::TextureSurface* surface = texture->deviceTexture();
    ASSERT_NE(surface, nullptr);
    // A texture loaded from a file drops its pixels once they are on the device.
    EXPECT_FALSE(texture->hasPixels());

    // Lighting, depth and culling off, the texture colour selected unchanged, and point filtering
    // so each block is one flat texel colour.
    device.setRenderState(g::RS_LIGHTING, 0);
    device.setRenderState(g::RS_ZENABLE, 0);
    device.setRenderState(g::RS_CULL_MODE, g::CULL_NONE);
    device.setTextureStageState(0, g::TSS_COLOR_OP, g::TOP_SELECT_ARG1);
    device.setTextureStageState(0, g::TSS_COLOR_ARG1, g::TA_TEXTURE);
    device.setTextureStageState(0, g::TSS_MIN_FILTER, g::TFILTER_POINT);
    device.setTextureStageState(0, g::TSS_MAG_FILTER, g::TFILTER_POINT);
    device.setTextureStageState(0, g::TSS_MIP_FILTER, g::TFP_NONE);
    ASSERT_EQ(device.setTexture(0, surface), g::OK);
    // Opaque black, which differs from every expected colour, so a pixel the quad misses fails.
    ASSERT_EQ(device.clear(g::CLEAR_TARGET, 0xFF000000, 1.0f, 0), g::OK);
    ASSERT_EQ(device.beginScene(), g::OK);
    // Texel row 0 at the top of the back buffer.
    const video::TexturedVertex quad[4] = {
        {-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    ASSERT_EQ(device.drawPrimitive(g::TRIANGLE_STRIP, g::FVF_XYZ | g::FVF_TEX1, quad, 4), g::OK);
    ASSERT_EQ(device.endScene(), g::OK);

    platform::PixelFormat format;
    device.backBufferFormat(format);
    ASSERT_EQ(format.bitCount, 32u);
    // Row pitch of 800 × 4 bytes, matching the 32-bit format checked above.
    std::vector<std::uint8_t> pixels(800 * 600 * 4);
    ASSERT_EQ(device.readPixels({0, 0, 800, 600}, format, pixels.data(), 800 * 4), g::OK);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            // Samples each block's centre: texel (1, 2) reads pixel (300, 375).
            const std::uint8_t* p = pixels.data() + ((y * 150 + 75) * 800 + x * 200 + 100) * 4;
            const std::vector<std::uint8_t> expected = colour(x, y);
            // The bytes read blue, green, red; a tolerance of 2 allows for rounding in the
            // conversions.
            EXPECT_NEAR(p[2], expected[0], 2) << x << "," << y;
            EXPECT_NEAR(p[1], expected[1], 2) << x << "," << y;
            EXPECT_NEAR(p[0], expected[2], 2) << x << "," << y;
        }
    // Unbinds the texture before TearDown destroys it.
    device.setTexture(0, nullptr);
}

}  // namespace
