// Textures on the recording device: made on first use, filled from their pixels,
// released on demand and made again on their next use.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "texture/TextureTesting.h"
#include "video/VideoTesting.h"

namespace {

using namespace texture_testing;
namespace g = platform::graphics;

class TextureDeviceTest : public video_testing::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(text(dir.path()));
    }
    void TearDown() override {
        delete startUp;
        FakeDeviceTest::TearDown();
    }

    TextureManager* manager() { return database->textureManager(); }

    // A 16 by 16 PNG in the data folder whose pixel (x, y) is (16x, 16y, 99) and
    // a texture of it.
    TextureSimple* gradientTexture(const char16_t* name, bool mipmap = false) {
        const surface::Surface picture = paint(16, 16, surface::RGB888, [](std::uint32_t x, std::uint32_t y) {
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(16 * x), static_cast<std::uint8_t>(16 * y), 99,
                                             255};
        });
        EXPECT_TRUE(surface::PNGLoader::savePNG(text(dir.file("gradient.png")), picture, 1));
        auto* texture = new TextureSimple(database, Symbol(name), String(u"gradient.png"), 16, mipmap,
                                          Texture::WRAP_REPEAT, Texture::SOURCE_PNG_NO_ALPHA,
                                          Texture::IPHONE_PVR_PERCEPTUAL);
        manager()->add(texture);
        return texture;
    }

    // The texels of the fake texture at level 0, as red, green, blue.
    static std::vector<int> rgb(const video::FakeGraphicsDevice::Texture& texture, std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* t = texture.texel(0, x, y);
        return {t[2], t[1], t[0]};   // stored blue, green, red, alpha
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
};

TEST_F(TextureDeviceTest, TheDeviceTextureIsMadeOnFirstUseAndFilledFromThePixels) {
    openWindow();
    TextureSimple* texture = gradientTexture(u"gradient");
    EXPECT_EQ(fake->countCalls("createTexture"), 0u);
    platform::TextureSurface* surface = texture->deviceTexture();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(fake->callsStartingWith("createTexture 16 16 1 ").size(), 1u);
    ASSERT_EQ(fake->textures.size(), 1u);
    EXPECT_EQ(rgb(*fake->textures[0], 3, 5), (std::vector<int>{48, 80, 99}));
    EXPECT_EQ(rgb(*fake->textures[0], 15, 0), (std::vector<int>{240, 0, 99}));
    // A texture with a file lets its pixels go once they are on the device.
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_EQ(texture->deviceTexture(), surface);
    EXPECT_EQ(fake->countCalls("createTexture"), 1u);

    // One made from pixels keeps them.
    auto* made = new TextureSimple(database, Symbol(u"made"),
                                   std::make_unique<surface::Surface>(plain(4, 4, 7, 8, 9, 200, surface::RGBA8888)));
    manager()->add(made);
    ASSERT_NE(made->deviceTexture(), nullptr);
    EXPECT_TRUE(made->hasPixels());
    EXPECT_FALSE(made->isOpaque());
    EXPECT_EQ(fake->callsStartingWith("createTexture 4 4 1 ").size(), 1u);

    // With mipmaps every level down to 2 by 2 is made.
    TextureSimple* mipmapped = gradientTexture(u"mipmapped", true);
    ASSERT_NE(mipmapped->deviceTexture(), nullptr);
    EXPECT_EQ(fake->callsStartingWith("createTexture 16 16 4 ").size(), 1u);
}

TEST_F(TextureDeviceTest, ReleasedDeviceTexturesAreMadeAgainOnTheirNextUse) {
    openWindow();
    TextureSimple* gradient = gradientTexture(u"gradient");
    auto* kept = new TextureSimple(database, Symbol(u"kept"),
                                   std::make_unique<surface::Surface>(plain(8, 8, 1, 2, 3)));
    manager()->add(kept);
    ASSERT_NE(gradient->deviceTexture(), nullptr);
    ASSERT_NE(kept->deviceTexture(), nullptr);
    ASSERT_EQ(fake->textures.size(), 2u);
    // Held by the fake and by the texture.
    EXPECT_EQ(fake->textures[0].use_count(), 2);
    EXPECT_EQ(fake->textures[1].use_count(), 2);

    // The framework's unloading of all textures but a set.
    container::HashTable<Symbol, bool> keep;
    keep.insertFlag(Symbol(u"kept"));
    framework::videoServices().unloadTexturesExcept(database, keep);
    EXPECT_EQ(fake->textures[0].use_count(), 1);
    EXPECT_EQ(kept->currentDeviceTexture() != nullptr, true);

    // Device loss: every device texture goes, every texture stays.
    framework::videoServices().releaseTextureDeviceObjects(database);
    EXPECT_EQ(fake->textures[1].use_count(), 1);
    EXPECT_EQ(gradient->currentDeviceTexture(), nullptr);
    EXPECT_EQ(kept->currentDeviceTexture(), nullptr);
    EXPECT_TRUE(manager()->exists(Symbol(u"gradient")));
    EXPECT_TRUE(kept->hasPixels());

    // The next use loads the picture again and makes a new device texture.
    ASSERT_NE(gradient->deviceTexture(), nullptr);
    ASSERT_EQ(fake->textures.size(), 3u);
    EXPECT_EQ(rgb(*fake->textures[2], 3, 5), (std::vector<int>{48, 80, 99}));
    EXPECT_EQ(fake->countCalls("createTexture"), 3u);
}

