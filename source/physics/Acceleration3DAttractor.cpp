/*
 * Pulls every atom of a structure toward a point with an inverse-square acceleration scaled by
 * strength.
 */
#include "physics/Acceleration3DAttractor.h"

#include <cmath>

#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace physics {

void Acceleration3DAttractor::apply(Structure3D& structure) {
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        Atom3D& atom = *structure.atom(i);
        math::Vector3D toPoint = point - atom.position;
        const float distanceSquared = toPoint.lengthSquared();
        // An atom exactly at the point is skipped, which avoids a division by zero.
        if (distanceSquared == 0.0f) continue;
        const float distance = std::sqrt(distanceSquared);
        // Dividing by the distance cubed both normalizes the vector and applies 1/d². At distance
        // 2 with strength 8, the added length is 2.
        toPoint *= strength / (distance * distanceSquared);
        atom.acceleration += toPoint;
    }
}

}  // namespace physics
