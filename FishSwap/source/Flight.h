#pragma once
// How the gem and the pearl fly: at t of the flight (kept within 0 and 1), x
// and z ease out from the start to the end, y eases in and out, so the flyer
// rises or sinks smoothly while it slows down across.

#include "math/Interpolation.h"
#include "math/Vector3D.h"

namespace fishSwap {

inline math::Vector3D flightPoint(const math::Vector3D& from, const math::Vector3D& to, float t) {
    t = math::clamp(t, 0.0f, 1.0f);
    return math::Vector3D(math::interpolateEaseOut(from.x, to.x, t), math::interpolateEaseInOut(from.y, to.y, t),
                          math::interpolateEaseOut(from.z, to.z, t));
}

}  // namespace fishSwap
