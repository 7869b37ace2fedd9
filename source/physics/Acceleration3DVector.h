#pragma once
// physics::Acceleration3DVector: the same acceleration for every atom
// (gravity, a steady wind).

#include "math/Acceleration3D.h"
#include "math/Vector3D.h"

namespace physics {

class Acceleration3DVector : public Acceleration3D {
public:
    explicit Acceleration3DVector(const math::Vector3D& vector_) : vector(vector_) {}

    void apply(Structure3D& structure) override;

    math::Vector3D vector;
};

}  // namespace physics
