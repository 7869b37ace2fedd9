/*
 * Implements the Canvas drawing operations on the platform graphics device: frame start and end,
 * clearing, presenting, pixel reads and writes, transforms, materials, clip planes, and batched or
 * collected vertices. Each method reaches the device through the KorveldD3DX singleton and does
 * nothing when the singleton or its device is absent. Device results go through check, which
 * treats non-negative values as success, recovers lost surfaces without a report and reports
 * everything else. beginScene, endScene and swapBackBuffer also print to standard error. Most
 * state-changing methods flush the sprite batch first, so queued sprites are drawn before the
 * state changes.
 */
#include "video/DirectXCanvas.h"

#include <cstdio>
#include <string>

#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "framework/FrameworkErrorReport.h"
#include "math/Rectangle.h"
#include "platform/Clock.h"
#include "platform/GraphicsDevice.h"
#include "surface/Surface.h"
#include "video/KorveldD3DX.h"
#include "video/Material.h"
#include "video/VertexBatch.h"
#include "video/VertexFormat.h"
#include "video/VertexRenderer.h"

namespace video {

namespace g = platform::graphics;
using Result = platform::GraphicsResult;

namespace {

// File name given to every Direct3D error report from this canvas.
constexpr char16_t CANVAS_SOURCE_FILE[] = u"video/DirectXCanvas";

void reportCanvasResult(Result result, int line, const char* operation) {
    error::reportDirect3DError(result, CANVAS_SOURCE_FILE, line, operation);
}

// Flushed at once, so the message is written even if the program stops right after.
void writeError(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

std::string errorName(Result result) { return KorveldD3DX::errorName(result).toUtf8(); }

// Null when no device context exists; every caller tests it before use.
KorveldD3DX* context() { return KorveldD3DX::exists() ? &KorveldD3DX::instance() : nullptr; }

// Restores the surfaces (a failure is reported) and has the application
// release its device objects, which come back on their next use.
void recoverLostSurfaces(int line, const char* operation) {
    // Calls instance() directly, so callers must already know that a device context exists.
    KorveldD3DX& deviceContext = KorveldD3DX::instance();
    const Result restored = deviceContext.restoreSurfaces();
    if (restored < 0) reportCanvasResult(restored, line, operation);
    // Device objects are released even when restoring fails.
    deviceContext.releaseDeviceObjects();
}

// How the pixels of a surface format lie in memory, as the device describes
// formats (the 24- and 32-bit formats are bytes red, green, blue[, alpha]).
platform::PixelFormat memoryFormat(std::uint32_t format) {
    platform::PixelFormat result;
    std::uint32_t masks[4] = {};
    switch (format) {
    case surface::RGB888:
        // Red, the first byte, gets the lowest mask 0x0000FF; RGB888 ends with bitCount 24 and no
        // alpha flag.
        masks[0] = 0x0000FF;
        masks[1] = 0x00FF00;
        masks[2] = 0xFF0000;
        break;
    case surface::RGBA8888:
        masks[0] = 0x000000FF;
        masks[1] = 0x0000FF00;
        masks[2] = 0x00FF0000;
        masks[3] = 0xFF000000;
        break;
    // Other formats take their masks from the surface library; a non-zero alpha mask alone sets
    // the alpha flag.
    default: surface::channelMasks(format, masks); break;
    }
    result.flags = g::PF_RGB | (masks[3] ? g::PF_ALPHA_PIXELS : 0);
    result.bitCount = surface::bytesPerPixel(format) * 8;
    result.redMask = masks[0];
    result.greenMask = masks[1];
    result.blueMask = masks[2];
    result.alphaMask = masks[3];
    return result;
}

// 32-bit words with alpha in the top byte: bytes blue, green, red, alpha.
platform::PixelFormat argbFormat() {
    platform::PixelFormat result;
    result.flags = g::PF_RGB | g::PF_ALPHA_PIXELS;
    result.bitCount = 32;
    result.redMask = 0x00FF0000;
    result.greenMask = 0x0000FF00;
    result.blueMask = 0x000000FF;
    result.alphaMask = 0xFF000000;
    return result;
}

}  // namespace

// The render state is bound to this canvas, and the vertex renderer is owned through a unique
// pointer that is freed with the canvas.
DirectXCanvas::DirectXCanvas() : m_renderState(this), m_vertexRenderer(std::make_unique<DirectXVertexRenderer>(this)) {
    // Sprites of two pictures that take turns on the screen (items and their
    // shadows, say) go out in a few draws rather than one each.
    vertexBatch().setGroupLimit(*this, VertexBatch::MAX_GROUPS);
}

DirectXCanvas::~DirectXCanvas() = default;

platform::GraphicsDevice* DirectXCanvas::device() {
    KorveldD3DX* deviceContext = context();
    return deviceContext ? deviceContext->device() : nullptr;
}

void DirectXCanvas::check(Result result, int line, const char* operation) {
    // Non-negative results are success. A lost surface is recovered without a report, so callers
    // carry on as if the call had worked.
    if (result >= 0) return;
    if (result == g::SURFACE_LOST) {
        recoverLostSurfaces(line, operation);
        return;
    }
    reportCanvasResult(result, line, operation);
}

// ---- the frame ---------------------------------------------------------------------------------

bool DirectXCanvas::beginScene() {
    // Fails when the base canvas refuses the scene or when there is no display object.
    if (!Canvas::beginScene()) return false;
    KorveldD3DX* deviceContext = context();
    platform::GraphicsDevice* display = deviceContext ? deviceContext->directDraw() : nullptr;
    if (!display) return false;
    const Result cooperative = display->testCooperativeLevel();
    if (cooperative < 0) {
        writeError("DirectXCanvas::beginScene() TestCooperativeLevel failed\n");
        writeError("  hr: " + errorName(cooperative) + "\n");
        // Each failure is printed to standard error; only a wrong mode while in a window is
        // handled as recoverable.
        switch (cooperative) {
        case g::NO_EXCLUSIVE_MODE: writeError("  DDERR_NOEXCLUSIVEMODE\n"); return false;
        case g::EXCLUSIVE_MODE_ALREADY_SET: writeError("  DDERR_EXCLUSIVEMODEALREADYSET\n"); return false;
        case g::WRONG_MODE:
            writeError("  DDERR_WRONGMODE\n");
            // In full screen a changed display mode is not repaired here, so it is reported and
            // the frame is skipped.
            if (deviceContext->isFullscreen()) {
                reportCanvasResult(cooperative, __LINE__, "video::DirectXCanvas::beginScene");
                return false;
            }
            writeError("  change3DEnvironment()\n");
            // In a window the 3D environment is rebuilt and true is returned, but the device's own
            // beginScene is not called for this frame.
            check(deviceContext->change3DEnvironment(), __LINE__, "video::DirectXCanvas::beginScene");
            return true;
        default:
            writeError("  default: hr: " + errorName(cooperative) + "\n");
            reportCanvasResult(cooperative, __LINE__, "video::DirectXCanvas::beginScene");
            return false;
        }
    }
    // A failing device beginScene is reported through check, and the method still answers true.
    if (platform::GraphicsDevice* graphics = device())
        check(graphics->beginScene(), __LINE__, "video::DirectXCanvas::beginScene");
    return true;
}

void DirectXCanvas::endScene() {
    Canvas::endScene();
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    const Result result = graphics->endScene();
    // Only a lost surface is recovered; other failures are printed but not reported.
    if (result == g::SURFACE_LOST)
        recoverLostSurfaces(__LINE__, "video::DirectXCanvas::endScene");
    else if (result < 0)
        writeError("DirectXCanvas::endScene() EndScene() error: " + errorName(result) + "\n");
}

void DirectXCanvas::clearBuffers(unsigned flags) {
    // Queued sprites are drawn first, which keeps them in call order with the clear.
    flushBatch();
    KorveldD3DX* deviceContext = context();
    if (!deviceContext) return;
    std::uint32_t deviceFlags = 0;
    if (flags & CLEAR_COLOR) deviceFlags |= g::CLEAR_TARGET;
    // Depth and stencil bits are requested only for buffers the context has, and a depth clear
    // also switches depth writing on in the render state.
    if ((flags & CLEAR_DEPTH) && deviceContext->depthBuffer()) {
        renderState().setDepthWrite(true);
        deviceFlags |= g::CLEAR_ZBUFFER;
    }
    if ((flags & CLEAR_STENCIL) && deviceContext->stencilBuffer()) deviceFlags |= g::CLEAR_STENCIL;
    // For example, CLEAR_STENCIL alone without a stencil buffer leaves no flag set, and the device
    // is not called.
    if (deviceFlags == 0) return;
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    // The colour comes from clearColor; depth is cleared to 1.0 and stencil to 0.
    check(graphics->clear(deviceFlags, clearColor().toPackedARGB(), 1.0f, 0), __LINE__,
          "video::DirectXCanvas::clearBuffers");
}

std::int32_t DirectXCanvas::swapBackBuffer() {
    flushBatch();
    KorveldD3DX* deviceContext = context();
    if (!deviceContext) return KorveldD3DX::ERROR_NOTHING_TO_PRESENT;
    platform::GraphicsDevice* display = deviceContext->directDraw();
    const Framework* framework = Framework::instance();
    // With no framework, the frame rate counts as capped.
    const bool capped = !framework || framework->isFramerateCapped();
    // Waits for the vertical blank only in a window with a capped frame rate; a lost surface is
    // restored there, and an unsupported wait is ignored.
    if (display && capped && !deviceContext->isFullscreen()) {
        const Result waited = display->waitForVerticalBlank();
        if (waited == g::SURFACE_LOST)
            deviceContext->restoreSurfaces();
        else if (waited < 0 && waited != g::UNSUPPORTED)
            reportCanvasResult(waited, __LINE__, "video::DirectXCanvas::swapBackBuffer");
    }
    const Result presented = deviceContext->present();
    if (presented >= 0) return presented;
    // Lost or busy surfaces go through handleBufferSwapFailure and anything else is reported; in
    // either case the surfaces are recovered again and the failing present result is returned.
    if (presented == g::SURFACE_LOST || presented == g::SURFACE_BUSY) {
        const Result recovered = handleBufferSwapFailure(presented);
        if (recovered < 0) reportCanvasResult(recovered, __LINE__, "video::DirectXCanvas::handleBufferSwapFailure");
    } else {
        reportCanvasResult(presented, __LINE__, "video::DirectXCanvas::swapBackBuffer");
    }
    recoverLostSurfaces(__LINE__, "video::DirectXCanvas::swapBackBuffer");
    return presented;
}

// The failure code is not read; the cooperative level decides what happens. restore always answers
// OK, whatever restoreSurfaces returned.
std::int32_t DirectXCanvas::handleBufferSwapFailure(std::int32_t) {
    KorveldD3DX* deviceContext = context();
    platform::GraphicsDevice* display = deviceContext ? deviceContext->directDraw() : nullptr;
    if (!display) return g::NOT_INITIALIZED;
    auto restore = [deviceContext]() {
        deviceContext->releaseDeviceObjects();
        deviceContext->restoreSurfaces();
        return g::OK;
    };
    Result cooperative = display->testCooperativeLevel();
    if (cooperative >= 0) return restore();
    // Polls every 500 ms and blocks the calling thread for as long as another program holds
    // exclusive mode; the level found at the end decides between restoring and returning that
    // error.
    if (cooperative == g::NO_EXCLUSIVE_MODE || cooperative == g::EXCLUSIVE_MODE_ALREADY_SET) {
        // Another program holds the display: wait, looking twice a second, until
        // the game has it back.
        while (cooperative == g::NO_EXCLUSIVE_MODE || cooperative == g::EXCLUSIVE_MODE_ALREADY_SET) {
            platform::sleepMilliseconds(500);
            cooperative = display->testCooperativeLevel();
        }
        if (cooperative >= 0) return restore();
        return cooperative;
    }
    // A wrong mode is answered with OK in both window and full screen, and only in a window is the
    // environment rebuilt.
    if (cooperative == g::WRONG_MODE) {
        if (!deviceContext->isFullscreen())
            check(deviceContext->change3DEnvironment(), __LINE__, "video::DirectXCanvas::handleBufferSwapFailure");
        return g::OK;
    }
    return cooperative;
}

// ---- pixels --------------------------------------------------------------------------------------

void DirectXCanvas::drawPixels(std::int32_t x, std::int32_t y, const surface::Surface& pixels) {
    flushBatch();
    platform::GraphicsDevice* graphics = device();
    if (!graphics || !pixels.isValid()) return;
    platform::PixelFormat backBuffer;
    check(graphics->backBufferFormat(backBuffer), __LINE__, "video::DirectXCanvas::drawPixels");
    const platform::PixelFormat own = memoryFormat(pixels.format());
    // Matching formats are written straight from the picture with a pitch of width times bytes per
    // pixel: a 100-pixel-wide RGB888 picture has pitch 300.
    if (own == backBuffer) {
        const std::int32_t pitch = static_cast<std::int32_t>(pixels.width() * surface::bytesPerPixel(pixels.format()));
        check(graphics->writePixels(x, y, pixels.width(), pixels.height(), own, pixels.pixels(), pitch), __LINE__,
              "video::DirectXCanvas::drawPixels");
        return;
    }
    // Another format: copied through a converted picture.
    surface::Surface converted;
    // Any other format becomes RGBA8888 with red and blue swapped, which matches argbFormat, at a
    // pitch of width times 4.
    converted.convertFrom(pixels, surface::RGBA8888, true);
    check(graphics->writePixels(x, y, converted.width(), converted.height(), argbFormat(), converted.pixels(),
                                static_cast<std::int32_t>(converted.width() * 4)),
          __LINE__, "video::DirectXCanvas::drawPixels");
}

void DirectXCanvas::setRasterizing(bool on) {
    flushBatch();
    platform::GraphicsDevice* graphics = device();
    // Without a device, or when the device refuses, switched is false and m_rasterizing stays
    // true; only a successful switch with on false clears it.
    const bool switched = graphics && graphics->setRasterizing(on);
    // Still on when the device cannot switch it off.
    m_rasterizing = on || !switched;
}

bool DirectXCanvas::screenshot(const math::Rectangle& rectangle, surface::Surface& target) {
    flushBatch();
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return false;
    // When drawing without rasterizing, the back buffer holds an earlier frame; a warning is given
    // and the read goes on.
    if (!m_rasterizing)
        error::warning(u"" __FILE__, __LINE__, "video::DirectXCanvas::screenshot",
                       u"A screenshot of a frame drawn without its pixels (MAROVA2_DRAW_EVERY): it shows an older frame",
                       false);
    const std::int32_t width = static_cast<std::int32_t>(rectangle.m_w);
    const std::int32_t height = static_cast<std::int32_t>(rectangle.m_h);
    // Empty or negative sizes read nothing.
    if (width <= 0 || height <= 0) return false;
    const std::int32_t x = static_cast<std::int32_t>(rectangle.m_x);
    const std::int32_t windowHeight = static_cast<std::int32_t>(KorveldD3DX::instance().renderHeight());
    // The rectangle's y counts from the bottom of the render area and the device counts from the
    // top: with render height 600, y 100 and height 200 give rows 300 to 500.
    const std::int32_t bottom = windowHeight - static_cast<std::int32_t>(rectangle.m_y);
    const platform::DeviceRect source = {x, bottom - height, x + width, bottom};

    platform::PixelFormat format;
    check(graphics->backBufferFormat(format), __LINE__, "video::DirectXCanvas::screenshot");
    const std::uint32_t bytes = format.bitCount / 8;
    const std::uint32_t surfaceFormat = bytes == 2 ? surface::RGB565 : bytes == 3 ? surface::RGB888 : surface::RGBA8888;
    // Back buffers other than 16, 24 or 32 bits are not read.
    if (bytes != 2 && bytes != 3 && bytes != 4) return false;
    // Zero-filled, so a failed read gives black pixels.
    std::uint8_t* memory = new std::uint8_t[static_cast<std::size_t>(width) * height * bytes]();
    surface::Surface read;
    read.set(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), surfaceFormat, memory);
    check(graphics->readPixels(source, format, memory, width * static_cast<std::int32_t>(bytes)), __LINE__,
          "video::DirectXCanvas::screenshot");
    // The 24- and 32-bit back buffers hold blue, green, red: red and blue change
    // places. The 16-bit one decodes as it is.
    target.convertFrom(read, surface::RGBA8888, bytes != 2);
    // The 32-bit alpha is forced to 255, so the picture is opaque whatever the back buffer's alpha
    // byte held.
    if (bytes == 4) {
        std::uint8_t* pixel = target.pixels();
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i, pixel += 4) pixel[3] = 255;
    }
    return true;
}

