#pragma once
// Orientation of three points as a whole number: the cross product
// (b - a) x (c - a), positive when c lies to the left of a -> b in a y-up frame.
//
// The value is truncated toward zero, so a cross product strictly between -1
// and 1 counts as 0 (the point lies on the line). Values beyond the 32-bit range
// keep their sign (they saturate); NaN gives 0.

#include <cstdint>

#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math {

std::int32_t orient2D(const Vector2D& a, const Vector2D& b, const Vector2D& c);
// The same in the ground plane: z in place of y, y ignored.
std::int32_t orientXZ(const Vector3D& a, const Vector3D& b, const Vector3D& c);

}  // namespace math
