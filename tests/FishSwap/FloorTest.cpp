// The sea floor: its definition (a tile size that is no size reported), the
// band it draws under the camera from the bottom of the view back to its
// depth, its texture fixed to the world, and no band when the camera's bottom
// ray misses the floor.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/Floor.h"
#include "billboard/Quad3D.h"
#include "support/TestSupport.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Floor;

class FloorTest : public FishSwapTest {
protected:
    void SetUp() override {
        FishSwapTest::SetUp();
        sand = addTexture(u"sand", 16);
        camera.setFieldOfView(math::Vector2D(60, 45));
        camera.setClipFar(10000);
        look(Vector3D(0, 300, 0), -30);
    }
    void look(const Vector3D& from, float pitch) {
        camera.setPosition(from);
        camera.setRotation(Vector3D(1, 0, 0), pitch);
        canvas.setCamera(&camera);
    }
    Floor floor(const std::string& definition) {
        Floor made;
        made.read(dictionary(definition));
        return made;
    }

    Texture* sand = nullptr;
};

TEST_F(FloorTest, ReadsItsDefinitionKeepingTheDefaultsOfMissingKeys) {
    const Floor defaults;
    EXPECT_FLOAT_EQ(defaults.height(), 0);
    EXPECT_FLOAT_EQ(defaults.depth(), 1000);
    EXPECT_EQ(defaults.texture(), Symbol::empty());
    EXPECT_EQ(defaults.textureTileSize(), math::Vector2D(1, 1));
    EXPECT_FLOAT_EQ(defaults.opacityNear(), 1);
    EXPECT_FLOAT_EQ(defaults.opacityFar(), 1);
    const Floor read = floor("( height: -20 depth: 500 texture: 'sand' textureTileSize: [ 50 25 ] opacityNear: 0.8 "
                             "opacityFar: 0.1 )");
    EXPECT_FLOAT_EQ(read.height(), -20);
    EXPECT_FLOAT_EQ(read.depth(), 500);
    EXPECT_EQ(read.texture(), Symbol(u"sand"));
    EXPECT_EQ(read.textureTileSize(), math::Vector2D(50, 25));
    EXPECT_FLOAT_EQ(read.opacityNear(), 0.8f);
    EXPECT_FLOAT_EQ(read.opacityFar(), 0.1f);
    const Floor partial = floor("( depth: 'deep' opacityFar: 0.5 )");
    EXPECT_FLOAT_EQ(partial.depth(), 1000) << "a value of another type keeps the default";
    EXPECT_FLOAT_EQ(partial.opacityFar(), 0.5f);
}

TEST_F(FloorTest, ACameraLookingDownSeesTheBandFromItsBottomRayToTheDepth) {
    Floor sea = floor("( texture: 'sand' depth: 2000 opacityNear: 1 opacityFar: 0.25 )");
    Quad3D quad;
    ASSERT_TRUE(sea.band(canvas, quad));
    // The near edge's middle lies under the bottom centre of the window.
    const Vector3D nearMiddle = math::scaled(quad.vertex(1) + quad.vertex(2), 0.5f);
    const math::Vector2D pixel = camera.project(nearMiddle);
    EXPECT_NEAR(pixel.x, 400, 0.5f);
    EXPECT_NEAR(pixel.y, 0, 0.5f);
    EXPECT_LT(nearMiddle.z, 0);
    // The far edge spans the view at the depth.
    EXPECT_FLOAT_EQ(quad.vertex(0).z, -2000);
    EXPECT_NEAR(camera.project(quad.vertex(0)).x, 0, 0.5f);
    EXPECT_NEAR(camera.project(quad.vertex(3)).x, 800, 0.5f);
    for (unsigned i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(quad.vertex(i).y, 0);
    EXPECT_FLOAT_EQ(quad.color(0).m_a, 0.25f);
    EXPECT_FLOAT_EQ(quad.color(1).m_a, 1.0f);
    EXPECT_EQ(quad.renderSettings().m_texture, sand);
    EXPECT_FALSE(quad.renderSettings().m_lit);
    EXPECT_FALSE(quad.renderSettings().m_depthTest);
    EXPECT_FALSE(quad.renderSettings().m_depthWrite);

    sea.render(canvas);
    const auto& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, sand);
}

