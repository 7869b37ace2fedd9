#pragma once
// physics::Capsule: a solid capsule that keeps atoms outside ("capsule"; keys
// "radius", "start", "end"): each atom is pushed away from the nearest point
// of the capsule's segment.

#include "math/Capsule.h"
#include "math/WorldGeometry.h"

namespace physics {

class Capsule : public WorldGeometry {
public:
    // Both ends (0, 0, 0), radius 0.
    Capsule() = default;
    explicit Capsule(const math::Capsule& capsule_) : capsule(capsule_) {}

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;
    bool isRounded() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    // The largest |c| + radius over the six coordinates of the two ends, at
    // least 0.
    float extent() const override;
    bool intersectsLocalSphere(const math::Sphere& local) const override;
    bool intersectsLocalCapsule(const math::Capsule& local) const override;

    math::Capsule capsule;
};

}  // namespace physics
