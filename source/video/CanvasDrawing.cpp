// The canvas's drawing operations: rectangles, lines, circles, triangles, boxes,
// strips along points and splines, and grid views of height maps. Each states
// the render state it draws with after flushing the sprite batch, and draws each
// primitive as one run of the vertex renderer (one device draw).

#include <algorithm>
#include <array>
#include <cstdint>

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "math/BSpline2D.h"
#include "math/BSpline3D.h"
#include "math/Box.h"
#include "math/HeightMap.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "math/Spline2D.h"
#include "math/Spline3D.h"
#include "misc/Symbol.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"
#include "video/LineStripBuilder.h"
#include "video/LineStyle.h"
#include "video/VertexRenderer.h"
#include "video/View2D.h"
#include "video/Window.h"

namespace video {

namespace {

// Vertex types of the vertex renderer.
constexpr std::int32_t TRIANGLE_LIST = 0;

constexpr int CIRCLE_SEGMENTS = 48;
constexpr float CIRCLE_STEP = 360.0f / CIRCLE_SEGMENTS;
// Curve sampling comes from data: at least one piece per segment, and a bound.
constexpr std::int32_t MAX_CURVE_STEPS = 1000;

const Color HEIGHT_MAP_GRID_COLOR(0.6f, 0.25f, 0.25f, 1.0f);
const Color BOTH_BELOW_LEVEL(0.0f, 0.0f, 1.0f, 1.0f);
const Color ONE_BELOW_LEVEL(1.0f, 0.0f, 1.0f, 1.0f);
const Color NONE_BELOW_LEVEL(1.0f, 0.0f, 0.0f, 1.0f);
const math::Vector2D UP(0.0f, 1.0f);
const math::Vector2D DOWN(0.0f, -1.0f);

const View2D* s_engineView = nullptr;

// The texture every line is drawn with, from the current asset database's
// texture manager (its placeholder when the name is missing); none without an
// asset database.
Texture* lineTexture() {
    static const Symbol name(u"korveldCanvasLine");
    Database* database = Database::defaultDatabase();
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    return assets ? assets->textureManager()->texture(name) : nullptr;
}

// The size of the texture's current picture in pixels; 0 when unknown.
float texturePixels(Texture* texture) {
    if (!texture) return 0.0f;
    TextureSimple* simple = texture->simpleTexture();
    return simple ? static_cast<float>(simple->size()) : 0.0f;
}

std::int32_t curveSteps(const LineStyle& style) { return std::clamp(style.m_steps, 1, MAX_CURVE_STEPS); }

// The blend style, then blending on exactly when something drawn may be
// translucent or the style in force is not plain alpha blending.
void setBlending(Canvas& canvas, RenderState::BlendStyle style, bool translucentColor) {
    canvas.setBlendStyle(style);
    RenderState& state = canvas.renderState();
    state.setBlend(translucentColor || !canvas.isColorOpaque() || state.blendStyle() != RenderState::BLEND_NORMAL);
}

// Flat 2D drawing: no texture, no lighting, no culling, no depth.
void setUntextured2D(Canvas& canvas) {
    canvas.flushBatch();
    RenderState& state = canvas.renderState();
    state.setTexture(nullptr);
    state.setLighting(false);
    state.setCulling(false);
    canvas.setDepthWrite(false);
    canvas.setDepthTest(false);
}

// The four corners of a rectangle in strip order: upper left, lower left, upper
// right, lower right.
void rectangleStrip(VertexRenderer& renderer, float x, float y, float width, float height, const Color* colors,
                    Canvas& canvas) {
    const float xs[4] = {x, x, x + width, x + width};
    const float ys[4] = {y + height, y, y + height, y};
    renderer.texCoord(0.0f, 0.0f);
    renderer.begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
    for (int i = 0; i < 4; ++i) {
        if (colors) canvas.setColor(colors[i]);
        renderer.vertex(xs[i], ys[i], 0.0f);
    }
    renderer.end();
}

// The quad drawLine draws along a segment, `width` to either side of it: its
// corners in strip order with the texture coordinates they take (u across, v
// from 1 at `from` to 0 at `to`).
struct LineQuad {
    math::Vector2D from, to;
    math::Vector2D corners[4];
    static constexpr float US[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float VS[4] = {1.0f, 1.0f, 0.0f, 0.0f};

    LineQuad(const math::Vector2D& start, const math::Vector2D& end, float width) : from(start), to(end) {
        // Square to the segment: (1, 0) turned as (0, 1) turns onto the segment.
        math::Vector2D side(1.0f, 0.0f);
        side.rotate((to - from).angleTo(UP));
        side *= width;
        corners[0] = from + side;
        corners[1] = from - side;
        corners[2] = to + side;
        corners[3] = to - side;
    }
};

// The line texture's middle half is opaque white across its whole height: a
// quad that samples only its centre there draws its colour unchanged.
constexpr float LINE_TEXTURE_MIDDLE = 0.5f;

// Quads of four vertices each, in strip order, collected into one strip. Each
// quad after the first is joined to the one before by its last vertex and its
// own first vertex given twice: the triangles between them have no area, and
// every quad begins at an even place of the strip, so that its two triangles
// keep the corners and the order they have in a strip of their own.
class QuadStrip {
public:
    explicit QuadStrip(VertexRenderer& renderer) : m_renderer(renderer) {
        m_renderer.begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
    }

