#include "math/LineWalker.h"

namespace math {

namespace {

std::int32_t axisSteps(std::int32_t from, std::int32_t to) {
    const std::int64_t d = static_cast<std::int64_t>(to) - from;
    const std::int64_t magnitude = d < 0 ? -d : d;
    // Ends farther apart than the integer range allows walk the longest line
    // that fits.
    return magnitude > INT32_MAX - 1 ? INT32_MAX - 1 : static_cast<std::int32_t>(magnitude);
}

}  // namespace

LineWalker::LineWalker(const Point& from, const Point& to) : x(from.x), y(from.y) {
    const std::int32_t dx = axisSteps(from.x, to.x);
    const std::int32_t dy = axisSteps(from.y, to.y);
    xStep1 = xStep2 = to.x < from.x ? -1 : 1;
    yStep1 = yStep2 = to.y < from.y ? -1 : 1;
    if (dx >= dy) {
        xStep1 = 0;
        yStep2 = 0;
        denominator = dx;
        error = dx / 2;
        numerator = dy;
        steps = dx;
    } else {
        xStep2 = 0;
        yStep1 = 0;
        denominator = dy;
        error = dy / 2;
        numerator = dx;
        steps = dy;
    }
}

Point LineWalker::next() {
    const Point current(x, y);
    // In 64 bits: error + numerator may pass the 32-bit range on very long lines.
    std::int64_t sum = static_cast<std::int64_t>(error) + numerator;
    if (sum >= denominator) {
        sum -= denominator;
        x += xStep1;
        y += yStep1;
    }
    error = static_cast<std::int32_t>(sum);
    x += xStep2;
    y += yStep2;
    ++index;
    return current;
}

}  // namespace math
