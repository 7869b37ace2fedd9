#pragma once
// video::VertexBatch: the canvas's sprite batch. 2D and 3D billboards and 3D
// quads are transformed on the processor into world-space quads (four vertices
// of format 0x142, six 16-bit indices) and collected while they share the same
// drawing state; the canvas draws them together as one indexed triangle list
// (Canvas::renderVertexBatch). The canvas owns one, with room for 1000 vertices
// (250 quads).
//
// The batch records the drawing state of what it holds as a render-settings
// record: texture, blend style, texture style, depth test, depth write, depth
// function, alpha test, alpha function and reference, with lighting and culling
// off (a quad records its own settings). An item whose state differs, or that
// does not fit, draws the batch first. The override stacks of the canvas (depth
// test, depth write, depth function, texture style, blend style) win over an
// item's own values when they are not empty, as they stand when it is queued.
//
// Billboards and quads are queued as the plain descriptions below
// (BillboardItem, QuadItem); addBillboard2D, addBillboard3D and addQuad3D fill
// them from a billboard or quad.

#include <cstdint>

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/RenderSettings.h"
#include "video/RenderState.h"
#include "video/VertexFormat.h"

class Billboard2D;
class Billboard3D;
class Quad3D;
class Texture;

namespace video {

class Canvas;

// What queueing a billboard reads of it, with where and how it is drawn.
struct BillboardItem {
    enum Orientation { UPRIGHT = 0, FLAT = 1, FACING_CAMERA = 2 };

    Texture* texture = nullptr;
    Color color;
    RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL;
    RenderState::TextureStyle textureStyle = RenderState::TEXTURE_STYLE_NORMAL;
    // Alpha 1, blend style neither additive nor modulate, and an opaque texture.
    bool opaque = false;
    math::Vector2D size{0.0f, 0.0f};
    math::Vector2D scale{1.0f, 1.0f};
    float angle = 0.0f;   // degrees
    bool centered = true;
    math::Vector2D anchor{0.0f, 0.0f};   // the hot spot, when not centred
    // The four texture coordinates, flips applied.
    math::Vector2D texCoords[4];
    std::int32_t orientation = UPRIGHT;
    math::Vector3D position;
    bool depthTest = false;
    bool depthWrite = false;
    bool alphaTest = false;
    RenderState::CompareFunction alphaFunction = RenderState::COMPARE_ALWAYS;
    float alphaReference = 0.0f;
};

// What queueing a 3D quad reads of it.
struct QuadItem {
    // The quad's render settings (with its colour); not owned.
    const RenderSettings* settings = nullptr;
    math::Vector3D corners[4];
    Color cornerColors[4];
    math::Vector2D texCoords[4];
    // What the quad reports of itself.
    bool opaque = false;
};

class VertexBatch {
public:
    explicit VertexBatch(std::uint32_t capacity);
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;

    // A scene begins: both lists are emptied and the colour counts as uniform.
    void reset();
    // Draws and empties the batch through the canvas; nothing when it is empty
    // or already being drawn.
    void flush(Canvas& canvas);

    // Queue one item (see the top of this file). A billboard whose colour, times
    // the top of the canvas's colour stack, has alpha exactly 0 adds nothing.
    void addBillboard(Canvas& canvas, const BillboardItem& billboard);
    void addQuad(Canvas& canvas, const QuadItem& quad);
    // Queue a billboard or quad object (Canvas::drawBillboard2D, drawBillboard3D,
    // drawQuad3D): a 2D billboard upright at its position with z 0, no depth or
    // alpha test; a 3D billboard with its alignment, position and tests; a quad
    // with its render settings.
    void addBillboard2D(Canvas& canvas, const Billboard2D& billboard);
    void addBillboard3D(Canvas& canvas, const Billboard3D& billboard);
    void addQuad3D(Canvas& canvas, const Quad3D& quad);

    // Appends a vertex; the first one's colour is remembered, and a later one of
    // another colour makes the colour not uniform.
    void addVertex(const ColoredTexturedVertex& vertex);
    void addIndex(std::uint16_t index) { m_indices.put(index); }

    std::uint32_t vertexCount() const { return m_vertexCount; }
    std::uint32_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_vertexCount == 0; }
    bool isBeingDrawn() const { return m_beingDrawn; }
    bool isUniformColor() const { return m_uniformColor; }
    const Color& firstColor() const { return m_firstColor; }
    const container::Vector<ColoredTexturedVertex>& vertices() const { return m_vertices; }
    const container::Vector<std::uint16_t>& indices() const { return m_indices; }
    std::uint32_t indexCount() const { return m_indices.size(); }
    // The drawing state of the queued items.
    const RenderSettings& settings() const { return m_settings; }
    bool needsBlending() const { return m_needsBlending; }

private:
    std::uint32_t m_vertexCount = 0;
    std::uint32_t m_capacity;
    bool m_uniformColor = true;
    Color m_firstColor;
    std::uint32_t m_firstPackedColor = 0;
    container::Vector<ColoredTexturedVertex> m_vertices;
    container::Vector<std::uint16_t> m_indices;
    bool m_beingDrawn = false;
    RenderSettings m_settings;
    bool m_needsBlending = false;
};

}  // namespace video
