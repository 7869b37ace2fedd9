/*
 * Adds gravity, lessened by buoyancy under the sea level, to each atom's y acceleration:
 * submergedVolume gives the displaced volume as a sphere cap, and apply weighs it against the
 * atom's mass.
 */
#include "physics/Acceleration3DGravitySea.h"

#include "math/Atom3D.h"
#include "math/Sphere.h"
#include "math/Structure3D.h"

namespace physics {

float submergedVolume(const Atom3D& atom, float seaLevel) {
    const float bottom = atom.position.y - atom.radius;
    if (seaLevel <= bottom) return 0.0f;
    return math::sphereCapVolume(atom.radius, seaLevel - bottom);
}

void Acceleration3DGravitySea::apply(Structure3D& structure) {
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        Atom3D& atom = *structure.atom(i);
        if (atom.mass == 0.0f) continue;
        const float volume = submergedVolume(atom, seaLevel);
        if (volume == 0.0f) {
            atom.acceleration.y -= gravity;
        } else {
            // Example: gravity 10, mass 2, density 1 and volume 1 add -5; a displaced mass above
            // the atom's own mass lifts it.
            atom.acceleration.y -= gravity * (atom.mass - density * volume) / atom.mass;
        }
    }
}

}  // namespace physics