// ---- device state -----------------------------------------------------------------------------------

void DirectXCanvas::applyAllTransforms() {
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    // Indexed by matrix mode, so the order of WORLD through TEXTURE must match this table.
    static constexpr g::TransformType TYPES[4] = {g::TRANSFORM_WORLD, g::TRANSFORM_VIEW, g::TRANSFORM_PROJECTION,
                                                  g::TRANSFORM_TEXTURE0};
    for (int mode = WORLD; mode <= TEXTURE; ++mode) {
        // Only matrices marked as changed are sent, and each is marked clean after its
        // setTransform.
        if (!isMatrixChanged(mode)) continue;
        float matrix[16];
        toDeviceMatrix(topMatrix(mode), matrix);
        check(graphics->setTransform(TYPES[mode], matrix), __LINE__, "video::DirectXCanvas::applyAllTransforms");
        clearMatrixChanged(mode);
    }
}

void DirectXCanvas::applyMaterial(const Material& material) {
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    platform::DeviceMaterial deviceMaterial;
    deviceMaterial.diffuse = toColorValue(material.m_diffuse);
    deviceMaterial.ambient = toColorValue(material.m_ambient);
    deviceMaterial.specular = toColorValue(material.m_specular);
    deviceMaterial.emissive = toColorValue(material.m_emission);
    // Shininess becomes the device's specular power.
    deviceMaterial.power = material.m_shininess;
    check(graphics->setMaterial(deviceMaterial), __LINE__, "video::DirectXCanvas::applyMaterial");
}

