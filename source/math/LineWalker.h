#pragma once
// math::LineWalker: the grid points of a straight line from one point to
// another (Bresenham's line with an integer error that starts at half a step).
//
//   for (math::LineWalker walk(from, to); !walk.isDone();) visit(walk.next());
//
// visits max(|dx|, |dy|) + 1 points, the first being `from` and the last `to`.

#include <cstdint>

#include "math/Point.h"

namespace math {

class LineWalker {
public:
    LineWalker(const Point& from, const Point& to);

    // The current point; then moves on to the next one.
    Point next();
    // True once every point has been returned.
    bool isDone() const { return index > steps; }

    std::int32_t index = 0;  // points returned so far
    std::int32_t x = 0;      // the next point
    std::int32_t y = 0;
    std::int32_t error = 0;
    std::int32_t denominator = 0;
    std::int32_t numerator = 0;
    std::int32_t steps = 0;  // the larger of |dx| and |dy|
    // Step taken when the error overflows (1) and on every point (2).
    std::int32_t xStep1 = 0;
    std::int32_t xStep2 = 0;
    std::int32_t yStep1 = 0;
    std::int32_t yStep2 = 0;
};

}  // namespace math
