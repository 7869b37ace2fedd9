/*
 * Collects the corners of sprites and quads into groups of vertices and indices that share render
 * settings, so the canvas draws many quads per call. Each quad is transformed to world space and
 * its screen box is projected. It then joins the newest group with matching settings that it can
 * reach without passing a group whose boxes overlap it, so overlapping pixels keep their queue
 * order. When the group limit is reached, the oldest group is drawn and rotated to the end. flush
 * draws every group, oldest first. m_shown is set to a group's index before each
 * canvas.renderVertexBatch call.
 */
#include "video/VertexBatch.h"

#include <algorithm>
#include <cmath>

#include "billboard/Billboard.h"
#include "billboard/Billboard3D.h"
#include "billboard/Quad3D.h"
#include "math/MatrixStack.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace video {

namespace {

// The scratch stack the sprite transforms are built in, made once.
math::MatrixStack& scratchStack() {
    // A single stack reused by every addBillboard call, which clears it before use.
    static math::MatrixStack* stack = new math::MatrixStack();
    return *stack;
}

std::uint32_t packed(const Color& color) { return color.toPackedARGB(); }

// What the batch reads of a billboard's picture: texture, colour, styles,
// opacity, size, scale, angle, anchor (as drawn) and flipped coordinates.
void describe(const Billboard& billboard, BillboardItem& item) {
    item.texture = billboard.texture();
    item.color = billboard.initialColor();
    item.blendStyle = billboard.blendStyle();
    item.textureStyle = billboard.textureStyle();
    item.opaque = billboard.isOpaque();
    item.size = billboard.size();
    item.scale = billboard.initialScale();
    item.angle = billboard.initialRotation();
    item.centered = billboard.isCentered();
    item.anchor = billboard.flippedCenter();
    billboard.flippedTexCoords(item.texCoords);
}

}  // namespace

// ---- groups ---------------------------------------------------------------------------------

