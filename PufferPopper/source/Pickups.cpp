/*
 * Runs two pickups that pop bubbles by themselves until they are done. Each update advances a
 * state timer that setState restarts only on a real change: the penguin goes riding, diving, done;
 * the whirlwind active, done. The penguin moves backward by distance along its own track's path
 * and pops bubbles of that track near it. The whirlwind steers in 3D toward a target chosen over
 * every track of the current engine's normal level and pops what its funnel's foot touches, doing
 * nothing there without such a level.
 */
#include "PufferPopper/source/Pickups.h"

#include <cmath>

#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "minigame/MinigameEngine.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// Units per second squared, used both for the penguin's speed-up and for its braking in the dive.
constexpr float PENGUIN_ACCELERATION = 15.0f;
constexpr std::int32_t PENGUIN_HITS = 20;
constexpr float PENGUIN_SCALE = 0.03125f * 0.3f;

Level* playedLevel() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

}  // namespace

// ---- the penguin ------------------------------------------------------------------------------

Penguin::Penguin(Track& track) : m_track(&track) {
    // The penguin starts at the path's end; without a path it keeps distance 0 and a default
    // position.
    if (Path* path = track.path()) {
        m_distance = path->length();
        m_position = path->pointAt(m_distance);
    }
}

// Setting the current state again is ignored, so its timer keeps running; a change restarts it at
// 0.
void Penguin::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Penguin::update(float step) {
    m_stateTime += step;
    // The timer has already advanced by the step when ride or dive runs; DONE does nothing.
    if (m_state == RIDING) ride(step);
    else if (m_state == DIVING) dive(step);
}

void Penguin::ride(float step) {
    static const Symbol SPRAY(u"roosterTail");
    static const Symbol ABOVE_WATER(u"aboveWater");
    // Checked before moving, so several pops in one frame can carry hits past 20, and the dive
    // begins on the next update.
    if (m_hits >= PENGUIN_HITS) {
        setState(DIVING);
        return;
    }
    const float top = options().penguinSpeed;
    // Speed 0, top 10 and a step of 0.1 give 1.5; fmin keeps it from passing top.
    if (m_speed < top) m_speed = std::fmin(m_speed + PENGUIN_ACCELERATION * step, top);
    m_distance -= m_speed * step;
    std::uint32_t bubbles = 0;
    // Only chains past their intro count; when they hold no bubbles the penguin dives.
    for (std::uint32_t c = 0; c < m_track->chainCount(); ++c)
        if (!m_track->chain(c).isIntro()) bubbles += m_track->chain(c).bubbleCount();
    Path* path = m_track->path();
    // Leaving here keeps the last position, so the dive starts from where the penguin was.
    if (m_distance < 2.0f || bubbles == 0 || !path) {
        setState(DIVING);
        return;
    }
    m_position = path->pointAt(m_distance);
    for (std::uint32_t c = 0; c < m_track->chainCount(); ++c) {
        Chain& chain = m_track->chain(c);
        for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b) {
            Bubble& bubble = chain.bubbleAt(b);
            // A squared distance under 1 means within one unit; popped bubbles are skipped and
            // every pop is a hit.
            if (bubble.isPopped() || (bubble.position() - m_position).lengthSquared() >= 1.0f) continue;
            bubble.pop();
            ++m_hits;
        }
    }
    m_rideTime += step;
    // The riding time is never reset, so after the first third of a second the spray is added on
    // every update while the penguin is within 0.5 of y 0.
    if (m_rideTime > 0.33f && m_position.y >= -0.5f && m_position.y <= 0.5f) {
        if (Level* level = playedLevel()) level->addEffect(SPRAY, m_position, 0.03125f, ABOVE_WATER);
    }
}

void Penguin::dive(float step) {
    static const Symbol SPLASH(u"penguinSplash");
    if (m_speed > 0.0f) {
        // Braking uses the same acceleration, and the distance never goes below 2.
        m_speed = std::fmax(m_speed - PENGUIN_ACCELERATION * step, 0.0f);
        m_distance = std::fmax(m_distance - m_speed * step, 2.0f);
    }
    if (Path* path = m_track->path()) m_position = path->pointAt(m_distance);
    // m_splashed makes the splash script run once, on the first update past 1 s of diving.
    if (m_stateTime > 1.0f && !m_splashed) {
        if (Level* level = playedLevel()) level->engine().callScriptAtWorldPosition(SPLASH, m_position, true);
        m_splashed = true;
    }
    if (m_stateTime > 2.0f) setState(DONE);
}

void Penguin::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol SWIM(u"horatioSwimFlapFast");
    static const Symbol DIVE(u"horatioDiveFast");
    if (m_state == DONE) return;
    animation::Skeleton* skeleton = db() ? db()->skeletonManager()->skeleton(m_state == RIDING ? SWIM : DIVE) : nullptr;
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    Path* path = m_track->path();
    if (m_state == RIDING && path) {
        // The penguin travels toward lower distances, so the point 0.1 back along the path lies
        // ahead of it; the heading comes from that difference in x-z, and a zero difference faces
        // 0 degrees.
        const math::Vector3D v = path->pointAt(m_distance - 0.1f) - m_position;
        const math::Vector2D flat(v.x, -v.z);
        const float angle = (flat.x == 0.0f && flat.y == 0.0f) ? 0.0f : flat.angleTo(math::Vector2D(0.0f, 1.0f));
        canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
        canvas.rotate(angle, 0.0f, 0.0f, -1.0f);
    } else if (video::Camera* camera = canvas.camera()) {
        camera->applyRotation(canvas);
    }
    canvas.scale(PENGUIN_SCALE, PENGUIN_SCALE, PENGUIN_SCALE);
    skeleton->pose(m_stateTime);
    skeleton->render(canvas);
    canvas.popMatrix();
}

