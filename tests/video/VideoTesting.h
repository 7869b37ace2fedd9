#pragma once
// Test helpers of the renderer: a shell over one offscreen platform window, a
// fixture that gives the device context the recording fake device, and a canvas
// and render state that record the device operations asked of them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameEngine.h"
#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "platform/Window.h"
#include "surface/Surface.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/DirectXCanvas.h"
#include "video/DirectXWindow.h"
#include "video/FakeGraphicsDevice.h"
#include "video/KorveldD3DX.h"
#include "video/Material.h"
#include "video/PixelTesting.h"
#include "video/RenderState.h"
#include "video/RendererServices.h"
#include "video/VertexRenderer.h"

namespace video_testing {

// A window of the client size (null when none can be opened).
inline std::unique_ptr<platform::Window> openWindowOfSize(int width, int height, const char* title) {
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.title = title;
    return platform::Window::open(settings);
}

// One offscreen window for the whole test program (its drawing context is made
// only when something asks for it).
inline platform::Window* sharedWindow() {
    static std::unique_ptr<platform::Window> window = openWindowOfSize(800, 600, "video test");
    return window.get();
}

class TestShell : public framework::Shell {
public:
    bool openWindow(const Size2D&, int, bool, bool, bool, const String&, const String&) override { return false; }
    void suspend() override {}
    math::Point screenSize() override { return math::Point(1024, 768); }
    void showCursor(bool) override {}
    int orientation() override { return turned; }
    platform::Window* windowHandle() override { return window; }

    int turned = 0;
    platform::Window* window = nullptr;
};

// A render state that records, as one line each, the device operations the
// cached setters ask of it ("blendStyle 2", "textureColorOp 0", ...).
class RecordingRenderState : public video::RenderState {
public:
    void reset() override {
        resetCache();
        log.push_back("reset");
    }
    void applyLight(video::Light&) override { log.push_back("applyLight"); }
    void unapplyLight(video::Light&) override { log.push_back("unapplyLight"); }
    std::uint32_t maxActiveLights() const override { return lightLimit; }
    std::vector<std::string> log;
    std::uint32_t lightLimit = 8;

protected:
    void record(const std::string& name, long long value) { log.push_back(name + " " + std::to_string(value)); }
    void applyShadeModel(ShadeModel model) override { record("shadeModel", model); }
    void applyBlendStyle(BlendStyle style) override { record("blendStyle", style); }
    void applyBlend(bool on) override { record("blend", on); }
    void applyTextureColorOp(std::uint32_t code) override { record("textureColorOp", code); }
    void applyTextureColorArg1(std::uint32_t code) override { record("textureColorArg1", code); }
    void applyTextureColorArg2(std::uint32_t code) override { record("textureColorArg2", code); }
    void applyTextureAlphaOp(std::uint32_t code) override { record("textureAlphaOp", code); }
    void applyTextureAlphaArg1(std::uint32_t code) override { record("textureAlphaArg1", code); }
    void applyTextureAlphaArg2(std::uint32_t code) override { record("textureAlphaArg2", code); }
    void applyConstantSourceColor(const Color& color) override { record("constantSourceColor", color.toPackedARGB()); }
    void applyTexture(Texture* texture) override { log.push_back(texture ? "texture" : "texture none"); }
    void applyTexturePerspective(bool on) override { log.push_back(on ? "perspective 1" : "perspective 0"); }
    void applyTextureTransform(bool on) override { record("textureTransform", on); }
    void applyWireframe(bool on) override { record("wireframe", on); }
    void applyLighting(bool on) override { record("lighting", on); }
    void applyFog(bool on) override { record("fog", on); }
    void applyCulling(bool on) override { record("culling", on); }
    void applyCullFace(CullFace face) override { record("cullFace", face); }
    void applyDepthWrite(bool on) override { record("depthWrite", on); }
    void applyDepthTest(bool on) override { record("depthTest", on); }
    void applyDepthFunction(CompareFunction function) override { record("depthFunction", function); }
    void applyAlphaTest(bool on) override { record("alphaTest", on); }
    void applyAlphaFunction(CompareFunction function, float reference) override {
        log.push_back("alphaFunction " + std::to_string(function) + " " + std::to_string(reference));
    }
    void applyStencilMask(std::uint32_t mask) override { record("stencilMask", mask); }
    void applyStencilTest(bool on) override { record("stencilTest", on); }
    void applyStencilFunction(CompareFunction function, std::int32_t reference, std::uint32_t mask) override {
        log.push_back("stencilFunction " + std::to_string(function) + " " + std::to_string(reference) + " " +
                      std::to_string(mask));
    }
    void applyStencilOperation(StencilOperation fail, StencilOperation depthFail, StencilOperation pass) override {
        log.push_back("stencilOperation " + std::to_string(fail) + " " + std::to_string(depthFail) + " " +
                      std::to_string(pass));
    }
};

// One vertex a recording canvas was asked to draw: its position as given (before
// any transform) and its packed colour (0xAARRGGBB; white for vertices without one).
struct RecordedVertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu;

