/*
 * The DirectX renderer keeps one vertex list per type and fills only the list of the type given to
 * begin. end hands the whole renderer to the canvas, then empties every list and goes idle.
 * vertexCount and vertexData read the current type's list, so they are only meaningful between
 * begin and the base end.
 */
#include "video/VertexRenderer.h"

#include "video/Canvas.h"

namespace video {

// Nothing is cleared here; the lists are emptied only by the DirectX end.
void VertexRenderer::begin(std::int32_t vertexType, std::int32_t primitiveKind) {
    m_vertexType = vertexType;
    m_primitiveKind = primitiveKind;
}

void VertexRenderer::end() {
    m_primitiveKind = IDLE_PRIMITIVE;
    m_vertexType = NO_TYPE;
}

void DirectXVertexRenderer::end() {
    // Called before the lists are emptied and the type is reset, because the canvas reads
    // vertexCount and vertexData, which depend on both.
    if (m_canvas) m_canvas->renderVertexRenderer(*this);
    m_textured.clear();
    m_colored.clear();
    m_normalTextured.clear();
    m_normalColored.clear();
    VertexRenderer::end();
}

void DirectXVertexRenderer::addVertexFull(const math::Vector3D& position, const math::Vector3D& normal,
                                          const math::Vector2D& uv) {
    switch (m_vertexType) {
    case 0: m_textured.put(TexturedVertex(position, uv)); break;
    case 1:
        // The colour is read at each vertex, so changing the canvas colour between vertices gives
        // each its own colour; without a canvas it is opaque white.
        m_colored.put(ColoredTexturedVertex(position, m_canvas ? m_canvas->color().toPackedARGB() : 0xFFFFFFFFu, uv));
        break;
    case 2: m_normalTextured.put(NormalTexturedVertex(position, normal, uv)); break;
    case 3:
        m_normalColored.put(NormalColoredTexturedVertex(
            position, normal, m_canvas ? m_canvas->color().toPackedARGB() : 0xFFFFFFFFu, uv));
        break;
    // While idle (type 4) or for any other type, the vertex is dropped.
    default: break;
    }
}

std::uint32_t DirectXVertexRenderer::vertexCount() const {
    switch (m_vertexType) {
    case 0: return m_textured.size();
    case 1: return m_colored.size();
    case 2: return m_normalTextured.size();
    case 3: return m_normalColored.size();
    default: return 0;
    }
}

const void* DirectXVertexRenderer::vertexData() const {
    switch (m_vertexType) {
    case 0: return m_textured.data();
    case 1: return m_colored.data();
    case 2: return m_normalTextured.data();
    case 3: return m_normalColored.data();
    default: return nullptr;
    }
}

}  // namespace video
