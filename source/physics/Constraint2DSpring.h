#pragma once
// physics::Constraint2DSpring: pulls an atom towards a rest length from an
// anchor point ("spring"): with r = position - anchor and a = |r|, the atom
// moves by r / a * -stiffness * (a - rest length) * share. The mode compares
// the rest length with a itself. An atom on the anchor is treated as lying at
// (rest length, 0) from it; with a rest length of 0 as well it stays.

#include "math/Vector2D.h"
#include "physics/Constraint2D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint2DSpring : public Constraint2D {
public:
    Constraint2DSpring(unsigned atom_, const math::Vector2D& anchor_, float restLength_, float stiffness_,
                       DistanceMode mode_ = DistanceMode::exact)
        : atom(atom_), anchor(anchor_), restLength(restLength_), stiffness(stiffness_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned atom;
    math::Vector2D anchor;
    float restLength;
    float stiffness;
    DistanceMode mode;
};

}  // namespace physics
