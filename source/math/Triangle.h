#pragma once
// math::Triangle: a triangle of a height-map cell: the grid vertices its
// corners come from, the corners, the outward normals of its edges in the
// ground (x-z) plane as the height map gives them, and its face normal.
//
// Binary form: the three grid points (two 32-bit integers each), the three
// corners, the three edge normals and the face normal, little-endian, 96 bytes.

#include <cstdio>

#include "math/Point.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math {

class Triangle {
public:
    // All members zero.
    Triangle() = default;

    // faceNormal = normalised (corner[2] - corner[1]) x (corner[0] - corner[1]).
    void computeFaceNormal();
    // The point lies on the inner side of, or on, each of the three planes
    // standing on the edges along the face normal. Its distance from the
    // triangle's own plane plays no part.
    bool contains(const Vector3D& p) const;
    // Where the ray from `start` along the unit `direction` meets the triangle,
    // no farther than |end - start|. A ray parallel to the face never hits.
    bool intersectRay(const Vector3D& start, const Vector3D& end, const Vector3D& direction, Vector3D& hit) const;
    // (p - corner[0]) . faceNormal >= 0.
    bool isAbove(const Vector3D& p) const;
    // The triangle's shadow on the ground and the circle (centre given as
    // (x, z)) overlap; touching counts.
    bool overlapsCircleXZ(const Vector2D& center, float radius) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 96 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Point gridPoint[3];
    Vector3D corner[3];
    Vector2D edgeNormal[3];
    Vector3D faceNormal;
};

}  // namespace math
