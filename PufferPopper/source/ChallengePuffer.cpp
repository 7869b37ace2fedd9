/*
 * Each puffer is a state machine: update dispatches on the state to swim, hop, deflate or smash,
 * and setState resets the state clock and switches the animation behaviour. Swimming and hopping
 * share move, which retargets to the nearest intact castle, steers, damps the velocity and eases
 * the radius toward a base radius that bubble contacts raise; reaching 100 pops it. A popped
 * puffer deflates along a noise-driven heading until it is off the land or out of play, then
 * sinks. The level is fetched fresh on each call through currentLevel, so every query copes
 * without one.
 */
#include "PufferPopper/source/ChallengePuffer.h"

#include <cmath>

#include "PufferPopper/source/ChallengeBubble.h"
#include "PufferPopper/source/ChallengeCastle.h"
#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/ChallengeObjects.h"
#include "PufferPopper/source/ChallengeSandDollar.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "math/Range.h"
#include "math/Vector2D.h"
#include "sceneItems/PufferInflatable.h"
#include "video/Canvas.h"

namespace pufferPopper {
namespace challenge {

namespace {

// The radius at which relaxRadius pops the puffer, and the one deflate shrinks it from.
constexpr float POPPED_RADIUS = 100.0f;
// Matches the starting radius members and is the floor of inflation.
constexpr float START_RADIUS = 40.0f;
// Seconds a pop takes to shrink back to START_RADIUS, and also the least time before sinking is
// allowed.
constexpr float DEFLATE_TIME = 0.5f;

// Wraps a single "inflation" number for the scripts that take one.
bang::Dictionary inflationArguments(float inflation) {
    static const Symbol INFLATION(u"inflation");
    bang::Dictionary arguments;
    arguments.insert(INFLATION, bang::Token(inflation));
    return arguments;
}

// The angle from straight ahead on the screen, (0, -1), to the ground
// direction from one point to another.
float headingTowards(const math::Vector3D& from, const math::Vector3D& to) {
    // Only x and z count, so a difference in height never turns the puffer.
    math::Vector2D direction(to.x - from.x, to.z - from.z);
    direction.normalize();
    return math::Vector2D(0.0f, -1.0f).angleTo(direction);
}

}  // namespace

// Setting SWIMMING takes effect because m_state starts as CONSTRUCTED, which differs from it. The
// random noise axis gives each puffer its own deflating wobble.
Puffer::Puffer() : minigame::Object(objectDefinition(Symbol(u"challengePuffer"))) {
    setOrientationMode(ORIENT_FACE_CAMERA);
    m_noiseAxis.setRandomDirection();
    setState(SWIMMING);
}

// For example, radius 90 gives (90 - 40) / 100 = 0.5, and a radius of 40 or less gives 0.
float Puffer::inflation() const { return math::clamp((m_radius - START_RADIUS) / 100.0f, 0.0f, 1.0f); }

bool Puffer::nearLand(float distance) const {
    ChallengeLevel* level = currentLevel();
    return level && level->landLineMask().isNear(worldPosition(), distance);
}

bool Puffer::outOfPlay() const {
    ChallengeLevel* level = currentLevel();
    if (!level) return false;
    const math::Vector3D extents = level->worldExtents();
    const math::Vector3D own = worldPosition();
    // Absolute values, so the extents are half sizes about the origin.
    return std::fabs(own.x) > extents.x || std::fabs(own.z) > extents.z;
}

void Puffer::setState(std::int32_t state) {
    static const Symbol DEFAULT(u"default");
    static const Symbol HOPPING_BEHAVIOR(u"hopping");
    static const Symbol POPPING_BEHAVIOR(u"popping");
    static const Symbol SINKING_BEHAVIOR(u"sinking");
    static const Symbol SMASHING_BEHAVIOR(u"smashing");
    // Setting the current state again does nothing, which keeps the state clock and the behaviour
    // running.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
        case SWIMMING:
            faceTarget();
            setBehavior(DEFAULT);
            break;
        case HOPPING:
            // Hopping and smashing drop the angle to 0 rather than facing the target.
            setAngle(0.0f);
            setBehavior(HOPPING_BEHAVIOR);
            break;
        case POPPING: setBehavior(POPPING_BEHAVIOR); break;
        case SINKING: setBehavior(SINKING_BEHAVIOR); break;
        case SMASHING:
            setAngle(0.0f);
            setBehavior(SMASHING_BEHAVIOR);
            break;
        default: break;
    }
}

void Puffer::behaviorFinished() {
    static const Symbol DEFAULT(u"default");
    // Only the two ending behaviours expire the puffer; every case then returns to "default".
    if (m_state == SINKING || m_state == SMASHING) expire();
    setBehavior(DEFAULT);
}

void Puffer::update(float step) {
    // The base update comes first. SINKING has no case, so it only waits here for its behaviour to
    // end.
    minigame::Object::update(step);
    m_stateTime += step;
    switch (m_state) {
        case SWIMMING: swim(step); break;
        case HOPPING: hop(step); break;
        case POPPING: deflate(step); break;
        case SMASHING: smash(); break;
        default: break;
    }
    // Fins beat faster as the puffer inflates, at rate 1 when flat up to 10 at full inflation.
    m_finPhase += step * math::lerp(1.0f, 10.0f, inflation());
}

bool Puffer::move(float step, bool face) {
    // A smashed castle is dropped so that chooseTarget picks the nearest one still intact. With
    // none left, m_target stays null and steer does nothing.
    if (m_target && !m_target->isIntact()) m_target = nullptr;
    if (!m_target) chooseTarget();
    if (face) faceTarget();
    steer(step);
    // Damped by 0.95 on each update, whatever the step.
    m_velocity *= 0.95f;
    setWorldPosition(worldPosition() + math::scaled(m_velocity, step));
    // The radius goes last because it may pop the puffer, which changes the state tested on
    // return.
    relaxRadius(step);
    // A puffer pops once: the rest of the update would set it hopping near
    // land and pop it again on the next.
    return m_state != POPPING;
}

void Puffer::swim(float step) {
    static const Symbol SWIM(u"challengePufferSwim");
    if (!move(step, true)) return;
    m_swimCallTimer -= step;
    if (m_swimCallTimer <= 0.0f) {
        // The next call comes after a random 0.1 to 0.5 s.
        m_swimCallTimer = math::FloatRange(0.1f, 0.5f).random();
        const bang::Dictionary arguments = inflationArguments(inflation());
        callScript(SWIM, worldPosition(), &arguments);
    }
    // Near land means within half the radius of the land outline.
    if (nearLand(0.5f * m_radius)) setState(HOPPING);
}

void Puffer::hop(float step) {
    if (!move(step, false)) return;
    if (!nearLand(0.5f * m_radius)) setState(SWIMMING);
}

void Puffer::deflate(float step) {
    static const Symbol SINKING_SCRIPT(u"challengePufferSinking");
    // Out over the water it sinks; so it does once it has flown out of the
    // play area, which a level without a land outline (land everywhere)
    // would otherwise never let it leave.
    if (m_stateTime >= DEFLATE_TIME && (!nearLand(m_radius) || outOfPlay())) {
        callScript(SINKING_SCRIPT, worldPosition());
        setState(SINKING);
        return;
    }
    // b runs from 0 to 1 over DEFLATE_TIME and drives both the wobble speed and the shrinking;
    // after 0.5 s it stays at 1 while the puffer is still over land and in play.
    const float b = math::clamp(m_stateTime / DEFLATE_TIME, 0.0f, 1.0f);
    m_noiseTime += step * math::lerp(2.0f, 4.0f, b);
    // Noise is sampled along the puffer's own random axis, so puffers popped together wander
    // differently.
    const float n = math::noise3D(math::scaled(m_noiseAxis, m_noiseTime));
    // The heading swings by up to 180 degrees either side of the random base heading.
    const float heading = n * 180.0f + m_headingBase;
    // Drawn facing opposite to its flight heading.
    setAngle(heading + 180.0f);
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), heading);
    // The velocity is replaced, not added to: a fixed 500 units per second along (0, 0, -1) turned
    // by the heading about -y.
    m_velocity = math::scaled(turn.rotate(math::Vector3D(0.0f, 0.0f, -1.0f)), 500.0f);
    setWorldPosition(worldPosition() + math::scaled(m_velocity, step));
    // Eases out from 100 to 40; at b = 1 it is back at START_RADIUS, so inflation reads 0.
    m_radius = math::interpolateEaseOut(POPPED_RADIUS, START_RADIUS, b);
}