// Fog is not drawn on this device.
void DirectXCanvas::applyFog(Fog&) { flushBatch(); }

void DirectXCanvas::unapplyFog(Fog&) {}

void DirectXCanvas::enableClipPlane(std::uint32_t index, const float plane[4]) {
    KorveldD3DX* deviceContext = context();
    // Indices at or above the device's clip plane count are ignored without a report.
    if (!deviceContext || index >= deviceContext->maxClipPlanes()) return;
    flushBatch();
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    std::uint32_t enabled = 0;
    // The enable mask is read back and one bit is ORed in: with planes 0 and 2 on (0b101),
    // enabling plane 1 gives 0b111.
    check(graphics->renderState(g::RS_CLIP_PLANE_ENABLE, enabled), __LINE__, "video::DirectXCanvas::enableClipPlane");
    check(graphics->setRenderState(g::RS_CLIP_PLANE_ENABLE, enabled | (1u << index)), __LINE__,
          "video::DirectXCanvas::enableClipPlane");
    // Pending matrix changes reach the device before the plane is set.
    applyAllTransforms();
    check(graphics->setClipPlane(index, plane), __LINE__, "video::DirectXCanvas::enableClipPlane");
}

void DirectXCanvas::disableClipPlane(std::uint32_t index) {
    KorveldD3DX* deviceContext = context();
    if (!deviceContext || index >= deviceContext->maxClipPlanes()) return;
    flushBatch();
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    std::uint32_t enabled = 0;
    check(graphics->renderState(g::RS_CLIP_PLANE_ENABLE, enabled), __LINE__,
          "video::DirectXCanvas::disableClipPlane");
    // Clears only this plane's bit, leaving the other planes enabled.
    check(graphics->setRenderState(g::RS_CLIP_PLANE_ENABLE, enabled & ~(1u << index)), __LINE__,
          "video::DirectXCanvas::disableClipPlane");
}

