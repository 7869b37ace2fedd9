#pragma once
// math::SplineSegment2D: one row of a 2D spline's segment table: the arc length
// of the segment, sampled as 12 chords, the length of each chord and the
// rectangle that holds the 13 sample points. A new record is all zero.

#include "math/Rectangle.h"

namespace math {

struct SplineSegment2D {
    static constexpr int SAMPLES = 12;

    float length = 0.0f;
    float subLength[SAMPLES] = {};
    Rectangle bounds;
};

}  // namespace math
