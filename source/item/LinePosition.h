#pragma once
// item::LinePosition: a place on an attach line, the segment and the fraction
// along it (0 at the segment's first point, 1 at its second). The point at the
// line's last point is the last segment at fraction 1.

#include <cstdint>

namespace item {

struct LinePosition {
    std::int32_t segment = 0;
    float fraction = 0.0f;

    bool operator==(const LinePosition& other) const = default;
};

}  // namespace item
