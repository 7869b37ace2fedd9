/*
 * Holds the 2D stick solver that the rope and spacing constraints share, and the stick constraint
 * that calls it once per pass.
 */
#include "physics/Constraint2DStick.h"

#include "math/Atom2D.h"
#include "physics/Structure2D.h"

namespace physics {

bool solveStick2D(Atom2D& a, Atom2D& b, float length, DistanceMode mode) {
    if (a.pinned || b.pinned) return false;
    math::Vector2D d = b.position - a.position;
    const float distanceSquared = d.dot(d);
    const float lengthSquared = length * length;
    if (!distanceModeActs(mode, lengthSquared, distanceSquared)) return false;
    // Coincident atoms count as acted on, though nothing moves.
    if (distanceSquared == 0.0f) return true;
    // Example: length 2, atoms 4 apart and shares 0.5: the factor is 4 / 20 - 0.5 = -0.3, each
    // atom moves 0.6 inwards, and 2.8 is left.
    d *= lengthSquared / (lengthSquared + distanceSquared) - 0.5f;
    math::Vector2D moveA = d;
    moveA *= a.constraintShare;
    a.position -= moveA;
    d *= b.constraintShare;
    b.position += d;
    return true;
}

Symbol Constraint2DStick::name() const {
    static const Symbol NAME(u"stick");
    return NAME;
}

void Constraint2DStick::apply(Structure2D& structure) {
    solveStick2D(*structure.atomAt(a), *structure.atomAt(b), length, mode);
}

}  // namespace physics
