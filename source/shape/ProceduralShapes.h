#pragma once
// The two shapes made in code rather than defined in data.

#include <cstdint>

namespace shape {

class Shape;

// A new grid of rows x columns vertices spanning -1 to 1 on x and y (vertex
// (i, j) is vertex columns * i + j), texture coordinates from (0, 1) at the
// lower left to (1, 0) at the upper right, and one strip per pair of
// neighbouring rows. The caller owns it. Null, with one log line, for fewer
// than two rows or columns, or more vertices than 16-bit indices reach.
Shape* makeGridShape(std::uint32_t rows, std::uint32_t columns);
// A new strip of 2n vertices from (0, 1) and (0, 0) to (1, 1) and (1, 0) with
// one strip over them in order. The caller owns it. Null, with one log line,
// for n below 2 or more vertices than 16-bit indices reach.
Shape* makeStripShape(std::uint32_t n);

}  // namespace shape