    // The next quad: corners and texture coordinates in strip order, all in
    // the canvas's current colour.
    void add(const math::Vector2D corners[4], const float us[4], const float vs[4]) {
        if (m_quads++ > 0) {
            m_renderer.addVertex(m_last);
            m_renderer.texCoord(us[0], vs[0]);
            m_renderer.vertex(corners[0].x, corners[0].y, 0.0f);
        }
        for (int i = 0; i < 4; ++i) {
            m_renderer.texCoord(us[i], vs[i]);
            m_renderer.vertex(corners[i].x, corners[i].y, 0.0f);
        }
        m_last = math::Vector3D(corners[3].x, corners[3].y, 0.0f);
    }
    void addLine(const LineQuad& line) { add(line.corners, LineQuad::US, LineQuad::VS); }

    void end() { m_renderer.end(); }

private:
    VertexRenderer& m_renderer;
    unsigned m_quads = 0;
    math::Vector3D m_last;
};

// The render state drawLine draws with: the line texture, blended, the alpha
// test dropping what is wholly transparent; the canvas's colour set to `color`.
void setLineState(Canvas& canvas, const Color& color, bool depth, RenderState::BlendStyle blendStyle) {
    canvas.flushBatch();
    RenderState& state = canvas.renderState();
    state.setLighting(false);
    state.setCulling(false);
    canvas.setDepthWrite(depth);
    canvas.setDepthTest(depth);
    canvas.setDepthFunction(RenderState::COMPARE_LESS_OR_EQUAL);
    state.setAlphaTest(true);
    state.setAlphaFunction(RenderState::COMPARE_GREATER, 0.0f);
    state.setBlend(true);
    canvas.setBlendStyle(blendStyle);
    state.setTexture(lineTexture());
    canvas.setColor(color);
    canvas.applyAllTransforms();
}

// The four edges of drawRectangleOutline, in its order: along the rectangle's
// sides moved outward by half the thickness, lengthened by as much at each end.
std::array<LineQuad, 4> outlineEdges(float x, float y, float width, float height, float thickness) {
    const float h = thickness * 0.5f;
    const math::Vector2D lowerLeft(x - h, y - h);
    const math::Vector2D upperLeft(x - h, y + height + h);
    const math::Vector2D upperRight(x + width + h, y + height + h);
    const math::Vector2D lowerRight(x + width + h, y - h);
    return {LineQuad(lowerLeft, upperLeft, thickness), LineQuad(upperLeft, upperRight, thickness),
            LineQuad(upperRight, lowerRight, thickness), LineQuad(lowerRight, lowerLeft, thickness)};
}

// A segment of a spline: its point at a local parameter and its length. Every
// kind of spline is a B-spline or derives from one; for any other the curve's
// parameter gives each segment an equal share.
template <class Spline, class BSpline, class Point>
class SplineSegments {
public:
    explicit SplineSegments(const Spline& spline)
        : m_spline(spline), m_bSpline(dynamic_cast<const BSpline*>(&spline)), m_segments(spline.numPoints() - 3) {}

