/*
 * Builds the bevelled frame. frameRectangles works out the band's inner and outer rectangles, and
 * setFrameVertices writes the band's sixteen corners and colours into one shared shape. drawFrame
 * renders that shape straight after writing it. Since every frame reuses the same vertices, each
 * frame must be written and rendered before the next is written.
 */
#include "gui/FrameDrawing.h"

#include "shape/IndexStrip.h"
#include "shape/Shape.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Four sides, each with an outer and inner corner pair at both ends: 4 × 2 × 2.
constexpr unsigned FRAME_VERTEX_COUNT = 16;

}  // namespace

// Take size (100, 40), width 4, not centred. Inside gives inner (4, 4, 92, 32) and outer (0, 0,
// 100, 40); outside gives inner (0, 0, 100, 40) and outer (-4, -4, 108, 48).
FrameRectangles frameRectangles(const math::Vector2D& size, float width, bool centered, bool outside) {
    const float x0 = centered ? -size.x * 0.5f : 0.0f;
    const float y0 = centered ? -size.y * 0.5f : 0.0f;
    FrameRectangles rectangles;
    if (outside) {
        rectangles.inner = math::Rectangle(x0, y0, size.x, size.y);
        rectangles.outer = math::Rectangle(x0 - width, y0 - width, size.x + 2.0f * width, size.y + 2.0f * width);
    } else {
        rectangles.inner = math::Rectangle(x0 + width, y0 + width, size.x - 2.0f * width, size.y - 2.0f * width);
        rectangles.outer = math::Rectangle(x0, y0, size.x, size.y);
    }
    return rectangles;
}

shape::Shape& frameShape() {
    // Lives to the end of the process, as every frame draws through it.
    static shape::Shape* const shared = [] {
        // This lambda runs once, at the first call, as the initialiser of a function-local static.
        auto* made = new shape::Shape();
        made->allocate(FRAME_VERTEX_COUNT);
        auto* strip = new shape::IndexStrip();
        strip->allocate(FRAME_VERTEX_COUNT);
        // The strip indexes the vertices in order, so the corner table in setFrameVertices alone
        // fixes the drawing order.
        for (unsigned i = 0; i < FRAME_VERTEX_COUNT; ++i) strip->set(i, i);
        made->addStrip(strip);
        return made;
    }();
    return *shared;
}

void setFrameVertices(const math::Vector2D& size, const Color& light, const Color& medium, const Color& dark,
                      float width, bool centered, bool outside, bool bevel) {
    const FrameRectangles r = frameRectangles(size, width, centered, outside);
    const math::Rectangle& o = r.outer;
    const math::Rectangle& i = r.inner;
    struct Corner {
        float x, y;
        const Color* color;
    };
    // Vertex n in drawing order: outer and inner corners in turn.
    const Corner corners[FRAME_VERTEX_COUNT] = {
        {o.m_x, o.m_y + o.m_h, &light},           {i.m_x, i.m_y + i.m_h, &medium},
        {o.m_x + o.m_w, o.m_y + o.m_h, &light},   {i.m_x + i.m_w, i.m_y + i.m_h, &medium},
        {o.m_x + o.m_w, o.m_y + o.m_h, &dark},    {i.m_x + i.m_w, i.m_y + i.m_h, &medium},
        {o.m_x + o.m_w, o.m_y, &dark},            {i.m_x + i.m_w, i.m_y, &medium},
        {o.m_x + o.m_w, o.m_y, &dark},            {i.m_x + i.m_w, i.m_y, &medium},
        {o.m_x, o.m_y, &dark},                    {i.m_x, i.m_y, &medium},
        {o.m_x, o.m_y, &light},                   {i.m_x, i.m_y, &medium},
        {o.m_x, o.m_y + o.m_h, &light},           {i.m_x, i.m_y + i.m_h, &medium},
    };
    shape::Shape& shape = frameShape();
    for (unsigned n = 0; n < FRAME_VERTEX_COUNT; ++n) {
        shape.vertex(n) = math::Vector3D(corners[n].x, corners[n].y, 0.0f);
        // Without a bevel every vertex is medium. With one, each side's outer corners are light
        // (top, left) or dark (right, bottom, with y up), and the doubled corners let colours
        // change sharply where sides meet.
        shape.color(n) = bevel ? *corners[n].color : medium;
    }
}

void drawFrame(video::Canvas& canvas, const math::Vector2D& size, const Color& light, const Color& medium,
               const Color& dark, float width, bool centered, bool outside, bool bevel) {
    // The vertices are written right before rendering because the shape is shared by every frame.
    setFrameVertices(size, light, medium, dark, width, centered, outside, bevel);
    canvas.renderShape(frameShape());
}

}  // namespace GUI
