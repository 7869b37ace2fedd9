// The water tint on the OpenGL device: what is drawn between its begin and
// its end reaches only the pixels below the water line at the point, in the
// water's colour there.

#include <gtest/gtest.h>

#include <cmath>

#include "island/LiveIslandTesting.h"
#include "math/Numeric.h"
#include "video/Billboard2D.h"
#include "video/DirectXCanvas.h"
#include "video/VideoTesting.h"

namespace {

using namespace island_testing;
using video_testing::Rgb;

class GLWaterTintTest : public LiveIslandFixture {
protected:
    void SetUp() override {
        LiveIslandFixture::SetUp();
        video::Window::destroyInstance();
        ASSERT_TRUE(video_testing::installGLRenderer());
        canvas = video_testing::beginGLCanvas(Color(0, 0, 0, 1));
        ASSERT_NE(canvas, nullptr);
        canvas->setupProjection2D(800, 600);
    }
    void TearDown() override {
        LiveIslandFixture::TearDown();   // the textures go before the device
        video_testing::removeRenderer();
    }
    Rgb at(float x, float y) { return video_testing::pixelAt(*canvas, x, y); }

    video::DirectXCanvas* canvas = nullptr;
};

TEST_F(GLWaterTintTest, OnlyWhatLiesBelowTheWaterLineIsTinted) {
    island::Island* home = makeHome(u"cameraPosition: [ 0 100 500 ] seaLevel: 0 seaFloor: -100 "
                                    u"seaFloorWaterColor: [ 0 0 1 1 ] seaLevelWaterColor: [ 0 1 0 1 ]");
    ASSERT_NE(home, nullptr);
    const math::Vector3D point(0, -100, 0);
    const float row = static_cast<float>(math::round(home->camera().project(math::Vector3D(0, 0, 0)).y));
    ASSERT_GT(row, 50.0f);
    ASSERT_LT(row, 550.0f);

    // A white picture over the whole window, as an object draws its pictures.
    Billboard2D picture;
    picture.read(database, value(u"( texture: 'white' size: [ 800 600 ] centered: 'true' position: [ 400 300 ] )")
                               .dictionary());
    home->beginWaterTint(*canvas, point);
    picture.render(*canvas);
    home->endWaterTint(*canvas);
    canvas->flushBatch();

    for (float x : {5.0f, 400.0f, 795.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(video_testing::nearRgb(at(x, row - 1), Rgb{0, 0, 255})) << "the sea floor's colour below";
        EXPECT_TRUE(video_testing::nearRgb(at(x, 2), Rgb{0, 0, 255}));
        EXPECT_TRUE(video_testing::nearRgb(at(x, row + 1), Rgb{0, 0, 0})) << "nothing above";
        EXPECT_TRUE(video_testing::nearRgb(at(x, 598), Rgb{0, 0, 0}));
    }

    // After the end, pictures reach the whole window again in their own colours.
    picture.render(*canvas);
    canvas->flushBatch();
    EXPECT_TRUE(video_testing::nearRgb(at(400, 598), Rgb{255, 255, 255}));
    EXPECT_TRUE(video_testing::nearRgb(at(400, 2), Rgb{255, 255, 255}));
}

}  // namespace
