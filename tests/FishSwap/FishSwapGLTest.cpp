// The grid's glass and the sea floor drawn on the OpenGL device of an
// offscreen window under a camera: the pixels they cover, read back with a
// tolerance.

#include <gtest/gtest.h>

#include <memory>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/Floor.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "texture/TextureTesting.h"
#include "video/GLCanvasTesting.h"

namespace {

using video_testing::Rgb;
using video_testing::nearRgb;

// Draws with the base fixture's canvas through its own camera, whose 60 by 45 degree view and far
// clip of 10000 keep the floor's far edge, 1000 units back by default, inside the view.
class FishSwapGLTest : public video_testing::GLCanvas2DTest {
protected:
    void SetUp() override {
        // Meshes draw through the shapes layer's device drawing, as in the program.
        video::DirectXCanvas::installGeometryDrawing();
        GLCanvas2DTest::SetUp();
        camera.setFieldOfView(math::Vector2D(60, 45));
        camera.setClipFar(10000);
    }
    void TearDown() override {
        // The camera is cleared only when the canvas exists, and before the base fixture tears the
        // canvas down.
        if (canvas) canvas->clearCamera();
        GLCanvas2DTest::TearDown();
    }
    // Registers a 16 by 16 texture of one flat colour under the name, without mipmaps, for the
    // meshes to sample.
    void addColour(const char16_t* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto* texture = new TextureSimple(database, Symbol(name),
                                          std::make_unique<surface::Surface>(texture_testing::plain(16, 16, r, g, b)));
        texture->setMipmap(false);
        database->textureManager()->add(texture);
    }
    // Reads back the window pixel onto which the camera projects the world point.
    Rgb under(const math::Vector3D& point) { return video_testing::pixelUnder(*canvas, camera, point); }

    video::Camera camera;
};

// A 3 by 2 grid with slots at four of its six cells: glass shows over each slot, while the empty
// cell (1, 1) and column 3, past the width, show the background.
TEST_F(FishSwapGLTest, TheGlassCoversItsSlotsInItsColourAndNothingElse) {
    addColour(u"tileGlass", 255, 255, 255);
    fishswap_testing::TestLevel level;
    camera.setPosition(math::Vector3D(0, 0, 500));
    camera.apply(*canvas);
    fishSwap::Grid grid(level, Size2D(3, 2), math::Vector3D(-64, -23, 0), Color(1, 0, 0, 0.7f));
    bang::Array entries;
    // Each entry is a script array of three numbers: x, y and flags 0.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 1}}) {
        bang::Array entry;
        for (float value : {static_cast<float>(x), static_cast<float>(y), 0.0f}) entry.append(bang::Token(value));
        entries.append(bang::Token(entry));
    }
    {
        testing_support::CaptureStream quiet;   // no border set
        grid.read(bang::Token(entries));
    }
    grid.renderBackground(*canvas);
    canvas->endScene();
    const Rgb glass{194, 31, 46};   // 0.7 red over the background
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 1}})
        EXPECT_TRUE(nearRgb(under(grid.cellPosition(x, y)), glass, 4)) << x << " " << y;
    EXPECT_TRUE(nearRgb(under(grid.cellPosition(1, 1)), background, 4)) << "no slot";
    EXPECT_TRUE(nearRgb(under(grid.cellPosition(3, 0)), background, 4)) << "beyond the grid";
}

// The camera sits 300 units up and looks 30 degrees down. The bottom middle and both sides of the
// window, and the point 900 back, show sand. The top of the window and the point 1200 back lie
// past the floor's depth.
TEST_F(FishSwapGLTest, TheFloorFillsTheViewFromItsBottomToItsDepth) {
    addColour(u"sand", 40, 200, 60);
    camera.setPosition(math::Vector3D(0, 300, 0));
    camera.setRotation(math::Vector3D(1, 0, 0), -30);
    camera.apply(*canvas);
    fishSwap::Floor floor;
    bang::Dictionary settings;
    settings.insert(Symbol(u"texture"), bang::Token(Symbol(u"sand")));
    floor.read(settings);
    floor.render(*canvas);
    canvas->endScene();
    const Rgb sand{40, 200, 60};
    EXPECT_TRUE(nearRgb(at(400, 2), sand, 4));
    EXPECT_TRUE(nearRgb(at(5, 100), sand, 4));
    EXPECT_TRUE(nearRgb(at(795, 100), sand, 4));
    EXPECT_TRUE(nearRgb(under(math::Vector3D(0, 0, -900)), sand, 4));
    EXPECT_TRUE(nearRgb(at(400, 597), background, 4)) << "beyond the depth";
    EXPECT_TRUE(nearRgb(under(math::Vector3D(0, 0, -1200)), background, 4));
}

}  // namespace
