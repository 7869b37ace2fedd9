// The canvas's drawing of terrain on the device: each layer of a grid from its
// vertex buffer and index strips (rebuilt only when the grid changed), with its
// coastline piece; the surf line's loops; the decorations' quads.

#include <cstdint>

#include "billboard/Billboard3D.h"
#include "math/HeightMap.h"
#include "misc/Log.h"
#include "platform/GraphicsDevice.h"
#include "terrain/Coastline.h"
#include "terrain/Decoration.h"
#include "terrain/Grid.h"
#include "terrain/Layer.h"
#include "terrain/LayerStrip.h"
#include "terrain/SurfLine.h"
#include "video/DirectXCanvas.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace video {

namespace {

namespace g = platform::graphics;

// Every layer lies this much higher than the one before it.
constexpr float LAYER_LIFT = 0.25f;
// The surf's texture repeats once every 50 units along its outer line.
constexpr float SURF_TEXTURE_PER_UNIT = 0.02f;

// Makes the record of `count` vertices when there is none, it is of another
// count or `remake` is set (through `make`), and its device buffer when
// missing; true when the vertices are to be written.
template <class Owner>
bool prepareBuffer(Owner& owner, std::uint32_t count, bool remake, VertexBuffer*& buffer) {
    // The owner keeps the buffer record between frames. When it has a device buffer and no rebuild
    // is asked for, the vertices written earlier are drawn again and nothing is written.
    buffer = owner.vertexBuffer();
    if (buffer && buffer->hasDeviceBuffer() && !remake) return false;
    // A record with the right count is kept when no remake is asked for, even if it lost its
    // device buffer. In that case only the device buffer is made again below, and the vertices are
    // rewritten.
    if (!buffer || buffer->vertexCount() != count || remake) buffer = owner.makeVertexBuffer(count);
    if (!buffer->hasDeviceBuffer()) buffer->create();
    return true;
}

// Writes the vertices through `fill` (given the locked memory), then unlocks
// and optimizes; a buffer that cannot be locked loses its device buffer, so
// that the next drawing tries again.
template <class Fill>
void fillBuffer(VertexBuffer& buffer, Fill fill) {
    auto* vertices = static_cast<ColoredTexturedVertex*>(buffer.lock());
    if (!vertices) {
        // With no device buffer, prepareBuffer returns true on the next call, and the draw checks
        // skip this buffer until then.
        buffer.releaseDeviceBuffer();
        return;
    }
    fill(vertices);
    buffer.unlock();
    buffer.optimize();
}

}  // namespace