void VertexBatch::ScreenBox::add(const ScreenBox& other) {
    // Once any unbounded box joins, the union stays unbounded. An empty box adds nothing, and an
    // empty union simply takes the other box.
    if (!other.bounded) bounded = false;
    if (!bounded || other.empty) return;
    if (empty) {
        *this = other;
        return;
    }
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

bool VertexBatch::ScreenBox::meets(const ScreenBox& other) const {
    // An unbounded box is treated as touching everything; an empty box touches nothing.
    if (!bounded || !other.bounded) return true;
    if (empty || other.empty) return false;
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
}

VertexBatch::Group::Group(std::uint32_t capacity)
    : vertices(capacity), indices(capacity / 4u * 6u), boxes(MAX_BOXES) {}

bool VertexBatch::Group::meets(const ScreenBox& box) const {
    // The group's overall bounds reject most boxes before the per-quad boxes are scanned.
    if (!bounds.meets(box)) return false;
    if (!bounds.bounded || !box.bounded) return true;
    // Newest first: a quad most often touches those queued just before it.
    for (unsigned i = boxes.size(); i-- > 0;)
        if (boxes.getRef(i)->meets(box)) return true;
    return false;
}

void VertexBatch::Group::clear() {
    vertices.clear();
    indices.clear();
    vertexCount = 0;
    uniformColor = true;
    bounds = ScreenBox();
    boxes.clear();
}

void VertexBatch::Group::addVertex(const ColoredTexturedVertex& vertex) {
    if (vertexCount == 0) {
        firstPackedColor = vertex.color;
        // Unpacks ARGB into a colour; 0xFF804000 gives red 0.502, green 0.251, blue 0 and alpha 1.
        firstColor = Color(((vertex.color >> 16) & 0xFF) / 255.0f, ((vertex.color >> 8) & 0xFF) / 255.0f,
                           (vertex.color & 0xFF) / 255.0f, ((vertex.color >> 24) & 0xFF) / 255.0f);
    } else if (vertex.color != firstPackedColor) {
        // One vertex whose colour differs from the first marks the group as not uniform until it
        // is cleared.
        uniformColor = false;
    }
    vertices.put(vertex);
    ++vertexCount;
}

VertexBatch::VertexBatch(std::uint32_t capacity) : m_capacity(capacity) {
    for (std::unique_ptr<Group>& group : m_groups) group = std::make_unique<Group>(capacity);
}

void VertexBatch::reset() {
    for (std::unique_ptr<Group>& group : m_groups) group->clear();
    m_pending = 0;
    m_shown = 0;
}

void VertexBatch::flush(Canvas& canvas) {
    // While a draw is under way this returns at once, so a flush reached from inside
    // renderVertexBatch does nothing.
    if (m_pending == 0 || m_beingDrawn) return;
    m_beingDrawn = true;
    for (unsigned i = 0; i < m_pending; ++i) {
        m_shown = i;
        canvas.renderVertexBatch(*this);
        m_groups[i]->clear();
    }
    m_pending = 0;
    m_shown = 0;
    m_beingDrawn = false;
}

void VertexBatch::setGroupLimit(Canvas& canvas, unsigned limit) {
    flush(canvas);
    // Pending groups are drawn first, so the count never exceeds the new limit; a limit of 0
    // becomes 1.
    m_groupLimit = std::clamp(limit, 1u, MAX_GROUPS);
}

VertexBatch::ScreenBox VertexBatch::screenBox(Canvas& canvas, const ColoredTexturedVertex corners[4]) {
    // Wide enough for the renderer's rounding of the corners' positions at
    // any viewport size, small enough to keep neighbouring sprites apart.
    static constexpr float MARGIN = 0.002f;
    const math::Matrix& view = canvas.topMatrix(Canvas::VIEW);
    const math::Matrix& projection = canvas.topMatrix(Canvas::PROJECTION);
    ScreenBox box;
    for (int i = 0; i < 4; ++i) {
        const float world[4] = {corners[i].x, corners[i].y, corners[i].z, 1.0f};
        float eye[4];
        float clip[4];
        // The matrices are applied as m[row * 4 + column] times a column vector: first view, then
        // projection.
        for (int r = 0; r < 4; ++r)
            eye[r] = view.m[r * 4] * world[0] + view.m[r * 4 + 1] * world[1] + view.m[r * 4 + 2] * world[2] +
                     view.m[r * 4 + 3] * world[3];
        for (int r = 0; r < 4; ++r)
            clip[r] = projection.m[r * 4] * eye[0] + projection.m[r * 4 + 1] * eye[1] +
                      projection.m[r * 4 + 2] * eye[2] + projection.m[r * 4 + 3] * eye[3];
        // A corner at or behind the eye has no usable screen position, so the whole box turns
        // unbounded and counts as overlapping everything.
        if (!(clip[3] > 1e-6f)) {
            box.bounded = false;
            return box;
        }
        const float x = clip[0] / clip[3];
        const float y = clip[1] / clip[3];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            box.bounded = false;
            return box;
        }
        if (box.empty) {
            box.minX = box.maxX = x;
            box.minY = box.maxY = y;
            box.empty = false;
        } else {
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        }
    }
    // The margin makes quads that only touch count as overlapping.
    box.minX -= MARGIN;
    box.minY -= MARGIN;
    box.maxX += MARGIN;
    box.maxY += MARGIN;
    return box;
}

void VertexBatch::addVertex(const ColoredTexturedVertex& vertex) {
    // Raw vertices go into the newest group without any check of its settings. Starting from
    // nothing, they open group 0 with reset settings.
    if (m_pending == 0) {
        m_groups[0]->clear();
        m_groups[0]->settings.reset();
        m_pending = 1;
    }
    Group& group = *m_groups[m_pending - 1];
    group.addVertex(vertex);
    // Marking the group unbounded keeps any later quad from joining a group behind it.
    group.bounds.bounded = false;
}

void VertexBatch::addIndex(std::uint16_t index) {
    // With no group pending, the index is dropped.
    if (m_pending > 0) m_groups[m_pending - 1]->indices.put(index);
}

