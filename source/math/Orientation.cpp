#include "math/Orientation.h"

#include <cstdint>

namespace math {

namespace {

std::int32_t truncatedSign(float ax, float ay, float bx, float by, float cx, float cy) {
    const float cross = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    // A plain conversion would turn a large positive product into INT32_MIN and
    // so flip the side of a point in a large polygon.
    if (cross != cross) return 0;
    if (cross >= 2147483648.0f) return INT32_MAX;
    if (cross <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(cross);
}

}  // namespace

std::int32_t orient2D(const Vector2D& a, const Vector2D& b, const Vector2D& c) {
    return truncatedSign(a.x, a.y, b.x, b.y, c.x, c.y);
}

std::int32_t orientXZ(const Vector3D& a, const Vector3D& b, const Vector3D& c) {
    return truncatedSign(a.x, a.z, b.x, b.z, c.x, c.z);
}

}  // namespace math
