/*
 * Moves one atom along the line to a fixed anchor, by a share of its distance from the rest
 * length.
 */
#include "physics/Constraint2DSpring.h"

#include "math/Atom2D.h"
#include "physics/Structure2D.h"

namespace physics {

Symbol Constraint2DSpring::name() const {
    static const Symbol NAME(u"spring");
    return NAME;
}

void Constraint2DSpring::apply(Structure2D& structure) {
    Atom2D& a = *structure.atomAt(atom);
    if (a.pinned) return;
    math::Vector2D r = a.position - anchor;
    if (r.x == 0.0f && r.y == 0.0f) r.set(restLength, 0.0f);
    const float distance = r.length();
    if (distance == 0.0f || !distanceModeActs(mode, restLength, distance)) return;
    // Example: rest length 2, stiffness 0.5, share 1 and an atom at (4, 0) from the anchor: it
    // moves by (-1, 0), to distance 3.
    r *= -stiffness * (distance - restLength) * a.constraintShare / distance;
    a.position += r;
}

}  // namespace physics
