#pragma once
// math::Box: an axis-aligned box given by its centre and its half sizes
// (extents). Its corners are center - extents and center + extents.
//
// Script form: a dictionary with "center" and "extents".
// Binary form: center, extents, six little-endian floats.

#include <cstdio>

#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}

namespace math {

class Sphere;

class Box {
public:
    Box() = default;
    Box(const Vector3D& center_, const Vector3D& extents_) : center(center_), extents(extents_) {}

    void setExtents(const Vector3D& extents_) { extents = extents_; }
    Vector3D minimum() const { return center - extents; }
    Vector3D maximum() const { return center + extents; }

    // Grows the box to the smallest box holding both it and the argument.
    void include(const Vector3D& point);
    void include(const Sphere& sphere);
    void include(const Box& box);

    // Strictly inside on all three axes: a point on a face is outside.
    bool contains(const Vector3D& point) const;
    // Boxes that share a face intersect.
    bool intersects(const Box& other) const;
    // The sphere reaches strictly into the box: touching does not count.
    bool intersects(const Sphere& sphere) const;
    // Squared distance from the point to the box; 0 inside.
    float distanceSquared(const Vector3D& point) const;

    // Reads "center", then "extents"; an absent key leaves its member unchanged.
    void read(const bang::Dictionary& dictionary);
    // "center" and "extents", each unless the zero vector.
    void write(bang::Dictionary& dictionary) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 24 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Vector3D center;
    Vector3D extents;
};

}  // namespace math
