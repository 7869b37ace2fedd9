/*
 * Generic bodies for any vector type that has lengthSquared, dot, scalar *= and /=, + and -, and a
 * default constructor giving zero. Zero-length inputs are special-cased throughout rather than
 * divided by.
 */
#pragma once
// The bodies math::Vector2D and math::Vector3D share: they differ only in the
// number of components, which the vector's own operators take care of.

#include "math/Numeric.h"

namespace math::vector_algorithms {

template <class Vector>
float length(const Vector& v) {
    const float squared = v.lengthSquared();
    // The exact-zero test returns 0 without calling sqrtFloat.
    if (squared == 0.0f) return 0.0f;
    return sqrtFloat(squared);
}

template <class Vector>
float normalize(Vector& v) {
    const float len = length(v);
    // A zero vector stays zero, and the 0 returned is the caller's only sign of it.
    if (len != 0.0f) v /= len;
    return len;
}

template <class Vector>
void normalizeFast(Vector& v) {
    const float squared = v.lengthSquared();
    if (squared != 0.0f) v *= inverseSqrt(squared);
}

template <class Vector>
Vector projectOnto(const Vector& v, const Vector& other) {
    const float otherSquared = other.dot(other);
    // Vector() is zero because both vector types default their members to 0.
    if (otherSquared == 0.0f) return Vector();
    Vector result = other;
    result *= v.dot(other) / otherSquared;
    return result;
}

template <class Vector>
float reflect(Vector& v, const Vector& axis) {
    const float oldLength = v.length();
    Vector q = v;
    q.normalize();
    Vector r = axis;
    r.normalize();
    Vector rc = r;
    rc *= q.dot(r);
    // rc is q's projection on the unit axis, so rc + (rc - q) mirrors q across it. For v = (0,2)
    // and axis (1,1): q = (0,1), rc = (0.5,0.5), m = (1,0); the function returns 0.707 and sets v
    // = (2,0). A zero axis leaves rc zero, so v is just reversed and 0 returned.
    Vector m = rc + (rc - q);
    m.normalize();
    const float result = m.dot(r);
    m *= oldLength;
    v = m;
    return result;
}

}  // namespace math::vector_algorithms
