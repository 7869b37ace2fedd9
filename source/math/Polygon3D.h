#pragma once
// math::Polygon3D: a closed outline on the ground (the x-z plane of the
// world); every test uses x and z and ignores the heights.
//
// Data form: "points", an array of [x y z] arrays.
// Binary form: u32 vertex count, then x, y, z per vertex (little-endian floats).

#include <cstdint>
#include <cstdio>

#include "container/Vector.h"
#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace math {

class Polygon3D {
public:
    using Point = Vector3D;

    // As Polygon2D::read, with [x y z] elements.
    void read(const bang::Dictionary& dictionary);
    bool serialize(std::FILE* file) const;
    bool deserialize(file::BufferBinary& buffer);

    // As Polygon2D, with z in place of y.
    std::int32_t windingNumber(const Vector3D& p) const;
    bool contains(const Vector3D& p) const;
    // The distance is measured horizontally.
    bool isNear(const Vector3D& p, float distance) const;
    // The nearest outline point in the ground plane, at the height of `p`; the
    // zero vector for an empty polygon.
    Vector3D closestPoint(const Vector3D& p) const;

    container::Vector<Vector3D> m_points;
};

}  // namespace math