// ---- terrain, surf lines, decorations, meshes, waves ---------------------------------------------------
// Drawn by the shapes layer's operations once it has installed them.

DirectXCanvas::GeometryDrawing DirectXCanvas::s_geometryDrawing;

void DirectXCanvas::renderTerrainGrid(terrain::Grid& grid, bool aboveWater) {
    // These member pointers are null until the shapes layer installs them, and while null the call
    // draws nothing.
    if (s_geometryDrawing.forTerrainGrid) (this->*s_geometryDrawing.forTerrainGrid)(grid, aboveWater);
}

void DirectXCanvas::renderSurfLine(terrain::Grid& grid) {
    if (s_geometryDrawing.forSurfLine) (this->*s_geometryDrawing.forSurfLine)(grid);
}

void DirectXCanvas::renderDecoration(terrain::Decoration& decoration, unsigned index) {
    if (s_geometryDrawing.forDecoration) (this->*s_geometryDrawing.forDecoration)(decoration, index);
}

void DirectXCanvas::renderMesh(mesh::Mesh& mesh) {
    if (s_geometryDrawing.forMesh) (this->*s_geometryDrawing.forMesh)(mesh);
}

void DirectXCanvas::renderWaves(water::Waves& waves) {
    if (s_geometryDrawing.forWaves) (this->*s_geometryDrawing.forWaves)(waves);
}

