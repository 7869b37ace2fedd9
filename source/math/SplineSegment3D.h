#pragma once
// math::SplineSegment3D: one row of a 3D spline's segment table: the arc length
// of the segment, sampled as 12 chords, the length of each chord and the box
// that holds the 13 sample points. A new record is all zero.

#include "math/Box.h"

namespace math {

struct SplineSegment3D {
    static constexpr int SAMPLES = 12;

    float length = 0.0f;
    float subLength[SAMPLES] = {};
    Box bounds;
};

}  // namespace math
