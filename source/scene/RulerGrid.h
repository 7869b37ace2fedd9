#pragma once
// The 2D ruler grid: lines at whole units in the z = 0 plane whose spacing
// follows the width of the view, for a 2D view of size `size` around `centre`.
//
// A view wider than 600 units gets no grid. The spacing is 10 units for views
// wider than 300, 5 for views wider than 70, 1 otherwise. The lines start at
// the view's lower-left corner rounded down to a whole unit and then towards
// zero to a multiple of the spacing, and run two units past the view's size.
// A line at coordinate 0 is 1.5 wide, at a multiple of 10 1 wide, at a multiple
// of 5 0.5 wide, any other 0.25 wide.

#include <cstdint>

#include "math/Color.h"
#include "math/Numeric.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace scene {

// Views wider than this get no ruler grid.
constexpr float RULER_GRID_MAX_WIDTH = 600.0f;
// At most this many lines in each direction (a view far taller than it is
// wide, or beyond any sensible size, is cut off there).
constexpr std::int64_t RULER_GRID_MAX_LINES = 4096;

// The width of the ruler line at the coordinate.
float rulerLineWidth(std::int64_t coordinate);

// Calls line(from, to, width) for every ruler line, the vertical lines first.
template <class Line>
void forEachRulerGridLine(const math::Vector2D& centre, const math::Vector2D& size, Line&& line) {
    if (!(size.x <= RULER_GRID_MAX_WIDTH) || !(size.y == size.y)) return;
    const std::int64_t step = size.x > 300.0f ? 10 : (size.x > 70.0f ? 5 : 1);
    std::int64_t x0 = math::floorToInt(centre.x - size.x / 2.0f);
    std::int64_t y0 = math::floorToInt(centre.y - size.y / 2.0f);
    x0 -= x0 % step;
    y0 -= y0 % step;
    const std::int64_t x1 = x0 + math::truncateToInt(size.x) + 2;
    const std::int64_t y1 = y0 + math::truncateToInt(size.y) + 2;
    const float bottom = static_cast<float>(y0), top = static_cast<float>(y1);
    const float left = static_cast<float>(x0), right = static_cast<float>(x1);
    std::int64_t drawn = 0;
    for (std::int64_t x = x0; x <= x1 && drawn < RULER_GRID_MAX_LINES; x += step, ++drawn) {
        const float fx = static_cast<float>(x);
        line(math::Vector3D(fx, bottom, 0.0f), math::Vector3D(fx, top, 0.0f), rulerLineWidth(x));
    }
    drawn = 0;
    for (std::int64_t y = y0; y <= y1 && drawn < RULER_GRID_MAX_LINES; y += step, ++drawn) {
        const float fy = static_cast<float>(y);
        line(math::Vector3D(left, fy, 0.0f), math::Vector3D(right, fy, 0.0f), rulerLineWidth(y));
    }
}

// Draws the ruler lines as styled lines in the colour.
void drawRulerGrid2D(video::Canvas& canvas, const math::Vector2D& centre, const math::Vector2D& size,
                     const Color& color);

}  // namespace scene
