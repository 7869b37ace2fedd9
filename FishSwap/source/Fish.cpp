/*
 * Runs one fish of the swap board per frame: update advances its clocks and bubble trail, turns
 * its heading toward what it is looking at, sets the wander amplitude for its state, and
 * dispatches to a per-state handler that moves it and sets its animation rate. Most movement heads
 * for swimPoint, which is the home point pushed around by noise when the state wanders. Slot links
 * go through Slot, which is also consulted for the marked and glow effects. Drawing helpers supply
 * the pop-in scale, the wobble applied to the canvas and the optional bubble trail.
 */
#include "FishSwap/source/Fish.h"

#include <cmath>

#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/School.h"
#include "FishSwap/source/Slot.h"
#include "bang/KorveldDatabase.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "misc/Symbol.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

constexpr float DEGREES_PER_RADIAN = static_cast<float>(180.0 / math::PI);
// The pickup circle is 0.4 of a cell's height in radius.
constexpr float PICKUP_RADIUS = CELL_HEIGHT * 0.4f;

// The angle of the direction, in degrees turned about (0, 0, -1) from
// (1, 0): the sense in which the fish's heading turns its drawing.
float headingOf(float x, float y) { return std::atan2(-y, x) * DEGREES_PER_RADIAN; }

// The angle brought into (-180, 180].
float signedAngle(float degrees) {
    // fmod keeps the sign. Example: -190 becomes 170 after adding 360, and 540 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// The six wobble values of a state: x amplitude and frequency, y amplitude
// and frequency, roll amplitude (degrees) and frequency.
struct Wobble {
    float ax, fx, ay, fy, ar, fr;
};

Wobble wobbleOf(int state) {
    switch (state) {
    case Fish::IDLE:
    case Fish::SWAPPING: return {2.0f, 0.5f, 1.0f, 0.5f, 1.5f, 1.5f};
    case Fish::MATCHED:
    case Fish::HELD: return {2.0f, 2.0f, 3.0f, 3.0f, 2.5f, 3.5f};
    case Fish::POPPED: return {3.0f, 3.0f, 4.5f, 4.5f, 4.0f, 5.0f};
    case Fish::TO_GEM:
    case Fish::DISCARDED: return {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    case Fish::NIBBLING: return {8.0f, 8.0f, 12.0f, 12.0f, 20.0f, 28.0f};
    // States not listed, and any unknown value, take these values.
    default: return {2.0f, 0.5f, 1.0f, 0.5f, 2.5f, 2.5f};   // moving in, swimming away, pushed
    }
}

// The wander amplitude of a state.
float wanderOf(int state) {
    switch (state) {
    case Fish::TO_GEM: return 120.0f;
    case Fish::NIBBLING: return 60.0f;
    case Fish::SWIMMING_AWAY: return 100.0f;
    case Fish::DISCARDED: return 50.0f;
    // Only these four states wander. All others swim straight at their home.
    default: return 0.0f;
    }
}

}  // namespace

Fish::Fish(LevelServices& level, int type) : m_level(level), m_type(type) {
    // Each fish samples noise along its own random axes and starts at a random phase, so fish in
    // the same state do not move in step.
    m_wanderAxisX.setRandomDirection();
    m_wanderAxisY.setRandomDirection();
    m_swimPhase = math::randomFloat(0.0f, 10.0f);
    m_animPhase = math::randomFloat(0.0f, 10.0f);
    m_speed = options().schoolMaxSpeed;
}

Fish::~Fish() {
    // The fish is detached from its slot before it goes away. The trail is owned by the fish.
    clearSlot();
    delete m_bubbleTrail;
}

// ---- update ------------------------------------------------------------------------------

void Fish::update(float step) {
    m_age += step;
    m_stateTime += step;
    m_swimPhase += step;
    if (m_attracted) m_attractedTime += step;
    if (m_bubbleTrail) {
        m_bubbleTrail->setPosition(m_position);
        m_bubbleTrail->update(step);
    }
    // turn runs before the wander is refreshed, so its swimPoint uses last frame's wander
    // amplitude.
    turn();
    brighten(step);
    m_wander = wanderOf(m_state);
    runStateHandler(step);
    // Discarded fish wander ten times slower through the noise.
    m_wanderTime += m_state == DISCARDED ? step * 0.1f : step;
}

void Fish::runStateHandler(float step) {
    switch (m_state) {
    case IDLE: updateIdle(step); break;
    case MOVING_IN: updateMovingIn(step); break;
    case MATCHED: updateMatched(step); break;
    case POPPED: updatePopped(step); break;
    case TO_GEM: updateToGem(step); break;
    case NIBBLING: updateNibbling(step); break;
    case SWIMMING_AWAY: updateSwimmingAway(step); break;
    case SWAPPING: updateSwapping(step); break;
    case HELD: updateHeld(step); break;
    case PUSHED: updatePushed(step); break;
    case DISCARDED: updateDiscarded(step); break;
    default: break;
    }
}

void Fish::setState(int state) {
    // Re-entering the current state keeps its timer and trail.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == MATCHED) m_targetBrightness = 1.0f;
    // Every state change stops the trail's emission. updateHeld restarts it when needed.
    setTrailEmitting(false);
}

void Fish::updateIdle(float step) {
    advanceAnimation(step, slotMarked() ? 2.0f : 0.5f);
    if (m_slot) m_home = m_slot->position();
}

void Fish::updateMovingIn(float step) {
    advanceAnimation(step, 1.5f);
    const math::Vector3D target = swimPoint();
    const math::Vector3D to = target - m_position;
    const float distance = to.length();
    // The step is a fixed distance per update, not scaled by the step. Within that distance the
    // fish snaps to the target and goes idle.
    const float shift = options().fishShiftSpeed * CELL_WIDTH;
    if (distance <= shift) {
        m_position = target;
        setState(IDLE);
    } else {
        m_position += math::scaled(to, shift / distance);
    }
}

void Fish::updateMatched(float step) { advanceAnimation(step, 1.5f); }
void Fish::updatePopped(float step) { advanceAnimation(step, 1.5f); }

void Fish::updateToGem(float step) {
    advanceAnimation(step, 2.0f);
    // The school is told only on the frame the fish reaches its swim point.
    if (moveToward(swimPoint(), step) && m_school) m_school->fishArrived(this);
}

void Fish::updateNibbling(float step) {
    advanceAnimation(step, 2.0f);
    moveToward(swimPoint(), step);
}

void Fish::updateSwimmingAway(float step) {
    advanceAnimation(step, 2.0f);
    moveToward(swimPoint(), step);
}

void Fish::updateSwapping(float step) { advanceAnimation(step, 1.5f); }

void Fish::updateHeld(float step) {
    const math::Vector3D to = m_home - m_position;
    const float distance = to.length();
    // Closes half the gap each update, with the gap capped at 80. Example: 100 away moves 40 and
    // animates at rate 1.5; 10 away moves 5 at rate 0.625.
    const float shift = std::min(distance, 80.0f) / 2.0f;
    advanceAnimation(step, shift / 80.0f * 2.0f + 0.5f);
    if (distance > 0.0f) m_position += math::scaled(to, shift / distance);
    // Bubbles show only while the fish is still moving noticeably. The trail system is created
    // lazily, once, from the database.
    if (shift > 0.25f) {
        if (!m_bubbleTrail) {
            static const Symbol trailName(u"bubbleTrail");
            if (KorveldDatabase* database = db()) {
                m_bubbleTrail = database->particleSystemFactory()->particleSystemDefinition(trailName)->create();
                m_bubbleTrail->setPosition(m_position);
            }
        }
        setTrailEmitting(true);
    } else {
        setTrailEmitting(false);
    }
}

void Fish::updatePushed(float step) {
    advanceAnimation(step, 2.0f);
    math::Vector3D direction = m_position - m_pullPoint;
    // If the fish sits exactly on the pull point, it is pushed along +x.
    if (direction.normalize() == 0.0f) direction.set(1.0f, 0.0f, 0.0f);
    const float t = std::min(m_stateTime, 1.0f);
    // The push speed eases out from full speed to 20% over the first second, then stays there.
    const float speed = math::interpolateEaseOut(m_speed, m_speed * 0.2f, t);
    m_position += math::scaled(direction, speed * step);
}

void Fish::updateDiscarded(float step) {
    advanceAnimation(step, 2.0f);
    moveToward(swimPoint(), step);
}

void Fish::turn() {
    if (m_state == SWAPPING) {
        // While swapping, the heading decays toward 0 each update and the fish faces right.
        m_heading *= 0.5f;
        m_facingLeft = false;
        return;
    }
    // Later assignments take priority: a pushed fish looks away from the pull point; matched or
    // popped fish look at the selector; an attracted fish looks at the mermaid; a marked slot
    // looks at the selector; otherwise the fish looks at its swim point.
    math::Vector3D look = swimPoint();
    if (slotMarked()) look = m_level.selectorPosition();
    if (m_attracted) look = m_level.mermaidSwapPoint();
    if (m_state == MATCHED || m_state == POPPED) look = m_level.selectorPosition();
    if (m_state == PUSHED) look = m_position + (m_position - m_pullPoint);

    float dx = look.x - m_position.x;
    float dy = look.y - m_position.y;
    if (std::sqrt(dx * dx + dy * dy) < 0.1f) {
        // Too close to the look point: swimming-away and held fish keep their heading, and others
        // turn toward 0.
        if (m_state == SWIMMING_AWAY || m_state == HELD) return;
        dx = 1.0f;
        dy = 0.0f;
    }
    float turnBy = signedAngle(headingOf(dx, dy) - m_heading);
    // Small turns are halved each update for smoothing. Turns of 100 degrees or more happen at
    // once.
    if (std::fabs(turnBy) < 100.0f) turnBy *= 0.5f;
    m_heading = std::fmod(m_heading + turnBy, 360.0f);
    if (m_heading < 0.0f) m_heading += 360.0f;
    // Guards the case where fmod and the wrap leave exactly 360.
    if (m_heading >= 360.0f) m_heading = 0.0f;

    // Facing flips with hysteresis: it turns left only between 110 and 250 degrees and back only
    // outside 70 to 290, so headings near 90 or 270 do not flicker.
    if (m_facingLeft) {
        if (m_heading < 70.0f || m_heading > 290.0f) m_facingLeft = false;
    } else if (m_heading > 110.0f && m_heading < 250.0f) {
        m_facingLeft = true;
    }
}

void Fish::brighten(float step) {
    // The target brightness is forced to full when the special effect does not dim the board.
    if (!m_level.specialDimsBoard()) m_targetBrightness = 1.0f;
    // Brightness moves at most 4 units per second. Example: with step 0.1 it changes by at most
    // 0.4 per update.
    const float most = 4.0f * step;
    const float change = m_targetBrightness - m_brightness;
    m_brightness += math::clamp(change, -most, most);
}

// ---- movement ----------------------------------------------------------------------------

math::Vector3D Fish::swimPoint() const {
    // With no wander, the swim point is exactly the home, so moveToward can settle there.
    if (m_wander == 0.0f) return m_home;
    return math::Vector3D(m_home.x + math::noise3D(math::scaled(m_wanderAxisX, m_wanderTime)) * m_wander,
                          m_home.y + math::noise3D(math::scaled(m_wanderAxisY, m_wanderTime)) * m_wander, m_home.z);
}

bool Fish::moveToward(const math::Vector3D& point, float step) {
    // Returns true on arrival. Example: with speed 200 and step 0.05, a point 8 away is reached
    // this call and one 12 away is not.
    if (m_position == point) return true;
    const math::Vector3D to = point - m_position;
    const float distance = to.length();
    const float shift = m_speed * step;
    if (distance > shift) {
        m_position += math::scaled(to, shift / distance);
        return false;
    }
    m_position = point;
    return true;
}

// ---- links -------------------------------------------------------------------------------

void Fish::setSlot(Slot* slot) {
    // Linking goes through the slot's setFish. A null slot unlinks the fish through clearSlot
    // instead.
    if (slot)
        slot->setFish(this);
    else
        clearSlot();
}

void Fish::clearSlot() {
    if (m_slot) m_slot->clearFish();
}

void Fish::setAttracted(bool on) {
    if (on == m_attracted) return;
    m_attracted = on;
    // Both switching on and switching off restart the attracted timer.
    m_attractedTime = 0.0f;
}

bool Fish::slotMarked() const { return m_slot && m_slot->isMarked(); }
bool Fish::slotGlowing() const { return m_slot && m_slot->isGlowTarget(); }

// ---- drawing helpers ---------------------------------------------------------------------

float Fish::popInScale() const {
    // A pop-in fish grows along a quarter sine over its first 0.1 s. Example: at age 0.05 the
    // scale is about 0.71.
    if (!m_popIn || m_age >= 0.1f) return 1.0f;
    return std::sin(static_cast<float>(math::PI) / 2.0f * m_age / 0.1f);
}

bool Fish::inPickupCircle(const math::Vector3D& point) const {
    return (point - m_position).lengthSquared() <= PICKUP_RADIUS * PICKUP_RADIUS;
}

void Fish::wiggle(video::Canvas& canvas) const {
    Wobble w = wobbleOf(m_state);
    // A marked slot makes the wobble four times wider and faster.
    if (slotMarked()) {
        w.ax *= 4.0f;
        w.fx *= 4.0f;
        w.ay *= 4.0f;
        w.fy *= 4.0f;
        w.ar *= 4.0f;
        w.fr *= 4.0f;
    }
    const float p = m_swimPhase;
    // The sway and roll are pushed onto the caller's canvas matrix; the caller is expected to have
    // saved it.
    canvas.translate(w.ax * std::sin(p * w.fx), w.ay * std::cos(p * w.fy), 0.0f);
    canvas.rotate(w.ar * std::sin(p * w.fr), 0.0f, 0.0f, -1.0f);
}

void Fish::renderBubbleTrail(video::Canvas& canvas) {
    if (m_bubbleTrail) m_bubbleTrail->render(canvas);
}

void Fish::setTrailEmitting(bool on) {
    if (m_bubbleTrail) m_bubbleTrail->setEmitterFlag(on);
}

}  // namespace fishSwap
