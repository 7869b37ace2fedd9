#pragma once
// math::Capsule: every point within `radius` of the segment from `start` to
// `end`.
//
// Script form: a dictionary with "radius", "start" and "end".
// Binary form: start, end (three floats each) and radius, little-endian.

#include <cstdio>

#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}

namespace math {

class Box;

class Capsule {
public:
    Capsule() = default;
    Capsule(const Vector3D& start_, const Vector3D& end_, float radius_)
        : start(start_), end(end_), radius(radius_) {}

    // The axis-aligned box around both end spheres.
    Box boundingBox() const;

    // Reads "radius", "start", "end"; an absent key leaves its member unchanged.
    void read(const bang::Dictionary& dictionary);
    // "radius" unless 0; "start" and "end" each unless the zero vector.
    void write(bang::Dictionary& dictionary) const;

    bool serialize(std::FILE* file) const;
    // Fewer than 28 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    Vector3D start;
    Vector3D end;
    float radius = 0.0f;
};

}  // namespace math
