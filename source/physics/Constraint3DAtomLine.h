#pragma once
// physics::Constraint3DAtomLine: puts an atom at the fraction t of the way
// from atom a to atom b ("atomLine"); a pinned atom stays.

#include "math/Constraint3D.h"

namespace physics {

class Constraint3DAtomLine : public Constraint3D {
public:
    Constraint3DAtomLine(unsigned atom_, unsigned a_, unsigned b_, float t_) : atom(atom_), a(a_), b(b_), t(t_) {}

    Symbol name() const override;
    void apply(Structure3D& structure) override;

    unsigned atom;
    unsigned a;
    unsigned b;
    float t;
};

}  // namespace physics
