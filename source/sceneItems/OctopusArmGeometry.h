#pragma once
// game::OctopusArmGeometry ("octopusArm"): the collision shape of an octopus
// arm (game::OctopusArm): one capsule per segment between neighbouring atoms,
// its radius half the arm's width there. It follows the arm as it moves; it
// owns nothing.

#include "math/Capsule.h"
#include "math/WorldGeometry.h"

namespace game {

class OctopusArm;

class OctopusArmGeometry : public physics::WorldGeometry {
public:
    explicit OctopusArmGeometry(OctopusArm* arm);

    Symbol typeName() const override;
    bool isRounded() const override;
    // Pushed out of each segment capsule in turn.
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    // The arm's length.
    float extent() const override;
    bool intersectsLocalSphere(const math::Sphere& sphere) const override;
    bool intersectsLocalCapsule(const math::Capsule& capsule) const override;

    // Segment i (0 to 8) in the shape's own frame.
    math::Capsule segment(unsigned i) const;
    OctopusArm* arm() const { return m_arm; }

private:
    OctopusArmGeometry(const OctopusArmGeometry& other) = default;

    OctopusArm* m_arm;
};

}  // namespace game
