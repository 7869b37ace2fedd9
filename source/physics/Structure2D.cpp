/*
 * Holds a flat structure's atoms in an owned array and its constraints in an owned list, deleted
 * with the structure. It reads the atom count, the iteration count and the drag from a dictionary.
 * Each update integrates the atoms with a position-based (Verlet) step and then runs repeated
 * passes over the constraints.
 */
#include "physics/Structure2D.h"

#include "bang/Lookup.h"
#include "misc/Log.h"
#include "physics/Constraint2D.h"

namespace physics {

namespace {

// More atoms than any flat structure needs: a count beyond it in data is taken
// for a mistake.
constexpr unsigned MAX_ATOMS_READ = 65536;

const Symbol& numAtomsKey() {
    static const Symbol key(u"numAtoms");
    return key;
}
const Symbol& numConstraintIterationsKey() {
    static const Symbol key(u"numConstraintIterations");
    return key;
}
const Symbol& dragKey() {
    static const Symbol key(u"drag");
    return key;
}

}  // namespace

Structure2D::~Structure2D() { deleteConstraints(); }

void Structure2D::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::Structure2D::read";
    unsigned count = 0;
    if (bang::lookup(dictionary, numAtomsKey(), bang::TYPE_NUM, count, reader)) {
        if (count <= MAX_ATOMS_READ) {
            // setNumAtoms replaces every atom, so earlier positions are lost.
            setNumAtoms(count);
        } else {
            logReportf(u"physics::Structure2D::read: numAtoms %u is more than %u; the atoms are left as they were",
                       count, MAX_ATOMS_READ);
        }
    }
    bang::lookup(dictionary, numConstraintIterationsKey(), bang::TYPE_NUM, numConstraintIterations, reader);
    // Read after the atoms, so a new drag also overwrites the old value that setNumAtoms just gave
    // the new atoms.
    if (bang::lookup(dictionary, dragKey(), bang::TYPE_NUM, drag, reader)) {
        for (unsigned i = 0; i < m_numAtoms; ++i) m_atoms[i].drag = drag;
    }
}

void Structure2D::setNumAtoms(unsigned n) {
    // The old atoms are freed first; n of 0 leaves no array and a count of 0.
    m_atoms.reset();
    m_numAtoms = 0;
    if (n == 0) return;
    m_atoms.reset(new Atom2D[n]);
    m_numAtoms = n;
    for (unsigned i = 0; i < n; ++i) m_atoms[i].drag = drag;
}

void Structure2D::addConstraint(Constraint2D* constraint) { m_constraints.put(constraint); }

void Structure2D::deleteConstraints() {
    while (!m_constraints.isEmpty()) delete m_constraints.pop();
    m_constraints.deallocate();
}

void Structure2D::update(float step) {
    // Acceleration times the step squared is the position change it adds; for example, gravity
    // -10, factor 1 and step 0.1 give -0.1.
    const float stepSquared = step * step;
    for (unsigned i = 0; i < m_numAtoms; ++i) {
        Atom2D& atom = m_atoms[i];
        atom.stepAcceleration = gravity;
        atom.stepAcceleration *= atom.accelerationFactor * stepSquared;
    }
    for (unsigned i = 0; i < m_numAtoms; ++i) {
        Atom2D& atom = m_atoms[i];
        if (atom.pinned) continue;
        // A damping of zero or below stops the atom's carried velocity for this step.
        const float damping = atom.stepDamping > 0.0f ? atom.stepDamping : 0.0f;
        math::Vector2D velocity = atom.position - atom.previousPosition;
        velocity *= atom.drag * damping;
        velocity += atom.stepAcceleration;
        atom.previousPosition = atom.position;
        atom.position += velocity;
        // Damping lasts a single step: it goes back to 1 after use, while pinned atoms keep
        // theirs.
        atom.lastPosition = atom.position;
        atom.stepDamping = 1.0f;
    }
    // Each pass runs every constraint once in list order, so later constraints see the moves of
    // earlier ones.
    for (unsigned pass = 0; pass < numConstraintIterations; ++pass)
        for (Constraint2D* constraint : m_constraints) constraint->run(*this);
}

}  // namespace physics