    // Segments 2 to n - 2 of n control points.
    std::int32_t first() const { return 2; }
    std::int32_t last() const { return static_cast<std::int32_t>(m_spline.numPoints()) - 2; }

    Point point(std::int32_t segment, float t) const {
        if (m_bSpline) return m_bSpline->evaluate(segment, t);
        return m_spline.pointAtParameter((static_cast<float>(segment - 2) + t) / static_cast<float>(m_segments));
    }
    float length(std::int32_t segment) const {
        if (m_bSpline) return m_bSpline->segment(segment).length;
        return m_spline.length() / static_cast<float>(m_segments);
    }

private:
    const Spline& m_spline;
    const BSpline* m_bSpline;
    unsigned m_segments;
};

using Segments2D = SplineSegments<math::Spline2D, math::BSpline2D, math::Vector2D>;
using Segments3D = SplineSegments<math::Spline3D, math::BSpline3D, math::Vector3D>;

// A 2D strip of a line style, two vertices per point, on the vertex renderer.
class Strip2D {
public:
    Strip2D(Canvas& canvas, const LineStyle& style, bool toScreen)
        : m_canvas(canvas), m_style(style), m_view(toScreen ? Canvas::engineView() : nullptr), m_v(style.m_tOffset) {
        const float pixels = texturePixels(style.m_texture);
        m_vPerLength = style.m_texture && pixels > 0.0f ? style.m_tScale / pixels : 0.0f;
        canvas.vertexRenderer().begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
    }

    // The pair of vertices at the point, square to the direction it is reached
    // from; `t` its position along the strip (0 to 1), `length` the distance
    // from the previous point (0 for the first).
    void add(const math::Vector2D& point, math::Vector2D direction, float t, float length) {
        direction.normalize();
        math::Vector2D side(-0.5f, 0.0f);
        side.rotate(direction.angleTo(DOWN));
        side *= m_style.width(t);
        math::Vector2D first = point + side;
        math::Vector2D second = point - side;
        if (m_view) {
            first = m_view->worldToScreen(first);
            second = m_view->worldToScreen(second);
            length = m_view->lengthToScreenY(length);
        }
        m_v += length * m_vPerLength;
        m_canvas.setColor(Color(1.0f, 1.0f, 1.0f, m_style.fade(t)));
        VertexRenderer& renderer = m_canvas.vertexRenderer();
        renderer.texCoord(m_style.m_sLeft, m_v);
        renderer.vertex(first.x, first.y, 0.0f);
        renderer.texCoord(m_style.m_sRight, m_v);
        renderer.vertex(second.x, second.y, 0.0f);
    }