void DirectXCanvas::renderPointSprites() { writeError("DirectXCanvas::renderPointSprites not implemented\n"); }

// ---- the sprite batch and the vertex renderer ----------------------------------------------------------

void DirectXCanvas::renderVertexBatch(VertexBatch& batch) {
    const RenderSettings& settings = batch.settings();
    applyRenderSettings(settings);
    RenderState& state = renderState();
    state.setDepthWrite(settings.m_depthWrite);
    state.setDepthTest(settings.m_depthTest);
    state.setDepthFunction(settings.m_depthFunction);
    state.setTextureStyle(settings.m_textureStyle);
    state.setBlendStyle(settings.m_blend);
    state.setShadeModel(RenderState::SHADE_SMOOTH);
    // Blending is on when the batch asks for it or the blend style is not normal.
    state.setBlend(batch.needsBlending() || state.blendStyle() != RenderState::BLEND_NORMAL);

    // The sprites are already in world space: they are drawn under an identity
    // world matrix, whatever matrix mode is current.
    const int mode = matrixMode();
    setMatrixMode(WORLD);
    pushMatrix();
    loadIdentity();
    applyAllTransforms();
    // Vertices and indices come straight from the batch and are drawn as a coloured, textured
    // triangle list.
    if (platform::GraphicsDevice* graphics = device())
        check(graphics->drawIndexedPrimitive(g::TRIANGLE_LIST, FORMAT_COLORED_TEXTURED, batch.vertices().data(),
                                             batch.vertexCount(), batch.indices().data(), batch.indexCount()),
              __LINE__, "video::DirectXCanvas::renderVertexBatch");
    popMatrix();
    setMatrixMode(mode);
    unapplyRenderSettings(settings);
}

