#pragma once
// physics::Constraint3DInterspacing: keeps the atoms of this structure and of
// another one apart by the sums of their radii ("interspacing"): a stick
// between every atom of the other structure and every atom of this one.

#include "math/Constraint3D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint3DInterspacing : public Constraint3D {
public:
    // The other structure is not owned.
    Constraint3DInterspacing(Structure3D* other_, DistanceMode mode_ = DistanceMode::atLeast)
        : other(other_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure3D& structure) override;

    Structure3D* other;
    DistanceMode mode;
};

}  // namespace physics
