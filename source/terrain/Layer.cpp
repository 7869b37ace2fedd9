#include "terrain/Layer.h"

#include "math/HeightMap.h"
#include "terrain/Grid.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace terrain {

namespace {

const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);

std::uint32_t squares(std::uint32_t points) { return points > 1 ? points - 1 : 0; }

}  // namespace

Layer::Layer(const Grid& grid)
    : m_columns(grid.heightMap().resolution().w),
      m_rows(grid.heightMap().resolution().h),
      m_colors(static_cast<std::size_t>(m_columns) * m_rows, WHITE),
      m_states(static_cast<std::size_t>(squares(m_columns)) * squares(m_rows), 0xFF) {}

Layer::~Layer() { releaseVertexBuffer(); }

Color Layer::colorAt(std::uint32_t c, std::uint32_t r) const {
    if (c >= m_columns || r >= m_rows) return WHITE;
    return m_colors[c + static_cast<std::size_t>(r) * m_columns];
}

void Layer::setColor(std::uint32_t c, std::uint32_t r, const Color& color) {
    if (c >= m_columns || r >= m_rows) return;
    m_colors[c + static_cast<std::size_t>(r) * m_columns] = color;
}

bool Layer::testSquareState(std::uint32_t c, std::uint32_t r, unsigned bit) const {
    if (c >= squares(m_columns) || r >= squares(m_rows) || bit > 7) return false;
    return (m_states[c * static_cast<std::size_t>(squares(m_rows)) + r] >> bit) & 1;
}

void Layer::setSquareState(std::uint32_t c, std::uint32_t r, unsigned bit, bool on) {
    if (c >= squares(m_columns) || r >= squares(m_rows) || bit > 7) return;
    std::uint8_t& state = m_states[c * static_cast<std::size_t>(squares(m_rows)) + r];
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    state = static_cast<std::uint8_t>(on ? state | mask : state & ~mask);
}

video::VertexBuffer* Layer::makeVertexBuffer(std::uint32_t count) {
    releaseVertexBuffer();
    m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    return m_vertexBuffer;
}

void Layer::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

}  // namespace terrain
