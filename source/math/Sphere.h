#pragma once
// math::Sphere: a centre and a radius. Also the sphere measures (volume, area,
// caps) used by the water and physics code.
//
// Script form: a dictionary with "center" (three numbers) and "radius".
// Binary form: centre x, y, z and radius, four little-endian floats.

#include <cstdio>

#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}

namespace math {

class Box;

class Sphere {
public:
    Sphere() = default;
    Sphere(const Vector3D& center_, float radius_) : center(center_), radius(radius_) {}
    // The sphere around a box: its centre, and half the box diagonal as radius.
    explicit Sphere(const Box& box);

    // The centres are at most r1 + r2 apart (touching spheres intersect).
    bool intersects(const Sphere& other) const;
    // The point is at most the radius from the centre (the surface counts).
    bool contains(const Vector3D& point) const;

    // Reads "radius", then "center"; an absent key leaves its member unchanged.
    void read(const bang::Dictionary& dictionary);
    // "radius" unless 0, "center" unless the zero vector.
    void write(bang::Dictionary& dictionary) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 16 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Vector3D center;
    float radius = 0.0f;
};

// 4/3 pi r^3 (computed as r (r (r 4.1887903))).
float sphereVolume(float radius);
// 4 pi r^2.
float sphereArea(float radius);
// The volume of a cap of height h (at most the diameter) of a sphere of radius r.
float sphereCapVolume(float radius, float height);
// The curved area of a cap: 2 pi r h, with h clamped to [0, 2r].
float sphereCapArea(float radius, float height);

}  // namespace math
