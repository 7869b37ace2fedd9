// The canvas's drawing operations on the OpenGL device of an offscreen window
// (Mesa's software renderer when there is no display), checked by reading
// pixels back with a tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bang/DatabaseRegistry.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "math/CatmullRomSpline2D.h"
#include "math/Rectangle.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/LineStyle.h"
#include "video/RenderGroupTable.h"
#include "video/PixelTesting.h"
#include "video/VideoTesting.h"

namespace {

using video::Canvas;

using video_testing::bytes;
using video_testing::near;
using video_testing::Rgb;

class GLCanvasDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
        canvas = video_testing::beginGLCanvas(Color(0.2f, 0.4f, 0.6f, 1));
        ASSERT_NE(canvas, nullptr);
        canvas->setupProjection2D(800, 600);
    }
    void TearDown() override {
        video_testing::removeRenderer();
    }

    // The pixels of a rectangle from the lower-left corner of the window.
    surface::Surface grab(int x, int y, int width, int height) {
        surface::Surface picture;
        EXPECT_TRUE(canvas->screenshot(math::Rectangle(static_cast<float>(x), static_cast<float>(y),
                                                       static_cast<float>(width), static_cast<float>(height)),
                                       picture));
        return picture;
    }
    // Pixel (x, y) of a grabbed picture, counted from its lower-left corner.
    static Rgb pixel(const surface::Surface& picture, int x, int y) {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        picture.pixelRGBA(static_cast<std::uint32_t>(x), picture.height() - 1 - static_cast<std::uint32_t>(y), r, g,
                          b, a);
        return {r, g, b};
    }
    Rgb at(int x, int y) { return pixel(grab(x, y, 1, 1), 0, 0); }

    video::DirectXCanvas* canvas = nullptr;
    const Rgb background = bytes(0.2f, 0.4f, 0.6f);
};

TEST_F(GLCanvasDrawingTest, AFilledRectangleCoversExactlyItsPixels) {
    canvas->fillRectangle(10, 20, 30, 40, Color(1, 0, 0, 1));
    // A frame of two pixels around the rectangle.
    const surface::Surface picture = grab(8, 18, 34, 44);
    unsigned wrong = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 34; ++x) {
            const bool inside = x >= 2 && x < 32 && y >= 2 && y < 42;
            if (!near(pixel(picture, x, y), inside ? bytes(1, 0, 0) : background, 3)) ++wrong;
        }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(GLCanvasDrawingTest, AHalfTransparentRectangleBlendsWithWhatIsBehind) {
    canvas->fillRectangle(10, 10, 20, 20, Color(1, 1, 1, 0.5f));
    EXPECT_TRUE(near(at(20, 20), bytes(0.6f, 0.7f, 0.8f), 3));
}

TEST_F(GLCanvasDrawingTest, AGradientShowsItsFourColoursAtItsCorners) {
    // Flat shading left behind by an earlier drawing does not flatten it.
    canvas->renderState().setShadeModel(video::RenderState::SHADE_FLAT);
    canvas->fillRectangleGradient(100, 100, 200, 100, Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),
                                  Color(1, 1, 1, 1));
    const surface::Surface picture = grab(100, 100, 200, 100);
    // Pixel centres lie half a pixel inside the corners: allow a few steps.
    EXPECT_TRUE(near(pixel(picture, 0, 99), bytes(1, 0, 0), 6)) << "upper left";
    EXPECT_TRUE(near(pixel(picture, 0, 0), bytes(0, 1, 0), 6)) << "lower left";
    EXPECT_TRUE(near(pixel(picture, 199, 99), bytes(0, 0, 1), 6)) << "upper right";
    EXPECT_TRUE(near(pixel(picture, 199, 0), bytes(1, 1, 1), 6)) << "lower right";
    // Half way down the left edge: between red and green.
    EXPECT_TRUE(near(pixel(picture, 0, 50), bytes(0.5f, 0.5f, 0), 6)) << "left middle";
}

TEST_F(GLCanvasDrawingTest, ALineCoversTwiceItsWidthAcross) {
    canvas->drawLine(math::Vector2D(400, 100), math::Vector2D(400, 200), Color(1, 1, 0, 1), 2);
    const surface::Surface picture = grab(396, 150, 8, 1);
    for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 6;   // 398 to 401
        EXPECT_TRUE(near(pixel(picture, x, 0), inside ? bytes(1, 1, 0) : background, 3)) << "x " << 396 + x;
    }
}

