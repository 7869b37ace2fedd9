/*
 * Sets the atom's position by linear interpolation from atom a to atom b; unlike the 2D version,
 * there is no rotation angle.
 */
#include "physics/Constraint3DAtomLine.h"

#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace physics {

Symbol Constraint3DAtomLine::name() const {
    static const Symbol NAME(u"atomLine");
    return NAME;
}

void Constraint3DAtomLine::apply(Structure3D& structure) {
    Atom3D& moved = *structure.atom(atom);
    if (moved.pinned) return;
    const math::Vector3D& from = structure.atom(a)->position;
    math::Vector3D along = structure.atom(b)->position - from;
    // A t of 0 puts the atom on a, and a t of 1 puts it on b.
    along *= t;
    moved.position = from + along;
}

}  // namespace physics
