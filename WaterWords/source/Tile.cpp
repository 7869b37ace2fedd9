/*
 * Moves a letter bubble through its states frame by frame. rise records a start point, an end
 * point and a random duration and enters RISING; update eases the tile upward and makes it READY
 * when the time is up. fallAway gives it a random velocity and enters FALLING; update integrates
 * that velocity until the tile's window y passes the window's height plus 100, then makes it GONE.
 * Each state change restarts the state clock. When no engine is current, world points are used as
 * pixels and no scripts run.
 */
#include "WaterWords/source/Tile.h"

#include <cmath>

#include "WaterWords/source/WaterWords.h"
#include "framework/VideoServices.h"
#include "math/Random.h"
#include "math/Size.h"

namespace waterWords {

namespace {

constexpr float TILE_HALF_PI = 1.57079632679f;

// The window pixel of a world point through the engine's view (the point
// itself without the engine).
math::Vector2D tileToScreen(const math::Vector2D& world) {
    WaterWords* engine = currentEngine();
    return engine ? engine->view().worldToScreen(world) : world;
}

}  // namespace

void Tile::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Tile::rise(const math::Vector2D& target) {
    WaterWords* engine = currentEngine();
    const math::Vector2D screen = tileToScreen(target);
    // The start is the world height of pixel y = 50 in the target's column. Without an engine the
    // start equals the target, so the rise covers no distance.
    const float startY = engine ? engine->view().screenToWorld(math::Vector2D(screen.x, 50.0f)).y : target.y;
    m_riseStart.set(target.x, startY);
    m_riseEnd = target;
    m_riseDuration = math::randomFloat(1.125f, 1.875f);
    setPosition(m_riseStart);
    setState(RISING);
}

void Tile::fallAway() {
    const float upward = math::randomFloat(0.0f, 2.0f);
    const float sideways = math::randomFloat(-2.0f, 2.0f);
    m_velocity.set(sideways, upward);
    setState(FALLING);
}

void Tile::pop() {
    static const Symbol BUBBLE_POPPED(u"bubblePopped");
    if (WaterWords* engine = currentEngine()) engine->runScriptAt(BUBBLE_POPPED, position());
}

void Tile::update(float step) {
    static const Symbol TILE_ENTERED(u"tileEntered");
    m_stateTime += step;
    switch (m_state) {
    case RISING:
        // Ends on the first frame past the duration and lands exactly on the target, so the easing
        // never overshoots it.
        if (m_riseDuration < m_stateTime) {
            setState(READY);
            setPosition(m_riseEnd);
            if (WaterWords* engine = currentEngine())
                engine->callScriptAtScreenPosition(TILE_ENTERED, tileToScreen(position()), true);
        } else {
            // Eases in: at half the duration 1 - cos(pi / 4) = 0.293, so the tile has covered only
            // 29% of the way.
            const float eased = 1.0f - std::cos(m_stateTime / m_riseDuration * TILE_HALF_PI);
            setPosition(m_riseStart + math::scaled(m_riseEnd - m_riseStart, eased));
        }
        break;
    case FALLING: {
        // Each frame adds 10 x step to the y velocity before moving.
        m_velocity += math::Vector2D(0.0f, 10.0f * step);
        setPosition(position() + math::scaled(m_velocity, step));
        const float windowHeight = static_cast<float>(framework::videoServices().windowSize().h);
        if (tileToScreen(position()).y > windowHeight + 100.0f) setState(GONE);
        break;
    }
    default: break;
    }
}

}  // namespace waterWords
