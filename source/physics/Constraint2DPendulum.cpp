/*
 * Projects the atom onto the circle of the given length around the anchor, then may force it under
 * the anchor.
 */
#include "physics/Constraint2DPendulum.h"

#include <cmath>

#include "math/Atom2D.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DPendulum::name() const {
    static const Symbol NAME(u"pendulum");
    return NAME;
}

void Constraint2DPendulum::apply(Structure2D& structure) {
    Atom2D& a = *structure.atomAt(atom);
    if (a.pinned) return;
    math::Vector2D offset = a.position - anchor;
    const float distanceSquared = offset.dot(offset);
    // The mode gets the squared length and the squared distance, so no square root is taken when
    // it does not act.
    if (!distanceModeActs(mode, length * length, distanceSquared)) return;
    if (distanceSquared == 0.0f) {
        offset.set(0.0f, -length);
    } else {
        offset *= length / std::sqrt(distanceSquared);
    }
    // Only y changes here, so a lifted atom ends slightly off the circle.
    if (below && offset.y >= 0.0f) offset.y = -0.0001f;
    a.position = anchor + offset;
}

}  // namespace physics