template <class Matches>
VertexBatch::Group* VertexBatch::joinable(const ScreenBox& box, Matches matches) {
    // Example: groups A and then B are pending, and a new quad matches A. If it overlaps B it gets
    // a new group; if it does not, it joins A. An unbounded box stops the search at the newest
    // group.
    for (unsigned i = m_pending; i-- > 0;) {
        Group& group = *m_groups[i];
        if (group.vertexCount + 4 <= m_capacity && matches(group)) return &group;
        // An earlier group is reached only past the groups after it, and only
        // by a quad that shares no pixel with them.
        if (!box.bounded || group.meets(box)) return nullptr;
    }
    return nullptr;
}

VertexBatch::Group& VertexBatch::open(Canvas& canvas) {
    // When the limit is full, group 0 is drawn and cleared. The groups shift down one place, and
    // the cleared group moves to the last slot for reuse.
    if (m_pending == m_groupLimit) {
        // The oldest group is drawn first in any case: it may be drawn now.
        m_beingDrawn = true;
        m_shown = 0;
        canvas.renderVertexBatch(*this);
        m_beingDrawn = false;
        std::unique_ptr<Group> oldest = std::move(m_groups[0]);
        oldest->clear();
        for (unsigned i = 1; i < MAX_GROUPS; ++i) m_groups[i - 1] = std::move(m_groups[i]);
        m_groups[MAX_GROUPS - 1] = std::move(oldest);
        --m_pending;
    }
    Group& group = *m_groups[m_pending];
    group.clear();
    ++m_pending;
    m_shown = m_pending - 1;
    return group;
}

void VertexBatch::append(Group& group, const ColoredTexturedVertex corners[4], const ScreenBox& box,
                         const int order[6]) {
    // Indices are offset by the group's vertex count; with first = 8 and order {0,1,2,2,1,3} they
    // become 8,9,10,10,9,11.
    const std::uint32_t first = group.vertexCount;
    for (int i = 0; i < 4; ++i) group.addVertex(corners[i]);
    for (int i = 0; i < 6; ++i) group.indices.put(static_cast<std::uint16_t>(first + order[i]));
    group.bounds.add(box);
    // An unbounded group keeps no per-quad boxes. Beyond MAX_BOXES, each new box is merged into
    // the last one.
    if (!group.bounds.bounded || box.empty) return;
    if (group.boxes.size() < MAX_BOXES)
        group.boxes.put(box);
    else
        group.boxes.back().add(box);
}

