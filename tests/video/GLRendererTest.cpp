// The canvas, its render state and its sprite batch drawing on the OpenGL
// device of an offscreen window (Mesa's software renderer when there is no
// display), checked by reading pixels back with a tolerance.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "surface/Surface.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"

namespace {

using video::Canvas;
using video::RenderState;

using video_testing::bytes;
using video_testing::Rgb;

// Every test starts from the same 800 by 600 picture: the background colour, a 2D projection of
// 800 by 600 and plain state. The canvas and window are made the singleton instances before the
// window opens, and the scene is begun only after the context reports ready.
class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
        canvas = new video::DirectXCanvas();
        Canvas::setInstance(canvas);
        window = new video::DirectXWindow();
        video::Window::setInstance(window);
        window->open(Size2D(800, 600), false, true, false);
        ASSERT_TRUE(video::KorveldD3DX::instance().ready());
        ASSERT_TRUE(canvas->beginScene());
        canvas->setClearColor(Color(0.2f, 0.4f, 0.6f, 1));
        // The depth buffer is cleared as well as the colour, so the depth test starts from the
        // cleared depth.
        canvas->clearBuffers(Canvas::CLEAR_COLOR | Canvas::CLEAR_DEPTH);
        canvas->resetMatrices();
        canvas->setupProjection2D(800, 600);
        plainState();
    }
    void TearDown() override {
        video_testing::removeRenderer();
    }

    // Untextured, unlit, no tests, no culling, no blending.
    void plainState() {
        // Tests that change state start from this baseline, so each case's result depends only on
        // what that case sets.
        RenderState& state = canvas->renderState();
        state.setLighting(false);
        state.setCulling(false);
        state.setTexture(nullptr);
        state.setBlend(false);
        state.setShadeModel(RenderState::SHADE_SMOOTH);
        canvas->setDepthTest(false);
        canvas->setDepthWrite(false);
        canvas->setAlphaTest(false);
        canvas->setTextureStyle(RenderState::TEXTURE_STYLE_NORMAL);
        canvas->setBlendStyle(RenderState::BLEND_SOURCE_ONLY);
    }

    // A rectangle of the current colour through the vertex renderer, in canvas
    // units (after the 2D set-up: pixels from the lower-left corner).
    void fill(float x, float y, float w, float h, const Color& color) {
        // The colour is set before begin so all four vertices take it. In strip order
        // (bottom-left, top-left, bottom-right, top-right) the vertices form two triangles
        // covering the rectangle, and the 0 to 1 texture coordinates stretch a bound texture over
        // it once.
        canvas->setColor(color);
        video::VertexRenderer& renderer = canvas->vertexRenderer();
        renderer.begin(1, video::VertexRenderer::STRIP);
        renderer.texCoord(0, 0);
        renderer.vertex(x, y, 0);
        renderer.texCoord(0, 1);
        renderer.vertex(x, y + h, 0);
        renderer.texCoord(1, 0);
        renderer.vertex(x + w, y, 0);
        renderer.texCoord(1, 1);
        renderer.vertex(x + w, y + h, 0);
        renderer.end();
    }

    // The pixel at (x, y) from the lower-left corner.
    Rgb at(int x, int y) {
        // A one-pixel screenshot at (x, y); if the screenshot fails, (-1, -1, -1) is returned, a
        // value outside the byte range, instead of a colour.
        surface::Surface picture;
        if (!canvas->screenshot(math::Rectangle(static_cast<float>(x), static_cast<float>(y), 1, 1), picture))
            return {-1, -1, -1};
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        picture.pixelRGBA(0, 0, r, g, b, a);
        return {r, g, b};
    }

    video::DirectXCanvas* canvas = nullptr;
    video::DirectXWindow* window = nullptr;
    // The byte form of the clear colour set in SetUp, compared through near's tolerance.
    const Rgb background = bytes(0.2f, 0.4f, 0.6f);
};

