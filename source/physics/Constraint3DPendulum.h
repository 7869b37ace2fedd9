#pragma once
// physics::Constraint3DPendulum: keeps an atom at a length from an anchor
// point ("pendulum"), as the mode allows; with `below` set the atom is also
// kept under the anchor. A pinned atom is left alone.

#include "math/Constraint3D.h"
#include "math/Vector3D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Constraint3DPendulum : public Constraint3D {
public:
    Constraint3DPendulum(unsigned atom_, float length_, bool below_, const math::Vector3D& anchor_,
                         DistanceMode mode_ = DistanceMode::exact)
        : atom(atom_), anchor(anchor_), length(length_), below(below_), mode(mode_) {}

    Symbol name() const override;
    // An atom on the anchor goes straight up by the length (then below it,
    // with `below`).
    void apply(Structure3D& structure) override;

    unsigned atom;
    math::Vector3D anchor;
    float length;
    bool below;
    DistanceMode mode;
};

}  // namespace physics
