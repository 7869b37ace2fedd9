/*
 * Gives the ruler grid its line widths by coordinate, and draws the grid by passing each line from
 * forEachRulerGridLine to the canvas as a blended styled line in one colour.
 */
#include "scene/RulerGrid.h"

#include "video/Canvas.h"

namespace scene {

// The checks run from most to least specific, so 0 gets 1.5, 20 gets 1.0 rather than 0.5, 15 gets
// 0.5 and -5 gets 0.5.
float rulerLineWidth(std::int64_t coordinate) {
    if (coordinate == 0) return 1.5f;
    if (coordinate % 10 == 0) return 1.0f;
    if (coordinate % 5 == 0) return 0.5f;
    return 0.25f;
}

void drawRulerGrid2D(video::Canvas& canvas, const math::Vector2D& centre, const math::Vector2D& size,
                     const Color& color) {
    forEachRulerGridLine(centre, size, [&](const math::Vector3D& from, const math::Vector3D& to, float width) {
        canvas.drawStyledLine(from, to, color, width, true, video::RenderState::BLEND_NORMAL);
    });
}

}  // namespace scene
