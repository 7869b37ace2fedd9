/*
 * Places the atom between a fixed point and another atom.
 */
#include "physics/Constraint2DLine.h"

#include "math/Atom2D.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DLine::name() const {
    static const Symbol NAME(u"line");
    return NAME;
}

void Constraint2DLine::apply(Structure2D& structure) {
    Atom2D& a = *structure.atomAt(atom);
    if (a.pinned) return;
    math::Vector2D along = structure.atomAt(other)->position - point;
    // Example: point (0, 0), other atom at (4, 2) and t 0.25 give (1, 0.5); a t above 1 goes past
    // the other atom.
    along *= t;
    a.position = point + along;
}

}  // namespace physics
