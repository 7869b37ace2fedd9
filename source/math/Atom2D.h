#pragma once
// physics::Atom2D: a point mass of a 2D structure (ropes, chains and other
// flat bodies), stepped by Verlet integration. Its velocity is position minus
// previousPosition, per step.

#include <cstdint>

#include "math/Vector2D.h"

namespace physics {

class Atom2D {
public:
    Atom2D() = default;

    // previousPosition = position - velocity.
    void setVelocity(const math::Vector2D& velocity);

    math::Vector2D position;
    math::Vector2D previousPosition;
    // The position reached by the last integration step.
    math::Vector2D lastPosition;
    // gravity * accelerationFactor * squared step, written before integration.
    math::Vector2D stepAcceleration;
    float accelerationFactor = 1.0f;
    // Factor on the atom's share of a stick constraint's correction.
    float constraintShare = 1.0f;
    // The structure's drag, copied into every atom.
    float drag = 1.0f;
    // An extra velocity factor for the next step (negative counts as 0), reset
    // to 1 after each step.
    float stepDamping = 1.0f;
    // A spacing constraint keeps two atoms at least the sum of their radii apart.
    float radius = 0.0f;
    // 1 for a fixed atom.
    std::uint32_t pinned = 0;
};

}  // namespace physics