// Draws each layer of the grid for one water pass. The vertex buffer belongs to the layer and
// serves both passes, while each pass keeps its own index strip and coastline piece.
void DirectXCanvas::drawTerrainGrid(terrain::Grid& grid, bool aboveWater) {
    constexpr const char* OPERATION = "video::DirectXCanvas::renderTerrainGrid";
    // Batched drawing is sent first, so it is not drawn under the shade model and depth function
    // set here.
    flushBatch();
    RenderState& state = renderState();
    state.setShadeModel(RenderState::SHADE_SMOOTH);
    setDepthFunction(RenderState::COMPARE_LESS_OR_EQUAL);

    // The flag is read once for all layers and cleared only at the end, so every layer sees the
    // same answer. drawSurfLine reads the same flag and sees a rebuild only if it runs before this
    // method clears it.
    const bool rebuild = grid.needsRebuild();
    if (rebuild) grid.classifySquares();
    pushMatrix();

    const unsigned pass = aboveWater ? terrain::Layer::ABOVE_WATER : terrain::Layer::BELOW_WATER;
    const std::uint32_t columns = grid.columns();
    const std::uint32_t rows = grid.rows();
    // The product is taken in 64 bits so that a grid of 70000 by 70000 (4.9 billion points) cannot
    // wrap around in 32 bits and slip under the limit. Above MAX_LAYER_POINTS the count is 0.
    const std::uint64_t points = static_cast<std::uint64_t>(columns) * rows;
    const std::uint32_t count = points > terrain::Grid::MAX_LAYER_POINTS ? 0 : columns * rows;
    const math::HeightMap& heightMap = grid.heightMap();
    platform::GraphicsDevice* graphics = device();
    // 16-bit indices cannot reach the points of a larger grid: its layers are
    // left out (said once per grid).
    const unsigned layers = count == points ? grid.layerCount() : 0;
    if (layers < grid.layerCount() && grid.firstTooLargeForDrawing())
        logReportf(u"%s: a grid of %u by %u points is too large for 16-bit indices; its layers are not drawn",
                   u"video::DirectXCanvas::renderTerrainGrid", columns, rows);

    // An empty grid has a count of 0, which equals its points, so its layers are still walked:
    // they get no vertex buffer but still update and draw their coastline pieces.
    for (unsigned l = 0; l < layers; ++l) {
        terrain::Layer& layer = *grid.layer(l);
        applyRenderSettings(layer.renderPass());
        // Transforms are applied on each iteration because the translate at the end of the
        // previous one moved the matrix: layer 0 sits at 0, layer 1 at 0.25 and layer 2 at 0.5.
        applyAllTransforms();

        VertexBuffer* buffer = nullptr;
        // With a count of 0, no buffer is made and buffer stays null, which skips the strip draw
        // below.
        if (count > 0 && prepareBuffer(layer, count, rebuild, buffer)) {
            fillBuffer(*buffer, [&](ColoredTexturedVertex* vertices) {
                // Vertices are column-major: the vertex at column c, row r is at index r + c ×
                // rows, so with 3 rows the point (2, 1) is vertex 7. Texture coordinates are c /
                // columns and r / rows, so with 4 columns u runs 0, 0.25, 0.5, 0.75 and never
                // reaches 1.
                for (std::uint32_t c = 0; c < columns; ++c)
                    for (std::uint32_t r = 0; r < rows; ++r)
                        vertices[r + c * rows] = ColoredTexturedVertex(
                            heightMap.vertex(static_cast<int>(c), static_cast<int>(r)),
                            layer.colorAt(c, r).toPackedARGB(),
                            math::Vector2D(static_cast<float>(c) / static_cast<float>(columns),
                                           static_cast<float>(r) / static_cast<float>(rows)));
            });
        }

        // A rebuild empties both passes' strips and coastline buffers, not only this pass's. The
        // flag is cleared below, so a later call for the other pass would not clear them and would
        // keep pieces of the old grid.
        if (rebuild) {
            layer.strip(terrain::Layer::ABOVE_WATER).clear();
            layer.strip(terrain::Layer::BELOW_WATER).clear();
            layer.coastline(terrain::Layer::ABOVE_WATER).releaseVertexBuffer();
            layer.coastline(terrain::Layer::BELOW_WATER).releaseVertexBuffer();
        }
        // Both coastline pieces are updated on every call, whichever pass is drawn.
        layer.coastline(terrain::Layer::ABOVE_WATER).updateVertexBuffer();
        layer.coastline(terrain::Layer::BELOW_WATER).updateVertexBuffer();

        container::Vector<std::uint16_t>& strip = layer.strip(pass);
        // The strip for the pass being drawn is built only when it is empty; after a rebuild, that
        // is the first draw of each pass.
        if (strip.isEmpty()) terrain::buildLayerStrip(grid, layer, pass, strip);
        // The strip's 16-bit indices address this layer's vertex buffer. The draw is skipped when
        // there is no device, the strip is empty, or there is no device buffer.
        if (graphics && !strip.isEmpty() && buffer && buffer->hasDeviceBuffer())
            check(graphics->drawIndexedPrimitiveVB(g::TRIANGLE_STRIP, *buffer->deviceBuffer(), 0,
                                                   buffer->vertexCount(), strip.data(), strip.size()),
                  __LINE__, OPERATION);

        const terrain::Coastline& coastline = layer.coastline(pass);
        const VertexBuffer* coast = coastline.vertexBuffer();
        // The coastline piece is drawn from its own buffer as an unindexed triangle list, and only
        // when it has vertices.
        if (graphics && coastline.vertexCount() > 0 && coast && coast->hasDeviceBuffer())
            check(graphics->drawPrimitiveVB(g::TRIANGLE_LIST, *coast->deviceBuffer(), 0, coast->vertexCount()),
                  __LINE__, OPERATION);

        unapplyRenderSettings(layer.renderPass());
        // The lift builds up inside the pushMatrix, and the popMatrix below removes all of it.
        translate(0.0f, LAYER_LIFT, 0.0f);
    }

    popMatrix();
    // The flag is cleared only after every layer is done, so one call covers both the
    // classification and the rebuild of every layer's buffers.
    grid.setNeedsRebuild(false);
    if (!grid.shadowPatches().isEmpty()) grid.clearShadowPatches();
}