// With the game's line texture (white, opaque across its middle half, fading
// to either side), an outlined rectangle drawn as one strip leaves the very
// pixels of its fill drawn and then its outline: the fill sampling the
// texture's opaque middle, blended, is its colour; the outline's fading edges
// blend over the fill and over what is around it as before. Boxes that share
// edges, as the bowling score sheet's do, included.
TEST_F(GLCanvasDrawingTest, AnOutlinedRectangleLeavesThePixelsOfItsFillThenItsOutline) {
    auto* database = new KorveldDatabase(Symbol(u"outlined"), String(u"."));
    DatabaseRegistry::instance().add(database);
    DatabaseRegistry::instance().setDefaultName(Symbol(u"outlined"));
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(32, 32, surface::RGBA8888);
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x)
            pixels->setPixel(x, y, 255, 255, 255, static_cast<std::uint8_t>(std::min(255u, 16 + 32 * std::min(x, 31 - x))));
    database->textureManager()->add(new TextureSimple(database, Symbol(u"korveldCanvasLine"), std::move(pixels)));

    const Color fill(0.5f, 1, 1, 1), outline(0.06f, 0.35f, 0.6f, 1);
    // Each box twice, 200 pixels apart: drawn the old way on the left and as
    // one strip on the right; two boxes inside a third, sharing its edges.
    for (const float left : {100.0f, 300.0f}) {
        auto box = [&](float x, float y, float width, float height) {
            if (left == 100.0f) {
                canvas->fillRectangle(left + x, y, width, height, fill);
                canvas->drawRectangleOutline(left + x, y, width, height, 1, outline);
            } else {
                canvas->fillRectangleOutlined(left + x, y, width, height, fill, 1, outline);
            }
        };
        box(0, 100, 40, 40);
        box(20, 120, 20, 20);
        box(0, 60, 40, 40);
        box(10.5f, 70.25f, 13, 7);
    }
    const surface::Surface drawn = grab(90, 50, 400, 100);
    unsigned differing = 0, coloured = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb oldWay = pixel(drawn, x, y), oneStrip = pixel(drawn, x + 200, y);
            if (!near(oldWay, oneStrip, 0)) ++differing;
            if (!near(oldWay, background, 0)) ++coloured;
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(coloured, 3000u) << "the boxes were drawn";
    DatabaseRegistry::destroyInstance();
}

// A 2D strip or curve drawn on screen goes through the view of the current game
// engine: world units of 32 pixels, world y up from the window's top edge.
TEST_F(GLCanvasDrawingTest, StripsAndCurvesOnScreenGoThroughTheCurrentEnginesView) {
    video::LineStyle style;
    style.m_alignment = video::LineStyle::ALIGN_XY;
    style.m_cull = false;
    style.m_depthTest = false;
    style.m_depthWrite = false;
    container::Vector<math::Vector2D> strip;
    strip.put(math::Vector2D(10, 1));
    strip.put(math::Vector2D(10, 3));
    math::CatmullRomSpline2D curve;
    for (float y : {0.0f, 1.0f, 3.0f, 4.0f}) curve.m_point.put(math::Vector2D(15, y));
    curve.rebuild();
    struct Case {
        const char* what;
        std::function<void(bool toScreen)> draw;
        int x;   // the window column of world x (10 or 15) through the view
    };
    const Case cases[] = {
        {"strip", [&](bool toScreen) { canvas->drawLineStrip2D(strip, style, toScreen); }, 320},
        {"curve", [&](bool toScreen) { canvas->drawSpline2D(curve, style, toScreen); }, 480},
    };
    for (const Case& c : cases) {
        // It clears to the colour the fixture clears to.
        auto* engine = new video_testing::TestEngine(u"testEngine", Color(0.2f, 0.4f, 0.6f, 1));
        engine->view().setSizes(math::Vector2D(25, 18.75f), math::Vector2D(800, 600));
        engine->view().m_screenOrigin = math::Vector2D(0, 600);
        framework::setCurrentGameEngine(engine);
        c.draw(true);
        // World y 1 to 3 is window y 568 down to 504; one world unit wide.
        EXPECT_TRUE(near(at(c.x, 536), bytes(1, 1, 1), 3)) << c.what;
        EXPECT_TRUE(near(at(c.x - 20, 536), background, 3)) << c.what;
        EXPECT_TRUE(near(at(c.x, 10), background, 3)) << c.what;

        // Without an engine the points are drawn as they are: nothing there.
        framework::deleteCurrentGameEngine();
        canvas->clearBuffers(Canvas::CLEAR_COLOR);
        c.draw(true);
        EXPECT_TRUE(near(at(c.x, 536), background, 3)) << c.what;
    }
    video::RenderGroupTable::destroyInstance();
}

}  // namespace
