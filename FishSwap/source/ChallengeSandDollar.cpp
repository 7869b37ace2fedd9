/*
 * Simulates one falling sand dollar of the challenge level and draws it. update applies gravity
 * and drag until the coin lands at height 40, then counts landed time and marks it done after 2 s.
 * render3D draws a flattened shadow on the "shadow" pass and the blinking coin on the main pass.
 * grabbed calls a script at the coin's position and ends it at once. Callers read isDone to drop
 * it.
 */
#include "FishSwap/source/ChallengeSandDollar.h"

#include <algorithm>
#include <cmath>

#include "FishSwap/source/FishSwap.h"
#include "sceneItems/SandDollar.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

constexpr float FLOOR_Y = 40.0f;
constexpr float TOP_SPEED = 400.0f;

}  // namespace

// The age keeps growing after landing, but render3D stops using it for the spin once landed.
void ChallengeSandDollar::update(float step) {
    m_age += step;
    if (m_landed) {
        m_landedTime += step;
        // Done strictly after 2 s of landed time. The return skips movement on that final call.
        if (m_landedTime > 2.0f) {
            m_done = true;
            return;
        }
    }
    m_velocity.y -= 400.0f * step;
    // Drag of 5% per call is applied after gravity, so the terminal speed depends on how often
    // update is called. The 400 cap only limits larger speeds.
    m_velocity *= 0.95f;
    if (m_velocity.length() > TOP_SPEED) {
        m_velocity.normalize();
        m_velocity *= TOP_SPEED;
    }
    math::Vector3D next = m_position + math::scaled(m_velocity, step);
    // Landing clamps the height to the floor. The velocity is kept, so later calls keep
    // re-clamping the coin there.
    if (next.y < FLOOR_Y) {
        next.y = FLOOR_Y;
        m_landed = true;
    }
    m_position = next;
}

void ChallengeSandDollar::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    video::SandDollar coin;
    // Spin angle follows age while falling and is held at 0 once landed.
    coin.setTurn(m_landed ? 0.0f : m_age);
    coin.setScale(math::Vector2D(1.5f, 1.5f));
    if (pass == SHADOW) {
        // The shadow fades with height. Example: at y 40 the alpha is 0.26, and from y 300 upward
        // it is 0.
        const float alpha = std::max(0.0f, 0.3f - m_position.y / 1000.0f);
        canvas.pushMatrix();
        canvas.pushColor();
        // The shadow is placed at y 0 under the coin and squashed vertically to half.
        canvas.translate(m_position.x, 0.0f, m_position.z);
        canvas.scaleXY(1.0f, 0.5f);
        canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, alpha));
        coin.render(canvas);
        canvas.popColor();
        canvas.popMatrix();
        return;
    }
    // Any pass other than "shadow" and the main, empty pass draws nothing.
    if (pass != Symbol::empty()) return;
    float alpha = 1.0f;
    // Blinks every 0.2 s once landed. Example: landed time 0.05 rounds 0.25 to 0, which is even,
    // so the coin is hidden; 0.25 rounds 1.25 to 1, so it is visible.
    if (m_landed && static_cast<long long>(std::round(m_landedTime / 0.2f)) % 2 == 0) alpha = 0.0f;
    canvas.pushMatrix();
    canvas.pushColor();
    canvas.translateVector3D(m_position);
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    coin.render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

void ChallengeSandDollar::grabbed() {
    static const Symbol GRABBED(u"challengeSandDollarGrabbed");
    // The script runs only if an engine exists, but the coin is marked done either way.
    if (FishSwap* engine = currentEngine()) engine->callScriptAtWorldPosition(GRABBED, m_position, true);
    m_done = true;
}

}  // namespace fishSwap