    void end() { m_canvas.vertexRenderer().end(); }

private:
    Canvas& m_canvas;
    const LineStyle& m_style;
    const View2D* m_view;
    float m_v;
    float m_vPerLength = 0.0f;
};

// The states a strip along points or a spline is drawn with.
void beginStrip(Canvas& canvas, const LineStyle& style) {
    canvas.flushBatch();
    canvas.renderState().setShadeModel(RenderState::SHADE_SMOOTH);
    canvas.applyRenderSettings(style);
    canvas.applyAllTransforms();
}

}  // namespace

// ---- the engine view ------------------------------------------------------------------------------------

void Canvas::setEngineView(const View2D* view) { s_engineView = view; }
const View2D* Canvas::engineView() { return s_engineView; }

// ---- rectangles -------------------------------------------------------------------------------------------

void Canvas::fillRectangle(float x, float y, float width, float height, const Color& color,
                           RenderState::BlendStyle blendStyle) {
    setUntextured2D(*this);
    setBlending(*this, blendStyle, color.m_a < 1.0f);
    setColor(color);
    applyAllTransforms();
    rectangleStrip(vertexRenderer(), x, y, width, height, nullptr, *this);
}

void Canvas::fillRectangle(const math::Rectangle& rectangle, const Color& color, RenderState::BlendStyle blendStyle) {
    fillRectangle(rectangle.m_x, rectangle.m_y, rectangle.m_w, rectangle.m_h, color, blendStyle);
}

void Canvas::fillTriangle(const math::Vector2D& a, const math::Vector2D& b, const math::Vector2D& c,
                          const Color& color, RenderState::BlendStyle blendStyle) {
    setUntextured2D(*this);
    setBlending(*this, blendStyle, color.m_a < 1.0f);
    setColor(color);
    applyAllTransforms();
    VertexRenderer& renderer = vertexRenderer();
    renderer.texCoord(0.0f, 0.0f);
    renderer.begin(VertexRenderer::COLORED, TRIANGLE_LIST);
    renderer.addVertex(math::Vector3D(a.x, a.y, 0.0f));
    renderer.addVertex(math::Vector3D(b.x, b.y, 0.0f));
    renderer.addVertex(math::Vector3D(c.x, c.y, 0.0f));
    renderer.end();
}

void Canvas::fillScreen(const Color& color) {
    const Window* window = Window::instance();
    const Size2D size = window ? window->pixelSize() : Size2D();
    fillRectangle(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h), color,
                  RenderState::BLEND_NORMAL);
}

void Canvas::fillRectangleGradient(float x, float y, float width, float height, const Color& upperLeft,
                                   const Color& lowerLeft, const Color& upperRight, const Color& lowerRight,
                                   RenderState::BlendStyle blendStyle) {
    const Color colors[4] = {upperLeft, lowerLeft, upperRight, lowerRight};
    setUntextured2D(*this);
    // Shaded between the corners whatever shading was left behind.
    renderState().setShadeModel(RenderState::SHADE_SMOOTH);
    bool translucent = false;
    for (const Color& color : colors) translucent = translucent || color.m_a < 1.0f;
    setBlending(*this, blendStyle, translucent);
    applyAllTransforms();
    rectangleStrip(vertexRenderer(), x, y, width, height, colors, *this);
}

void Canvas::fillRectangleGradient(const math::Rectangle& rectangle, const Color& upperLeft, const Color& lowerLeft,
                                   const Color& upperRight, const Color& lowerRight,
                                   RenderState::BlendStyle blendStyle) {
    fillRectangleGradient(rectangle.m_x, rectangle.m_y, rectangle.m_w, rectangle.m_h, upperLeft, lowerLeft,
                          upperRight, lowerRight, blendStyle);
}

void Canvas::drawRectangleOutline(float x, float y, float width, float height, float thickness, const Color& color) {
    for (const LineQuad& edge : outlineEdges(x, y, width, height, thickness))
        drawLine(edge.from, edge.to, color, thickness, false, RenderState::BLEND_NORMAL);
}

void Canvas::fillRectangleOutlined(float x, float y, float width, float height, const Color& fill, float thickness,
                                   const Color& outline) {
    setLineState(*this, fill, false, RenderState::BLEND_NORMAL);
    QuadStrip strip(vertexRenderer());
    // The fill's corners as fillRectangle gives them.
    const math::Vector2D corners[4] = {math::Vector2D(x, y + height), math::Vector2D(x, y),
                                       math::Vector2D(x + width, y + height), math::Vector2D(x + width, y)};
    const float middle[4] = {LINE_TEXTURE_MIDDLE, LINE_TEXTURE_MIDDLE, LINE_TEXTURE_MIDDLE, LINE_TEXTURE_MIDDLE};
    strip.add(corners, middle, middle);
    setColor(outline);
    for (const LineQuad& edge : outlineEdges(x, y, width, height, thickness)) strip.addLine(edge);
    strip.end();
    renderState().setAlphaTest(false);
}

void Canvas::drawRectangleOutline(const math::Rectangle& rectangle, float thickness, const Color& color) {
    drawRectangleOutline(rectangle.m_x, rectangle.m_y, rectangle.m_w, rectangle.m_h, thickness, color);
}

// ---- lines and circles -------------------------------------------------------------------------------------

void Canvas::drawLine(const math::Vector2D& from, const math::Vector2D& to, const Color& color, float width,
                      bool depth, RenderState::BlendStyle blendStyle) {
    setLineState(*this, color, depth, blendStyle);
    QuadStrip strip(vertexRenderer());
    strip.addLine(LineQuad(from, to, width));
    strip.end();
    renderState().setAlphaTest(false);
}

void Canvas::drawCircleOutline(float radius, const Color& color, float width) {
    const math::Vector2D start(0.0f, radius);
    math::Vector2D from = start;
    for (int i = 1; i <= CIRCLE_SEGMENTS; ++i) {
        math::Vector2D to = start;   // the last segment ends exactly where the first began
        if (i < CIRCLE_SEGMENTS) to.rotate(CIRCLE_STEP * static_cast<float>(i));
        drawLine(from, to, color, width, false, RenderState::BLEND_NORMAL);
        from = to;
    }
}

// ---- 2D strips ----------------------------------------------------------------------------------------------

void Canvas::drawLineStrip2D(const container::Vector<math::Vector2D>& points, const LineStyle& style,
                             bool toScreen) {
    const unsigned n = points.size();
    if (n < 2) return;
    beginStrip(*this, style);
    Strip2D strip(*this, style, toScreen);
    strip.add(points.get(0), points.get(1) - points.get(0), 0.0f, 0.0f);
    for (unsigned i = 1; i < n; ++i) {
        const math::Vector2D step = points.get(i) - points.get(i - 1);
        strip.add(points.get(i), step, static_cast<float>(i) / static_cast<float>(n - 1), step.length());
    }
    strip.end();
    unapplyRenderSettings(style);
}

void Canvas::drawSpline2D(const math::Spline2D& spline, const LineStyle& style, bool toScreen) {
    if (spline.numPoints() < 4) return;
    const float total = spline.length();
    if (!(total > 0.0f)) return;
    beginStrip(*this, style);
    const Segments2D segments(spline);
    const std::int32_t steps = curveSteps(style);
    const float stepFraction = 1.0f / static_cast<float>(steps);
    Strip2D strip(*this, style, toScreen);
    math::Vector2D previous = segments.point(segments.first(), 0.0f);
    strip.add(previous, segments.point(segments.first(), stepFraction) - previous, 0.0f, 0.0f);
    float covered = 0.0f;
    for (std::int32_t i = segments.first(); i <= segments.last(); ++i) {
        const float pieceLength = stepFraction * segments.length(i);
        for (std::int32_t j = 1; j <= steps; ++j) {
            const math::Vector2D point = segments.point(i, static_cast<float>(j) * stepFraction);
            const math::Vector2D step = point - previous;
            covered += pieceLength;
            strip.add(point, step, covered / total, step.length());
            previous = point;
        }
    }
    strip.end();
    unapplyRenderSettings(style);
}

// ---- 3D lines, strips and curves ------------------------------------------------------------------------------

void Canvas::fillTriangle3D(const math::Vector3D& a, const math::Vector3D& b, const math::Vector3D& c,
                            const Color& color) {
    flushBatch();
    RenderState& state = renderState();
    state.setLighting(false);
    state.setTexture(nullptr);
    state.setCulling(false);
    setDepthWrite(true);
    setDepthTest(true);
    setBlending(*this, RenderState::BLEND_NORMAL, color.m_a < 1.0f);
    setColor(color);
    applyAllTransforms();
    VertexRenderer& renderer = vertexRenderer();
    renderer.texCoord(0.0f, 0.0f);
    renderer.begin(VertexRenderer::COLORED, TRIANGLE_LIST);
    renderer.addVertex(a);
    renderer.addVertex(b);
    renderer.addVertex(c);
    renderer.end();
}

void Canvas::drawStyledLine(const math::Vector3D& from, const math::Vector3D& to, const Color& color, float width,
                            bool depth, RenderState::BlendStyle blendStyle) {
    static container::Vector<math::Vector3D> points;   // reused: no allocation per line
    points.clear();
    points.put(from);
    points.put(to);
    LineStyle style;
    style.m_alignment = camera() ? LineStyle::ALIGN_FACE_CAMERA : LineStyle::ALIGN_XY;
    style.m_lineWidthStart = width;
    style.m_lineWidthEnd = width;
    style.m_lit = false;
    style.m_cull = false;
    style.m_texture = lineTexture();
    style.m_depthTest = depth;
    style.m_depthWrite = depth;
    style.m_depthFunction = RenderState::COMPARE_LESS_OR_EQUAL;
    style.m_alphaTest = true;
    style.m_alphaFunction = RenderState::COMPARE_GREATER;
    style.m_alphaReference = 0.0f;
    style.m_color = color;
    style.m_blend = blendStyle;
    drawPolyline(points, style);
}

void Canvas::drawPolyline(const container::Vector<math::Vector3D>& points, const LineStyle& style) {
    const unsigned n = points.size();
    if (n < 2) return;
    beginStrip(*this, style);
    // The strip takes the current colour, the style's colour under the tints:
    // the builder sets each vertex colour through setColor, which applies the
    // colour stack's top (where the style's colour now is) once more, so it is
    // handed white to apply the top exactly once.
    LineStripBuilder strip;
    strip.begin(*this, points.get(0), style, OPAQUE_WHITE);
    for (unsigned i = 1; i < n; ++i)
        strip.addPoint(*this, points.get(i), style, static_cast<float>(i) / static_cast<float>(n - 1));
    strip.end(*this);
    unapplyRenderSettings(style);
}

void Canvas::drawCurve(const math::Spline3D& spline, const LineStyle& style) {
    if (spline.numPoints() < 4 || style.m_color.m_a == 0.0f) return;
    const float total = spline.length();
    if (!(total > 0.0f)) return;
    // Smooth shading, as for every strip, so that the fades do not depend on
    // what was drawn before.
    beginStrip(*this, style);
    const Segments3D segments(spline);
    const std::int32_t steps = curveSteps(style);
    const float stepFraction = 1.0f / static_cast<float>(steps);
    LineStripBuilder strip;
    strip.begin(*this, segments.point(segments.first(), 0.0f), style, OPAQUE_WHITE);
    float covered = 0.0f;
    for (std::int32_t i = segments.first(); i <= segments.last(); ++i) {
        const float pieceLength = stepFraction * segments.length(i);
        for (std::int32_t j = 1; j <= steps; ++j) {
            covered += pieceLength;
            strip.addPoint(*this, segments.point(i, static_cast<float>(j) * stepFraction), style, covered / total);
        }
    }
    strip.end(*this);
    unapplyRenderSettings(style);
}

// ---- boxes ----------------------------------------------------------------------------------------------------

void Canvas::drawBox3DOutline(const math::Box& box, float width, const Color& color, bool depth) {
    // Corner k takes +extents on the axes whose bit is set (1 x, 2 y, 4 z); an
    // edge joins two corners that differ in one bit.
    math::Vector3D corners[8];
    for (int k = 0; k < 8; ++k) {
        corners[k] = box.center;
        corners[k] += math::Vector3D((k & 1) ? box.extents.x : -box.extents.x,
                                     (k & 2) ? box.extents.y : -box.extents.y,
                                     (k & 4) ? box.extents.z : -box.extents.z);
    }
    for (int k = 0; k < 8; ++k)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(k & bit)) drawStyledLine(corners[k], corners[k | bit], color, width, depth, RenderState::BLEND_NORMAL);
}

