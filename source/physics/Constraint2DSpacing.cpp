/*
 * Runs solveStick2D on each pair in the range, with the sum of the two radii as the length.
 */
#include "physics/Constraint2DSpacing.h"

#include "math/Atom2D.h"
#include "physics/Constraint2DStick.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DSpacing::name() const {
    static const Symbol NAME(u"spacing");
    return NAME;
}

void Constraint2DSpacing::apply(Structure2D& structure) {
    for (unsigned i = first; i < last; ++i) {
        Atom2D& a = *structure.atomAt(i);
        // Example: first 0 and last 3 give six pairs; the j > i test guards against wrap-around
        // when last is the largest unsigned.
        for (unsigned j = i + 1; j <= last && j > i; ++j) {
            Atom2D& b = *structure.atomAt(j);
            solveStick2D(a, b, a.radius + b.radius, mode);
        }
    }
}

}  // namespace physics
