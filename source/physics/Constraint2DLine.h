#pragma once
// physics::Constraint2DLine: puts an atom that is not pinned at the fraction
// t of the way from a point to another atom ("line").

#include "math/Vector2D.h"
#include "physics/Constraint2D.h"

namespace physics {

class Constraint2DLine : public Constraint2D {
public:
    Constraint2DLine(unsigned atom_, unsigned other_, const math::Vector2D& point_, float t_)
        : atom(atom_), other(other_), point(point_), t(t_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned atom;
    unsigned other;
    math::Vector2D point;
    float t;
};

}  // namespace physics
