#pragma once
// physics::Structure2D: the flat counterpart of physics::Structure3D for
// things that move in a plane (a school of fish kept apart by one spacing
// constraint). It holds one contiguous array of atoms, a gravity vector, a
// drag value and its constraints, and steps them by Verlet integration with
// numConstraintIterations constraint passes:
//   1. every atom's stepAcceleration = gravity * accelerationFactor * step^2;
//   2. every atom that is not pinned: position += (position - previous) *
//      drag * max(stepDamping, 0) + stepAcceleration; lastPosition = position;
//      stepDamping = 1;
//   3. the constraint passes, each enabled constraint in order.
//
// Dictionary form: "numAtoms", "numConstraintIterations", "drag" (numbers);
// a "numAtoms" above 65536 is logged and ignored.
// The structure owns its atoms and constraints.

#include <memory>

#include "container/Vector.h"
#include "math/Atom2D.h"
#include "math/Vector2D.h"

namespace bang {
class Dictionary;
}

namespace physics {

class Constraint2D;

class Structure2D {
public:
    // No atoms, one constraint iteration, drag 1, no gravity.
    Structure2D() = default;
    Structure2D(const Structure2D&) = delete;
    Structure2D& operator=(const Structure2D&) = delete;
    // Frees the atoms and deletes every constraint.
    ~Structure2D();

    // "numAtoms" through setNumAtoms, "numConstraintIterations", and "drag",
    // which is also copied into every atom; absent keys change nothing.
    void read(const bang::Dictionary& dictionary);

    // Replaces the atoms by n default atoms with the structure's drag.
    void setNumAtoms(unsigned n);
    unsigned numAtoms() const { return m_numAtoms; }
    Atom2D* atomAt(unsigned index) { return &m_atoms[index]; }
    const Atom2D* atomAt(unsigned index) const { return &m_atoms[index]; }

    // The structure owns what it is given.
    void addConstraint(Constraint2D* constraint);
    // Deletes from the last to the first.
    void deleteConstraints();

    // One step of `step` seconds.
    void update(float step);

    unsigned numConstraintIterations = 1;
    // Retention of the carried displacement per step, copied into the atoms.
    float drag = 1.0f;
    math::Vector2D gravity;

private:
    std::unique_ptr<Atom2D[]> m_atoms;
    unsigned m_numAtoms = 0;
    container::Vector<Constraint2D*> m_constraints;
};

}  // namespace physics