void Puffer::smash() {
    // While it still has a target it waits. Once m_target is cleared, for example by forgetCastle,
    // it looks for another castle and hops toward one if found; otherwise it stays smashing until
    // its behaviour ends.
    if (m_target) return;
    chooseTarget();
    if (m_target) setState(HOPPING);
}

void Puffer::chooseTarget() {
    m_target = nullptr;
    ChallengeLevel* level = currentLevel();
    if (!level) return;
    const math::Vector3D own = worldPosition();
    // Squared distances suffice for the comparison; the first intact castle sets best because
    // m_target is still null.
    float best = 0.0f;
    for (unsigned i = 0; i < level->castleCount(); ++i) {
        Castle* castle = level->castleAt(i);
        if (!castle->isIntact()) continue;
        const float distance = (castle->worldPosition() - own).lengthSquared();
        if (!m_target || distance < best) {
            m_target = castle;
            best = distance;
        }
    }
}

void Puffer::faceTarget() {
    if (m_target) setAngle(headingTowards(worldPosition(), m_target->worldPosition()));
}

void Puffer::steer(float step) {
    if (!m_target) return;
    math::Vector3D d = m_target->worldPosition() - worldPosition();
    const float length = d.length();
    if (length != 0.0f) d.normalize();
    float c = 1.0f;
    // Beyond 500 units the pull and the top speed grow linearly, reaching double at 600; for
    // example, at 550, c = 1.5.
    if (length > 500.0f) c = 1.0f + std::fmin((length - 500.0f) / (600.0f - 500.0f), 1.0f);
    m_velocity += math::scaled(d, 60.0f * step * c);
    // Top speed toward the target falls from 40 to 10 as the puffer inflates.
    const float top = c * math::lerp(40.0f, 10.0f, inflation());
    const float along = d.dot(m_velocity);
    // Only the part of the velocity toward the target is capped; sideways velocity from bubble
    // knocks is left to the damping.
    if (top < along) {
        m_velocity -= math::scaled(d, along);
        m_velocity += math::scaled(d, top);
    }
}

