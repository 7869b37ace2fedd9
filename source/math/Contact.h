#pragma once
// math::Contact: what a collision test reports. The normal points from the
// first shape towards the second, the direction in which the second must move
// to separate; the depth is how far it must move (0 or more).

#include "math/Vector3D.h"

namespace math {

class Contact {
public:
    // Normal and depth zero.
    Contact() = default;
    Contact(const Vector3D& normal_, float depth_) : normal(normal_), depth(depth_) {}

    Vector3D normal;
    float depth = 0.0f;
};

}  // namespace math
