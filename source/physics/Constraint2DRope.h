#pragma once
// physics::Constraint2DRope: a chain of sticks of one length between the
// neighbouring atoms first..last ("rope"): pairs (i - 1, i) for i from
// first + 1 to last, in order.

#include "physics/Constraint2D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint2DRope : public Constraint2D {
public:
    Constraint2DRope(unsigned first_, unsigned last_, float length_, DistanceMode mode_ = DistanceMode::exact)
        : first(first_), last(last_), length(length_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned first;
    unsigned last;
    float length;
    DistanceMode mode;
};

}  // namespace physics
