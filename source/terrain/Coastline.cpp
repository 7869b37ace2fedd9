#include "terrain/Coastline.h"

#include "math/Color.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace terrain {

Coastline::~Coastline() { releaseVertexBuffer(); }

void Coastline::addTriangle(const ClippedVertex& a, const ClippedVertex& b, const ClippedVertex& c) {
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
}

void Coastline::clear() {
    m_vertices.clear();
    releaseVertexBuffer();
}

void Coastline::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

void Coastline::updateVertexBuffer() {
    const std::uint32_t count = vertexCount();
    if (count == 0) {
        releaseVertexBuffer();
        return;
    }
    if (m_vertexBuffer && m_vertexBuffer->hasDeviceBuffer() && m_vertexBuffer->vertexCount() == count) return;
    if (m_vertexBuffer && m_vertexBuffer->vertexCount() != count) releaseVertexBuffer();
    if (!m_vertexBuffer) m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    if (!m_vertexBuffer->hasDeviceBuffer()) m_vertexBuffer->create();
    auto* out = static_cast<video::ColoredTexturedVertex*>(m_vertexBuffer->lock());
    if (!out) {
        m_vertexBuffer->releaseDeviceBuffer();
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const ClippedVertex& in = m_vertices[i];
        out[i] = video::ColoredTexturedVertex(in.x, in.y, in.z, Color(in.r, in.g, in.b, in.a).toPackedARGB(), in.u,
                                              in.v);
    }
    m_vertexBuffer->unlock();
    m_vertexBuffer->optimize();
}

}  // namespace terrain
