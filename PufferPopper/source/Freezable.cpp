/*
 * Counts down the seconds a thing stays frozen and draws an ice block that follows them.
 * updateFreeze subtracts each step through setFreezeTime, which keeps the count from going below
 * 0. renderIce picks one or two ice pictures by the seconds left and crossfades them with an eased
 * alpha.
 */
#include "PufferPopper/source/Freezable.h"

#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// Clamps x to [0, 1] before easing, so a ratio slightly outside the band still gives a valid
// alpha.
float easeUnit(float x) { return math::interpolateEaseInOut(0.0f, 1.0f, math::clamp(x, 0.0f, 1.0f)); }

void renderIcePiece(video::Canvas& canvas, const char16_t* picture, float size, float drop, float alpha) {
    Billboard3D ice(db(), Symbol(picture));
    ice.setSize(math::Vector2D(size, size));
    ice.setPosition(math::Vector3D(0.0f, -drop * size, 0.0f));
    ice.setInitialColor(Color(1.0f, 1.0f, 1.0f, alpha));
    ice.render(canvas);
}

}  // namespace

Freezable::Freezable() : m_phase(math::randomFloat(0.0f, 1.0f)) {}

void Freezable::updateFreeze(float step) { setFreezeTime(m_freezeTime - step); }

void Freezable::renderIce(video::Canvas& canvas, float size) const {
    const float r = m_freezeTime;
    if (r > 2.0f) {
        renderIcePiece(canvas, u"iceCube", size, 0.0f, 1.0f);
    } else if (r > 1.5f) {
        // As r falls from 2 toward 1.5 the whole cube fades out while the half cube fades in; at r
        // = 1.75 the ratio is (1.75 - 1.5) / 0.5 = 0.5.
        const float e = easeUnit((r - 1.5f) / 0.5f);
        renderIcePiece(canvas, u"iceCube", size, 0.0f, e);
        renderIcePiece(canvas, u"iceCubeHalf", size, 0.1f, 1.0f - e);
    } else if (r > 1.0f) {
        renderIcePiece(canvas, u"iceCubeHalf", size, 0.1f, 1.0f);
    } else if (r > 0.5f) {
        const float e = easeUnit((r - 0.5f) / 0.5f);
        renderIcePiece(canvas, u"iceCubeHalf", size, 0.1f, e);
        renderIcePiece(canvas, u"iceCubeLow", size, 0.3f, 1.0f - e);
    } else if (r > 0.0f) {
        // The last half second fades the low cube out; at 0 nothing is drawn.
        renderIcePiece(canvas, u"iceCubeLow", size, 0.3f, easeUnit(r / 0.5f));
    }
}

}  // namespace pufferPopper
