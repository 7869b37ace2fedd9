#pragma once
// physics::Sphere: a solid ball that keeps atoms outside ("sphere"; keys
// "center", "radius"). An atom whose centre coincides with the ball's leaves
// along +x.

#include "math/Sphere.h"
#include "math/WorldGeometry.h"

namespace physics {

class Sphere : public WorldGeometry {
public:
    // Centre (0, 0, 0), radius 0.
    Sphere() = default;
    Sphere(const math::Vector3D& center, float radius) : sphere(center, radius) {}

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;
    bool isRounded() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    // The radius.
    float extent() const override;
    // Touching does not count.
    bool intersectsLocalSphere(const math::Sphere& local) const override;
    bool intersectsLocalCapsule(const math::Capsule& local) const override;

    math::Sphere sphere;
};

}  // namespace physics
