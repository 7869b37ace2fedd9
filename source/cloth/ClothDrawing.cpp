// The canvas's drawing of cloth: lit, unculled, with depth, alpha-blended, in
// a material of the cloth's colour; the whole grid as one triangle strip, row
// pair after row pair, joined by two repeated vertices.

#include "cloth/Cloth.h"
#include "video/Canvas.h"
#include "video/Material.h"
#include "video/VertexRenderer.h"

namespace video {

namespace {

// With an environment map the texture coordinate follows the normal.
math::Vector2D clothTexCoord(const cloth::Cloth& cloth, bool environmentMapped, std::uint32_t row,
                             std::uint32_t column) {
    if (!environmentMapped) return cloth.vertexTexCoord(row, column);
    const math::Vector3D n = cloth.vertexNormal(row, column);
    return math::Vector2D((n.x + 1.0f) / 2.0f, (n.y + 1.0f) / 2.0f);
}

}  // namespace

void Canvas::renderCloth(cloth::Cloth& cloth) {
    flushBatch();
    RenderState& state = renderState();
    state.setLighting(true);
    state.setCulling(false);
    setDepthTest(true);
    setDepthWrite(true);
    state.setBlend(true);
    setBlendStyle(RenderState::BLEND_NORMAL);
    state.setShadeModel(RenderState::SHADE_SMOOTH);
    const bool environmentMapped = !cloth.texture() && cloth.environmentMap();
    state.setTexture(environmentMapped ? cloth.environmentMap() : cloth.texture());
    Material material;
    material.m_ambient = cloth.color();
    material.m_diffuse = cloth.color();
    applyMaterial(material);
    applyAllTransforms();

    const std::uint32_t rows = cloth.rows();
    const std::uint32_t columns = cloth.columns();
    if (rows < 2 || columns < 2) return;
    VertexRenderer& renderer = vertexRenderer();
    renderer.begin(VertexRenderer::NORMAL_TEXTURED, VertexRenderer::STRIP);
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c)
            for (std::uint32_t row : {r, r + 1})
                renderer.addVertexFull(cloth.atomPosition(row, c), cloth.vertexNormal(row, c),
                                       clothTexCoord(cloth, environmentMapped, row, c));
        // The last vertex again and the first of the next row pair: degenerate
        // triangles join the pairs.
        const math::Vector3D normal = cloth.vertexNormal(r + 1, columns - 1);
        const math::Vector2D uv = clothTexCoord(cloth, environmentMapped, r + 1, columns - 1);
        renderer.addVertexFull(cloth.atomPosition(r + 1, columns - 1), normal, uv);
        renderer.addVertexFull(cloth.atomPosition(r + 1, 0), normal, uv);
    }
    renderer.end();
}

}  // namespace video
