#pragma once
// physics::Constraint3DRope: a chain of sticks of one length between the
// neighbouring atoms first..last ("rope"): pairs (i - 1, i) for i from
// first + 1 to last, in order, or each pass in a new random order when
// `shuffled` is set (the run-time generator).

#include "container/Vector.h"
#include "math/Constraint3D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint3DRope : public Constraint3D {
public:
    Constraint3DRope(unsigned first_, unsigned last_, float length_, DistanceMode mode_ = DistanceMode::exact)
        : first(first_), last(last_), length(length_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure3D& structure) override;

    unsigned first;
    unsigned last;
    float length;
    DistanceMode mode;
    bool shuffled = false;

private:
    // The shuffled order's scratch list; it keeps its storage between passes.
    container::Vector<unsigned> m_order;
};

}  // namespace physics
