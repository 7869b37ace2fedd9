#pragma once
// physics::Constraint3DStick: keeps two atoms at a length ("stick").

#include "math/Constraint3D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Atom3D;

// Moves a and b along their line to the length (as the mode allows); the
// heavier atom moves less, two massless atoms share the correction equally.
// Nothing when either atom is pinned, or when the two coincide. Returns
// whether the mode let it act.
bool solveStick(Atom3D& a, Atom3D& b, float length, DistanceMode mode);

class Constraint3DStick : public Constraint3D {
public:
    Constraint3DStick(unsigned a_, unsigned b_, float length_, DistanceMode mode_ = DistanceMode::exact)
        : a(a_), b(b_), length(length_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure3D& structure) override;

    unsigned a;
    unsigned b;
    float length;
    DistanceMode mode;
};

}  // namespace physics