// ---- the whirlwind ----------------------------------------------------------------------------

Whirlwind::Whirlwind() {
    const Options& tunables = options();
    // The funnel's shape is scaled by whirlwindScale and lives whirlwindDuration; the first target
    // is chosen at once, or stays default without a level.
    m_funnel.height *= tunables.whirlwindScale;
    m_funnel.radiusBottom *= tunables.whirlwindScale;
    m_funnel.radiusTop *= tunables.whirlwindScale;
    m_funnel.lifetime = tunables.whirlwindDuration;
    chooseTarget(false);
}

void Whirlwind::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Whirlwind::update(float step) {
    m_stateTime += step;
    // The funnel keeps advancing after DONE; only an active whirlwind moves and pops.
    m_funnel.advance(step);
    if (m_state != ACTIVE) return;
    if (m_stateTime > options().whirlwindDuration) {
        setState(DONE);
        return;
    }
    move(step);
    popBubbles();
}

void Whirlwind::chooseTarget(bool keepTrackPoint) {
    Level* level = playedLevel();
    if (!level) return;
    std::uint32_t count = 0;
    for (std::uint32_t t = 0; t < level->trackCount(); ++t)
        for (std::uint32_t c = 0; c < level->track(t).chainCount(); ++c) {
            Chain& chain = level->track(t).chain(c);
            for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b) count += chain.bubbleAt(b).isPopped() ? 0 : 1;
        }
    // A first pass counts unpopped bubbles, a second walks them again counting pick down to the
    // chosen one: with 3 unpopped and pick 2, the third is taken.
    if (count > 0) {
        std::uint32_t pick = static_cast<std::uint32_t>(math::randomInt(0, static_cast<int>(count) - 1));
        for (std::uint32_t t = 0; t < level->trackCount(); ++t)
            for (std::uint32_t c = 0; c < level->track(t).chainCount(); ++c) {
                Chain& chain = level->track(t).chain(c);
                for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b) {
                    if (chain.bubbleAt(b).isPopped()) continue;
                    if (pick-- == 0) {
                        m_target = chain.bubbleAt(b).position();
                        m_targetIsBubble = true;
                        return;
                    }
                }
            }
        return;
    }
    // No track: the target stays where it is.
    if (keepTrackPoint || level->trackCount() == 0) return;
    Track& track =
        level->track(static_cast<std::uint32_t>(math::randomInt(0, static_cast<int>(level->trackCount()) - 1)));
    const float along = math::randomFloat(0.1f, 0.9f);
    if (Path* path = track.path()) {
        m_target = path->pointAt(along * path->length());
        m_targetIsBubble = false;
    }
}

void Whirlwind::move(float step) {
    // The difference is measured before any new target is chosen, so this update still steers
    // toward the old one.
    const math::Vector3D d = m_target - m_funnel.position();
    const float squared = d.lengthSquared();
    if (squared < 1.0f) {
        chooseTarget(false);
    } else if (!m_targetIsBubble) {
        // A track-point target is re-chosen each update, so any unpopped bubble replaces it; a
        // bubble target is a copied position, followed until the funnel is within a unit of it.
        chooseTarget(true);
    }
    const float a = options().whirlwindAcceleration * step;
    const float length = std::sqrt(squared);
    // The change has length a toward the target unless a is not below the squared distance, when
    // the whole difference is added: acceleration 10 and step 0.1 give a = 1, and at distance 5
    // the change is 1 unit toward it.
    const math::Vector3D change = a < squared && length > 0.0f ? math::scaled(d, a / length) : d;
    m_velocity += change;
    const float top = options().whirlwindSpeed;
    const float speedSquared = m_velocity.lengthSquared();
    // Top 4 and a speed of 5 scale the velocity by 0.8.
    if (speedSquared > top * top) m_velocity = math::scaled(m_velocity, top / std::sqrt(speedSquared));
    m_funnel.setPosition(m_funnel.position() + math::scaled(m_velocity, step));
}

void Whirlwind::popBubbles() {
    Level* level = playedLevel();
    if (!level) return;
    const math::Vector3D at = m_funnel.position();
    for (std::uint32_t t = 0; t < level->trackCount(); ++t)
        for (std::uint32_t c = 0; c < level->track(t).chainCount(); ++c) {
            Chain& chain = level->track(t).chain(c);
            for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b) {
                Bubble& bubble = chain.bubbleAt(b);
                // A bubble pops once its centre is closer than the funnel's bottom radius plus its
                // own radius.
                const float reach = m_funnel.radiusBottom + bubble.radius();
                if (!bubble.isPopped() && (bubble.position() - at).lengthSquared() < reach * reach) bubble.pop();
            }
        }
}

void Whirlwind::render3D(video::Canvas& canvas, Symbol pass) {
    if (m_state != DONE) m_funnel.render3D(canvas, pass);
}

}  // namespace pufferPopper
