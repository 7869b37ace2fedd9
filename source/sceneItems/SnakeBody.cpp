/*
 * Keeps a snake's soft body as a chain of physics atoms held by two pins, one following the posed
 * head and one fixed behind the snake. The constructor builds the structure and pins once.
 * resetBody lays the atoms straight between the anchors, and update moves both pins to the current
 * anchors and steps the physics. Each of these ends in updateCurve, so curve() matches the atoms
 * after every call.
 */
#include "sceneItems/SnakeBody.h"

#include "animation/Skeleton.h"
#include "math/Atom3D.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/Snake.h"

namespace game {

SnakeBody::SnakeBody(Snake* snake, float length, float headWidth, float tailWidth, float scale, float textureLength)
    : m_snake(snake),
      m_length(length),
      m_headWidth(headWidth),
      m_tailWidth(tailWidth),
      m_scale(scale),
      m_textureLength(textureLength) {
    const unsigned last = ATOM_COUNT - 1;
    m_structure.setNumAtoms(ATOM_COUNT);
    // Eight atoms leave seven gaps; for example, length 140 at scale 1 gives 20 per gap.
    const float segment = length * scale / static_cast<float>(last);
    // This rope joins only atom 0 and the last atom, and keeps their distance at most that one gap
    // value.
    m_structure.addConstraint(new physics::Constraint3DRope(0, last, segment, physics::DistanceMode::atMost));
    // Both pins start at the origin; resetBody or update gives them real points.
    m_headPin = new physics::Constraint3DPin(0, math::Vector3D());
    m_structure.addConstraint(m_headPin);
    m_tailPin = new physics::Constraint3DPin(last, math::Vector3D());
    m_structure.addConstraint(m_tailPin);
    for (unsigned i = 0; i < ATOM_COUNT; ++i) m_structure.atom(i)->damping = 0.9f;
    // Builds the first curve from the atoms where they are before any reset.
    updateCurve();
}

math::Vector3D SnakeBody::headAnchor() const {
    math::Vector3D anchor = m_snake->position();
    math::Vector3D node;
    static const Symbol bodyNode(u"body");
    animation::Skeleton* head = creatureSkeleton(m_snake->head());
    // A missing head skeleton or body node leaves the anchor at the snake's position.
    if (head && posedNodeOrigin(*head, m_snake->time(), bodyNode, node)) anchor += node;
    return anchor;
}

// For example, position x 100 and length 140 put the tail at x -40, whatever the scale.
math::Vector3D SnakeBody::tailAnchor() const { return m_snake->position() - math::Vector3D(m_length, 0.0f, 0.0f); }

void SnakeBody::resetBody() {
    const math::Vector3D head = headAnchor();
    // The difference is divided by seven, so atom 0 lands on the head anchor and atom 7 exactly on
    // the tail anchor.
    const math::Vector3D step = scaledBy(tailAnchor() - head, 1.0f / static_cast<float>(ATOM_COUNT - 1));
    for (unsigned i = 0; i < ATOM_COUNT; ++i)
        m_structure.atom(i)->placeAt(head + scaledBy(step, static_cast<float>(i)));
    m_headPin->point = head;
    m_tailPin->point = tailAnchor();
    updateCurve();
}

void SnakeBody::update(float dt) {
    // The pins move before the physics step, so the step pulls the atoms towards this frame's
    // anchors.
    m_headPin->point = headAnchor();
    m_tailPin->point = tailAnchor();
    m_structure.update(CREATURE_REFERENCE_STEP, dt);
    updateCurve();
}

void SnakeBody::updateCurve() { setCurveThroughAtoms(m_curve, m_structure); }

}  // namespace game
