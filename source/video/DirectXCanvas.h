#pragma once
// video::DirectXCanvas: the one implementation of the canvas. It carries out
// the device operations of the canvas on the graphics device of the device
// context (KorveldD3DX::device; the canvas keeps no device of its own): the
// frame cycle (begin, clear, end, present), recovery when the surfaces are lost
// or exclusive mode is taken away, copying pixels to and from the back buffer,
// loading the matrix stacks into the device, materials, fog, user clip planes,
// and drawing the sprite batch and the vertex renderer. The window shell makes
// it when it opens the window and makes it the canvas instance.
//
// One frame: beginScene (false: skip the frame's drawing), clearBuffers,
// drawing, endScene, swapBackBuffer.
//
// Every device call goes through one check: a lost surface restores the
// surfaces and has the application release its device objects (textures and
// vertex buffers come back on their next use); any other failure is reported
// as a Direct3D error naming the operation, and drawing goes on.
//
// On this device the pixel centres already lie half a pixel in, so the 2D
// projection needs no half-pixel shift; projections map depth to 0..1.

#include <cstdint>
#include <memory>

#include "video/Canvas.h"
#include "video/DirectXRenderState.h"

namespace platform {
class GraphicsDevice;
}

namespace video {

class DirectXVertexRenderer;

class DirectXCanvas : public Canvas {
public:
    DirectXCanvas();
    ~DirectXCanvas() override;

    DirectXCanvas* asDirectXCanvas() override { return this; }
    // Skips the frame (false) while exclusive mode is lost; a changed desktop
    // mode in a window rebuilds the 3D environment and goes on.
    bool beginScene() override;
    void endScene() override;
    // Unscaled, the top-left corner at (x, y) in back-buffer pixels (origin
    // top-left); pixels of another format than the back buffer's are converted.
    void drawPixels(std::int32_t x, std::int32_t y, const surface::Surface& pixels) override;
    // Bits CLEAR_COLOR, CLEAR_DEPTH (only with a depth buffer; switches depth
    // writes on), CLEAR_STENCIL (only with a stencil buffer); the clear colour,
    // depth 1 and stencil 0, inside the current viewport.
    void clearBuffers(unsigned flags) override;
    // Waits for the vertical blank first while the frame rate is capped and the
    // game is windowed. Answers the present's result.
    std::int32_t swapBackBuffer() override;
    // Device-loss recovery after a failed present.
    std::int32_t handleBufferSwapFailure(std::int32_t result);
    void applyMaterial(const Material& material) override;
    void applyFog(Fog& fog) override;
    void unapplyFog(Fog& fog) override;
    // Nothing for an index at or beyond the device's clip-plane count.
    void enableClipPlane(std::uint32_t index, const float plane[4]) override;
    void disableClipPlane(std::uint32_t index) override;
    // The terrain, its surf lines and decorations, meshes and waves live above
    // this library: their device drawing is defined with them (the draw...
    // operations below) and connected by installGeometryDrawing, which is
    // defined there too. Until it has run these five draw nothing.
    void renderTerrainGrid(terrain::Grid& grid, bool aboveWater) override;
    void renderSurfLine(terrain::Grid& grid) override;
    void renderDecoration(terrain::Decoration& decoration, unsigned index) override;
    void renderMesh(mesh::Mesh& mesh) override;
    void renderWaves(water::Waves& waves) override;
    void renderPointSprites() override;
    // A rectangle measured from the bottom-left corner, into a picture of format
    // 5 ("rgba8888"): the rectangle's top row first, alpha 255.
    bool screenshot(const math::Rectangle& rectangle, surface::Surface& target) override;
    // Passed to the device; a screenshot while it is off (the pixels are not
    // this frame's) is reported as a warning.
    void setRasterizing(bool on) override;
    bool isRasterizing() const override { return m_rasterizing; }
    void renderVertexBatch(VertexBatch& batch) override;
    void renderVertexRenderer(VertexRenderer& renderer) override;
    VertexRenderer& vertexRenderer() override;
    void applyAllTransforms() override;
    const RenderState& renderState() const override { return m_renderState; }
    RenderState& renderState() override { return m_renderState; }

    // The device context's device; null while there is none.
    static platform::GraphicsDevice* device();

    // Connects the geometry drawing of the shapes layer (defined there).
    static void installGeometryDrawing();

private:
    // The device-call check.
    static void check(std::int32_t result, int line, const char* operation);

    // The geometry drawing, defined in the shapes layer.
    void drawTerrainGrid(terrain::Grid& grid, bool aboveWater);
    void drawSurfLine(terrain::Grid& grid);
    void drawDecoration(terrain::Decoration& decoration, unsigned index);
    void drawMesh(mesh::Mesh& mesh);
    void drawWaves(water::Waves& waves);

    struct GeometryDrawing {
        void (DirectXCanvas::*forTerrainGrid)(terrain::Grid&, bool) = nullptr;
        void (DirectXCanvas::*forSurfLine)(terrain::Grid&) = nullptr;
        void (DirectXCanvas::*forDecoration)(terrain::Decoration&, unsigned) = nullptr;
        void (DirectXCanvas::*forMesh)(mesh::Mesh&) = nullptr;
        void (DirectXCanvas::*forWaves)(water::Waves&) = nullptr;
    };
    static GeometryDrawing s_geometryDrawing;

    DirectXRenderState m_renderState;
    std::unique_ptr<DirectXVertexRenderer> m_vertexRenderer;
    bool m_rasterizing = true;
};

}  // namespace video
