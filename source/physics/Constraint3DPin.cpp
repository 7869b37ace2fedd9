/*
 * Writes the point into the atom's position on every pass, without checking whether the atom is
 * pinned.
 */
#include "physics/Constraint3DPin.h"

#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace physics {

Symbol Constraint3DPin::name() const {
    static const Symbol NAME(u"pin");
    return NAME;
}

void Constraint3DPin::apply(Structure3D& structure) { structure.atom(atom)->position = point; }

}  // namespace physics
