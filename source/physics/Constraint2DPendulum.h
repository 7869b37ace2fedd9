#pragma once
// physics::Constraint2DPendulum: keeps an atom at a length from an anchor
// point ("pendulum"), as the mode allows; with `below` set also under the
// anchor (y below it). An atom on the anchor goes straight down by the length.

#include "math/Vector2D.h"
#include "physics/Constraint2D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint2DPendulum : public Constraint2D {
public:
    Constraint2DPendulum(unsigned atom_, float length_, bool below_, const math::Vector2D& anchor_,
                         DistanceMode mode_ = DistanceMode::exact)
        : atom(atom_), anchor(anchor_), length(length_), below(below_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned atom;
    math::Vector2D anchor;
    float length;
    bool below;
    DistanceMode mode;
};

}  // namespace physics
