#pragma once
// physics::Constraint3DSpacing: keeps the atoms first..last apart by the sums
// of their radii ("spacing"): a stick on every pair i < j, pairs in increasing
// i, then j.

#include "math/Constraint3D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint3DSpacing : public Constraint3D {
public:
    Constraint3DSpacing(unsigned first_, unsigned last_, DistanceMode mode_ = DistanceMode::atLeast)
        : first(first_), last(last_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure3D& structure) override;

    unsigned first;
    unsigned last;
    DistanceMode mode;
};

}  // namespace physics
