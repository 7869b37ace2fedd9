#pragma once
// math::Segment: the straight piece from `start` to `end`. A point on it has the
// parameter 0 at `start` and 1 at `end`.
//
// Binary form: start and end, six little-endian floats. No script form.

#include <cstdio>

#include "math/Vector3D.h"

namespace math {

class Plane;
class Sphere;

class Segment {
public:
    Segment() = default;
    Segment(const Vector3D& start_, const Vector3D& end_) : start(start_), end(end_) {}

    // The point of the segment nearest to `p` and its parameter in [0, 1]. A
    // segment of zero length gives `start` and 0.
    void closestPoint(const Vector3D& p, Vector3D& point, float& t) const;

    // The intersection tests below are defined in math/Intersection.cpp.

    // The closest points of this segment and `other`: closest.start lies on
    // this segment at parameter s, closest.end on the other at parameter t.
    // Segments whose unit directions d0, d1 have |1 - (d0 . d1)^2| < 0.0001
    // count as parallel and give a pair near the middle of their overlap.
    void closestPoints(const Segment& other, Segment& closest, float& s, float& t) const;
    // The same with both lengths given by the caller.
    void closestPoints(float length, const Segment& other, float otherLength, Segment& closest, float& s,
                       float& t) const;
    // True when the sphere's centre lies nearer than its radius to the
    // segment; then `point` is the segment's point nearest to the centre.
    bool intersectsSphere(const Sphere& sphere, Vector3D& point) const;
    // Where the infinite line through start and end meets the sphere: 0, 1
    // (tangent, into point1) or 2 (into point1, then point2, in the order of
    // the line's direction). The points may lie beyond the segment's ends.
    int lineIntersectsSphere(const Sphere& sphere, Vector3D& point1, Vector3D& point2) const;
    // direction = normalised end - start; then Plane::intersectLine from start
    // along it, so t is a distance from start, not limited to the segment.
    bool intersectPlane(const Plane& plane, Vector3D& point, Vector3D& direction, float& t) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 24 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Vector3D start;
    Vector3D end;
};

}  // namespace math