void VertexBatch::addBillboard(Canvas& canvas, const BillboardItem& billboard) {
    Color color = billboard.color;
    // The canvas's top colour tints the billboard, and a fully transparent result is skipped
    // entirely.
    if (canvas.colorStackSize() > 0) color *= canvas.topColor();
    if (color.m_a == 0.0f) return;

    const bool depthTest = canvas.hasDepthTestOverride() ? canvas.depthTestOverride() : billboard.depthTest;
    const bool depthWrite = canvas.hasDepthWriteOverride() ? canvas.depthWriteOverride() : billboard.depthWrite;
    const RenderState::CompareFunction depthFunction =
        canvas.hasDepthFunctionOverride() ? canvas.depthFunctionOverride() : RenderState::COMPARE_LESS_OR_EQUAL;
    const RenderState::TextureStyle textureStyle =
        canvas.hasTextureStyleOverride() ? canvas.textureStyleOverride() : billboard.textureStyle;
    const RenderState::BlendStyle blendStyle =
        canvas.hasBlendStyleOverride() ? canvas.blendStyleOverride() : billboard.blendStyle;
    // Blending is needed unless the picture is opaque and the final alpha is at least 1.
    const bool needsBlending = !(billboard.opaque && color.m_a >= 1.0f);

    math::MatrixStack& stack = scratchStack();
    stack.clear();
    stack.push();
    stack.load(canvas.topMatrix(Canvas::WORLD));
    stack.translate(billboard.position);
    if (billboard.orientation == BillboardItem::FACING_CAMERA && canvas.camera()) {
        const math::Transform& view = canvas.camera()->m_transform;
        stack.rotate(view.axis(), view.angle());
    }
    // A flat billboard lies in the XZ plane: it turns about -Y, scales x and z, and each corner's
    // y is mapped to -z below.
    if (billboard.orientation == BillboardItem::FLAT) {
        stack.rotate(math::Vector3D(0.0f, -1.0f, 0.0f), billboard.angle);
        stack.scale(billboard.scale.x, 1.0f, billboard.scale.y);
    } else {
        stack.rotate(math::Vector3D(0.0f, 0.0f, -1.0f), billboard.angle);
        stack.scale(billboard.scale.x, billboard.scale.y, 1.0f);
    }
    const math::Matrix& matrix = stack.top();

    const float w = billboard.size.x;
    const float h = billboard.size.y;
    math::Vector2D corners[4];
    // The corners are top-left, bottom-left, top-right and bottom-right. Example uncentred: a 256
    // by 256 quad anchored at (0, 256) spans (0, 0) to (256, -256), hanging below and right of its
    // position.
    if (billboard.centered) {
        corners[0] = math::Vector2D(-w / 2, h / 2);
        corners[1] = math::Vector2D(-w / 2, -h / 2);
        corners[2] = math::Vector2D(w / 2, h / 2);
        corners[3] = math::Vector2D(w / 2, -h / 2);
    } else {
        const float ax = billboard.anchor.x;
        const float ay = billboard.anchor.y;
        corners[0] = math::Vector2D(-ax, h - ay);
        corners[1] = math::Vector2D(-ax, -ay);
        corners[2] = math::Vector2D(w - ax, h - ay);
        corners[3] = math::Vector2D(w - ax, -ay);
    }
    // Corners 2 and 3 take texture coordinates 3 and 2; the coordinates run round the quad, while
    // the corners do not.
    static constexpr int TEXTURE_CORNER[4] = {0, 1, 3, 2};
    const std::uint32_t argb = packed(color);
    ColoredTexturedVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const math::Vector3D local = billboard.orientation == BillboardItem::FLAT
                                         ? math::Vector3D(corners[i].x, 0.0f, -corners[i].y)
                                         : math::Vector3D(corners[i].x, corners[i].y, 0.0f);
        quad[i] = ColoredTexturedVertex(matrix.transformPoint(local), argb, billboard.texCoords[TEXTURE_CORNER[i]]);
    }

    ScreenBox box;
    box.bounded = false;
    // With a single group allowed, no box is projected; the unbounded box limits the search to the
    // newest group.
    if (m_groupLimit > 1) box = screenBox(canvas, quad);
    // Groups that are lit or culled never match, since billboard groups always set both off.
    Group* group = joinable(box, [&](const Group& g) {
        const RenderSettings& s = g.settings;
        return s.m_texture == billboard.texture && s.m_blend == blendStyle && g.needsBlending == needsBlending &&
               s.m_depthTest == depthTest && s.m_depthWrite == depthWrite && s.m_depthFunction == depthFunction &&
               s.m_textureStyle == textureStyle && s.m_alphaTest == billboard.alphaTest &&
               s.m_alphaFunction == billboard.alphaFunction && s.m_alphaReference == billboard.alphaReference &&
               !s.m_lit && !s.m_cull;
    });
    if (!group) {
        group = &open(canvas);
        RenderSettings& s = group->settings;
        s.reset();
        s.m_texture = billboard.texture;
        s.m_blend = blendStyle;
        s.m_textureStyle = textureStyle;
        s.m_depthTest = depthTest;
        s.m_depthWrite = depthWrite;
        s.m_depthFunction = depthFunction;
        s.m_alphaTest = billboard.alphaTest;
        s.m_alphaFunction = billboard.alphaFunction;
        s.m_alphaReference = billboard.alphaReference;
        s.m_lit = false;
        s.m_cull = false;
        group->needsBlending = needsBlending;
    }
    // Two triangles from the corner layout above: (0,1,2) and (2,1,3).
    static constexpr int ORDER[6] = {0, 1, 2, 2, 1, 3};
    append(*group, quad, box, ORDER);
}

