#pragma once
// video::VertexRenderer: an immediate-mode vertex collector. Drawing code
// begins a primitive with a vertex type and a primitive kind, gives normals,
// texture coordinates and vertices, and ends it; the end hands the collected
// vertices to the canvas to draw as one device call.
//
// Vertex types (VertexFormat.h): 0 position and texture coordinate (0x102),
// 1 with the canvas's current colour (0x142), 2 with a normal (0x112), 3 with a
// normal and the current colour (0x152); 4 while idle. Primitive kinds: 1
// triangle strip, 2 triangle fan, any other a triangle list; 3 while idle.
// Vertices given while idle are dropped.
//
// DirectXVertexRenderer is the only implementation; the canvas owns one.

#include <cstdint>

#include "container/Vector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/VertexFormat.h"

namespace video {

class Canvas;

class VertexRenderer {
public:
    // Vertex types.
    static constexpr std::int32_t TEXTURED = 0;
    static constexpr std::int32_t COLORED = 1;
    static constexpr std::int32_t NORMAL_TEXTURED = 2;
    static constexpr std::int32_t NORMAL_COLORED = 3;
    // Primitive kinds.
    static constexpr std::int32_t STRIP = 1;
    static constexpr std::int32_t FAN = 2;
    static constexpr std::int32_t IDLE_PRIMITIVE = 3;
    static constexpr std::int32_t NO_TYPE = 4;

    explicit VertexRenderer(Canvas* canvas) : m_canvas(canvas) {}
    virtual ~VertexRenderer() = default;
    VertexRenderer(const VertexRenderer&) = delete;
    VertexRenderer& operator=(const VertexRenderer&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------
    virtual void begin(std::int32_t vertexType, std::int32_t primitiveKind);
    // Back to idle.
    virtual void end();
    virtual void setNormal(const math::Vector3D& normal) = 0;
    virtual void setTexCoord(const math::Vector2D& uv) = 0;
    virtual void addVertexFull(const math::Vector3D& position, const math::Vector3D& normal,
                               const math::Vector2D& uv) = 0;
    // With the current normal and texture coordinate.
    virtual void addVertex(const math::Vector3D& position) = 0;
    // The vertices of the current type (0 while idle).
    virtual std::uint32_t vertexCount() const = 0;

    void normal(float x, float y, float z) { setNormal(math::Vector3D(x, y, z)); }
    void texCoord(float u, float v) { setTexCoord(math::Vector2D(u, v)); }
    void vertex(float x, float y, float z) { addVertex(math::Vector3D(x, y, z)); }

    Canvas* canvas() const { return m_canvas; }
    std::int32_t primitiveKind() const { return m_primitiveKind; }
    std::int32_t vertexType() const { return m_vertexType; }
    bool isIdle() const { return m_vertexType == NO_TYPE; }

protected:
    Canvas* m_canvas;
    std::int32_t m_primitiveKind = IDLE_PRIMITIVE;
    std::int32_t m_vertexType = NO_TYPE;
};

class DirectXVertexRenderer : public VertexRenderer {
public:
    explicit DirectXVertexRenderer(Canvas* canvas) : VertexRenderer(canvas) {}

    // The canvas draws the collected vertices; the lists are emptied and the
    // renderer goes idle.
    void end() override;
    void setNormal(const math::Vector3D& normal) override { m_normal = normal; }
    void setTexCoord(const math::Vector2D& uv) override { m_texCoord = uv; }
    // Types 1 and 3 take the canvas's current colour, packed.
    void addVertexFull(const math::Vector3D& position, const math::Vector3D& normal,
                       const math::Vector2D& uv) override;
    void addVertex(const math::Vector3D& position) override { addVertexFull(position, m_normal, m_texCoord); }
    std::uint32_t vertexCount() const override;

    // The collected vertices of one type.
    const container::Vector<TexturedVertex>& texturedVertices() const { return m_textured; }
    const container::Vector<ColoredTexturedVertex>& coloredVertices() const { return m_colored; }
    const container::Vector<NormalTexturedVertex>& normalVertices() const { return m_normalTextured; }
    const container::Vector<NormalColoredTexturedVertex>& normalColoredVertices() const { return m_normalColored; }
    // The collected vertices of the current type as the device takes them; null
    // while idle.
    const void* vertexData() const;

private:
    container::Vector<TexturedVertex> m_textured;
    container::Vector<ColoredTexturedVertex> m_colored;
    container::Vector<NormalTexturedVertex> m_normalTextured;
    container::Vector<NormalColoredTexturedVertex> m_normalColored;
    math::Vector2D m_texCoord{0.0f, 0.0f};
    math::Vector3D m_normal{0.0f, 0.0f, 0.0f};
};

}  // namespace video