TEST_F(GLRendererTest, TheFourBlendStylesMixWithTheBackground) {
    struct Case {
        RenderState::BlendStyle style;
        Rgb expected;
    };
    // Source (1, 0.5, 0) at alpha 0.5 over the background (0.2, 0.4, 0.6).
    const Case cases[] = {{RenderState::BLEND_SOURCE_ONLY, bytes(1, 0.5f, 0)},
                          {RenderState::BLEND_NORMAL, bytes(0.6f, 0.45f, 0.3f)},
                          {RenderState::BLEND_ADDITIVE, bytes(0.7f, 0.65f, 0.6f)},
                          {RenderState::BLEND_MODULATE, bytes(0.2f, 0.2f, 0)}};
    // Normal blending gives source times alpha plus background times one minus alpha (red 1 * 0.5
    // + 0.2 * 0.5 = 0.6). Additive adds source times alpha to the background (red 0.5 + 0.2 =
    // 0.7). Modulate multiplies the two (green 0.5 * 0.4 = 0.2). Each square sits 40 pixels right
    // of the last, so each one lands on untouched background.
    float x = 10;
    for (const Case& c : cases) {
        canvas->renderState().setBlend(true);
        canvas->setBlendStyle(c.style);
        fill(x, 10, 20, 20, Color(1, 0.5f, 0, 0.5f));
        // Samples the centre of the 20 by 20 square, which spans x to x + 20 and 10 to 30.
        EXPECT_TRUE(near(at(static_cast<int>(x) + 10, 20), c.expected)) << c.style;
        x += 40;
    }
}

TEST_F(GLRendererTest, TheFiveTextureStylesCombineTextureVertexColourAndConstant) {
    // A 4 by 4 texture of grey 128; the surface is moved into the texture, which owns it from then
    // on.
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(4, 4, surface::RGB888);
    pixels->fill(128, 128, 128, 255);
    TextureSimple grey(nullptr, Symbol(u"grey"), std::move(pixels));
    // The constant colour, green, is what the constant-overlay style shows.
    canvas->setConstantSourceColor(Color(0, 1, 0, 1));
    const Color diffuse(1, 0.5f, 0.25f, 1);
    // t is the grey texel as a fraction, about 0.502.
    const float t = 128 / 255.0f;
    struct Case {
        RenderState::TextureStyle style;
        bool textured;
        Rgb expected;
    };
    // Normal multiplies texel by vertex colour: (t, t * 0.5, t * 0.25). The two overlays give the
    // constant or the vertex colour alone. Add sums the texel and the vertex colour: red t + 1 and
    // green t + 0.5 both pass 1, so they are expected at 1. Subtract takes the vertex colour from
    // the texel: red t - 1 goes below 0, so it is expected at 0.
    const Case cases[] = {
        {RenderState::TEXTURE_STYLE_NORMAL, true, bytes(t, t * 0.5f, t * 0.25f)},
        {RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY, true, bytes(0, 1, 0)},
        {RenderState::TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY, true, bytes(1, 0.5f, 0.25f)},
        {RenderState::TEXTURE_STYLE_ADD_COLOR, true, bytes(1, 1, t + 0.25f)},
        {RenderState::TEXTURE_STYLE_SUBTRACT_COLOR, true, bytes(0, t - 0.5f, t - 0.25f)},
        // Without a texture drawing takes opaque white: the vertex colour, or the
        // constant colour over it (how silhouettes are drawn).
        {RenderState::TEXTURE_STYLE_NORMAL, false, bytes(1, 0.5f, 0.25f)},
        {RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY, false, bytes(0, 1, 0)},
    };
    float x = 10;
    for (const Case& c : cases) {
        // Unbinding the texture (nullptr) is what makes the last two cases untextured.
        canvas->renderState().setTexture(c.textured ? &grey : nullptr);
        canvas->setTextureStyle(c.style);
        fill(x, 10, 20, 20, diffuse);
        EXPECT_TRUE(near(at(static_cast<int>(x) + 10, 20), c.expected)) << std::hex << c.style << " " << c.textured;
        x += 40;
    }
    // Unbinding before the test ends means the render state no longer points at grey once that
    // local object is destroyed.
    canvas->renderState().setTexture(nullptr);
}

