#pragma once
// physics::Constraint2DAtomLine: puts an atom that is not pinned at the
// fraction t of the way from atom a to atom b, that offset turned by `angle`
// degrees ("atomLine").

#include "physics/Constraint2D.h"

namespace physics {

class Constraint2DAtomLine : public Constraint2D {
public:
    Constraint2DAtomLine(unsigned atom_, unsigned a_, unsigned b_, float t_, float angle_ = 0.0f)
        : atom(atom_), a(a_), b(b_), t(t_), angle(angle_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned atom;
    unsigned a;
    unsigned b;
    float t;
    float angle;
};

}  // namespace physics
