/*
 * Moves the pearl through timed states: setState fixes each state's start and end points and its
 * skeleton, update flies between them and hands over to the next state, and while following the
 * pearl is placed off the mermaid's position each frame. Its sparkle always stands at the pearl
 * but only advances once the pearl has left its rest.
 */
#include "FishSwap/source/Pearl.h"

#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/Flight.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "math/Interpolation.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Canvas.h"

namespace fishSwap {

const math::Vector3D Pearl::MERMAID_OFFSET(-50.0f, -100.0f, 0.0f);

Pearl::Pearl(Level& level) : m_level(level) {
    static const Symbol SPARKLE(u"pearlSparkle");
    // Without a database the pearl has no sparkle, and update and render3D skip it.
    if (KorveldDatabase* database = db())
        m_sparkle = database->particleSystemFactory()->particleSystemDefinition(SPARKLE)->create();
}

Pearl::~Pearl() { delete m_sparkle; }

void Pearl::setState(int state) {
    static const Symbol PEARL(u"pearl");
    static const Symbol PEARL_CAPTURED(u"pearlCaptured");
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
    const math::Vector3D resting = m_level.description().pearlPosition();
    // Every state but resting shows the captured skeleton.
    Symbol skeleton = PEARL_CAPTURED;
    switch (state) {
    case RESTING:
        m_from = m_to = resting;
        skeleton = PEARL;
        break;
    // Start and end coincide, so the capture itself does not move the pearl.
    case CAPTURED: m_from = m_to = resting; break;
    case FLYING:
        m_from = resting;
        // It aims at the room's mermaid point, not at where she is now; without a room it aims at
        // the resting point plus the offset.
        m_to = (m_level.currentRoom() ? m_level.currentRoom()->mermaidPosition() : resting) + MERMAID_OFFSET;
        break;
    case FOLLOWING: m_from = m_to = m_level.mermaid().position() + MERMAID_OFFSET; break;
    // UNSET and unknown states change only the state and its clock, keeping the old skeleton and
    // position.
    default: return;
    }
    if (skeleton != m_skeleton) {
        m_skeleton = skeleton;
        m_skeletonTime = 0.0f;
    }
    m_position = m_from;
}

void Pearl::fly(float t) { m_position = flightPoint(m_from, m_to, t); }

void Pearl::update(float step) {
    m_time += step;
    m_skeletonTime += step;
    switch (m_state) {
    case CAPTURED:
        // The check comes after the flight, so in the last frame t passes 1 slightly before the
        // state ends.
        fly(m_time / 0.5f);
        if (m_time > 0.5f) setState(FLYING);
        break;
    case FLYING:
        fly(m_time / 3.0f);
        if (m_time > 3.0f) setState(FOLLOWING);
        break;
    case FOLLOWING: m_position = m_level.mermaid().position() + MERMAID_OFFSET; break;
    default: break;
    }
    if (m_sparkle) {
        m_sparkle->setPosition(m_position);
        if (m_state != RESTING) m_sparkle->update(step);
    }
}

void Pearl::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    // Without a skeleton name nothing is drawn, not even the sparkle.
    if (!m_skeleton.text() || !*m_skeleton.text()) return;
    if (animation::Skeleton* skeleton = game::creatureSkeleton(m_skeleton)) {
        skeleton->pose(m_skeletonTime);
        canvas.pushMatrix();
        canvas.translateVector3D(m_position);
        skeleton->render(canvas);
        canvas.popMatrix();
    }
    if (m_sparkle) m_sparkle->render3D(canvas, pass);
}

}  // namespace fishSwap
