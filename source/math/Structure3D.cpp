/*
 * Implements a point-mass structure's ownership and its step. The structure deletes its atoms,
 * constraints, accelerations and drag object, while listeners are only stored and called. update
 * runs the phases in a fixed order. Contact flags are cleared first. Accelerations are then
 * gathered and pre-scaled by the squared step, so integrate can add them straight to the Verlet
 * displacement. The drag object sets per-atom drag before integrate reads it. Constraints then
 * correct positions. The speed band comes last and rewrites previousPosition, so the next step's
 * velocity is clamped.
 */
#include "math/Structure3D.h"

#include <cmath>

#include "math/Acceleration3D.h"
#include "math/Atom3D.h"
#include "math/Constraint3D.h"
#include "math/ContactListener.h"
#include "math/Drag3D.h"

namespace physics {

Structure3D::~Structure3D() {
    deleteAtoms();
    deleteDrag();
    deleteConstraints();
    deleteAccelerations();
}

void Structure3D::bounced(Bounce& bounce) {
    // By index: a listener may add listeners while it is told.
    for (unsigned i = 0; i < m_bounceListeners.size(); ++i) m_bounceListeners.get(i)->bounced(bounce);
}

void Structure3D::setNumAtoms(unsigned n) {
    deleteAtoms();
    appendAtoms(n);
}

void Structure3D::appendAtoms(unsigned n) {
    m_atoms.reserve(m_atoms.size() + n);
    for (unsigned i = 0; i < n; ++i) m_atoms.put(new Atom3D());
}

void Structure3D::deleteAtoms() {
    for (Atom3D* atom : m_atoms) delete atom;
    m_atoms.deallocate();
}

// The caller now holds the returned atom; the structure will no longer delete it.
Atom3D* Structure3D::removeAtomAt(unsigned index) { return m_atoms.removeAt(index); }

// Unlike removeAtomAt, the atom is neither returned nor deleted, so the caller must already hold
// the pointer.
void Structure3D::removeAtom(Atom3D* atom) {
    const int index = m_atoms.indexOf(atom);
    if (index >= 0) m_atoms.removeAt(static_cast<unsigned>(index));
}

void Structure3D::freezeAll() {
    for (Atom3D* atom : m_atoms) atom->pinned = 1;
}

void Structure3D::addConstraint(Constraint3D* constraint) { m_constraints.put(constraint); }

void Structure3D::deleteConstraints() {
    for (Constraint3D* constraint : m_constraints) delete constraint;
    m_constraints.deallocate();
}

void Structure3D::addAcceleration(Acceleration3D* acceleration) { m_accelerations.put(acceleration); }

void Structure3D::deleteAccelerations() {
    for (Acceleration3D* acceleration : m_accelerations) delete acceleration;
    m_accelerations.deallocate();
}

void Structure3D::setDrag(Drag3D* drag) {
    // Without this check, passing the current drag object would delete it and then store the dead
    // pointer.
    if (drag == m_drag) return;
    delete m_drag;
    m_drag = drag;
}

void Structure3D::deleteDrag() {
    delete m_drag;
    m_drag = nullptr;
}

void Structure3D::addContactListener(ContactListener* listener) { m_contactListeners.put(listener); }

void Structure3D::addBounceListener(BounceListener* listener) { m_bounceListeners.put(listener); }

void Structure3D::notifyContact(WorldGeometry& geometry, unsigned atomIndex) {
    for (unsigned i = 0; i < m_contactListeners.size(); ++i)
        m_contactListeners.get(i)->contact(geometry, *this, atomIndex);
}

void Structure3D::update(float previousStep, float step) {
    resetAtoms();
    applyAccelerations(step);
    applyDrag();
    integrate(previousStep, step);
    satisfyConstraints();
    applyAxisBand(step);
}

void Structure3D::resetAtoms() {
    for (Atom3D* atom : m_atoms) atom->contacts = 0;
}

void Structure3D::applyAccelerations(float step) {
    // Accelerations accumulate into each atom, so every step starts them from zero.
    for (Atom3D* atom : m_atoms) atom->acceleration = math::Vector3D();
    for (Acceleration3D* acceleration : m_accelerations) {
        acceleration->runUpdate(step);
        acceleration->run(*this);
    }
    // Scaling by the squared step turns acceleration into this step's displacement: (0, -10, 0)
    // with step 0.1 and factor 1 adds (0, -0.1, 0) in integrate.
    const float stepSquared = step * step;
    for (Atom3D* atom : m_atoms) {
        atom->acceleration += pendingAcceleration;
        atom->acceleration *= atom->accelerationFactor * stepSquared;
    }
    // Cleared so the pending acceleration acts for one step only.
    pendingAcceleration = math::Vector3D();
}

void Structure3D::applyDrag() {
    if (m_drag) m_drag->run(*this);
}

void Structure3D::integrate(float previousStep, float step) {
    // The last displacement is rescaled to the new step length: previous 0.02 and step 0.01 halve
    // it; a previousStep of 0 or less uses 1.
    const float ratio = previousStep > 0.0f ? step / previousStep : 1.0f;
    for (Atom3D* atom : m_atoms) {
        if (atom->pinned) continue;
        const float retention = atom->damping * atom->drag;
        math::Vector3D velocity = atom->position - atom->previousPosition;
        // Raising retention to the step makes damping per second rather than per step: retention
        // 0.5 with step 0.1 keeps about 0.933. Exactly 1 skips pow.
        velocity *= retention == 1.0f ? ratio : ratio * std::pow(retention, step);
        velocity += atom->acceleration;
        atom->previousPosition = atom->position;
        atom->position += velocity;
    }
}

// Each extra pass moves the constraints closer to satisfied; 0 passes skips them entirely.
void Structure3D::satisfyConstraints() {
    for (unsigned pass = 0; pass < numConstraintIterations; ++pass)
        for (Constraint3D* constraint : m_constraints) constraint->run(*this);
}

void Structure3D::applyAxisBand(float step) {
    if (bandAxes == 0) return;
    const math::Vector3D on((bandAxes & AXIS_X) ? 1.0f : 0.0f, (bandAxes & AXIS_Y) ? 1.0f : 0.0f,
                            (bandAxes & AXIS_Z) ? 1.0f : 0.0f);
    // on keeps the banded axes and off keeps the others, so the two parts sum back to the full
    // velocity.
    const math::Vector3D off(1.0f - on.x, 1.0f - on.y, 1.0f - on.z);
    // Bounds are displacements per step: centre 10, width 4 and step 0.1 give 0.8 to 1.2.
    const float low = (bandCenter - bandWidth * 0.5f) * step;
    const float high = (bandCenter + bandWidth * 0.5f) * step;
    for (Atom3D* atom : m_atoms) {
        if (atom->pinned) continue;
        const math::Vector3D velocity = atom->position - atom->previousPosition;
        math::Vector3D banded = velocity;
        banded *= on;
        float speed = banded.length();
        // A zero speed leaves banded zero, so clamping speed up to low still gives a zero
        // displacement.
        if (speed > 0.0f) banded /= speed;
        if (speed < low) speed = low;
        if (speed > high) speed = high;
        banded *= speed;
        math::Vector3D kept = velocity;
        kept *= off;
        // Only previousPosition changes, so the banded velocity takes effect in the next
        // integrate.
        atom->previousPosition = atom->position - (banded + kept);
    }
}

}  // namespace physics
