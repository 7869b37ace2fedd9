#pragma once
// terrain::Coastline: the triangles that fill a terrain layer's squares where
// the water line crosses them, on one side of the line (every three vertices
// one triangle, in the terrain's local frame), with the vertex buffer they are
// drawn from.

#include <cstdint>
#include <vector>

namespace video {
class VertexBuffer;
}

namespace terrain {

// One vertex of a coastline as its files store it (nine little-endian floats).
struct ClippedVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};
static_assert(sizeof(ClippedVertex) == 36);

class Coastline {
public:
    Coastline() = default;
    // Releases the vertex buffer.
    ~Coastline();
    Coastline(const Coastline&) = delete;
    Coastline& operator=(const Coastline&) = delete;

    const std::vector<ClippedVertex>& vertices() const { return m_vertices; }
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(m_vertices.size()); }
    void addTriangle(const ClippedVertex& a, const ClippedVertex& b, const ClippedVertex& c);
    // No vertices (the vertex buffer is released).
    void clear();

    // Brings the vertex buffer in line with the vertices (position, packed
    // colour, texture coordinate): released when there are none; made,
    // created and filled when missing, without its device buffer or of
    // another count; otherwise left as it is.
    void updateVertexBuffer();
    video::VertexBuffer* vertexBuffer() const { return m_vertexBuffer; }
    void releaseVertexBuffer();

private:
    std::vector<ClippedVertex> m_vertices;
    video::VertexBuffer* m_vertexBuffer = nullptr;
};

}  // namespace terrain