void DirectXCanvas::renderVertexRenderer(VertexRenderer& renderer) {
    applyAllTransforms();
    // Only DirectXVertexRenderer instances are drawn; any other renderer, or an empty one, draws
    // nothing, though the transforms have already been applied.
    DirectXVertexRenderer* collected = dynamic_cast<DirectXVertexRenderer*>(&renderer);
    if (!collected) return;
    const std::uint32_t count = collected->vertexCount();
    if (count == 0) return;
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    const std::int32_t kind = collected->primitiveKind();
    // Any kind other than STRIP or FAN is drawn as a triangle list.
    const g::PrimitiveType primitive = kind == VertexRenderer::STRIP ? g::TRIANGLE_STRIP
                                       : kind == VertexRenderer::FAN ? g::TRIANGLE_FAN
                                                                     : g::TRIANGLE_LIST;
    check(graphics->drawPrimitive(primitive, vertexFormatOfType(static_cast<std::uint32_t>(collected->vertexType())),
                                  collected->vertexData(), count),
          __LINE__, "video::DirectXCanvas::renderVertexRenderer");
}

// Returns the renderer created in the constructor, which lives as long as the canvas.
VertexRenderer& DirectXCanvas::vertexRenderer() { return *m_vertexRenderer; }

}  // namespace video
