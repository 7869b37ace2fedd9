#pragma once
// physics::Acceleration3DAttractor: pulls every atom towards a point with
// strength / d^2 (d the atom's distance); an atom on the point gets nothing.

#include "math/Acceleration3D.h"
#include "math/Vector3D.h"

namespace physics {

class Acceleration3DAttractor : public Acceleration3D {
public:
    Acceleration3DAttractor(float strength_, const math::Vector3D& point_) : strength(strength_), point(point_) {}

    void apply(Structure3D& structure) override;

    float strength;
    math::Vector3D point;
};

}  // namespace physics
