// The canvas's drawing of shapes: unlit, unculled, without depth, blended with
// the shape's styles, in the shape's placement and colour; each strip, then
// each fan, as one run of the vertex renderer with the vertices' own colours
// under the colour stack.

#include "shape/IndexStrip.h"
#include "shape/Shape.h"
#include "video/Canvas.h"
#include "video/VertexRenderer.h"

namespace video {

namespace {

// One strip or fan of the shape; fewer than three indices, or an index past the
// shape's vertices, draw nothing.
void drawShapeRun(Canvas& canvas, const shape::Shape& shape, const shape::IndexStrip& run, std::int32_t primitive) {
    if (run.count() <= 2) return;
    if (!shape.indexesVertices(run)) {
        shape.reportBadStrip(run);
        return;
    }
    VertexRenderer& renderer = canvas.vertexRenderer();
    renderer.begin(VertexRenderer::COLORED, primitive);
    const std::uint16_t* indices = run.indices();
    for (std::uint32_t i = 0; i < run.count(); ++i) {
        const std::uint16_t index = indices[i];
        canvas.setColor(shape.color(index));
        renderer.setTexCoord(shape.texCoord(index));
        renderer.addVertex(shape.vertex(index));
    }
    renderer.end();
}

}  // namespace

void Canvas::renderShape(shape::Shape& shape) {
    flushBatch();
    RenderState& state = renderState();
    state.setLighting(false);
    state.setCulling(false);
    setDepthWrite(false);
    setDepthTest(false);
    state.setShadeModel(RenderState::SHADE_SMOOTH);
    state.setBlend(true);
    setTextureStyle(shape.textureStyle());
    setBlendStyle(shape.blendStyle());

    pushColor();
    multiplyColor(shape.color());
    setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    state.setTexture(shape.texture());

    pushMatrix();
    translateXY(shape.position().x, shape.position().y);
    if (shape.rotation() != 0.0f) rotate(shape.rotation(), 0.0f, 0.0f, -1.0f);
    scale(shape.scale().x, shape.scale().y, 1.0f);
    applyAllTransforms();

    for (unsigned i = 0; i < shape.stripCount(); ++i) drawShapeRun(*this, shape, shape.strip(i), VertexRenderer::STRIP);
    for (unsigned i = 0; i < shape.fanCount(); ++i) drawShapeRun(*this, shape, shape.fan(i), VertexRenderer::FAN);

    popColor();
    popMatrix();
}

}  // namespace video
