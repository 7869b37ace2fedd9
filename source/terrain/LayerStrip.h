#pragma once
// The index strip a terrain layer is drawn with in one pass: a single triangle
// strip over the grid's squares, column pair by column pair (c and c + 1) and
// along the rows, with degenerate joins where squares are left out and where a
// new column pair starts.
//
// A square is left out when a later layer hides it, and in the above-water
// pass when it is not dry, in the below-water pass when it is not under water.
// The pairs of a column pair go (c + 1, r), (c, r) while the strip is
// unflipped and the other way round while flipped; after each drawn square the
// strip takes that square's diagonal (flipped for the (c + 1, r)-(c, r + 1)
// diagonal), repeating the index before the last when that turns it. The
// vertex of grid point (c, r) is r + c * rows.

#include <cstdint>

#include "container/Vector.h"

namespace terrain {

class Grid;
class Layer;

// Replaces the indices with the strip of the layer's squares for the pass
// (Layer::ABOVE_WATER or Layer::BELOW_WATER). Nothing for a grid of fewer than
// two columns or rows, or of more grid points than 16-bit indices reach.
void buildLayerStrip(const Grid& grid, const Layer& layer, unsigned pass, container::Vector<std::uint16_t>& indices);

}  // namespace terrain