// Alpha 0.4 fails "greater than 0.5", so the first square leaves the background. It passes
// "greater than 0.3", so the second turns the same pixel red.
TEST_F(GLRendererTest, TheAlphaTestDropsPixelsThatFailTheReference) {
    canvas->setAlphaTest(true);
    canvas->setAlphaFunction(RenderState::COMPARE_GREATER, 0.5f);
    fill(10, 10, 20, 20, Color(1, 0, 0, 0.4f));
    EXPECT_TRUE(near(at(20, 20), background));
    canvas->setAlphaFunction(RenderState::COMPARE_GREATER, 0.3f);
    fill(10, 10, 20, 20, Color(1, 0, 0, 0.4f));
    EXPECT_TRUE(near(at(20, 20), bytes(1, 0, 0)));
}

TEST_F(GLRendererTest, EachCullFaceDropsTrianglesOfItsWindingOnScreen) {
    // Two triangles, one turning counter-clockwise on screen, one clockwise.
    auto triangles = [&](const Color& color) {
        canvas->setColor(color);
        video::VertexRenderer& renderer = canvas->vertexRenderer();
        // Mode 0 is used rather than STRIP, so the six vertices form two separate triangles. The
        // 2D projection has y growing upward, which is what makes the first triangle
        // counter-clockwise on screen.
        renderer.begin(1, 0);
        renderer.vertex(10, 10, 0);
        renderer.vertex(60, 10, 0);
        renderer.vertex(10, 60, 0);   // counter-clockwise
        renderer.vertex(110, 10, 0);
        renderer.vertex(110, 60, 0);
        renderer.vertex(160, 10, 0);   // clockwise
        renderer.end();
    };
    canvas->renderState().setCulling(true);
    canvas->setCullFace(RenderState::CULL_COUNTER_CLOCKWISE);
    triangles(Color(1, 0, 0, 1));
    // (20, 20) lies inside the left triangle and (120, 20) inside the right one.
    EXPECT_TRUE(near(at(20, 20), background));
    EXPECT_TRUE(near(at(120, 20), bytes(1, 0, 0)));
    // Clockwise culling drops the right triangle, so (120, 20) keeps the red from the first pass
    // while the left triangle is now drawn green.
    canvas->setCullFace(RenderState::CULL_CLOCKWISE);
    triangles(Color(0, 1, 0, 1));
    EXPECT_TRUE(near(at(20, 20), bytes(0, 1, 0)));
    EXPECT_TRUE(near(at(120, 20), bytes(1, 0, 0)));
}

TEST_F(GLRendererTest, FlatShadingTakesTheFirstVertexColourAndColoursKeepTheirChannels) {
    canvas->renderState().setShadeModel(RenderState::SHADE_FLAT);
    video::VertexRenderer& renderer = canvas->vertexRenderer();
    renderer.begin(1, 0);
    // Each vertex takes the colour set just before it.
    canvas->setColor(Color(1, 0.5f, 0.25f, 1));
    renderer.vertex(10, 10, 0);
    canvas->setColor(Color(0, 1, 0, 1));
    renderer.vertex(110, 10, 0);
    canvas->setColor(Color(0, 0, 1, 1));
    renderer.vertex(10, 110, 0);
    renderer.end();
    // Red, green and blue each where they belong (the colour is stored blue, green, red, alpha).
    EXPECT_TRUE(near(at(30, 30), bytes(1, 0.5f, 0.25f)));
    // (95, 12) is 85 percent of the way toward the green vertex, so smooth shading would make it
    // mostly green; flat shading keeps the first vertex's colour instead.
    EXPECT_TRUE(near(at(95, 12), bytes(1, 0.5f, 0.25f)));
}

