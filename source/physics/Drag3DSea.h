#pragma once
// physics::Drag3DSea: water drag below a sea level. Each atom's drag factor
// goes from 1 (dry) to `drag` (wholly under water) with the wetted share of
// its sphere's surface.

#include "math/Drag3D.h"

namespace physics {

class Atom3D;

// The area of the part of the atom's sphere below the sea level.
float wettedArea(const Atom3D& atom, float seaLevel);

class Drag3DSea : public Drag3D {
public:
    Drag3DSea(float seaLevel_, float drag_) : seaLevel(seaLevel_), drag(drag_) {}

    void apply(Structure3D& structure) override;

    float seaLevel;
    // Velocity retention per second under water.
    float drag;
};

}  // namespace physics
