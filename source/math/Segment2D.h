#pragma once
// math::Segment2D: the straight piece from `start` to `end` in the plane. A
// point on it has the parameter 0 at `start` and 1 at `end`.

#include "math/Vector2D.h"

namespace math {

class Circle;

class Segment2D {
public:
    Segment2D() = default;
    Segment2D(const Vector2D& start_, const Vector2D& end_) : start(start_), end(end_) {}

    // The point of the segment nearest to `p` and its parameter in [0, 1]. A
    // segment of zero length gives `start` and 0.
    void closestPoint(const Vector2D& p, Vector2D& point, float& t) const;

    // The closest points of this segment and `other`: closest.start lies on
    // this segment at parameter s, closest.end on the other at parameter t.
    // Segments whose directions d0, d1 (unit) have |1 - (d0 . d1)^2| < 0.0001
    // count as parallel and give a pair near the middle of their overlap.
    void closestPoints(const Segment2D& other, Segment2D& closest, float& s, float& t) const;
    // The same with both lengths given by the caller.
    void closestPoints(float length, const Segment2D& other, float otherLength, Segment2D& closest, float& s,
                       float& t) const;

    // True when the circle's centre lies nearer than its radius to the segment;
    // then `point` is the segment's point nearest to the centre.
    bool intersectsCircle(const Circle& circle, Vector2D& point) const;

    Vector2D start;
    Vector2D end;
};

}  // namespace math
