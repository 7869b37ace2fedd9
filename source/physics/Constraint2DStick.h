#pragma once
// physics::Constraint2DStick: pulls two atoms towards a length ("stick").
//
// The correction avoids the square root: with d = b - a, s = d.d and l = L^2,
// a moves by -d (l / (l + s) - 0.5) share(a) and b by +d (l / (l + s) - 0.5)
// share(b). One pass does not reach the length; repeated passes approach it.
// Masses play no part.

#include "math/Vector2D.h"
#include "physics/Constraint2D.h"
#include "physics/DistanceMode.h"

namespace physics {

class Atom2D;

// The correction above, as the mode allows; nothing when either atom is
// pinned or the two coincide. Returns whether it acted.
bool solveStick2D(Atom2D& a, Atom2D& b, float length, DistanceMode mode);

class Constraint2DStick : public Constraint2D {
public:
    Constraint2DStick(unsigned a_, unsigned b_, float length_, DistanceMode mode_ = DistanceMode::exact)
        : a(a_), b(b_), length(length_), mode(mode_) {}

    Symbol name() const override;
    void apply(Structure2D& structure) override;

    unsigned a;
    unsigned b;
    float length;
    DistanceMode mode;
};

}  // namespace physics
