#pragma once
// terrain::Coastline: the triangles that fill a terrain layer's squares where
// the water line crosses them, on one side of the line (every three vertices
// one triangle, in the terrain's local frame), with the vertex buffer they are
// drawn from.

#include <cstdint>
#include <vector>

class String;

namespace video {
class VertexBuffer;
}

namespace terrain {

class Layer;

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
    static constexpr std::uint32_t MAX_VERTICES = 65535;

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

    // Releases the vertex buffer; a file that opens and is not empty replaces
    // the vertices, otherwise they stay. A file of more vertices than a
    // coastline holds, or one that cannot be read, changes nothing and is
    // reported. True when the vertices came from the file.
    bool load(const String& path);
    // Writes every vertex; false (reported) on failure.
    bool save(const String& path) const;

    // The vertex at grid point (c, r) of the layer's grid: its position, the
    // texture coordinate (c / w, r / h) and the layer's colour there.
    static ClippedVertex gridVertex(const Layer& layer, std::uint32_t c, std::uint32_t r);
    // Every vertex has alpha 0.
    static bool isInvisibleTriangle(const ClippedVertex& a, const ClippedVertex& b, const ClippedVertex& c);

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
