/*
 * Carries a popped fruit from the board to the level's critter through four states. The
 * constructor tosses it upward with a random speed, tilt and spin. Each update applies gravity
 * while the fruit is flying or landed, and then the state decides what happens: a flying fruit
 * stops on the catch line, a landed one hops and rolls until it is close enough to be taken, and a
 * splash plays for half a second before the fruit is done. targetTower replaces the toss with an
 * aimed arc.
 */
#include "Cascade/source/FallingPiece.h"

#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PieceDrawing.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"
#include "bang/KorveldDatabase.h"
#include "math/Ballistics.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Canvas.h"

namespace cascade {

FallingPiece::FallingPiece(int colour, const math::Vector3D& position, float catchLine)
    : m_colour(colour), m_catchLine(catchLine) {
    m_position = position;
    // The fruit starts upward at a speed of 6 to 10, tilted by up to 15 either way.
    math::Vector2D v(0.0f, math::randomFloat(6.0f, 10.0f));
    v.rotate(math::randomFloat(-15.0f, 15.0f));
    m_velocity.set(v.x, v.y, 0.0f);
    // The fruit spins by 360 a second in a random direction, varied by up to 90.
    m_spin = (math::randomBool() ? 360.0f : -360.0f) + math::randomFloat(-90.0f, 90.0f);
}

FallingPiece::~FallingPiece() {
    // The catcher is told to drop this fruit from its incoming list.
    if (m_catcher) m_catcher->removeIncoming(*this);
}

void FallingPiece::setState(int state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    // With a tower, reaching the catch line counts as a hit: the recursive call splashes the fruit
    // and damages the tower.
    if (state == LANDED && m_tower) {
        setState(SPLASHED);
        return;
    }
    if (state != SPLASHED) return;
    // Made at the origin: it is drawn moved to the piece.
    m_splash.reset(createParticleSystem(db(), Symbol(u"fruitSplat")));
    // The early return on an unchanged state means each fruit hits the tower at most once.
    if (m_tower) m_tower->hitByFruit();
}

bool FallingPiece::hasTaker() const {
    return (m_catcher && m_catcher->isAccepting()) || (m_tower && m_tower->isActive());
}

bool FallingPiece::reach() {
    if (!m_catchable) return false;
    if (m_catcher) {
        const float dx = m_catcher->catchPoint(*this).x - m_position.x;
        // The catcher takes the fruit only within 0.2 sideways of its catch point. For example, dx
        // 0.15 is eaten, while dx 0.25 keeps rolling.
        if (dx >= 0.2f || dx <= -0.2f) return false;
        m_catcher->onFed(m_colour);
        setState(SPLASHED);
        return true;
    }
    if (m_tower && m_tower->isNearTarget(m_position)) {
        setState(SPLASHED);
        return true;
    }
    return false;
}

void FallingPiece::roll() {
    // With no catcher or tower, the target is the fruit's own x, so dx is 0 and the sideways speed
    // is left unchanged.
    const float targetX = m_catcher ? m_catcher->catchPoint(*this).x : (m_tower ? m_tower->position().x : m_position.x);
    const float dx = targetX - m_position.x;
    const float spinSize = m_spin < 0.0f ? -m_spin : m_spin;
    if (dx < 0.0f) {
        m_velocity.x = -ROLL_SPEED;
        m_spin = -spinSize;
    } else if (dx > 0.0f) {
        m_velocity.x = ROLL_SPEED;
        m_spin = spinSize;
    }
    // At or below the line the fruit is thrown up again, so it hops along while it rolls.
    if (m_position.y <= m_catchLine) m_velocity.y = math::randomFloat(6.0f, 10.0f);
}

void FallingPiece::update(float step) {
    m_totalTime += step;
    m_timeInState += step;
    m_angle += step * m_spin;
    if (m_state == FLYING || m_state == LANDED) {
        m_velocity.y -= GRAVITY * step;
        m_position += math::scaled(m_velocity, step);
    }
    switch (m_state) {
    case FLYING:
        if (!hasTaker()) {
            // With nothing to take the fruit, it keeps falling and is dropped 3 seconds after its
            // state began.
            if (m_timeInState > 3.0f) setState(DONE);
        } else if (m_position.y <= m_catchLine) {
            // On the line; with a tower the fruit splashes against it there.
            m_velocity.set(0.0f, 0.0f, 0.0f);
            m_position.y = m_catchLine;
            setState(LANDED);
        } else if (m_tower) {
            // While in flight toward the tower, the fruit is checked against the target each
            // frame.
            reach();
        }
        break;
    case LANDED:
        if (!hasTaker()) {
            // Once the catcher stops accepting, the fruit falls past the line again.
            setState(FLYING);
            break;
        }
        if (!reach()) roll();
        break;
    case SPLASHED:
        if (m_splash) m_splash->update(step);
        if (m_timeInState > 0.5f) setState(DONE);
        break;
    default:
        break;
    }
}

void FallingPiece::targetTower(PirateTower& tower) {
    m_tower = &tower;
    const math::Vector3D to = tower.randomTargetPoint();
    m_aimedAt = to;
    const math::Vector3D from(m_position.x, m_position.y, 0.0f);
    float speed = SLOWEST_LAUNCH;
    float flat = 0.0f;
    float lob = 0.0f;
    bool launched = false;
    // This looks for the slowest launch speed from 5 to 105 that reaches the target, then flies
    // the flatter of the two angles.
    if (math::minimumLaunchSpeed(from, to, SLOWEST_LAUNCH, FASTEST_LAUNCH, 5.0f, GRAVITY, speed) &&
        math::launchAnglesTo(from, to, speed, GRAVITY, flat, lob) > 0) {
        math::Vector3D direction;
        math::tiltedDirection(direction, from, to, flat);
        m_velocity = math::scaled(direction, speed);
        // The z speed is zeroed so the arc stays in the board's plane.
        m_velocity.z = 0.0f;
        launched = true;
    }
    if (!launched) {
        // When no arc is found, the fruit is put on the target point at rest instead.
        m_position = to;
        m_velocity.set(0.0f, 0.0f, 0.0f);
    }
}

void FallingPiece::render(video::Canvas& canvas) {
    if (m_state == FLYING || m_state == LANDED) {
        drawFruitPicture(canvas, m_colour, m_position, engineOptions().pieceRadius, m_angle);
        return;
    }
    if (m_state != SPLASHED || !m_splash) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.scaleXY(0.04695f, 0.04695f);
    canvas.pushColor();
    // The splash is tinted with the fruit's colour.
    canvas.multiplyColor(colourValue(m_colour));
    m_splash->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace cascade
