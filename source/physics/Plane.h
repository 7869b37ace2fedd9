#pragma once
// physics::Plane: the solid half-space behind a plane ("plane"; keys "point",
// "normal"). An atom whose centre lies less than its radius in front of the
// plane, or anywhere behind it, is put in front at exactly its radius. The
// normal is used as given (not normalised): give a unit normal.

#include "math/Plane.h"
#include "math/WorldGeometry.h"

namespace physics {

class Plane : public WorldGeometry {
public:
    // Through the origin, normal (0, 1, 0).
    Plane() = default;
    explicit Plane(const math::Plane& plane_) : plane(plane_) {}

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    bool intersectsLocalSphere(const math::Sphere& local) const override;

    math::Plane plane;
};

}  // namespace physics
