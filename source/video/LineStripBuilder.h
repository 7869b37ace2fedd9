#pragma once
// video::LineStripBuilder: turns a sequence of points into a textured triangle
// strip on the canvas's vertex renderer, as a line style says: each point gets a
// pair of vertices half a width unit to either side of the line, in the plane of
// the style's alignment ("xy", "xz", or facing the camera); the texture runs
// along the line in proportion to the distance covered, and the alpha follows
// the style's fades.
//
//     LineStripBuilder strip;
//     strip.begin(canvas, points[0], style, color);
//     for (i = 1 .. n - 1) strip.addPoint(canvas, points[i], style, i / (n - 1.0f));
//     strip.end(canvas);
//
// The first added point also makes the pair at the first point (width and fade
// of position 0). With a view camera on the canvas (a 2D view of 3D things) the
// vertices are moved to their screen projections (x and y; z kept). A style
// facing the camera without any camera on the canvas gets a strip of zero
// width, after one log line.

#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace video {

class Camera;
class Canvas;
class LineStyle;

class LineStripBuilder {
public:
    void begin(Canvas& canvas, const math::Vector3D& firstPoint, const LineStyle& style, const Color& color);
    // `s` is the point's position along the line, 0 to 1.
    void addPoint(Canvas& canvas, const math::Vector3D& point, const LineStyle& style, float s);
    void end(Canvas& canvas);

    // ---- fields (in this order) ---------------------------------------------------------------
    float m_t = 0.0f;            // the texture coordinate along the line
    float m_tPerLength = 1.0f;   // 1 / the texture's size in pixels with a texture, else 1
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector3D m_lastPoint;
    bool m_started = false;
    math::Vector2D m_lastScreenPoint;
    math::Vector3D m_side;   // camera forward x camera up, for strips facing the camera

private:
    // The pair of vertices at the point: offset by +-halfWidth x width(s).
    void addPair(Canvas& canvas, const math::Vector3D& point, const math::Vector3D& halfWidth,
                 const LineStyle& style, float s);
};

}  // namespace video
