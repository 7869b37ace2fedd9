/*
 * Animates a sand-dollar coin by accumulating a turn and mapping it to one of FRAME_COUNT
 * pictures, whose name is built from the frame number on each render.
 */
#include "sceneItems/SandDollar.h"

#include "bang/KorveldDatabase.h"
#include "math/Numeric.h"
#include "platform/Format.h"
#include "video/Billboard2D.h"

namespace video {

void SandDollar::update(float step) { m_turn += step; }

void SandDollar::setTurn(float turn) { m_turn = turn > 0.0f ? turn : 0.0f; }

void SandDollar::setSize(float size) { m_scale.set(size / 48.0f, size / 48.0f); }

int SandDollar::frame() const {
    const float degreesPerFrame = 360.0f / FRAME_COUNT;
    // For example, turn 0.5 at 360 degrees per turn gives 180 / 14.4 = 12.5, shown as frame 12; a
    // result of -3 wraps to 22.
    const std::int32_t k = math::truncateToInt(m_turn * m_degreesPerTurn / degreesPerFrame) % FRAME_COUNT;
    // A coin turned backwards (or too far to count) still shows one of the pictures.
    return k < 0 ? k + FRAME_COUNT : k;
}

void SandDollar::render(Canvas& canvas) {
    const Symbol name(platform::format(u"sandDollarGold%02d", frame()).c_str());
    Billboard2D coin(db(), name);
    coin.setPosition(position());
    coin.setInitialScale(m_scale);
    coin.setInitialColor(m_color);
    coin.render(canvas);
}

}  // namespace video