// The texels that can show: the rectangle round every texel with alpha above
// 0 (the whole picture without alpha, nothing when all are clear), following
// the pixels each time the device texture is filled from them. A texture with
// a file that already gave its pixels away reloads them for it once and lets
// them go again.
TEST_F(TextureDeviceTest, TheVisibleBoundsHoldEveryTexelWithAlphaAndFollowTheFilledPixels) {
    openWindow();
    auto clearExcept = [](std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) {
        return paint(8, 8, surface::RGBA8888, [=](std::uint32_t x, std::uint32_t y) {
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            return std::vector<std::uint8_t>{9, 9, 9, static_cast<std::uint8_t>(inside ? 1 : 0)};
        });
    };
    struct Case {
        const char16_t* name;
        surface::Surface pixels;
        bool any;
        math::Rectangle bounds;
    };
    Case cases[] = {
        {u"opaque", plain(8, 8, 1, 2, 3), true, math::Rectangle(0, 0, 8, 8)},
        {u"middle", clearExcept(2, 5, 4, 6), true, math::Rectangle(2, 5, 3, 2)},
        {u"corner", clearExcept(7, 0, 7, 0), true, math::Rectangle(7, 0, 1, 1)},
        {u"clear", clearExcept(9, 9, 9, 9), false, math::Rectangle()},
    };
    for (Case& c : cases) {
        const std::string name = String(c.name).toUtf8();
        auto* texture =
            new TextureSimple(database, Symbol(c.name), std::make_unique<surface::Surface>(std::move(c.pixels)));
        manager()->add(texture);
        math::Rectangle bounds;
        ASSERT_EQ(texture->visibleBounds(bounds), c.any) << name;
        if (!c.any) continue;
        EXPECT_EQ(bounds.m_x, c.bounds.m_x) << name;
        EXPECT_EQ(bounds.m_y, c.bounds.m_y) << name;
        EXPECT_EQ(bounds.m_w, c.bounds.m_w) << name;
        EXPECT_EQ(bounds.m_h, c.bounds.m_h) << name;
    }

    // Pixels changed and filled again.
    auto* changed = new TextureSimple(database, Symbol(u"changed"),
                                      std::make_unique<surface::Surface>(clearExcept(2, 5, 4, 6)));
    manager()->add(changed);
    math::Rectangle bounds;
    ASSERT_TRUE(changed->visibleBounds(bounds));
    ASSERT_NE(changed->deviceTexture(), nullptr);
    changed->pixelBuffer()->setPixel(6, 1, 0, 0, 0, 255);
    changed->fillSurface();
    ASSERT_TRUE(changed->visibleBounds(bounds));
    EXPECT_EQ(bounds.m_x, 2.0f);
    EXPECT_EQ(bounds.m_y, 1.0f);
    EXPECT_EQ(bounds.m_w, 5.0f);
    EXPECT_EQ(bounds.m_h, 6.0f);

    // From a file, after its pixels went to the device.
    TextureSimple* gradient = gradientTexture(u"gradient");
    ASSERT_NE(gradient->deviceTexture(), nullptr);
    ASSERT_FALSE(gradient->hasPixels());
    ASSERT_TRUE(gradient->visibleBounds(bounds));
    EXPECT_EQ(bounds.m_w, 16.0f);
    EXPECT_EQ(bounds.m_h, 16.0f);
    EXPECT_FALSE(gradient->hasPixels());
}

TEST_F(TextureDeviceTest, AFailedDeviceTextureIsReportedAndTriedAgain) {
    openWindow();
    TextureSimple* texture = gradientTexture(u"gradient");
    fake->fail("createTexture", g::OUT_OF_VIDEO_MEMORY, 1);
    testing_support::CaptureStream log;
    EXPECT_EQ(texture->deviceTexture(), nullptr);
    EXPECT_TRUE(contains(log.text(), "Direct3D Error"));
    EXPECT_TRUE(texture->isOpaque());
    ASSERT_NE(texture->deviceTexture(), nullptr);
    EXPECT_EQ(rgb(*fake->textures.back(), 1, 1), (std::vector<int>{16, 16, 99}));
}

TEST_F(TextureDeviceTest, WithoutADeviceContextOnlyThePixelsAreMade) {
    TextureSimple* texture = gradientTexture(u"gradient");
    EXPECT_EQ(texture->deviceTexture(), nullptr);
    EXPECT_FALSE(video::KorveldD3DX::exists());
    EXPECT_TRUE(texture->hasPixels());
    EXPECT_EQ(texture->size(), 16u);
}

TEST_F(TextureDeviceTest, UnloadingDrawsThePendingBatchAndUnbindsTheTexture) {
    openWindow();
    auto* canvas = new video_testing::RecordingCanvas();
    video::Canvas::setInstance(canvas);
    TextureSimple* texture = gradientTexture(u"gradient");
    TextureSimple* other = gradientTexture(u"other");
    canvas->renderState().setTexture(texture);
    canvas->queueVertex();
    other->unload();
    EXPECT_EQ(canvas->renderState().texture(), texture);
    EXPECT_EQ(canvas->countLog("renderVertexBatch 1"), 1u);

    canvas->queueVertex();
    texture->unload();
    EXPECT_EQ(canvas->countLog("renderVertexBatch 1"), 2u);
    EXPECT_EQ(canvas->renderState().texture(), nullptr);

    // Removing a texture from the manager unbinds it too.
    canvas->renderState().setTexture(other);
    manager()->remove(Symbol(u"other"));
    EXPECT_EQ(canvas->renderState().texture(), nullptr);
}

}  // namespace