TEST_F(FloorTest, WithTheDefaultTileOneRepeatCoversOneWorldUnitAndTheTextureStaysWithTheWorld) {
    Floor sea = floor("( texture: 'sand' )");
    Quad3D before;
    ASSERT_TRUE(sea.band(canvas, before));
    EXPECT_NEAR(before.texCoord(2).x - before.texCoord(1).x, before.vertex(2).x - before.vertex(1).x, 1e-2f);
    EXPECT_NEAR(before.texCoord(1).y - before.texCoord(0).y, before.vertex(1).z - before.vertex(0).z, 1e-2f);
    EXPECT_NEAR(before.texCoord(1).x, before.vertex(1).x, 1e-3f);

    Floor tiled = floor("( texture: 'sand' textureTileSize: [ 40 10 ] )");
    ASSERT_TRUE(tiled.band(canvas, before));
    look(Vector3D(40, 300, 0), -30);   // one tile to the right
    Quad3D after;
    ASSERT_TRUE(tiled.band(canvas, after));
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after.vertex(i).x - before.vertex(i).x, 40, 1e-3f);
        EXPECT_NEAR(after.vertex(i).z, before.vertex(i).z, 1e-3f);
        EXPECT_NEAR(after.texCoord(i).x - before.texCoord(i).x, 1, 1e-4f) << "one whole repeat: the same picture";
        EXPECT_NEAR(after.texCoord(i).y, before.texCoord(i).y, 1e-4f);
    }
}

// The band divides by both components of the tile size: one that is no
// positive number is reported when read, and the floor keeps one repeat a
// world unit, its picture drawn with finite coordinates.
TEST_F(FloorTest, ATileSizeOfNoPositiveNumbersIsReportedOnceAndTheDefaultKept) {
    struct Case {
        const char* tile;
        math::Vector2D kept;
        unsigned reports;
    };
    const Case cases[] = {
        {"[ 0 256 ]", {1, 1}, 1},
        {"[ 256 -1 ]", {1, 1}, 1},
        {"[ 256 256 ]", {256, 256}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        testing_support::CaptureStream log;
        Floor sea = floor(std::string("( texture: 'sand' textureTileSize: ") + c.tile + " )");
        Quad3D quad;
        ASSERT_TRUE(sea.band(canvas, quad));
        sea.render(canvas);
        EXPECT_EQ(testing_support::countOf(log.text(), "textureTileSize"), c.reports) << log.text();
        EXPECT_EQ(sea.textureTileSize(), c.kept);
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::isfinite(quad.texCoord(i).x)) << i;
            EXPECT_TRUE(std::isfinite(quad.texCoord(i).y)) << i;
        }
        // As wide in repeats as the band is in world units over the tile.
        EXPECT_NEAR(quad.texCoord(2).x - quad.texCoord(1).x, (quad.vertex(2).x - quad.vertex(1).x) / c.kept.x, 1e-3f);
    }
}

TEST_F(FloorTest, ACameraWhoseBottomRayMissesTheFloorDrawsNone) {
    struct Case {
        const char* what;
        Vector3D from;
        float pitch;
        float height;
    };
    const Case cases[] = {
        {"looking up", {0, 300, 0}, 40, 0},
        {"below the floor looking down", {0, -100, 0}, -30, 0},
        {"level with a floor above", {0, 0, 0}, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look(c.from, c.pitch);
        Floor sea = floor("( texture: 'sand' )");
        sea.setHeight(c.height);
        Quad3D quad;
        EXPECT_FALSE(sea.band(canvas, quad));
        canvas.batches.clear();
        sea.render(canvas);
        EXPECT_TRUE(canvas.drawnBatches().empty());
    }
    canvas.setCamera(nullptr);
    Floor sea = floor("( texture: 'sand' )");
    sea.render(canvas);
    EXPECT_TRUE(canvas.drawnBatches().empty()) << "no camera";
}

}  // namespace
