/*
 * Stores a definition's vertex arrays, sized by its kind and flags, and its owned parts, and
 * manages the one vertex buffer record it draws from. allocate resets the arrays. tint fills the
 * tinted copy of the colours that the canvas uses when drawing without a buffer.
 * createVertexBuffer, releaseVertexBuffer and invalidateVertexBuffer are called from drawing and
 * by code that edits vertices.
 */
#include "mesh/MeshDefinition.h"

#include "mesh/Part.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace mesh {

namespace {

constexpr std::uint32_t PACKED_OPAQUE_WHITE = 0xFFFFFFFFu;

// Bits 16–23, 8–15 and 0–7 go to the first three components and bits 24–31 to the fourth, each
// divided by 255; 0x80FF0000 gives 1, 0, 0 and about 0.502.
Color unpack(std::uint32_t argb) {
    const float scale = 1.0f / 255.0f;
    return Color(static_cast<float>((argb >> 16) & 0xFF) * scale, static_cast<float>((argb >> 8) & 0xFF) * scale,
                 static_cast<float>(argb & 0xFF) * scale, static_cast<float>((argb >> 24) & 0xFF) * scale);
}

}  // namespace

MeshDefinition::MeshDefinition(Symbol name, std::int32_t kind, bool is2D, bool hasTexCoords)
    : m_name(name), m_kind(kind), m_hasTexCoords(hasTexCoords), m_is2D(is2D) {}

MeshDefinition::~MeshDefinition() {
    // Deleting a part also deletes its index lists.
    m_parts.deleteAllValues();
    releaseVertexBuffer();
}

void MeshDefinition::allocate(std::uint32_t count) {
    // The vertex buffer record is kept; its count no longer matches, so the next buffered draw
    // makes a new one.
    m_vertexCount = count;
    // Only one of the two position arrays gets entries: the 2D one for 2D definitions, the 3D one
    // for the others.
    m_positions2D.assign(m_is2D ? count : 0, math::Vector2D(0.0f, 0.0f));
    m_positions.assign(m_is2D ? 0 : count, math::Vector3D(0.0f, 0.0f, 0.0f));
    m_colors.assign(hasColors() ? count : 0, PACKED_OPAQUE_WHITE);
    // The tinted colours start as an untinted copy, so tintedColor is valid before the first tint.
    m_tinted = m_colors;
    m_normals.assign(hasNormals() ? count : 0, math::Vector3D(0.0f, 0.0f, 0.0f));
    m_texCoords.assign(m_hasTexCoords ? count : 0, math::Vector2D(0.0f, 0.0f));
}

void MeshDefinition::addPart(Part* part) { m_parts.put(part); }

void MeshDefinition::applyTexture(Texture* texture) {
    for (Part* part : m_parts) part->setTexture(texture);
}

std::uint32_t MeshDefinition::vertexFormat() const {
    switch (m_kind) {
    case KIND_PLAIN: return video::FORMAT_TEXTURED;
    case KIND_COLORS: return video::FORMAT_COLORED_TEXTURED;
    case KIND_NORMALS_COLORS: return video::FORMAT_NORMAL_COLORED_TEXTURED;
    // KIND_NORMALS, and any kind value outside 0 to 3, use the normal-and-texture layout.
    default: return video::FORMAT_NORMAL_TEXTURED;
    }
}

void MeshDefinition::tint(const Color& color) {
    // Keeps the tinted array as long as the colours, even if they were resized outside allocate.
    if (m_tinted.size() != m_colors.size()) m_tinted.resize(m_colors.size());
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        Color tinted = unpack(m_colors[i]);
        tinted *= color;
        tinted.clamp();
        m_tinted[i] = tinted.toPackedARGB();
    }
}

video::VertexBuffer* MeshDefinition::createVertexBuffer() {
    // Releasing first keeps at most one record per definition.
    releaseVertexBuffer();
    m_vertexBuffer = video::VertexBuffer::createBuffer(m_vertexCount, vertexFormat());
    return m_vertexBuffer;
}

void MeshDefinition::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

void MeshDefinition::invalidateVertexBuffer() {
    // The record and its vertex count stay, so drawing only recreates and refills the device
    // buffer.
    if (m_vertexBuffer) m_vertexBuffer->releaseDeviceBuffer();
}

}  // namespace mesh
