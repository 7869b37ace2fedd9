/*
 * Holds the mass-weighted 3D stick solver used by rope, spacing and interspacing, and the stick
 * constraint that calls it once per pass.
 */
#include "physics/Constraint3DStick.h"

#include <cmath>

#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace physics {

bool solveStick(Atom3D& a, Atom3D& b, float length, DistanceMode mode) {
    if (a.pinned || b.pinned) return false;
    math::Vector3D d = b.position - a.position;
    const float distanceSquared = d.dot(d);
    if (!distanceModeActs(mode, length * length, distanceSquared)) return false;
    // Coincident atoms keep d at zero, so nothing moves, yet true is returned.
    if (distanceSquared != 0.0f) {
        const float distance = std::sqrt(distanceSquared);
        d *= (length - distance) / distance;
    }
    const float massSum = a.mass + b.mass;
    // Example: masses 1 and 3, length 2 and atoms 4 apart give a share of 0.25; a moves 1.5 and b
    // moves 0.5 inwards, reaching 2 in one pass. Two massless atoms split the move evenly.
    const float share = massSum != 0.0f ? a.mass / massSum : 0.5f;
    math::Vector3D moveA = d;
    moveA *= 1.0f - share;
    a.position -= moveA;
    d *= share;
    b.position += d;
    return true;
}

Symbol Constraint3DStick::name() const {
    static const Symbol NAME(u"stick");
    return NAME;
}

void Constraint3DStick::apply(Structure3D& structure) {
    solveStick(*structure.atom(a), *structure.atom(b), length, mode);
}

}  // namespace physics