void Puffer::relaxRadius(float step) {
    // The radius moves toward the base radius by at most 50 per second either way; for example,
    // base 60, radius 40 and step 0.1 give 45.
    m_radius += math::clamp(m_baseRadius - m_radius, -50.0f * step, 50.0f * step);
    // When only bubbles raise the base radius, popping from 40 needs 30 contacts of +2 each to
    // reach 100.
    if (m_radius >= POPPED_RADIUS) pop();
}

void Puffer::pop() {
    static const Symbol POPPED(u"challengePufferPopped");
    callScript(POPPED, worldPosition());
    setState(POPPING);
    // The random base heading is set after setState, ready for the first deflate.
    m_headingBase = math::randomFloat(-180.0f, 180.0f);
    ChallengeLevel* level = currentLevel();
    if (!level) return;
    const math::Vector3D own = worldPosition();
    // Ten sand dollars on a ground circle of radius 80 about the pop point, each handed to the
    // level to own.
    for (int i = 0; i < 10; ++i) {
        math::Vector2D direction;
        direction.setRandomDirection();
        auto* sandDollar = new SandDollar();
        sandDollar->setPosition(own + math::Vector3D(direction.x * 80.0f, 0.0f, direction.y * 80.0f));
        level->addSandDollar(sandDollar);
    }
}

void Puffer::onContactBubble(const Bubble& bubble) {
    static const Symbol CONTACTED(u"challengePufferContactedBubble");
    const bang::Dictionary arguments = inflationArguments(inflation());
    callScript(CONTACTED, bubble.position(), &arguments);
    math::Vector3D away = bubble.position() - worldPosition();
    away.normalize();
    // Pushed 15 units away from the side the bubble touched.
    m_velocity += math::scaled(away, -15.0f);
    // Raising the base rather than the radius lets the growth show gradually through relaxRadius.
    m_baseRadius += 2.0f;
}

void Puffer::onSmashCastle(Castle&) {
    static const Symbol SMASHED(u"challengePufferSmashedCastle");
    callScript(SMASHED, worldPosition());
    setState(SMASHING);
}

void Puffer::forgetCastle(const Castle& castle) {
    // Compared by address; any other target is kept.
    if (m_target == &castle) m_target = nullptr;
}

void Puffer::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    static const Symbol BODY_NODE(u"puffer");
    if (isExpired()) return;
    if (pass == SHADOW) {
        ChallengeLevel* level = currentLevel();
        math::Vector3D ground;
        // No spot while sinking or where no ground lies below; the spot is twice the radius wide.
        if (m_state != SINKING && level && level->findSurfaceBelow(worldPosition(), ground))
            renderGroundSpot(canvas, ground, 2.0f * m_radius, 2.5f, 0.7f);
        return;
    }
    // Any named pass other than "shadow" draws nothing; a null or empty name is the body pass.
    if (pass.text() && *pass.text()) return;
    animation::Skeleton* skeleton = animationSkeleton();
    if (!skeleton) return;
    video::PufferInflatable body;
    body.setWet(m_state == SWIMMING);
    body.setTopDown(true);
    body.setSize(2.0f * m_radius);
    body.setInflation(inflation());
    body.setFinTime(m_finPhase);
    animation::Node* node = skeleton->node(BODY_NODE);
    canvas.pushMatrix();
    canvas.translateVector3D(worldPosition());
    // Turned 90 degrees about -x, then by the heading about -z.
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    canvas.rotate(angle(), 0.0f, 0.0f, -1.0f);
    skeleton->pose(animationTime());
    // The body shows at the node for this drawing only.
    if (node) node->setOverride(&body);
    skeleton->render(canvas);
    // Cleared at once, so the node keeps no pointer to the local body after it goes out of scope.
    if (node) node->setOverride(nullptr);
    canvas.popMatrix();
}

}  // namespace challenge
}  // namespace pufferPopper
