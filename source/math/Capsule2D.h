#pragma once
// math::Capsule2D: every point of the plane within `radius` of the segment from
// `start` to `end`; the flat counterpart of math::Capsule for the 2D constraint.

#include "math/Vector2D.h"

namespace math {

class Capsule2D {
public:
    Capsule2D() = default;
    Capsule2D(const Vector2D& start_, const Vector2D& end_, float radius_)
        : start(start_), end(end_), radius(radius_) {}

    Vector2D start;
    Vector2D end;
    float radius = 0.0f;
};

}  // namespace math
