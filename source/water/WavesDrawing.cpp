// The canvas's drawing of waves on the device: the projected grid as one
// triangle strip per render pass through the water's vertex buffer, with
// degenerate joins between column pairs; positions and texture coordinates are
// written in the first pass, the colours (the points' opacities) in every one.

#include <cstdint>

#include "platform/GraphicsDevice.h"
#include "video/DirectXCanvas.h"
#include "video/RenderSettings.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"
#include "water/Waves.h"

namespace video {

void DirectXCanvas::drawWaves(water::Waves& waves) {
    constexpr const char* OPERATION = "video::DirectXCanvas::renderWaves";
    // Queued drawing is sent first, so it is drawn under the settings it was queued with and not
    // under the shade model and depth test set below.
    flushBatch();
    // Without a camera the grid is not projected again in this call.
    if (Camera* camera = this->camera()) waves.project(*camera);
    renderState().setShadeModel(RenderState::SHADE_SMOOTH);
    setDepthFunction(RenderState::COMPARE_LESS_OR_EQUAL);

    const std::uint32_t columns = waves.resolution().w;
    const std::uint32_t rows = waves.resolution().h;
    if (columns < 2 || rows < 1) return;
    // Each of the columns − 1 column pairs writes two vertices per row; each pair but the first
    // adds one joining vertex at its start, and each pair but the last adds one at its end. For 3
    // columns and 2 rows: 2·(2·3) − 2 = 10 = 2·2·2 + 2.
    const std::uint32_t count = 2 * ((columns - 1) * (rows + 1)) - 2;
    VertexBuffer* buffer = waves.vertexBuffer(count);
    if (!buffer->hasDeviceBuffer()) buffer->create();
    platform::GraphicsDevice* graphics = device();

    for (unsigned p = 0; p < waves.renderPassCount(); ++p) {
        const RenderSettings& pass = *waves.renderPass(p);
        applyRenderSettings(pass);
        applyAllTransforms();
        // When the lock fails, this pass draws nothing, but its render settings are still undone
        // below.
        auto* vertices = static_cast<ColoredTexturedVertex*>(buffer->lock());
        if (vertices) {
            const bool firstPass = p == 0;
            std::uint32_t n = 0;
            // Later passes rewrite only the colour, so they draw with the positions and texture
            // coordinates written in the first pass.
            auto write = [&](std::uint32_t c, std::uint32_t r, std::uint32_t color) {
                ColoredTexturedVertex& vertex = vertices[n++];
                if (firstPass) {
                    const math::Vector3D& position = waves.position(c, r);
                    const math::Vector2D& uv = waves.texCoord(c, r);
                    vertex.x = position.x;
                    vertex.y = position.y;
                    vertex.z = position.z;
                    vertex.u = uv.x;
                    vertex.v = uv.y;
                }
                vertex.color = color;
            };
            for (std::uint32_t c = 0; c + 1 < columns; ++c) {
                std::uint32_t color = 0;
                for (std::uint32_t r = 0; r < rows; ++r) {
                    // The canvas's colour is set to white at the point's opacity and read back
                    // packed; it stays set after the call.
                    setColor(Color(1.0f, 1.0f, 1.0f, waves.opacity(c, r)));
                    color = this->color().toPackedARGB();
                    // The new pair's first vertex is repeated to open the join with the previous
                    // pair.
                    if (r == 0 && c > 0) write(c, 0, color);
                    write(c, r, color);
                    write(c + 1, r, color);
                }
                // The pair's last vertex is repeated before the next pair's repeated first one, so
                // the triangles across the join have no area; after the last pair nothing is
                // added, as count expects.
                if (c + 2 < columns) write(c + 1, rows - 1, color);
            }
            buffer->unlock();
            if (graphics && buffer->hasDeviceBuffer())
                check(graphics->drawPrimitiveVB(platform::graphics::TRIANGLE_STRIP, *buffer->deviceBuffer(), 0, count),
                      __LINE__, OPERATION);
        }
        unapplyRenderSettings(pass);
    }
}

}  // namespace video
