#pragma once
// video::VertexBatch: the canvas's sprite batch. 2D and 3D billboards and 3D
// quads are collected as world-space quads while they share the same drawing
// state and drawn together as one indexed triangle list by the canvas
// (Canvas::renderVertexBatch). The canvas owns one, with room for 1000
// vertices (250 quads).

#include <cstdint>

#include "container/Vector.h"
#include "math/Color.h"

namespace video {

class Canvas;

// A vertex of format 0x142: position, packed ARGB colour, texture coordinate.
struct ColoredTexturedVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

class VertexBatch {
public:
    explicit VertexBatch(std::uint16_t capacity);
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;

    // A scene begins: both lists are emptied and the colour counts as uniform.
    void reset();
    // Draws and empties the batch through the canvas; nothing when it is empty
    // or already being drawn.
    void flush(Canvas& canvas);

    // Appends a vertex; the first one's colour is remembered, and a later one of
    // another colour makes the colour not uniform.
    void addVertex(const ColoredTexturedVertex& vertex);
    void addIndex(std::uint16_t index) { m_indices.put(index); }

    std::uint16_t vertexCount() const { return m_vertexCount; }
    std::uint16_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_vertexCount == 0; }
    bool isBeingDrawn() const { return m_beingDrawn; }
    bool isUniformColor() const { return m_uniformColor; }
    const Color& firstColor() const { return m_firstColor; }
    const container::Vector<ColoredTexturedVertex>& vertices() const { return m_vertices; }
    const container::Vector<std::uint16_t>& indices() const { return m_indices; }
    unsigned indexCount() const { return m_indices.size(); }
    bool needsBlending() const { return m_needsBlending; }

private:
    std::uint16_t m_vertexCount = 0;
    std::uint16_t m_capacity;
    bool m_uniformColor = true;
    Color m_firstColor;
    std::uint32_t m_firstPackedColor = 0;
    container::Vector<ColoredTexturedVertex> m_vertices;
    container::Vector<std::uint16_t> m_indices;
    bool m_beingDrawn = false;
    bool m_needsBlending = false;
};

}  // namespace video
