/*
 * Derives a bounce record's two speeds and the angle between its incoming and outgoing velocities.
 */
#include "math/Bounce.h"

namespace physics {

Bounce::Bounce(WorldGeometry* geometry_, Structure3D* structure_, std::uint32_t atomIndex_)
    : geometry(geometry_), structure(structure_), atomIndex(atomIndex_) {}

void Bounce::measure() {
    incomingSpeed = incoming.length();
    outgoingSpeed = outgoing.length();
    // Avoids dividing by a zero length; the direction of a zero vector has no angle, so 0 is
    // stored.
    if (incomingSpeed == 0.0f || outgoingSpeed == 0.0f) {
        angle = 0.0f;
        return;
    }
    math::Vector3D in = incoming;
    in /= incomingSpeed;
    math::Vector3D out = outgoing;
    out /= outgoingSpeed;
    angle = in.angleBetweenUnit(out);
}

}  // namespace physics