TEST_F(GLRendererTest, DepthRunsFromTheNearPlaneToTheFarPlane) {
    const float nearPlane = 1.0f;
    const float farPlane = 100.0f;
    math::Matrix projection;
    // The view matrix is identity, so points at z = -distance lie straight ahead of the camera.
    projection.setPerspective(90, 90, nearPlane, farPlane);
    canvas->loadMatrix(projection, Canvas::PROJECTION);
    canvas->loadMatrix(math::Matrix(), Canvas::VIEW);
    canvas->renderState().setTexturePerspective(true);
    canvas->setDepthTest(true);
    canvas->setDepthWrite(true);
    // A square facing the camera at distance d, covering the middle of the window.
    auto square = [&](float distance, const Color& color) {
        // A half-size of distance / 2 keeps the square the same size on screen at every distance,
        // so it always covers the centre pixel (400, 300).
        const float half = distance * 0.5f;
        canvas->setColor(color);
        video::VertexRenderer& renderer = canvas->vertexRenderer();
        renderer.begin(1, video::VertexRenderer::STRIP);
        renderer.vertex(-half, -half, -distance);
        renderer.vertex(-half, half, -distance);
        renderer.vertex(half, -half, -distance);
        renderer.vertex(half, half, -distance);
        renderer.end();
    };
    // At 101 the square lies beyond the far plane and is clipped, leaving the background.
    square(1.01f * farPlane, Color(1, 0, 0, 1));
    EXPECT_TRUE(near(at(400, 300), background));
    square(0.9f * nearPlane, Color(1, 0, 1, 1));   // drawn if depth ran from -1
    EXPECT_TRUE(near(at(400, 300), background));
    // At 99.9 the square is just inside the far plane and still passes against the cleared depth,
    // so depth near the far plane has not been pushed past the cleared value.
    square(0.999f * farPlane, Color(0, 1, 0, 1));
    EXPECT_TRUE(near(at(400, 300), bytes(0, 1, 0)));
    // A nearer square wins; a farther one drawn after it does not.
    square(0.5f * farPlane, Color(0, 0, 1, 1));
    square(0.9f * farPlane, Color(1, 1, 0, 1));
    EXPECT_TRUE(near(at(400, 300), bytes(0, 0, 1)));
}

// The three 20 by 20 sprites are centred at x 50, 150 and 250; x 100 falls in the gap between the
// first two.
TEST_F(GLRendererTest, TheBatchDrawsItsSpritesWhereTheyWereQueued) {
    for (int i = 0; i < 3; ++i) {
        video::BillboardItem item;
        item.size = math::Vector2D(20, 20);
        item.position = math::Vector3D(50.0f + 100.0f * i, 50, 0);
        item.color = Color(0, 1, 0, 1);
        item.opaque = true;
        canvas->vertexBatch().addBillboard(*canvas, item);
    }
    EXPECT_FALSE(canvas->vertexBatch().isEmpty());
    // Nothing is read until endScene, which draws the queued sprites.
    canvas->endScene();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(at(50 + 100 * i, 50), bytes(0, 1, 0))) << i;
    EXPECT_TRUE(near(at(100, 50), background));
}

// A clip rectangle set while sprites wait in the batch leaves them whole (they
// are drawn first) and limits only the sprites queued after it, until it is
// lifted; the groups the batch keeps apart are drawn before it as well.
TEST_F(GLRendererTest, AClipSetBetweenQueuedSpritesLimitsOnlyTheSpritesAfterIt) {
    // The sprites are 40 by 40 and centred at y 100, so each spans rows 80 to 120; a clip with its
    // top at 100 keeps only the lower half.
    auto sprite = [this](float x, const Color& color) {
        video::BillboardItem item;
        item.size = math::Vector2D(40, 40);
        item.position = math::Vector3D(x, 100, 0);
        item.color = color;
        item.opaque = true;
        canvas->vertexBatch().addBillboard(*canvas, item);
    };
    // With a group limit of 1 and of 4, the same pixels are expected.
    for (const unsigned groups : {1u, 4u}) {
        canvas->vertexBatch().setGroupLimit(*canvas, groups);
        // Only the colour is cleared, so each pass starts from the background even though it draws
        // over the same places.
        canvas->clearBuffers(Canvas::CLEAR_COLOR);
        sprite(100, Color(0, 1, 0, 1));   // x 80 to 120, y 80 to 120
        window->setClip(math::Rectangle(0, 0, 800, 100));
        sprite(300, Color(1, 0, 0, 1));   // the lower half only
        window->clearClip();
        sprite(500, Color(0, 0, 1, 1));
        // Draws the blue sprite, which is still queued, before any pixel is read.
        canvas->flushBatch();
        EXPECT_TRUE(near(at(100, 90), bytes(0, 1, 0))) << groups;
        EXPECT_TRUE(near(at(100, 110), bytes(0, 1, 0))) << groups;
        EXPECT_TRUE(near(at(300, 90), bytes(1, 0, 0))) << groups;
        EXPECT_TRUE(near(at(300, 110), background)) << groups;
        EXPECT_TRUE(near(at(500, 110), bytes(0, 0, 1))) << groups;
    }
    canvas->vertexBatch().setGroupLimit(*canvas, 1);
}

