#pragma once
// The OpenGL canvas the drawing benchmarks run on: an offscreen window of their
// size (Mesa's software renderer when there is no display), the renderer's
// services and the device context, made once and kept for the whole run.

#include <cstdlib>
#include <memory>

#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "math/Point.h"
#include "platform/Window.h"
#include "video/DirectXCanvas.h"
#include "video/DirectXWindow.h"
#include "video/KorveldD3DX.h"
#include "video/RendererServices.h"

namespace benchmarking {

class BenchmarkShell : public framework::Shell {
public:
    bool openWindow(const Size2D&, int, bool, bool, bool, const String&, const String&) override { return false; }
    void suspend() override {}
    math::Point screenSize() override { return math::Point(1024, 768); }
    void showCursor(bool) override {}
    int orientation() override { return 0; }
    platform::Window* windowHandle() override { return window.get(); }

    std::unique_ptr<platform::Window> window;
};

// Opens the window, installs the shell and the services and returns the canvas
// on a window object opened with a depth buffer.
inline video::DirectXCanvas* openBenchmarkCanvas(int width, int height, const char* title) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MAROVA2_NO_DIALOGS", "1", 1);
    auto* shell = new BenchmarkShell();
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.title = title;
    shell->window = platform::Window::open(settings);
    framework::Shell::setInstance(shell);
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    auto* canvas = new video::DirectXCanvas();
    video::Canvas::setInstance(canvas);
    auto* window = new video::DirectXWindow();
    video::Window::setInstance(window);
    window->open(Size2D(width, height), false, true, false);
    return canvas;
}

}  // namespace benchmarking

namespace benchmarking {

// The 800 by 600 canvas every drawing benchmark of the program shares, opened
// on first use (a second window would replace the first one's instances).
inline video::DirectXCanvas* sharedBenchmarkCanvas() {
    static video::DirectXCanvas* canvas = openBenchmarkCanvas(800, 600, "benchmarks");
    return canvas;
}

}  // namespace benchmarking

#include "video/RenderState.h"
#include "video/VertexRenderer.h"

namespace benchmarking {

// A render state that hands nothing to a device.
class NullRenderState : public video::RenderState {
public:
    void reset() override { resetCache(); }
    void applyLight(video::Light&) override {}
    void unapplyLight(video::Light&) override {}
    std::uint32_t maxActiveLights() const override { return 8; }

protected:
    void applyShadeModel(ShadeModel) override {}
    void applyBlendStyle(BlendStyle) override {}
    void applyBlend(bool) override {}
    void applyTextureColorOp(std::uint32_t) override {}
    void applyTextureColorArg1(std::uint32_t) override {}
    void applyTextureColorArg2(std::uint32_t) override {}
    void applyTextureAlphaOp(std::uint32_t) override {}
    void applyTextureAlphaArg1(std::uint32_t) override {}
    void applyTextureAlphaArg2(std::uint32_t) override {}
    void applyConstantSourceColor(const Color&) override {}
    void applyTexture(Texture*) override {}
    void applyTexturePerspective(bool) override {}
    void applyTextureTransform(bool) override {}
    void applyWireframe(bool) override {}
    void applyLighting(bool) override {}
    void applyFog(bool) override {}
    void applyCulling(bool) override {}
    void applyCullFace(CullFace) override {}
    void applyDepthWrite(bool) override {}
    void applyDepthTest(bool) override {}
    void applyDepthFunction(CompareFunction) override {}
    void applyAlphaTest(bool) override {}
    void applyAlphaFunction(CompareFunction, float) override {}
    void applyStencilMask(std::uint32_t) override {}
    void applyStencilTest(bool) override {}
    void applyStencilFunction(CompareFunction, std::int32_t, std::uint32_t) override {}
    void applyStencilOperation(StencilOperation, StencilOperation, StencilOperation) override {}
};

// A canvas that builds every batch and draws none: what drawing code costs of
// the processor, without a driver's work. Counts the batches it was given.
class NullCanvas : public video::Canvas {
public:
    void drawPixels(std::int32_t, std::int32_t, const surface::Surface&) override {}
    void clearBuffers(unsigned) override {}
    std::int32_t swapBackBuffer() override { return 0; }
    void applyMaterial(const video::Material&) override {}
    void applyFog(Fog&) override {}
    void unapplyFog(Fog&) override {}
    void enableClipPlane(std::uint32_t, const float[4]) override {}
    void disableClipPlane(std::uint32_t) override {}
    void renderTerrainGrid(terrain::Grid&, bool) override {}
    void renderSurfLine(terrain::Grid&) override {}
    void renderDecoration(terrain::Decoration&, unsigned) override {}
    void renderMesh(mesh::Mesh&) override {}
    void renderWaves(water::Waves&) override {}
    void renderPointSprites() override {}
    bool screenshot(const math::Rectangle&, surface::Surface&) override { return false; }
    void renderVertexBatch(video::VertexBatch&) override { ++batches; }
    void renderVertexRenderer(video::VertexRenderer&) override { ++batches; }
    video::VertexRenderer& vertexRenderer() override { return m_renderer; }
    void applyAllTransforms() override {}
    const video::RenderState& renderState() const override { return m_state; }
    video::RenderState& renderState() override { return m_state; }

    unsigned batches = 0;

private:
    NullRenderState m_state;
    video::DirectXVertexRenderer m_renderer{this};
};

}  // namespace benchmarking