    std::uint8_t red() const { return static_cast<std::uint8_t>(color >> 16); }
    std::uint8_t green() const { return static_cast<std::uint8_t>(color >> 8); }
    std::uint8_t blue() const { return static_cast<std::uint8_t>(color); }
    std::uint8_t alpha() const { return static_cast<std::uint8_t>(color >> 24); }
};

// The vertices of one draw call (a vertex batch or the vertex renderer's
// primitive), with the number of frames shown before it, the texture it drew
// with and the world matrix the device would carry its vertices through.
struct RecordedBatch {
    unsigned frame = 0;
    std::vector<RecordedVertex> vertices;
    Texture* texture = nullptr;
    math::Matrix world;
};

// A canvas without a device: it records the device operations it is asked for,
// and the vertices of every draw call in `batches`.
class RecordingCanvas : public video::Canvas {
public:
    void drawPixels(std::int32_t, std::int32_t, const surface::Surface&) override { log.push_back("drawPixels"); }
    void clearBuffers(unsigned flags) override { log.push_back("clearBuffers " + std::to_string(flags)); }
    std::int32_t swapBackBuffer() override {
        log.push_back("swapBackBuffer");
        ++framesShown;
        return 0;
    }
    void applyMaterial(const video::Material& material) override {
        log.push_back("applyMaterial");
        lastMaterial = material;
    }
    void applyFog(Fog&) override {}
    void unapplyFog(Fog&) override {}
    void enableClipPlane(std::uint32_t index, const float plane[4]) override {
        log.push_back("enableClipPlane " + std::to_string(index) + " " + std::to_string(plane[0]) + " " +
                      std::to_string(plane[3]));
    }
    void disableClipPlane(std::uint32_t index) override { log.push_back("disableClipPlane " + std::to_string(index)); }
    void renderTerrainGrid(terrain::Grid&, bool) override {}
    void renderSurfLine(terrain::Grid&) override {}
    void renderDecoration(terrain::Decoration&, unsigned) override {}
    void renderMesh(mesh::Mesh&) override {}
    void renderWaves(water::Waves&) override {}
    void renderPointSprites() override {}
    // No pixels to read: none, or the plain picture of `screenshotColor`
    // when a test asks for one, the rectangle's size.
    bool screenshot(const math::Rectangle& rectangle, surface::Surface& target) override {
        if (!plainScreenshots || rectangle.m_w < 1.0f || rectangle.m_h < 1.0f) return false;
        target.allocate(static_cast<std::uint32_t>(rectangle.m_w), static_cast<std::uint32_t>(rectangle.m_h),
                        surface::RGB888);
        target.fill(static_cast<std::uint8_t>(screenshotColor.r), static_cast<std::uint8_t>(screenshotColor.g),
                    static_cast<std::uint8_t>(screenshotColor.b), 255);
        return true;
    }
    void renderVertexBatch(video::VertexBatch& batch) override {
        log.push_back("renderVertexBatch " + std::to_string(batch.vertexCount()));
        RecordedBatch& recorded = newBatch();
        recorded.texture = batch.settings().m_texture;
        for (unsigned i = 0; i < batch.vertexCount() && i < batch.vertices().size(); ++i) {
            const video::ColoredTexturedVertex& v = *batch.vertices().getRef(i);
            recorded.vertices.push_back({v.x, v.y, v.color});
        }
        if (flushWhileDrawing) flushBatch();
    }
    void renderVertexRenderer(video::VertexRenderer& drawn) override {
        log.push_back("renderVertexRenderer " + std::to_string(drawn.vertexCount()));
        RecordedBatch& recorded = newBatch();
        // Vertex types 1 (position, colour) and 0 (position only).
        if (drawn.vertexType() == 1) {
            for (const video::ColoredTexturedVertex& v : renderer.coloredVertices())
                recorded.vertices.push_back({v.x, v.y, v.color});
        } else if (drawn.vertexType() == 0) {
            for (const video::TexturedVertex& v : renderer.texturedVertices()) recorded.vertices.push_back({v.x, v.y});
        }
    }
    video::VertexRenderer& vertexRenderer() override { return renderer; }
    void applyAllTransforms() override { log.emplace_back("applyAllTransforms"); }
    void clearColorChanged() override { log.emplace_back("clearColorChanged"); }
    const video::RenderState& renderState() const override { return state; }
    video::RenderState& renderState() override { return state; }

    // Queues one sprite vertex in the batch.
    void queueVertex() {
        video::ColoredTexturedVertex vertex;
        vertexBatch().addVertex(vertex);
    }
    RecordedBatch& newBatch() {
        batches.push_back(RecordedBatch{framesShown, {}, state.texture(), topMatrix(video::Canvas::WORLD)});
        return batches.back();
    }
    unsigned countLog(const std::string& entry) const {
        unsigned count = 0;
        for (const std::string& line : log)
            if (line == entry) ++count;
        return count;
    }

    RecordingRenderState state;
    video::DirectXVertexRenderer renderer{this};
    std::vector<std::string> log;
    std::vector<RecordedBatch> batches;
    unsigned framesShown = 0;
    video::Material lastMaterial;
    bool flushWhileDrawing = false;
    bool plainScreenshots = false;
    Rgb screenshotColor{0, 0, 0};
};