void Canvas::fillBox3D(const math::Box& box, const Color& color, bool withNormals, bool depth) {
    flushBatch();
    RenderState& state = renderState();
    state.setLighting(withNormals);
    state.setTexture(nullptr);
    state.setCulling(true);
    state.setCullFace(RenderState::CULL_CLOCKWISE);
    state.setShadeModel(RenderState::SHADE_FLAT);
    setDepthWrite(depth);
    setDepthTest(depth);
    setBlending(*this, RenderState::BLEND_NORMAL, color.m_a < 1.0f);
    setColor(color);
    applyAllTransforms();

    // Each face: its outward normal n and the directions right (r) and up (u) on
    // it as seen from outside (r x u = n); corners in strip order upper left,
    // lower left, upper right, lower right.
    struct Face {
        math::Vector3D n, r, u;
    };
    static const Face FACES[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    static const float RIGHT[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static const float UPWARD[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    VertexRenderer& renderer = vertexRenderer();
    renderer.texCoord(0.0f, 0.0f);
    for (const Face& face : FACES) {
        renderer.begin(withNormals ? VertexRenderer::NORMAL_COLORED : VertexRenderer::COLORED, VertexRenderer::STRIP);
        renderer.setNormal(face.n);
        for (int i = 0; i < 4; ++i) {
            math::Vector3D offset = face.n + scaled(face.r, RIGHT[i]) + scaled(face.u, UPWARD[i]);
            offset *= box.extents;
            renderer.addVertex(box.center + offset);
        }
        renderer.end();
    }
}

// ---- height maps ------------------------------------------------------------------------------------------------

namespace {

// Calls edge(a, b) for every pair of neighbouring samples: along rows, then
// along columns, sample by sample.
template <class Edge>
void forEachGridEdge(const math::HeightMap& heightMap, Edge edge) {
    const int rows = static_cast<int>(heightMap.resolution().w);
    const int columns = static_cast<int>(heightMap.resolution().h);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const math::Vector3D here = heightMap.vertex(i, j);
            if (i + 1 < rows) edge(here, heightMap.vertex(i + 1, j));
            if (j + 1 < columns) edge(here, heightMap.vertex(i, j + 1));
        }
}

}  // namespace

void Canvas::drawHeightMapGrid(const math::HeightMap& heightMap) {
    forEachGridEdge(heightMap, [this](const math::Vector3D& a, const math::Vector3D& b) {
        drawStyledLine(a, b, HEIGHT_MAP_GRID_COLOR, 1.0f, false, RenderState::BLEND_NORMAL);
    });
}

void Canvas::drawHeightMapGridAgainstLevel(const math::HeightMap& heightMap, float level) {
    forEachGridEdge(heightMap, [this, level](const math::Vector3D& a, const math::Vector3D& b) {
        const math::Matrix& world = topMatrix(WORLD);
        const bool aBelow = world.transformPoint(a).y < level;
        const bool bBelow = world.transformPoint(b).y < level;
        const Color& color = aBelow && bBelow ? BOTH_BELOW_LEVEL : aBelow || bBelow ? ONE_BELOW_LEVEL : NONE_BELOW_LEVEL;
        drawStyledLine(a, b, color, 1.0f, false, RenderState::BLEND_NORMAL);
    });
}

}  // namespace video
