#pragma once
// math::Plane: a point on the plane and a normal. The normal is unit length
// only where a constructor or normalize made it so; every query uses it as it
// stands.
//
// Script form: a dictionary with "point" and "normal" (normalised on reading).
// Binary form: point, normal, six little-endian floats.

#include <cstdio>

#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}

namespace math {

class Segment;

class Plane {
public:
    // Through the origin, normal (0, 1, 0).
    Plane() : normal(0.0f, 1.0f, 0.0f) {}
    // Stores both as given.
    Plane(const Vector3D& point_, const Vector3D& normal_) : point(point_), normal(normal_) {}
    // Through a, b and c: point a, normal (b - a) x (c - a), not normalised.
    Plane(const Vector3D& a, const Vector3D& b, const Vector3D& c);

    // A zero normal stays zero.
    void normalize() { normal.normalize(); }
    // d = normal . point.
    float constant() const;
    // The plane as a x + b y + c z = d.
    void equation(float& a, float& b, float& c, float& d) const;
    // (p - point) . normal, computed and returned in double precision.
    double distanceTo(const Vector3D& p) const;
    // normal . p - d, as a float; positive on the side the normal points to.
    float signedDistance(const Vector3D& p) const;
    // p moved along the normal by its signed distance: the foot of p on a plane
    // with a unit normal.
    Vector3D project(const Vector3D& p) const;

    // The intersection tests below are defined in math/Intersection.cpp.

    // Where the line through p along dir meets the plane: p itself (t = 0)
    // when p lies exactly on it, else p + dir t (t may be negative). False,
    // nothing written, when dir is parallel to the plane.
    bool intersectLine(const Vector3D& p, const Vector3D& dir, Vector3D& point, float& t) const;
    // Where the line through the segment meets the plane, with t = 0 at start
    // and 1 at end. True for any t: a caller that needs a hit within the
    // segment checks 0 <= t <= 1. False, nothing written, when parallel.
    bool intersectSegment(const Segment& segment, Vector3D& point, float& t) const;

    // Reads "point", then "normal"; a normal read is normalised. An absent key
    // leaves its member unchanged.
    void read(const bang::Dictionary& dictionary);
    // Always both "point" and "normal".
    void write(bang::Dictionary& dictionary) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 24 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Vector3D point;
    Vector3D normal;
};

// The height above (p.x, p.z) of the plane through q with normal n, into y.
// False, y untouched, when the plane is vertical (n.y is 0).
bool planeHeightAt(const Vector3D& p, const Vector3D& q, const Vector3D& n, float& y);

}  // namespace math
