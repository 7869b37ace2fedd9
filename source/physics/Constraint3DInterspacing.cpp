/*
 * Separates this structure's atoms from another structure's by running solveStick on every cross
 * pair, which is other.numAtoms times structure.numAtoms calls per pass.
 */
#include "physics/Constraint3DInterspacing.h"

#include "math/Atom3D.h"
#include "math/Structure3D.h"
#include "physics/Constraint3DStick.h"

namespace physics {

Symbol Constraint3DInterspacing::name() const {
    static const Symbol NAME(u"interspacing");
    return NAME;
}

void Constraint3DInterspacing::apply(Structure3D& structure) {
    // A null other structure makes this a no-op.
    if (!other) return;
    for (unsigned i = 0; i < other->numAtoms(); ++i) {
        Atom3D& p = *other->atom(i);
        for (unsigned j = 0; j < structure.numAtoms(); ++j) {
            Atom3D& q = *structure.atom(j);
            solveStick(p, q, p.radius + q.radius, mode);
        }
    }
}

}  // namespace physics
