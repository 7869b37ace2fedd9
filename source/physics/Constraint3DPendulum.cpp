/*
 * Projects the atom onto the sphere of the given length around the anchor, then may force it below
 * the anchor.
 */
#include "physics/Constraint3DPendulum.h"

#include <cmath>

#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace physics {

Symbol Constraint3DPendulum::name() const {
    static const Symbol NAME(u"pendulum");
    return NAME;
}

void Constraint3DPendulum::apply(Structure3D& structure) {
    Atom3D& a = *structure.atom(atom);
    if (a.pinned) return;
    math::Vector3D offset = a.position - anchor;
    const float distanceSquared = offset.dot(offset);
    if (!distanceModeActs(mode, length * length, distanceSquared)) return;
    if (distanceSquared == 0.0f) {
        // A coincident atom is sent up by the length, the opposite of the 2D pendulum's downward
        // choice.
        offset.set(0.0f, length, 0.0f);
    } else {
        offset *= length / std::sqrt(distanceSquared);
    }
    if (below && offset.y >= 0.0f) offset.y = -0.0001f;
    a.position = anchor + offset;
}

}  // namespace physics
