/*
 * Moves a crab bubble each frame and draws it as a billboard. The constructor starts it FLYING,
 * and update then slows it by drag down to a floor speed and moves it along its fixed direction. A
 * flying bubble ends once its square leaves the screen; a popping one keeps drifting and ends
 * after POP_TIME. radius() feeds the screen test, the level's hit spheres and the drawn scale, and
 * setState's clock drives both the pop growth and the fade.
 */
#include "PufferPopper/source/ChallengeBubble.h"

#include "PufferPopper/source/ChallengeObjects.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Interpolation.h"

namespace pufferPopper {
namespace challenge {

namespace {

// Length of the pop in seconds: the growth to double radius and the fade to clear both end at this
// time.
constexpr float POP_TIME = 0.1f;

}  // namespace

Bubble::Bubble(const math::Vector3D& position, const math::Vector3D& direction, float speed)
    : m_direction(direction), m_speed(speed) {
    m_position = position;
    // m_state starts as CONSTRUCTED, so this call is never skipped by setState's same-state test
    // and the clock starts at zero.
    setState(FLYING);
}

void Bubble::setState(std::int32_t state) {
    // Setting the state it already has keeps the clock running, so a second puffer hit while
    // popping does not restart the pop.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

float Bubble::radius() const {
    float r = m_age >= 1.0f ? 32.0f : math::interpolateEaseInOut(24.0f, 32.0f, m_age / 1.0f);
    // With a full-grown radius of 32, stateTime 0.05 gives lerp(32, 64, 0.5) = 48; from 0.1 on it
    // stays 64.
    if (m_state == POPPING) r = m_stateTime >= POP_TIME ? 2.0f * r : math::lerp(r, 2.0f * r, m_stateTime / POP_TIME);
    return r;
}

void Bubble::update(float step) {
    if (m_state == DONE) return;
    m_age += step;
    m_stateTime += step;
    if (m_state == FLYING) {
        const Options& tunables = options();
        // Drag is multiplied in once per update call, not scaled by step.
        m_speed *= tunables.challengeBubbleDrag;
        if (m_speed < tunables.challengeBubbleMinSpeed) m_speed = tunables.challengeBubbleMinSpeed;
        m_position += math::scaled(m_direction, m_speed * step);
        if (!squareOnScreen(m_position, 2.0f * radius())) setState(DONE);
    } else if (m_state == POPPING) {
        m_speed *= 0.9f;
        m_position += math::scaled(m_direction, m_speed * step);
        // The strict > means DONE comes on the first update past 0.1 s, when alpha has already
        // reached 0.
        if (m_stateTime > POP_TIME) setState(DONE);
    }
}

void Bubble::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol PICTURE(u"bubbleCrab");
    // Only a pass whose name is null or empty draws the bubble.
    if (m_state == DONE || (pass.text() && *pass.text())) return;
    Billboard3D picture(db(), PICTURE);
    picture.setPosition(m_position);
    picture.setAlignment(1);
    const float width = picture.size().x;
    // The scaled picture width equals the radius; a picture with zero width is drawn at scale 1
    // rather than dividing by zero.
    const float k = width > 0.0f ? radius() / width : 1.0f;
    picture.setInitialScale(math::Vector2D(k, k));
    const float alpha = m_state == POPPING ? math::clamp(1.0f - m_stateTime / POP_TIME, 0.0f, 1.0f) : 1.0f;
    picture.setInitialColor(Color(1.0f, 1.0f, 1.0f, alpha));
    picture.render(canvas);
}

}  // namespace challenge
}  // namespace pufferPopper