void VertexBatch::addQuad(Canvas& canvas, const QuadItem& quad) {
    // A quad without settings is not queued.
    if (!quad.settings) return;
    const RenderSettings& settings = *quad.settings;
    Color color = settings.m_color;
    if (canvas.colorStackSize() > 0) color *= canvas.topColor();
    const bool depthTest = canvas.hasDepthTestOverride() ? canvas.depthTestOverride() : settings.m_depthTest;
    const bool depthWrite = canvas.hasDepthWriteOverride() ? canvas.depthWriteOverride() : settings.m_depthWrite;
    const RenderState::TextureStyle textureStyle =
        canvas.hasTextureStyleOverride() ? canvas.textureStyleOverride() : settings.m_textureStyle;
    const bool needsBlending = !(quad.opaque && color.m_a >= 1.0f);

    const math::Matrix& world = canvas.topMatrix(Canvas::WORLD);
    ColoredTexturedVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Color corner = quad.cornerColors[i];
        // Each corner's own colour is multiplied by the quad's overall colour and the canvas tint.
        corner *= color;
        corners[i] = ColoredTexturedVertex(world.transformPoint(quad.corners[i]), packed(corner), quad.texCoords[i]);
    }

    // A texture animation is applied as the group is drawn, as it stands then:
    // such a quad keeps its place.
    ScreenBox box;
    box.bounded = false;
    if (m_groupLimit > 1 && !settings.hasTextureAnimation()) box = screenBox(canvas, corners);
    // Beyond equal settings, the match also needs the canvas overrides and the blending need to
    // agree.
    Group* group = joinable(box, [&](const Group& g) {
        return g.settings.equals(settings) && g.settings.m_textureStyle == textureStyle &&
               g.needsBlending == needsBlending && g.settings.m_depthTest == depthTest &&
               g.settings.m_depthWrite == depthWrite;
    });
    if (!group) {
        group = &open(canvas);
        group->settings.copyFrom(settings);
        group->settings.m_depthTest = depthTest;
        group->settings.m_depthWrite = depthWrite;
        group->settings.m_textureStyle = textureStyle;
        group->needsBlending = needsBlending;
    }
    // The quad's corners run round its edge, so the triangles are (0,1,3) and (3,1,2).
    static constexpr int ORDER[6] = {0, 1, 3, 3, 1, 2};
    append(*group, corners, box, ORDER);
}

// ---- billboard and quad objects -------------------------------------------------------------

void VertexBatch::addBillboard2D(Canvas& canvas, const Billboard2D& billboard) {
    BillboardItem item;
    describe(billboard, item);
    item.orientation = BillboardItem::UPRIGHT;
    // A 2D billboard stands upright at z = 0. Its depth and alpha fields keep BillboardItem's
    // defaults.
    item.position = math::Vector3D(billboard.position().x, billboard.position().y, 0.0f);
    addBillboard(canvas, item);
}

void VertexBatch::addBillboard3D(Canvas& canvas, const Billboard3D& billboard) {
    BillboardItem item;
    describe(billboard, item);
    // A 3D billboard carries its own alignment, depth and alpha-test choices into the item.
    item.orientation = billboard.alignment();
    item.position = billboard.position();
    item.depthTest = billboard.depthTest();
    item.depthWrite = billboard.depthWrite();
    item.alphaTest = billboard.alphaTest();
    item.alphaFunction = billboard.alphaFunction();
    item.alphaReference = billboard.alphaReference();
    addBillboard(canvas, item);
}

void VertexBatch::addQuad3D(Canvas& canvas, const Quad3D& quad) {
    QuadItem item;
    item.settings = &quad.renderSettings();
    for (unsigned i = 0; i < 4; ++i) {
        item.corners[i] = quad.vertex(i);
        item.cornerColors[i] = quad.color(i);
        item.texCoords[i] = quad.texCoord(i);
    }
    item.opaque = quad.isOpaque();
    addQuad(canvas, item);
}

}  // namespace video
