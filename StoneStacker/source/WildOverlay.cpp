/*
 * Builds two shared grid overlays, one for each stone half, each with a base copy of its vertices.
 * The texture coordinates are set once. wave() rebuilds every vertex from the base on each call,
 * so the wave never accumulates. Both overlays are made together on the first call of either
 * public function.
 */
#include "StoneStacker/source/WildOverlay.h"

#include <cmath>
#include <memory>

#include "StoneStacker/source/StoneStackerOptions.h"
#include "shape/ProceduralShapes.h"
#include "shape/Shape.h"

namespace stoneStacker {

namespace {

constexpr unsigned OVERLAY_ROWS = 2;
constexpr unsigned OVERLAY_COLUMNS = 12;

struct Overlay {
    std::unique_ptr<shape::Shape> shape;
    std::unique_ptr<math::Vector3D[]> base;
};

// Base position (x / 2, (y + 1) / 4 - 0.046875) of the unit grid's vertex, the
// texture's upper or lower half across it.
Overlay makeOverlay(bool top) {
    // For unit y = -1 the top overlay's v is 0.5 and the bottom's 1; for y = 1 they are 0 and 0.5.
    // u = x / 2 + 0.5 maps x from -1 to 1 onto 0 to 1.
    Overlay made;
    made.shape.reset(shape::makeGridShape(OVERLAY_ROWS, OVERLAY_COLUMNS));
    // A failed grid leaves base empty; wave and wildOverlay only touch the shape, and both check
    // it for null.
    if (!made.shape) return made;
    const unsigned count = made.shape->vertexCount();
    made.base.reset(new math::Vector3D[count]);
    for (unsigned i = 0; i < count; ++i) {
        const math::Vector3D unit = made.shape->vertex(i);
        const float v = top ? 1.0f - ((unit.y + 1.0f) * 0.25f + 0.5f) : 1.0f - (unit.y + 1.0f) * 0.25f;
        made.base[i] = math::Vector3D(unit.x * 0.5f, (unit.y + 1.0f) * 0.25f - 0.046875f, 0.0f);
        made.shape->texCoord(i) = math::Vector2D(unit.x * 0.5f + 0.5f, v);
    }
    // The vertices start at the scaled base, so the overlay is drawable before the first wave.
    for (unsigned i = 0; i < count; ++i) {
        math::Vector3D& p = made.shape->vertex(i);
        p = made.base[i];
        p.x *= STONE_WIDTH;
        p.y *= STONE_HEIGHT;
    }
    return made;
}

// The function-local statics are built on first use and live until the program ends.
Overlay& overlay(bool top) {
    static Overlay topOverlay = makeOverlay(true);
    static Overlay bottomOverlay = makeOverlay(false);
    return top ? topOverlay : bottomOverlay;
}

void wave(Overlay& made, bool top, float time) {
    if (!made.shape) return;
    const Options& values = options();
    const unsigned count = made.shape->vertexCount();
    const unsigned half = count / 2;
    for (unsigned i = 0; i < count; ++i) {
        math::Vector3D p = made.base[i];
        // The top overlay raises the vertices from half onward, and the bottom overlay the
        // vertices before half.
        const bool outer = top ? i >= half : i < half;
        if (outer) {
            // Base x was halved, so doubling it recovers the grid's x for the sine's phase.
            const float unitX = p.x * 2.0f;
            // The offset is added in base units, so it is scaled by the stone height along with y.
            p.y += std::sin(unitX * values.waveFrequency + time * values.waveSpeed) * values.waveMagnitude;
        }
        p.x *= STONE_WIDTH;
        p.y *= STONE_HEIGHT;
        made.shape->vertex(i) = p;
    }
}

}  // namespace

shape::Shape* wildOverlay(bool top) { return overlay(top).shape.get(); }

void waveWildOverlays(float time) {
    wave(overlay(true), true, time);
    wave(overlay(false), false, time);
}

}  // namespace stoneStacker
