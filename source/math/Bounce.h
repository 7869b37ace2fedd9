#pragma once
// physics::Bounce: what happened when a collision shape bounced an atom: the
// shape, the structure and the atom, the atom's velocity before and after, the
// contact normal and how far the shape moved it. The speeds and the angle are
// filled by measure(), which the response calls only when the structure has
// bounce listeners.

#include <cstdint>

#include "math/Vector3D.h"

namespace physics {

class Structure3D;
class WorldGeometry;

class Bounce {
public:
    // The three given, everything else zero.
    Bounce(WorldGeometry* geometry_, Structure3D* structure_, std::uint32_t atomIndex_);

    // incomingSpeed and outgoingSpeed are the lengths of the two velocities;
    // angle is the angle in degrees between their directions (0 when either is
    // the zero vector).
    void measure();

    WorldGeometry* geometry;
    Structure3D* structure;
    std::uint32_t atomIndex;
    math::Vector3D incoming;
    math::Vector3D outgoing;
    // Unit normal of the contact.
    math::Vector3D normal;
    float depth = 0.0f;
    float incomingSpeed = 0.0f;
    float outgoingSpeed = 0.0f;
    float angle = 0.0f;
};

}  // namespace physics
