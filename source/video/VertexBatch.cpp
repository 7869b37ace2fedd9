#include "video/VertexBatch.h"

#include "video/Canvas.h"

namespace video {

VertexBatch::VertexBatch(std::uint16_t capacity) : m_capacity(capacity), m_vertices(capacity), m_indices(capacity / 4u * 6u) {}

void VertexBatch::reset() {
    m_vertices.clear();
    m_indices.clear();
    m_vertexCount = 0;
    m_uniformColor = true;
}

void VertexBatch::flush(Canvas& canvas) {
    if (m_vertexCount == 0 || m_beingDrawn) return;
    m_beingDrawn = true;
    canvas.renderVertexBatch(*this);
    m_vertices.clear();
    m_indices.clear();
    m_vertexCount = 0;
    m_beingDrawn = false;
}

void VertexBatch::addVertex(const ColoredTexturedVertex& vertex) {
    if (m_vertexCount == 0) {
        m_firstPackedColor = vertex.color;
        m_firstColor = Color(((vertex.color >> 16) & 0xFF) / 255.0f, ((vertex.color >> 8) & 0xFF) / 255.0f,
                             (vertex.color & 0xFF) / 255.0f, ((vertex.color >> 24) & 0xFF) / 255.0f);
    } else if (vertex.color != m_firstPackedColor) {
        m_uniformColor = false;
    }
    m_vertices.put(vertex);
    ++m_vertexCount;
}

}  // namespace video
