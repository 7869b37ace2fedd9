/*
 * Writes the point into the atom's position on each pass.
 */
#include "physics/Constraint2DPin.h"

#include "math/Atom2D.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DPin::name() const {
    static const Symbol NAME(u"pin");
    return NAME;
}

void Constraint2DPin::apply(Structure2D& structure) {
    Atom2D& a = *structure.atomAt(atom);
    // Unlike Constraint3DPin, this leaves a pinned atom where it is.
    if (!a.pinned) a.position = point;
}

}  // namespace physics
