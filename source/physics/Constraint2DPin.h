#pragma once
// physics::Constraint2DPin: holds an atom that is not pinned at a point ("pin").

#include "math/Vector2D.h"
#include "physics/Constraint2D.h"

namespace physics {

class Constraint2DPin : public Constraint2D {
public:
    Constraint2DPin(unsigned atom_, const math::Vector2D& point_) : atom(atom_), point(point_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned atom;
    math::Vector2D point;
};

}  // namespace physics
