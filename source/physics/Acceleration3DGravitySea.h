#pragma once
// physics::Acceleration3DGravitySea: gravity with buoyancy at a sea level. An
// atom is a sphere of its radius; of its mass, the mass of the water it
// displaces (density times the submerged volume) is carried by the sea:
// acceleration y = -gravity * (mass - density * V) / mass. Atoms of mass 0 get
// nothing.

#include "math/Acceleration3D.h"

namespace physics {

class Atom3D;

// The volume of the part of the atom's sphere below the sea level.
float submergedVolume(const Atom3D& atom, float seaLevel);

class Acceleration3DGravitySea : public Acceleration3D {
public:
    Acceleration3DGravitySea(float gravity_, float seaLevel_, float density_)
        : gravity(gravity_), seaLevel(seaLevel_), density(density_) {}

    void apply(Structure3D& structure) override;

    float gravity;
    float seaLevel;
    float density;
};

}  // namespace physics