// The colour of the window pixel at (x, y) from the lower-left corner.
inline Rgb pixelAt(video::Canvas& canvas, float x, float y) {
    surface::Surface picture;
    EXPECT_TRUE(canvas.screenshot(math::Rectangle(std::floor(x), std::floor(y), 1, 1), picture));
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(0, 0, r, g, b, a);
    return {r, g, b};
}

// The colour drawn where the camera shows the world point.
inline Rgb pixelUnder(video::Canvas& canvas, video::Camera& camera, const math::Vector3D& point) {
    const math::Vector2D pixel = camera.project(point);
    return pixelAt(canvas, pixel.x, pixel.y);
}

// Every channel within the tolerance.
inline bool nearRgb(const Rgb& actual, const Rgb& expected, int tolerance = 8) {
    return near(actual, expected, tolerance);
}

// A window object of the size, opened on the device context.
inline video::DirectXWindow& openVideoWindow(std::uint32_t width = 800, std::uint32_t height = 600,
                                             bool fullScreen = false, bool depthBuffer = true,
                                             bool stencilBuffer = false) {
    video::DirectXWindow* window = new video::DirectXWindow();
    video::Window::setInstance(window);
    window->open(Size2D(width, height), fullScreen, depthBuffer, stencilBuffer);
    return *window;
}

// The renderer on the OpenGL display device: a test shell over the shared
// window, the renderer's video services and the real device (no fake). False,
// with the window's error as a test failure, when there is no window.
inline bool installGLRenderer() {
    platform::Window* window = sharedWindow();
    if (!window) {
        ADD_FAILURE() << "no window: " << platform::lastWindowError();
        return false;
    }
    auto* shell = new TestShell();
    shell->window = window;
    framework::Shell::setInstance(shell);
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    video::KorveldD3DX::setDeviceFactory({});
    return true;
}

// A canvas on an 800 by 600 window opened on the installed renderer, its scene
// begun, cleared to the colour and its matrices reset; null, with a test
// failure, when the device or the scene did not start.
inline video::DirectXCanvas* beginGLCanvas(const Color& clearColor) {
    auto* canvas = new video::DirectXCanvas();
    video::Canvas::setInstance(canvas);
    openVideoWindow();
    if (!video::KorveldD3DX::instance().ready() || !canvas->beginScene()) {
        ADD_FAILURE() << "the OpenGL device did not start";
        return nullptr;
    }
    canvas->setClearColor(clearColor);
    canvas->clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    canvas->resetMatrices();
    return canvas;
}

// A game engine of its own clear colour, keeping its options in the working
// folder; its view is the engine's 2D view to set up as the test needs.
class TestEngine : public framework::GameEngine {
public:
    explicit TestEngine(const char16_t* name = u"testEngine", const Color& clear = Color(0.0f, 0.0f, 0.0f, 1.0f))
        : GameEngine(Symbol(name)), clear(clear) {}
    String configPath() override { return String(u"."); }
    Color clearColor() override { return clear; }

    Color clear;
};

// Takes down the canvas, the window, the device context, the shell and the
// video services, whichever are there.
inline void removeRenderer() {
    video::Canvas::destroyInstance();
    video::Window::destroyInstance();
    video::KorveldD3DX::destroyInstance();
    framework::Shell::destroyInstance();
    framework::installVideoServices(nullptr);
}

// The shell (orientation 0, the shared window), the renderer's video services,
// and the fake device that the device context makes the next time it needs a
// device; everything is removed after the test.
class FakeDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clearPostedWindowEvents();
        shell = new TestShell();
        shell->window = sharedWindow();
        ASSERT_NE(shell->window, nullptr) << platform::lastWindowError();
        framework::Shell::setInstance(shell);
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        prepared = std::make_unique<video::FakeGraphicsDevice>();
        fake = prepared.get();
        video::KorveldD3DX::setDeviceFactory([this](platform::Window*) -> std::unique_ptr<platform::GraphicsDevice> {
            if (prepared) return std::move(prepared);
            auto another = std::make_unique<video::FakeGraphicsDevice>();
            fake = another.get();
            return another;
        });
    }
    void TearDown() override {
        removeRenderer();
        video::KorveldD3DX::setDeviceFactory({});
        platform::clearPostedWindowEvents();
    }

    // A window object of the size, opened on the device context.
    video::DirectXWindow& openWindow(std::uint32_t width = 800, std::uint32_t height = 600, bool fullScreen = false,
                                     bool depthBuffer = true, bool stencilBuffer = false) {
        return openVideoWindow(width, height, fullScreen, depthBuffer, stencilBuffer);
    }
    video::KorveldD3DX& context() { return video::KorveldD3DX::instance(); }

    TestShell* shell = nullptr;
    std::unique_ptr<video::FakeGraphicsDevice> prepared;
    video::FakeGraphicsDevice* fake = nullptr;
};

}  // namespace video_testing