void DirectXCanvas::drawSurfLine(terrain::Grid& grid) {
    constexpr const char* OPERATION = "video::DirectXCanvas::renderSurfLine";
    terrain::SurfLine* surfLine = grid.surfLine();
    // Without a surf line, nothing is flushed and no state is changed.
    if (!surfLine) return;
    flushBatch();
    renderState().setShadeModel(RenderState::SHADE_FLAT);
    applyRenderSettings(surfLine->renderPass());
    applyAllTransforms();

    const bool rebuild = grid.needsRebuild();
    platform::GraphicsDevice* graphics = device();
    const std::uint32_t white = 0xFFFFFFFFu;
    for (unsigned l = 0; l < surfLine->loopCount(); ++l) {
        terrain::SurfLoop& loop = *surfLine->loop(l);
        const std::uint32_t points = loop.pointCount();
        // A loop with no points is skipped, so no 2-vertex buffer is made for it.
        if (points == 0) continue;
        // Each point gets one outer and one inner vertex, plus a closing pair that repeats point 0
        // so the strip closes the loop. For example, 3 points make 8 vertices, and the last two
        // repeat the positions of the first two.
        const std::uint32_t count = 2 * points + 2;
        VertexBuffer* buffer = nullptr;
        if (prepareBuffer(loop, count, rebuild, buffer)) {
            fillBuffer(*buffer, [&](ColoredTexturedVertex* vertices) {
                float u = 0.0f;
                for (std::uint32_t i = 0; i <= points; ++i) {
                    const std::uint32_t k = i < points ? i : 0;
                    // The outer edge takes v 0 and the inner edge v 1, so the texture is stretched
                    // across the band.
                    vertices[2 * i] = ColoredTexturedVertex(loop.outer()[k], white, math::Vector2D(u, 0.0f));
                    vertices[2 * i + 1] = ColoredTexturedVertex(loop.inner()[k], white, math::Vector2D(u, 1.0f));
                    // u grows by 0.02 per unit of segment length, so a 50-unit segment moves it by
                    // 1. The closing pair's u is the whole loop length times 0.02, not 0, so the
                    // texture carries on instead of jumping back.
                    u += SURF_TEXTURE_PER_UNIT * loop.lengths()[k];
                }
            });
        }
        // A buffer whose lock failed has no device buffer and is skipped until the next call
        // refills it.
        if (graphics && buffer && buffer->hasDeviceBuffer())
            check(graphics->drawPrimitiveVB(g::TRIANGLE_STRIP, *buffer->deviceBuffer(), 0, buffer->vertexCount()),
                  __LINE__, OPERATION);
    }
    // The surf line's render settings are applied once, around all of its loops.
    unapplyRenderSettings(surfLine->renderPass());
}

void DirectXCanvas::drawDecoration(terrain::Decoration& decoration, unsigned index) {
    constexpr const char* OPERATION = "video::DirectXCanvas::renderDecoration";
    flushBatch();
    // Geometry is rebuilt on every call, before the check below, so a decoration with no indices
    // or no billboard returns having only flushed.
    decoration.buildGeometry(*this, index);
    const Billboard3D* billboard = decoration.billboard();
    if (decoration.indices().isEmpty() || !billboard) return;

    RenderState& state = renderState();
    // Lighting and culling are turned off so both faces of each quad show. Depth is tested against
    // the scene but not written.
    state.setLighting(false);
    state.setCulling(false);
    setDepthWrite(false);
    setDepthTest(true);
    state.setAlphaTest(true);
    // Texels with alpha 0 are discarded.
    state.setAlphaFunction(RenderState::COMPARE_GREATER, 0.0f);
    setBlendStyle(billboard->blendStyle());
    setTextureStyle(billboard->textureStyle());
    // Blending is off only for an opaque billboard whose blend style, as just set, is normal;
    // every other case blends.
    state.setBlend(!(billboard->isOpaque() && state.blendStyle() == RenderState::BLEND_NORMAL));
    state.setTexture(billboard->texture());
    applyAllTransforms();
    // The vertices and indices come straight from the decoration's arrays, not from a vertex
    // buffer.
    if (platform::GraphicsDevice* graphics = device())
        check(graphics->drawIndexedPrimitive(g::TRIANGLE_LIST, FORMAT_COLORED_TEXTURED, decoration.vertices().data(),
                                             decoration.vertices().size(), decoration.indices().data(),
                                             decoration.indices().size()),
              __LINE__, OPERATION);
    // Only the alpha test is turned back off; lighting, culling and depth writing stay as set
    // above.
    state.setAlphaTest(false);
}

}  // namespace video
