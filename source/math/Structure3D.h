#pragma once
// physics::Structure3D: a body of point masses (physics::Atom3D) tied together
// by constraints, driven by accelerations and damped by a drag object, stepped
// by time-corrected Verlet integration with a fixed number of constraint
// passes. Balls, bottles, kites and their strings, fishing lines, tails, arms
// and cloth are such structures.
//
// One step (update) runs these phases in order; a world that steps several
// structures against shared shapes calls them itself:
//   resetAtoms          every atom's contact flags become 0
//   applyAccelerations  clears the atoms' accelerations, adds every enabled
//                       acceleration and the pending acceleration, scales by
//                       the atom's accelerationFactor and the squared step
//   applyDrag           the drag object sets the atoms' drag factors
//   integrate           position += (position - previous) * step / previousStep
//                       * (damping * drag) ^ step + acceleration
//   satisfyConstraints  numConstraintIterations passes over the constraints
//   applyAxisBand       the speed band
// Collision is not part of update: the owner lets each shape collide with the
// structure afterwards (physics::WorldGeometry::collideStructure).
//
// Speed band: on the axes of bandAxes (bit 1 x, bit 2 y, bit 4 z; 0 is off) the
// length of each atom's displacement per step is kept between
// (bandCenter - bandWidth / 2) * step and (bandCenter + bandWidth / 2) * step;
// a zero displacement stays zero and the other axes keep theirs.
//
// Pinned atoms (pinned = 1) are not integrated, banded, collided or moved by
// the distance constraints.
//
// The structure owns its atoms, constraints, accelerations and drag object,
// not its listeners. Contact listeners are told of every atom a shape touches;
// bounce listeners receive the record when an atom bounces, in the order they
// were added. A step allocates nothing.

#include <cstdint>

#include "container/Vector.h"
#include "math/BounceListener.h"
#include "math/Vector3D.h"

namespace physics {

class Acceleration3D;
class Atom3D;
class Constraint3D;
class ContactListener;
class Drag3D;
class WorldGeometry;

class Structure3D : public BounceListener {
public:
    // Band axis bits.
    enum : std::uint32_t { AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4 };

    Structure3D() = default;
    Structure3D(const Structure3D&) = delete;
    Structure3D& operator=(const Structure3D&) = delete;
    // Deletes the atoms, the drag object, the constraints and the accelerations.
    ~Structure3D() override;

    // Hands the record to each bounce listener in order; nothing without any.
    void bounced(Bounce& bounce) override;

    // Atoms, named by their index.
    // Deletes every atom and makes n new default ones.
    void setNumAtoms(unsigned n);
    // Adds n new default atoms after the existing ones.
    void appendAtoms(unsigned n);
    void deleteAtoms();
    Atom3D* atom(unsigned index) const { return m_atoms.get(index); }
    unsigned numAtoms() const { return m_atoms.size(); }
    // Takes the atom out (later atoms move down by one) without deleting it.
    Atom3D* removeAtomAt(unsigned index);
    // The same by pointer; nothing when the atom is not found.
    void removeAtom(Atom3D* atom);
    // Pins every atom.
    void freezeAll();

    // The structure owns what it is given.
    void addConstraint(Constraint3D* constraint);
    void deleteConstraints();
    unsigned numConstraints() const { return m_constraints.size(); }
    Constraint3D* constraint(unsigned index) const { return m_constraints.get(index); }
    void addAcceleration(Acceleration3D* acceleration);
    void deleteAccelerations();
    // Deletes the previous drag object.
    void setDrag(Drag3D* drag);
    void deleteDrag();
    Drag3D* drag() const { return m_drag; }

    void addContactListener(ContactListener* listener);
    void addBounceListener(BounceListener* listener);
    // Calls contact(geometry, *this, atomIndex) on each contact listener in order.
    void notifyContact(WorldGeometry& geometry, unsigned atomIndex);
    // Whether any bounce listener is registered: the speeds and the angle of a
    // bounce are measured only then.
    bool hasBounceListeners() const { return !m_bounceListeners.isEmpty(); }

    // One step of `step` seconds after one of `previousStep` (the framework's
    // frame step): the phases below in order.
    void update(float previousStep, float step);

    // The phases of update.
    void resetAtoms();
    void applyAccelerations(float step);
    void applyDrag();
    void integrate(float previousStep, float step);
    void satisfyConstraints();
    void applyAxisBand(float step);

    // Added to every atom's acceleration in the next step only.
    math::Vector3D pendingAcceleration;
    unsigned numConstraintIterations = 1;
    // The speed band (units per second).
    float bandCenter = 0.0f;
    float bandWidth = 0.0f;
    std::uint32_t bandAxes = 0;
    // Collision categories (physics::WorldGeometry) that are only detected,
    // that push the atoms out, and that push out with bounce.
    std::uint32_t detectMask = 0;
    std::uint32_t responseMask = 0;
    std::uint32_t bounceMask = 0;

private:
    container::Vector<Atom3D*> m_atoms;
    container::Vector<Acceleration3D*> m_accelerations;
    container::Vector<Constraint3D*> m_constraints;
    Drag3D* m_drag = nullptr;
    container::Vector<ContactListener*> m_contactListeners;
    container::Vector<BounceListener*> m_bounceListeners;
};

}  // namespace physics
