/*
 * Places the atom straight on the line from atom a towards atom b, overwriting its position on
 * each pass.
 */
#include "physics/Constraint2DAtomLine.h"

#include "math/Atom2D.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DAtomLine::name() const {
    static const Symbol NAME(u"atomLine");
    return NAME;
}

void Constraint2DAtomLine::apply(Structure2D& structure) {
    Atom2D& moved = *structure.atomAt(atom);
    if (moved.pinned) return;
    const math::Vector2D& from = structure.atomAt(a)->position;
    math::Vector2D along = structure.atomAt(b)->position - from;
    along *= t;
    // Scaling before the rotation makes rotate pivot about atom a; an angle of 0 skips the call.
    if (angle != 0.0f) along.rotate(angle);
    moved.position = from + along;
}

}  // namespace physics
