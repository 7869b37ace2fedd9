#pragma once
// item::ArcFlight: the flight of something thrown into or out of a container
// item (the blender's ingredients and drink, the cauldron's flowers, the raft's
// parts): from a start to an end in a fixed time, along the straight line
// raised by sin(f * pi) times the arc's height in y at the fraction f of the
// time; at the end it lands there.

#include <cmath>

#include "math/Vector3D.h"

namespace item {

struct ArcFlight {
    ArcFlight(const math::Vector3D& start, const math::Vector3D& end, float duration, float height)
        : from(start), to(end), flightTime(duration), arcHeight(height) {}

    // Moves the flight on by dt; true in the step it lands. A landed flight stays landed.
    bool advance(float dt) {
        if (landed) return false;
        elapsed += dt;
        if (elapsed >= flightTime) landed = true;
        return landed;
    }
    // Where the flying thing is now (the end once landed).
    math::Vector3D point() const {
        if (landed) return to;
        const float f = elapsed / flightTime;
        math::Vector3D at = to - from;
        at *= f;
        at += from;
        at.y += std::sin(f * 3.14159265358979f) * arcHeight;
        return at;
    }

    math::Vector3D from;
    math::Vector3D to;
    float flightTime;
    float arcHeight;
    float elapsed = 0.0f;
    bool landed = false;
};

}  // namespace item
