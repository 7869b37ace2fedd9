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
// The batch can keep several groups of quads pending at once, each with its own
// drawing state, drawn in the order they were opened (setGroupLimit; one by
// default, as above). A quad then joins the newest group with its state, as
// long as its rectangle on the screen (through the view and projection
// matrices, with a small margin) meets nothing queued in the groups opened
// after that one: the two never share a pixel, so drawing it earlier changes
// no pixel. A quad whose rectangle cannot be told (a corner at or behind the
// eye, a texture animation) only joins the newest group and stops any later
// quad from passing its group. The canvas draws everything pending before the
// view, projection or texture matrix changes.
//
// Billboards and quads are queued as the plain descriptions below
// (BillboardItem, QuadItem); addBillboard2D, addBillboard3D and addQuad3D fill
// them from a billboard or quad.

#include <cstdint>
#include <memory>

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

    // A scene begins: every group is emptied and the colour counts as uniform.
    void reset();
    // Draws and empties every pending group through the canvas, oldest first;
    // nothing when it is empty or already being drawn.
    void flush(Canvas& canvas);
    // How many groups may be pending at once (1 to MAX_GROUPS); flushes first.
    void setGroupLimit(Canvas& canvas, unsigned limit);
    unsigned groupLimit() const { return m_groupLimit; }
    // Groups holding quads.
    unsigned pendingGroups() const { return m_pending; }
    static constexpr unsigned MAX_GROUPS = 8;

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

    // Appends a vertex or an index to the newest group (opening one with default
    // settings when none is pending), a vertex with nothing known of its place
    // on the screen; the first vertex's colour is remembered, and a later one
    // of another colour makes the colour not uniform.
    void addVertex(const ColoredTexturedVertex& vertex);
    void addIndex(std::uint16_t index);

    // What follows describes one group: the one being drawn while the batch is
    // drawn, the newest one otherwise. isEmpty is true when no group holds a quad.
    std::uint32_t vertexCount() const { return shown().vertexCount; }
    std::uint32_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_pending == 0; }
    bool isBeingDrawn() const { return m_beingDrawn; }
    bool isUniformColor() const { return shown().uniformColor; }
    const Color& firstColor() const { return shown().firstColor; }
    const container::Vector<ColoredTexturedVertex>& vertices() const { return shown().vertices; }
    const container::Vector<std::uint16_t>& indices() const { return shown().indices; }
    std::uint32_t indexCount() const { return shown().indices.size(); }
    // The drawing state of the queued items.
    const RenderSettings& settings() const { return shown().settings; }
    bool needsBlending() const { return shown().needsBlending; }

private:
    // A rectangle in normalized device coordinates; `bounded` false: anywhere.
    struct ScreenBox {
        bool bounded = true;
        bool empty = true;
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
        void add(const ScreenBox& other);
        bool meets(const ScreenBox& other) const;
    };

    struct Group {
        explicit Group(std::uint32_t capacity);
        void clear();
        void addVertex(const ColoredTexturedVertex& vertex);

        std::uint32_t vertexCount = 0;
        bool uniformColor = true;
        Color firstColor;
        std::uint32_t firstPackedColor = 0;
        container::Vector<ColoredTexturedVertex> vertices;
        container::Vector<std::uint16_t> indices;
        RenderSettings settings;
        bool needsBlending = false;
        // Everything the group covers, and each of its quads' rectangles, as
        // far as MAX_BOXES; past that the last rectangle grows to hold the rest.
        ScreenBox bounds;
        container::Vector<ScreenBox> boxes;
        // Whether the box shares a pixel with any of the group's quads.
        bool meets(const ScreenBox& box) const;
    };
    static constexpr unsigned MAX_BOXES = 128;

    const Group& shown() const { return *m_groups[m_shown]; }
    // The screen rectangle of four world-space corners under the canvas's view
    // and projection.
    static ScreenBox screenBox(Canvas& canvas, const ColoredTexturedVertex corners[4]);
    // The group a quad with the box joins: the newest group whose settings
    // match (`matches`) and that it may reach, or null: a new group is wanted.
    template <class Matches>
    Group* joinable(const ScreenBox& box, Matches matches);
    // A new empty group at the end, drawing the oldest first when all are used.
    Group& open(Canvas& canvas);
    // Appends the four corners to the group as two triangles (`order` the
    // six corner indices).
    static void append(Group& group, const ColoredTexturedVertex corners[4], const ScreenBox& box, const int order[6]);

    std::uint32_t m_capacity;
    unsigned m_groupLimit = 1;
    std::unique_ptr<Group> m_groups[MAX_GROUPS];
    // m_groups[0 .. m_pending) are pending, oldest first.
    unsigned m_pending = 0;
    unsigned m_shown = 0;
    bool m_beingDrawn = false;
};

}  // namespace video
