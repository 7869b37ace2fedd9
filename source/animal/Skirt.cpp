/*
 * Draws the skirt by refilling the shared strip's vertices and texture coordinates from the
 * billboard on every render, then drawing the strip on the canvas. Columns are spaced evenly
 * across the billboard's width. Each column's upper vertex stays at the top edge, while its hem
 * vertex shifts in x by noise sampled at the column index plus scaled time.
 */
#include "animal/Skirt.h"

#include <memory>

#include "bang/KorveldDatabase.h"
#include "math/Noise.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "shape/ProceduralShapes.h"
#include "shape/Shape.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"

namespace animal {

namespace {

// How far the hem sways, and how fast its noise moves.
constexpr float SKIRT_SWAY = 20.0f;
constexpr float SKIRT_NOISE_RATE = 1.234f;

}  // namespace

shape::Shape& Skirt::sharedStrip() {
    // A function-local static, built on the first call and kept to the end of the program. All
    // skirts write into this same shape before each draw.
    static const std::unique_ptr<shape::Shape> strip(shape::makeStripShape(COLUMN_COUNT));
    return *strip;
}

void Skirt::render(video::Canvas& canvas) {
    static const Symbol skirtPicture(u"hannahSkirt");
    KorveldDatabase* database = db();
    // Returns without drawing when there is no database or no such billboard.
    if (!database) return;
    Billboard2D* billboard = database->billboard2DManager()->billboard(skirtPicture);
    if (!billboard) return;
    shape::Shape& strip = sharedStrip();
    const math::Rectangle rectangle = billboard->bounds();
    const float x = rectangle.m_x;
    const float y = rectangle.m_y;
    const float w = rectangle.m_w;
    const float h = rectangle.m_h;
    // Corner 0 is the upper left of the texture rectangle, corner 2 its lower right.
    const float u0 = billboard->texCoord(0).x;
    const float u1 = billboard->texCoord(2).x;
    const float vUpper = billboard->texCoord(0).y;
    const float vLower = billboard->texCoord(2).y;
    // With 4 columns, last is 3, so column 1 sits at x + w/3 and column 3 at x + w.
    const float last = static_cast<float>(COLUMN_COUNT - 1);
    for (unsigned c = 0; c < COLUMN_COUNT; ++c) {
        const float column = static_cast<float>(c);
        const float xc = x + column * w / last;
        const float uc = u0 + column * (u1 - u0) / last;
        // Sampling at column plus time times the rate, with y and z fixed, makes each column sway
        // differently and drift over time, by up to 20 units.
        const float sway =
            math::noise3D(math::Vector3D(column + m_time * SKIRT_NOISE_RATE, 2.345f, 3.456f)) * SKIRT_SWAY;
        // The upper vertex at y + h takes vUpper, and the hem vertex at y takes vLower.
        strip.vertex(2 * c) = math::Vector3D(xc, y + h, 0.0f);
        strip.texCoord(2 * c) = math::Vector2D(uc, vUpper);
        strip.vertex(2 * c + 1) = math::Vector3D(xc + sway, y, 0.0f);
        strip.texCoord(2 * c + 1) = math::Vector2D(uc, vLower);
    }
    strip.setTexture(billboard->texture());
    canvas.renderShape(strip);
    // The strip outlives the texture manager that owns the texture.
    strip.setTexture(nullptr);
}

}  // namespace animal
