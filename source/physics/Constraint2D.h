#pragma once
// physics::Constraint2D: a rule that moves atoms of a physics::Structure2D,
// run numConstraintIterations times per step after the integration. Atoms are
// named by their index; a constraint that involves a pinned atom does
// nothing to it.

#include "misc/Symbol.h"

namespace physics {

class Structure2D;

class Constraint2D {
public:
    Constraint2D() = default;
    Constraint2D(const Constraint2D&) = delete;
    Constraint2D& operator=(const Constraint2D&) = delete;
    virtual ~Constraint2D();

    virtual Symbol name() const = 0;
    virtual void apply(Structure2D& structure) = 0;

    // apply, only when enabled.
    void run(Structure2D& structure) {
        if (enabled) apply(structure);
    }

    bool enabled = true;
};

}  // namespace physics
