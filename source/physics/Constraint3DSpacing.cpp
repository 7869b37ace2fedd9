/*
 * Runs solveStick on each pair in the range, with the sum of the two radii as the length, so
 * heavier atoms move less.
 */
#include "physics/Constraint3DSpacing.h"

#include "math/Atom3D.h"
#include "math/Structure3D.h"
#include "physics/Constraint3DStick.h"

namespace physics {

Symbol Constraint3DSpacing::name() const {
    static const Symbol NAME(u"spacing");
    return NAME;
}

void Constraint3DSpacing::apply(Structure3D& structure) {
    for (unsigned i = first; i < last; ++i) {
        Atom3D& a = *structure.atom(i);
        // The j > i test guards against wrap-around when last is the largest unsigned.
        for (unsigned j = i + 1; j <= last && j > i; ++j) {
            Atom3D& b = *structure.atom(j);
            solveStick(a, b, a.radius + b.radius, mode);
        }
    }
}

}  // namespace physics
