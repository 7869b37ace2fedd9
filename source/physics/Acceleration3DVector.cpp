/*
 * Adds the one stored vector to the acceleration of every atom, with no pinned or mass check.
 */
#include "physics/Acceleration3DVector.h"

#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace physics {

void Acceleration3DVector::apply(Structure3D& structure) {
    for (unsigned i = 0; i < structure.numAtoms(); ++i) structure.atom(i)->acceleration += vector;
}

}  // namespace physics
