#pragma once
// mesh::MeshDefinition: the vertices of indexed triangle geometry built in
// code, and its parts (each a texture, a material, a shade model and index
// lists). Meshes (mesh::Mesh) are drawn instances of a definition.
//
// The kind says what a vertex holds besides its position and texture
// coordinate, and so the vertex layout it is drawn with: 0 nothing (0x102),
// 1 a normal (0x112), 2 a colour (0x142), 3 a normal and a colour (0x152).
// Positions are 2D (drawn at z = 0) or 3D. Colours are packed ARGB words.
//
// Drawing keeps the vertices in a vertex buffer of the registry, made on the
// first draw and filled once; whoever changes the vertices of a buffered
// definition calls invalidateVertexBuffer so that the next draw fills it
// again. A definition that draws without a buffer hands its vertices over on
// every draw, its colours tinted by the canvas's colour.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

class Texture;

namespace video {
class VertexBuffer;
}

namespace mesh {

class Part;

class MeshDefinition {
public:
    static constexpr std::int32_t KIND_PLAIN = 0;
    static constexpr std::int32_t KIND_NORMALS = 1;
    static constexpr std::int32_t KIND_COLORS = 2;
    static constexpr std::int32_t KIND_NORMALS_COLORS = 3;

    MeshDefinition(Symbol name, std::int32_t kind, bool is2D, bool hasTexCoords);
    // Deletes the parts and releases the vertex buffer.
    ~MeshDefinition();
    MeshDefinition(const MeshDefinition&) = delete;
    MeshDefinition& operator=(const MeshDefinition&) = delete;

    // count vertices in place of the old ones: zero positions, normals and
    // texture coordinates, opaque white colours, as the kind and the flags ask.
    void allocate(std::uint32_t count);
    // Takes ownership and appends.
    void addPart(Part* part);
    unsigned partCount() const { return m_parts.size(); }
    Part* part(unsigned index) const { return m_parts.get(index); }
    // Every part takes the texture.
    void applyTexture(Texture* texture);

    Symbol name() const { return m_name; }
    std::int32_t kind() const { return m_kind; }
    bool hasNormals() const { return m_kind == KIND_NORMALS || m_kind == KIND_NORMALS_COLORS; }
    bool hasColors() const { return m_kind == KIND_COLORS || m_kind == KIND_NORMALS_COLORS; }
    bool hasTexCoords() const { return m_hasTexCoords; }
    bool is2D() const { return m_is2D; }
    bool usesVertexBuffer() const { return m_useVertexBuffer; }
    void setUseVertexBuffer(bool use) { m_useVertexBuffer = use; }
    // Always drawn with blending.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    // The vertex layout of the kind: 0x102, 0x112, 0x142 or 0x152.
    std::uint32_t vertexFormat() const;

    // ---- vertices (index below vertexCount; only the arrays the kind and flags have) ----
    std::uint32_t vertexCount() const { return m_vertexCount; }
    math::Vector3D& position(std::uint32_t i) { return m_positions[i]; }
    const math::Vector3D& position(std::uint32_t i) const { return m_positions[i]; }
    math::Vector2D& position2D(std::uint32_t i) { return m_positions2D[i]; }
    const math::Vector2D& position2D(std::uint32_t i) const { return m_positions2D[i]; }
    math::Vector3D& normal(std::uint32_t i) { return m_normals[i]; }
    const math::Vector3D& normal(std::uint32_t i) const { return m_normals[i]; }
    std::uint32_t& color(std::uint32_t i) { return m_colors[i]; }
    std::uint32_t color(std::uint32_t i) const { return m_colors[i]; }
    math::Vector2D& texCoord(std::uint32_t i) { return m_texCoords[i]; }
    const math::Vector2D& texCoord(std::uint32_t i) const { return m_texCoords[i]; }

    // Tinted colour i = the colour times colour i, component by component.
    void tint(const Color& color);
    std::uint32_t tintedColor(std::uint32_t i) const { return m_tinted[i]; }

    // ---- the vertex buffer ---------------------------------------------------------------
    video::VertexBuffer* vertexBuffer() const { return m_vertexBuffer; }
    // A new record of the vertex count in the kind's layout (the old one
    // released).
    video::VertexBuffer* createVertexBuffer();
    void releaseVertexBuffer();
    // Lets go of the device buffer so that the next draw fills it again.
    void invalidateVertexBuffer();

private:
    Symbol m_name;
    container::Vector<Part*> m_parts;
    std::uint32_t m_vertexCount = 0;
    std::vector<math::Vector2D> m_positions2D;
    std::vector<math::Vector3D> m_positions;
    std::vector<std::uint32_t> m_colors;
    std::vector<math::Vector3D> m_normals;
    std::vector<math::Vector2D> m_texCoords;
    video::VertexBuffer* m_vertexBuffer = nullptr;
    std::vector<std::uint32_t> m_tinted;
    std::int32_t m_kind;
    bool m_useVertexBuffer = true;
    bool m_transparent = false;
    bool m_hasTexCoords;
    bool m_is2D;
};

}  // namespace mesh
