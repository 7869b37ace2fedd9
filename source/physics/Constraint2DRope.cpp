/*
 * Solves a rope as successive solveStick2D calls.
 */
#include "physics/Constraint2DRope.h"

#include "math/Atom2D.h"
#include "physics/Constraint2DStick.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DRope::name() const {
    static const Symbol NAME(u"rope");
    return NAME;
}

void Constraint2DRope::apply(Structure2D& structure) {
    // Example: first 2 and last 5 solve (2,3), (3,4) and (4,5); the i > first test stops the loop
    // if first + 1 wraps around.
    for (unsigned i = first + 1; i <= last && i > first; ++i)
        solveStick2D(*structure.atomAt(i - 1), *structure.atomAt(i), length, mode);
}

}  // namespace physics
