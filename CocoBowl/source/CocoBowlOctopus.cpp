/*
 * Reads an octopus's settings and drives a game::Octopus with them. The constructor sends a random
 * set of distinct arms to reach for a target with random sway. update runs four states in a loop,
 * waiting at the path's start, moving to its end, waiting, and moving back, with cosine easing. A
 * vertical bob timed by the engine clock is added on top. Rendering, collision and arm updates are
 * passed on to the wrapped octopus.
 */
#include "CocoBowl/source/CocoBowlOctopus.h"

#include <cmath>

#include "CocoBowl/source/CocoBowl.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "sceneItems/Octopus.h"
#include "sceneItems/OctopusArm.h"

namespace cocoBowl {

namespace {

const char16_t* const SETTINGS_READER = u"cocoBowl::OctopusSettings::read";
constexpr float OCTOPUS_PI = 3.14159265f;

// Cosine ease between 0 and 1: u = 0 gives 0, u = 0.5 gives 0.5, u = 1 gives 1, with zero slope at
// both ends.
float easeInOut(float u) { return (1.0f - std::cos(u * OCTOPUS_PI)) / 2.0f; }

math::Vector3D between(const math::Vector3D& from, const math::Vector3D& to, float u) {
    return from + math::scaled(to - from, u);
}

}  // namespace

void OctopusSettings::read(const bang::Dictionary& dictionary) {
    static const Symbol FALSE_WORD(u"false");
    Symbol active;
    if (bang::lookup(dictionary, Symbol(u"active"), bang::TYPE_SYMBOL, active, SETTINGS_READER))
        m_active = active != FALSE_WORD;
    bang::lookup(dictionary, Symbol(u"bobFrequency"), bang::TYPE_NUM, m_bobFrequency, SETTINGS_READER);
    bang::lookup(dictionary, Symbol(u"bobMagnitude"), bang::TYPE_NUM, m_bobMagnitude, SETTINGS_READER);
    bang::lookup(dictionary, Symbol(u"moveDuration"), bang::TYPE_NUM, m_moveDuration, SETTINGS_READER);
    bang::lookup(dictionary, Symbol(u"waitDuration"), bang::TYPE_NUM, m_waitDuration, SETTINGS_READER);
    bang::lookup(dictionary, Symbol(u"pathStart"), bang::TYPE_ARRAY, m_pathStart, SETTINGS_READER);
    bang::lookup(dictionary, Symbol(u"pathEnd"), bang::TYPE_ARRAY, m_pathEnd, SETTINGS_READER);
    bang::lookup(dictionary, Symbol(u"reachTarget"), bang::TYPE_ARRAY, m_reachTarget, SETTINGS_READER);
    float arms = 0.0f;
    if (bang::lookup(dictionary, Symbol(u"numReachingArms"), bang::TYPE_NUM, arms, SETTINGS_READER)) {
        // Non-positive counts become 0, counts of 1000 or more become 1000, and fractions are cut
        // off (2.7 gives 2), before the cap below.
        m_numReachingArms = arms > 0.0f ? (arms < 1000.0f ? static_cast<std::int32_t>(arms) : 1000) : 0;
        if (m_numReachingArms > MOST_REACHING_ARMS) {
            logReportf(u"cocoBowl::OctopusSettings::read: %d reaching arms asked for; the octopus has %d",
                       m_numReachingArms, MOST_REACHING_ARMS);
            m_numReachingArms = MOST_REACHING_ARMS;
        }
    }
}

CocoBowlOctopus::CocoBowlOctopus(const OctopusSettings& settings, float scale)
    : m_settings(settings), m_octopus(std::make_unique<game::Octopus>(ARM_COUNT, 300.0f, 50.0f, 15.0f, scale)) {
    setState(WAIT_AT_START);
    setPosition(m_settings.m_pathStart);
    int free[ARM_COUNT];
    int left = ARM_COUNT;
    for (int i = 0; i < ARM_COUNT; ++i) free[i] = i;
    const int reaching = std::min(m_settings.m_numReachingArms, static_cast<std::int32_t>(ARM_COUNT));
    for (int k = 0; k < reaching; ++k) {
        // Picks from the arms not yet chosen and moves the last free one into the picked slot, so
        // no arm is picked twice.
        const int pick = math::random() % left;
        game::OctopusArm* arm = m_octopus->arm(static_cast<unsigned>(free[pick]));
        free[pick] = free[--left];
        if (!arm) continue;
        arm->setRestPoint(m_settings.m_reachTarget);
        arm->setMode(game::OctopusArm::MODE_REACH);
        const float ax = math::randomFloat(80.0f, 120.0f), ay = math::randomFloat(20.0f, 40.0f);
        arm->setSwayAmplitude(math::Vector3D(ax, ay, 0.0f));
        const float fx = math::randomFloat(0.8f, 1.2f), fy = math::randomFloat(0.5f, 1.0f);
        arm->setSwayFrequency(math::Vector3D(fx, fy, 0.0f));
        const float px = math::randomFloat(0.0f, 2.0f * OCTOPUS_PI), py = math::randomFloat(0.0f, 2.0f * OCTOPUS_PI);
        arm->setSwayPhase(math::Vector3D(px, py, 0.0f));
    }
    m_octopus->setArmDepthLimit(10.0f);
    // Every arm is reset after the modes are set, so the reaching arms start from their new
    // settings.
    for (unsigned i = 0; i < m_octopus->armCount(); ++i) m_octopus->arm(i)->reset();
}

CocoBowlOctopus::~CocoBowlOctopus() = default;

void CocoBowlOctopus::render3D(video::Canvas& canvas, Symbol pass) { m_octopus->render3D(canvas, pass); }

math::Vector3D CocoBowlOctopus::position() const { return m_octopus->position(); }

void CocoBowlOctopus::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void CocoBowlOctopus::setPosition(const math::Vector3D& point) { m_octopus->setPosition(point); }

void CocoBowlOctopus::update(float step) {
    m_stateTime += step;
    const OctopusSettings& s = m_settings;
    math::Vector3D at;
    switch (m_state) {
        case WAIT_AT_START:
            // The wait ends on the first step the state clock passes waitDuration. setState resets
            // the clock, and the position stays at the start for that step.
            if (s.m_waitDuration < m_stateTime) setState(MOVE_TO_END);
            at = s.m_pathStart;
            break;
        case MOVE_TO_END:
            // On the step the move time is passed, the octopus snaps exactly to the path's end,
            // whatever easing had reached.
            if (s.m_moveDuration < m_stateTime) {
                setState(WAIT_AT_END);
                at = s.m_pathEnd;
            } else {
                at = between(s.m_pathStart, s.m_pathEnd, easeInOut(m_stateTime / s.m_moveDuration));
            }
            break;
        case WAIT_AT_END:
            if (s.m_waitDuration < m_stateTime) setState(MOVE_TO_START);
            at = s.m_pathEnd;
            break;
        case MOVE_TO_START:
            if (s.m_moveDuration < m_stateTime) {
                setState(WAIT_AT_START);
                at = s.m_pathStart;
            } else {
                at = between(s.m_pathEnd, s.m_pathStart, easeInOut(m_stateTime / s.m_moveDuration));
            }
            break;
        default:
            break;
    }
    if (s.m_bobMagnitude > 0.0f) {
        const CocoBowl* engine = currentEngine();
        const float t = engine ? engine->time() : 0.0f;
        // The bob uses the engine's clock, not the state clock, so it runs on smoothly across
        // state changes. For example, magnitude 5, frequency 2 and t = pi/4 add 5 to y.
        at.y += s.m_bobMagnitude * std::sin(s.m_bobFrequency * t);
    }
    setPosition(at);
    m_octopus->advance(step);
}

void CocoBowlOctopus::addToWorld(physics::StructureWorld& world) { m_octopus->enableCollision(world); }

void CocoBowlOctopus::removeFromWorld(physics::StructureWorld& world) { m_octopus->disableCollision(world); }

void CocoBowlOctopus::renderArms(video::Canvas& canvas, float height) { m_octopus->renderAbove(canvas, height); }

unsigned CocoBowlOctopus::reachingArmCount() const {
    unsigned count = 0;
    for (unsigned i = 0; i < m_octopus->armCount(); ++i)
        count += m_octopus->arm(i)->mode() == game::OctopusArm::MODE_REACH;
    return count;
}

}  // namespace cocoBowl
