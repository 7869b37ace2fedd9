#pragma once
// physics::Constraint3DPin: holds an atom at a point ("pin"), pinned or not;
// its previous position is left as it is.

#include "math/Constraint3D.h"
#include "math/Vector3D.h"

namespace physics {

class Constraint3DPin : public Constraint3D {
public:
    Constraint3DPin(unsigned atom_, const math::Vector3D& point_) : atom(atom_), point(point_) {}

    Symbol name() const override;
    void apply(Structure3D& structure) override;

    unsigned atom;
    math::Vector3D point;
};

}  // namespace physics
