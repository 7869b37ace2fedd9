// A terrain read from the files of its world, drawn on the OpenGL device of an
// offscreen window: its dry squares show in the layer's colours, the squares
// that reach under the water do not.

#include <gtest/gtest.h>

#include "terrain/Grid.h"
#include "terrain/TerrainFilesTesting.h"
#include "video/Camera.h"
#include "video/DirectXCanvas.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;

using video_testing::nearRgb;
using video_testing::Rgb;

class GLTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
        canvas = video_testing::beginGLCanvas(Color(0, 0, 0.5f, 1));
        ASSERT_NE(canvas, nullptr);
        video::DirectXCanvas::installGeometryDrawing();
        // A new device culls counter-clockwise faces, while the render state
        // starts out believing that it culls clockwise ones (and so sends
        // nothing for that face): make the device cull what the render state
        // says, so that the layer's culling is what is tested.
        canvas->setCullFace(video::RenderState::CULL_COUNTER_CLOCKWISE);
        canvas->setCullFace(video::RenderState::CULL_CLOCKWISE);
        // Above the terrain, looking straight down.
        camera.setPosition(Vector3D(0, 10, 0));
        camera.setRotation(Vector3D(1, 0, 0), -90);
        camera.updateMatrices();
        canvas->setCamera(&camera);
    }
    void TearDown() override {
        if (canvas) canvas->clearCamera();
        video_testing::removeRenderer();
    }

    Rgb at(const Vector3D& point) { return video_testing::pixelUnder(*canvas, camera, point); }

    video::DirectXCanvas* canvas = nullptr;
    video::Camera camera;
};

TEST_F(GLTerrainTest, TheDryStripOfATerrainFromFilesShowsItsLayerColours) {
    terrain_testing::TerrainFolder folder;
    // 3 x 3 points 2 apart; the last column lies under the water (level 0),
    // so only the squares of the first column pair are dry.
    folder.writeHeights("reefHeight.dat", 3, 3, [](std::uint32_t c, std::uint32_t) { return c < 2 ? 1.0f : -1.0f; });
    // Orange everywhere, except a green point in the middle of the far edge.
    std::vector<Color> colors(9, Color(1, 0.5f, 0, 1));
    colors[1 + 2 * 3] = Color(0, 1, 0, 1);
    folder.writeColors("reefColorSand.dat", colors);
    terrain::Grid& grid = folder.read(
        u"(name: 'reef' scale: [ 2 1 2 ] layers: [ (name: 'sand' renderPass: (lit: 'false')) ])");
    ASSERT_EQ(grid.layerCount(), 1u);

    canvas->renderTerrainGrid(grid, true);
    const Rgb dry = at(Vector3D(-2.5f, 1, -1.5f));
    const Rgb wet = at(Vector3D(0.5f, 0, -2));
    const Rgb nearGreen = at(Vector3D(-1.5f, 1, 0.5f));
    EXPECT_TRUE(nearRgb(dry, {255, 127, 0})) << dry.r << " " << dry.g << " " << dry.b;
    EXPECT_TRUE(nearRgb(wet, {0, 0, 127})) << wet.r << " " << wet.g << " " << wet.b;
    // Towards the green point the colour turns green.
    EXPECT_LT(nearGreen.r, 160) << nearGreen.r << " " << nearGreen.g << " " << nearGreen.b;
    EXPECT_GT(nearGreen.g, 160) << nearGreen.r << " " << nearGreen.g << " " << nearGreen.b;
}

}  // namespace
