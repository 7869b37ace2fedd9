// The renderer's managers behind the asset database's loader: a data folder
// whose textures and billboards lists are token files made by the managers'
// own writers loads into the texture and 2D billboard managers; names the
// lists do not hold get their placeholders with one report each.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "billboard/BillboardTesting.h"
#include "framework/AssetLists.h"
#include "framework/AssetStandIns.h"
#include "video/RendererAssets.h"

namespace {

using namespace billboard_testing;

class RendererAssetsTest : public BillboardFixture {
protected:
    void SetUp() override {
        BillboardFixture::SetUp();
        m_textures = framework::assetManagerAccessor(KorveldDatabase::STEP_TEXTURES);
        m_billboards = framework::assetManagerAccessor(KorveldDatabase::STEP_BILLBOARDS);
        video::registerAssetManagers();
    }
    void TearDown() override {
        framework::registerAssetManager(u"textures", m_textures);
        framework::registerAssetManager(u"billboards", m_billboards);
        BillboardFixture::TearDown();
    }

    // Writes "config/<list>.bin" with what `write` puts into it.
    void writeList(const std::string& list, const std::function<bool(std::FILE*)>& write) {
        testing_support::writeFile(dir.file("config/" + list + ".bin"), "");
        std::FILE* file = std::fopen(dir.file("config/" + list + ".bin").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(write(file));
        std::fclose(file);
    }

private:
    framework::AssetManagerAccessor m_textures = nullptr;
    framework::AssetManagerAccessor m_billboards = nullptr;
};

TEST_F(RendererAssetsTest, TheLoaderFillsTheTextureAndBillboardManagers) {
    writePicture("media/stone.png", plain(16, 16, 90, 90, 90));
    writeList("textures", [&](std::FILE* file) {
        TextureSimple stone(database, Symbol(u"stone"), text("media/stone.png"), 16, false, Texture::WRAP_REPEAT,
                            Texture::SOURCE_PNG_NO_ALPHA, Texture::IPHONE_PVR_PERCEPTUAL);
        TextureSimple sand(database, Symbol(u"sand"), text("media/sand.png"), 16, false, Texture::WRAP_REPEAT,
                           Texture::SOURCE_PNG_NO_ALPHA, Texture::IPHONE_PVR_PERCEPTUAL);
        return stone.serialize(file) && sand.serialize(file);
    });
    writeList("billboards", [&](std::FILE* file) {
        Billboard2D pointer;
        pointer.setPosition(3.0f, 4.0f);
        return Symbol(u"pointer").serialize(file) && pointer.serialize(database, file);
    });

    testing_support::CaptureStream log;
    database->loadAll(0x1 | 0x2);
    const std::string written = log.text();
    EXPECT_TRUE(contains(written, "Loaded binary: " + dir.path() + "/config/textures.bin")) << written;
    EXPECT_TRUE(contains(written, "Loaded binary: " + dir.path() + "/config/billboards.bin")) << written;

    // The lists went to the database's own managers, not to stand-ins.
    EXPECT_EQ(database->listManager(KorveldDatabase::STEP_TEXTURES), static_cast<AssetManager*>(manager()));
    EXPECT_EQ(database->listManager(KorveldDatabase::STEP_BILLBOARDS), static_cast<AssetManager*>(billboards()));
    EXPECT_TRUE(manager()->exists(Symbol(u"stone")));
    EXPECT_TRUE(manager()->exists(Symbol(u"sand")));
    ASSERT_TRUE(billboards()->exists(Symbol(u"pointer")));
    EXPECT_EQ(billboards()->billboard(Symbol(u"pointer"))->position(), math::Vector2D(3.0f, 4.0f));
    // Every plain texture of a file got a billboard of its name as well.
    EXPECT_TRUE(billboards()->exists(Symbol(u"stone")));

    // Missing names: placeholders, each reported once.
    BoxRecorder reports;
    EXPECT_TRUE(manager()->texture(Symbol(u"lava"))->isPlaceholder());
    EXPECT_TRUE(manager()->texture(Symbol(u"lava"))->isPlaceholder());
    EXPECT_TRUE(billboards()->billboard(Symbol(u"cloud"))->isPlaceholder());
    EXPECT_EQ(reports.boxes.size(), 3u);   // lava; cloud; and cloud's texture
}

TEST_F(RendererAssetsTest, ATexturesListGivenOnlyAsScriptLoadsNothing) {
    testing_support::writeFile(dir.file("config/textures.!"), "[ ( name: 'stone' file: \"media/stone.png\" ) ]");
    testing_support::CaptureStream log;
    database->loadAll(0x1);
    EXPECT_TRUE(contains(log.text(), "No assets: textures"));
    EXPECT_EQ(manager()->textureCount(), 0u);
}

}  // namespace
