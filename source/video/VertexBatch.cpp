#include "video/VertexBatch.h"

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

VertexBatch::VertexBatch(std::uint32_t capacity)
    : m_capacity(capacity), m_vertices(capacity), m_indices(capacity / 4u * 6u) {}

void VertexBatch::reset() {
    m_vertices.clear();
    m_indices.clear();
    m_vertexCount = 0;
    m_uniformColor = true;
}

void VertexBatch::flush(Canvas& canvas) {
    if (m_vertexCount == 0 || m_beingDrawn) return;
    m_beingDrawn = true;
    canvas.renderVertexBatch(*this);
    m_vertices.clear();
    m_indices.clear();
    m_vertexCount = 0;
    m_beingDrawn = false;
}

void VertexBatch::addVertex(const ColoredTexturedVertex& vertex) {
    if (m_vertexCount == 0) {
        m_firstPackedColor = vertex.color;
        m_firstColor = Color(((vertex.color >> 16) & 0xFF) / 255.0f, ((vertex.color >> 8) & 0xFF) / 255.0f,
                             (vertex.color & 0xFF) / 255.0f, ((vertex.color >> 24) & 0xFF) / 255.0f);
    } else if (vertex.color != m_firstPackedColor) {
        m_uniformColor = false;
    }
    m_vertices.put(vertex);
    ++m_vertexCount;
}

void VertexBatch::addBillboard(Canvas& canvas, const BillboardItem& billboard) {
    Color color = billboard.color;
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
    const bool needsBlending = !(billboard.opaque && color.m_a >= 1.0f);

    if (m_vertexCount > 0) {
        const RenderSettings& s = m_settings;
        if (m_capacity < m_vertexCount + 4 || s.m_texture != billboard.texture || s.m_blend != blendStyle ||
            m_needsBlending != needsBlending || s.m_depthTest != depthTest || s.m_depthWrite != depthWrite ||
            s.m_depthFunction != depthFunction || s.m_textureStyle != textureStyle ||
            s.m_alphaTest != billboard.alphaTest || s.m_alphaFunction != billboard.alphaFunction ||
            s.m_alphaReference != billboard.alphaReference || s.m_lit || s.m_cull)
            flush(canvas);
    }
    if (m_vertexCount == 0) {
        m_settings.reset();
        m_settings.m_texture = billboard.texture;
        m_settings.m_blend = blendStyle;
        m_settings.m_textureStyle = textureStyle;
        m_settings.m_depthTest = depthTest;
        m_settings.m_depthWrite = depthWrite;
        m_settings.m_depthFunction = depthFunction;
        m_settings.m_alphaTest = billboard.alphaTest;
        m_settings.m_alphaFunction = billboard.alphaFunction;
        m_settings.m_alphaReference = billboard.alphaReference;
        m_settings.m_lit = false;
        m_settings.m_cull = false;
        m_needsBlending = needsBlending;
    }

    math::MatrixStack& stack = scratchStack();
    stack.clear();
    stack.push();
    stack.load(canvas.topMatrix(Canvas::WORLD));
    stack.translate(billboard.position);
    if (billboard.orientation == BillboardItem::FACING_CAMERA && canvas.camera()) {
        const math::Transform& view = canvas.camera()->m_transform;
        stack.rotate(view.axis(), view.angle());
    }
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
    static constexpr int TEXTURE_CORNER[4] = {0, 1, 3, 2};
    const std::uint32_t first = m_vertexCount;
    const std::uint32_t argb = packed(color);
    for (int i = 0; i < 4; ++i) {
        const math::Vector3D local = billboard.orientation == BillboardItem::FLAT
                                         ? math::Vector3D(corners[i].x, 0.0f, -corners[i].y)
                                         : math::Vector3D(corners[i].x, corners[i].y, 0.0f);
        addVertex(ColoredTexturedVertex(matrix.transformPoint(local), argb, billboard.texCoords[TEXTURE_CORNER[i]]));
    }
    const std::uint16_t v = static_cast<std::uint16_t>(first);
    addIndex(v);
    addIndex(static_cast<std::uint16_t>(v + 1));
    addIndex(static_cast<std::uint16_t>(v + 2));
    addIndex(static_cast<std::uint16_t>(v + 2));
    addIndex(static_cast<std::uint16_t>(v + 1));
    addIndex(static_cast<std::uint16_t>(v + 3));
}

void VertexBatch::addQuad(Canvas& canvas, const QuadItem& quad) {
    if (!quad.settings) return;
    const RenderSettings& settings = *quad.settings;
    Color color = settings.m_color;
    if (canvas.colorStackSize() > 0) color *= canvas.topColor();
    const bool depthTest = canvas.hasDepthTestOverride() ? canvas.depthTestOverride() : settings.m_depthTest;
    const bool depthWrite = canvas.hasDepthWriteOverride() ? canvas.depthWriteOverride() : settings.m_depthWrite;
    const RenderState::TextureStyle textureStyle =
        canvas.hasTextureStyleOverride() ? canvas.textureStyleOverride() : settings.m_textureStyle;
    const bool needsBlending = !(quad.opaque && color.m_a >= 1.0f);

    if (m_vertexCount > 0) {
        if (m_capacity < m_vertexCount + 4 || !m_settings.equals(settings) || m_settings.m_textureStyle != textureStyle ||
            m_needsBlending != needsBlending || m_settings.m_depthTest != depthTest ||
            m_settings.m_depthWrite != depthWrite)
            flush(canvas);
    }
    if (m_vertexCount == 0) {
        m_settings.copyFrom(settings);
        m_settings.m_depthTest = depthTest;
        m_settings.m_depthWrite = depthWrite;
        m_settings.m_textureStyle = textureStyle;
        m_needsBlending = needsBlending;
    }

    const math::Matrix& world = canvas.topMatrix(Canvas::WORLD);
    const std::uint32_t first = m_vertexCount;
    for (int i = 0; i < 4; ++i) {
        Color corner = quad.cornerColors[i];
        corner *= color;
        addVertex(ColoredTexturedVertex(world.transformPoint(quad.corners[i]), packed(corner), quad.texCoords[i]));
    }
    const std::uint16_t v = static_cast<std::uint16_t>(first);
    addIndex(v);
    addIndex(static_cast<std::uint16_t>(v + 1));
    addIndex(static_cast<std::uint16_t>(v + 3));
    addIndex(static_cast<std::uint16_t>(v + 3));
    addIndex(static_cast<std::uint16_t>(v + 1));
    addIndex(static_cast<std::uint16_t>(v + 2));
}

// ---- billboard and quad objects -------------------------------------------------------------

void VertexBatch::addBillboard2D(Canvas& canvas, const Billboard2D& billboard) {
    BillboardItem item;
    describe(billboard, item);
    item.orientation = BillboardItem::UPRIGHT;
    item.position = math::Vector3D(billboard.position().x, billboard.position().y, 0.0f);
    addBillboard(canvas, item);
}

void VertexBatch::addBillboard3D(Canvas& canvas, const Billboard3D& billboard) {
    BillboardItem item;
    describe(billboard, item);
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
