#pragma once
// A fixture for drawing on the OpenGL device of the shared offscreen window: the
// assets of a framework start-up and a canvas cleared to a blue-grey background
// with an 800 by 600 2D projection, whose pixels are read back from the
// lower-left corner.

#include <gtest/gtest.h>

#include "bang/FrameworkStartUp.h"
#include "video/DirectXCanvas.h"
#include "video/VideoTesting.h"

namespace video_testing {

class GLCanvas2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installGLRenderer());
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        canvas = beginGLCanvas(Color(0.2f, 0.4f, 0.6f, 1));
        ASSERT_NE(canvas, nullptr);
        canvas->setupProjection2D(800, 600);
    }
    void TearDown() override {
        delete startUp;   // the textures go before the device
        startUp = nullptr;
        removeRenderer();
    }

    Rgb at(int x, int y) { return pixelAt(*canvas, static_cast<float>(x), static_cast<float>(y)); }

    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
    video::DirectXCanvas* canvas = nullptr;
    // The clear colour's bytes.
    const Rgb background{51, 102, 153};
};

}  // namespace video_testing
