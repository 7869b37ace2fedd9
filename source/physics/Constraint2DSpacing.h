#pragma once
// physics::Constraint2DSpacing: keeps the atoms first..last apart by the sums
// of their radii ("spacing"): a stick on every pair i < j, pairs in increasing
// i, then j.

#include "physics/Constraint2D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint2DSpacing : public Constraint2D {
public:
    Constraint2DSpacing(unsigned first_, unsigned last_, DistanceMode mode_ = DistanceMode::atLeast)
        : first(first_), last(last_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned first;
    unsigned last;
    DistanceMode mode;
};

}  // namespace physics
