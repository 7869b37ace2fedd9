#pragma once
// math::Segment: the straight piece from `start` to `end`. A point on it has the
// parameter 0 at `start` and 1 at `end`.
//
// Binary form: start and end, six little-endian floats. No script form.

#include <cstdio>

#include "math/Vector3D.h"

namespace math {

class Segment {
public:
    Segment() = default;
    Segment(const Vector3D& start_, const Vector3D& end_) : start(start_), end(end_) {}

    // The point of the segment nearest to `p` and its parameter in [0, 1]. A
    // segment of zero length gives `start` and 0.
    void closestPoint(const Vector3D& p, Vector3D& point, float& t) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 24 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Vector3D start;
    Vector3D end;
};

}  // namespace math
