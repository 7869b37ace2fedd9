#pragma once
// physics::Constraint3D: a rule that moves atoms of a physics::Structure3D,
// run numConstraintIterations times per step after the integration. The kinds
// (pin, pendulum, stick, rope, spacing and the rest) are in source/physics;
// owners elsewhere derive their own. A structure owns its constraints; they
// name atoms by their index in the structure.

#include "misc/Symbol.h"

namespace physics {

class Structure3D;

class Constraint3D {
public:
    Constraint3D() = default;
    Constraint3D(const Constraint3D&) = delete;
    Constraint3D& operator=(const Constraint3D&) = delete;
    virtual ~Constraint3D();

    virtual Symbol name() const = 0;
    virtual void apply(Structure3D& structure) = 0;

    // apply, only when enabled.
    void run(Structure3D& structure) {
        if (enabled) apply(structure);
    }

    bool enabled = true;
};

}  // namespace physics
