/*
 * Implements a Verlet atom's placement, mass and collision response. Because velocity is implied
 * by position minus previousPosition, the response rewrites previousPosition so that the next step
 * carries the outgoing velocity. Bounces are reported to the owning structure through the record.
 */
#include "math/Atom3D.h"

#include "math/Bounce.h"
#include "math/Sphere.h"
#include "math/Structure3D.h"

namespace physics {

namespace {

constexpr float NEAR_DISTANCE = 0.001f;
// Pushes and velocities shorter than this count as none.
constexpr float TINY = 0.0001f;

}  // namespace

void Atom3D::placeAt(const math::Vector3D& point) {
    position = point;
    previousPosition = point;
}

void Atom3D::setVelocity(const math::Vector3D& velocity) { previousPosition = position - velocity; }

float Atom3D::volume() const { return math::sphereVolume(radius); }

void Atom3D::setDensity(float density) { mass = volume() * density; }

bool Atom3D::isNear(const math::Vector3D& point) const {
    // Comparing squared lengths avoids a square root; 0.001 squared is 1e-6.
    return (point - position).lengthSquared() < NEAR_DISTANCE * NEAR_DISTANCE;
}

void Atom3D::respond(const math::Vector3D& pushed, bool bouncing, Bounce& record) {
    math::Vector3D velocity = position - previousPosition;
    const math::Vector3D push = pushed - position;
    const float depth = push.length();
    // A zero push has no direction, and the division by depth below would fail.
    if (depth == 0.0f) return;
    math::Vector3D normal = push;
    normal /= depth;

    if (push.lengthSquared() > TINY * TINY) {
        math::Vector3D against = acceleration;
        against *= -1.0f;
        if (against.dot(normal) > 0.0f) {
            // The accelerations pressed the atom into the shape: take that out
            // of the velocity, but never more than the push itself.
            against = against.projectOnto(normal);
            // Squared lengths order the same way as lengths, so this caps the correction at the
            // push itself.
            if (push.lengthSquared() < against.lengthSquared()) against = push;
            velocity += against;
        }
    }

    math::Vector3D reversed = normal;
    // reversed is minus the velocity's part along the normal, and across is what remains. Example:
    // normal (0, 1, 0), velocity (2, -3, 0), bounceFactor 0.5 and slideFactor 0.8 give reversed
    // (0, 3, 0), across (1.6, 0, 0) and outgoing (1.6, 1.5, 0).
    reversed *= -velocity.dot(normal);
    math::Vector3D across = velocity + reversed;
    across *= slideFactor;
    math::Vector3D outgoing;
    if (bouncing) {
        outgoing = reversed;
        outgoing *= bounceFactor;
    }
    outgoing += across;

    position = pushed;
    // The next step's implied velocity, position minus previousPosition, is then exactly outgoing.
    previousPosition = pushed - outgoing;

    if (!bouncing || velocity.lengthSquared() <= TINY * TINY || outgoing.lengthSquared() <= TINY * TINY) return;
    record.incoming = velocity;
    record.outgoing = outgoing;
    record.normal = normal;
    record.depth = depth;
    // Without a structure the record is filled but not reported. measure runs only when the
    // structure has bounce listeners.
    if (!record.structure) return;
    if (record.structure->hasBounceListeners()) record.measure();
    record.structure->bounced(record);
}

}  // namespace physics