// fill(0, 590, 800, 10) covers rows 590 to 599 from the bottom, the top ten rows; in the
// screenshot row 0 is the top row, so it is blue and row 599 is red.
TEST_F(GLRendererTest, AScreenshotHasTheTopRowFirstAndOpaqueAlpha) {
    canvas->setClearColor(Color(1, 0, 0, 1));
    canvas->clearBuffers(Canvas::CLEAR_COLOR);
    fill(0, 590, 800, 10, Color(0, 0, 1, 1));   // the top ten rows
    surface::Surface picture;
    ASSERT_TRUE(canvas->screenshot(math::Rectangle(0, 0, 800, 600), picture));
    ASSERT_EQ(picture.width(), 800u);
    ASSERT_EQ(picture.height(), 600u);
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(400, 0, r, g, b, a);
    EXPECT_TRUE(near({r, g, b}, bytes(0, 0, 1)));
    EXPECT_EQ(a, 255);
    picture.pixelRGBA(400, 599, r, g, b, a);
    EXPECT_TRUE(near({r, g, b}, bytes(1, 0, 0)));
    EXPECT_EQ(a, 255);
}

TEST_F(GLRendererTest, ClearingInsideAViewportLeavesTheRestUntouched) {
    canvas->setClearColor(Color(1, 0, 0, 1));
    canvas->clearBuffers(Canvas::CLEAR_COLOR);
    // The viewport covers columns 100 to 299 and rows 100 to 199; the last four checks sample one
    // pixel past each edge, which must stay red.
    window->pushViewport(math::Rectangle(100, 100, 200, 100));
    canvas->setClearColor(Color(0, 1, 0, 1));
    canvas->clearBuffers(Canvas::CLEAR_COLOR | Canvas::CLEAR_DEPTH);
    window->popViewport();
    EXPECT_TRUE(near(at(100, 100), bytes(0, 1, 0)));
    EXPECT_TRUE(near(at(299, 199), bytes(0, 1, 0)));
    EXPECT_TRUE(near(at(99, 150), bytes(1, 0, 0)));
    EXPECT_TRUE(near(at(300, 150), bytes(1, 0, 0)));
    EXPECT_TRUE(near(at(150, 200), bytes(1, 0, 0)));
    EXPECT_TRUE(near(at(150, 99), bytes(1, 0, 0)));
}

// drawPixels places the picture's top-left corner at column 10, row 20 counted from the top of the
// back buffer.
TEST_F(GLRendererTest, PixelsAreCopiedToTheBackBufferFromTheTopLeft) {
    surface::Surface pixels;
    pixels.allocate(4, 2, surface::RGB888);
    pixels.fill(255, 0, 0, 255);
    // setPixel takes (x, y, red, green, blue, alpha), so (0, 0, 255, 255) is opaque blue.
    for (std::uint32_t x = 0; x < 4; ++x) pixels.setPixel(x, 0, 0, 0, 255, 255);   // the top row blue
    canvas->drawPixels(10, 20, pixels);
    // Back-buffer row 20 (from the top) is window row 579 from the bottom.
    EXPECT_TRUE(near(at(10, 579), bytes(0, 0, 1)));
    // Picture row 1 lands on back-buffer row 21, which is 578 from the bottom; column 13 is the
    // last of the four columns, and 14 lies just past it.
    EXPECT_TRUE(near(at(13, 578), bytes(1, 0, 0)));
    EXPECT_TRUE(near(at(14, 578), background));
}

}  // namespace
