#include "terrain/SurfLine.h"

#include <algorithm>

#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace terrain {

SurfLoop::~SurfLoop() { releaseVertexBuffer(); }

void SurfLoop::setPoints(const std::vector<math::Vector3D>& inner, const std::vector<math::Vector3D>& outer) {
    m_inner = inner;
    m_outer = outer;
    computeLengths();
}

void SurfLoop::computeLengths() {
    const std::size_t n = m_outer.size();
    m_lengths.resize(n);
    for (std::size_t i = 0; i < n; ++i) m_lengths[i] = (m_outer[(i + 1) % n] - m_outer[i]).length();
}

std::uint32_t SurfLoop::pointCount() const {
    return static_cast<std::uint32_t>(std::min({m_inner.size(), m_outer.size(), m_lengths.size()}));
}

video::VertexBuffer* SurfLoop::makeVertexBuffer(std::uint32_t count) {
    releaseVertexBuffer();
    m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    return m_vertexBuffer;
}

void SurfLoop::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

SurfLine::~SurfLine() { m_loops.deleteAllValues(); }

}  // namespace terrain
