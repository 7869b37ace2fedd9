#pragma once
// pirates::Target: the collision volumes of everything a shot can hit (the
// raft, the ships, the floating ammunition barrels): spheres and capsules in
// world coordinates. The base has neither.

#include "math/Capsule.h"
#include "math/Sphere.h"
#include "math/Vector3D.h"

namespace math {
class Segment;
}

namespace pirates {

class Target {
public:
    virtual int sphereCount() const { return 0; }
    virtual math::Sphere sphere(int index) const;
    virtual int capsuleCount() const { return 0; }
    virtual math::Capsule capsule(int index) const;

    // The mean of the sphere centres and of both ends of every capsule (each
    // capsule counting twice); the zero vector without either.
    math::Vector3D center() const;
    // A zero-radius capsule along the segment overlaps one of the volumes.
    bool touchesSegment(const math::Segment& segment) const;
    // The capsule overlaps one of the volumes.
    bool overlapsCapsule(const math::Capsule& capsule) const;

protected:
    Target() = default;
    Target(const Target&) = default;
    Target& operator=(const Target&) = default;
    // Never deleted through this interface.
    ~Target() = default;
};

}  // namespace pirates
