#pragma once
// physics::Atom3D: a point mass of a 3D structure, stepped by Verlet
// integration. Its velocity is never stored: it is position minus
// previousPosition, per step.

#include <cstdint>

#include "math/Vector3D.h"

namespace physics {

class Bounce;

class Atom3D {
public:
    Atom3D() = default;

    // position = previousPosition = point: the atom rests there.
    void placeAt(const math::Vector3D& point);
    // previousPosition = position - velocity.
    void setVelocity(const math::Vector3D& velocity);
    // The volume of the collision sphere.
    float volume() const;
    // mass = volume * density.
    void setDensity(float density);
    // The point lies strictly nearer than 0.001 to the position.
    bool isNear(const math::Vector3D& point) const;

    // Applies a collision shape's answer: moves the atom to `pushed` and
    // rewrites its velocity. The part along the contact normal is reversed and
    // scaled by bounceFactor when bouncing (dropped otherwise); the part across
    // it is scaled by slideFactor. Accelerations that drove the atom into the
    // shape are first taken out of the velocity (at most the push). A bounce
    // with real velocities before and after fills the record (speeds and angle
    // only when the structure has bounce listeners) and hands it to the
    // structure. A push of length 0 changes nothing.
    void respond(const math::Vector3D& pushed, bool bouncing, Bounce& record);

    math::Vector3D position;
    math::Vector3D previousPosition;
    // Displacement added at the next step (accelerations and gravity, already
    // scaled by accelerationFactor and the squared step).
    math::Vector3D acceleration;
    float accelerationFactor = 1.0f;
    // Radius of the collision sphere.
    float radius = 1.0f;
    float mass = 1.0f;
    // The velocity is multiplied by (damping * drag) to the power of the step
    // length at each step.
    float damping = 1.0f;
    // Written each step by the structure's drag.
    float drag = 1.0f;
    // Share of the velocity along the contact normal that a bounce reverses.
    float bounceFactor = 0.0f;
    // Share of the velocity across the contact normal that a contact keeps
    // (1: no friction).
    float slideFactor = 1.0f;
    // Category flags of the shapes that moved the atom in this step.
    std::uint32_t contacts = 0;
    // 1: neither integrated nor collided.
    std::uint32_t pinned = 0;
};

}  // namespace physics
