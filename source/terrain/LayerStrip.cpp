#include "terrain/LayerStrip.h"

#include "terrain/Grid.h"
#include "terrain/Layer.h"

namespace terrain {

void buildLayerStrip(const Grid& grid, const Layer& layer, unsigned pass, container::Vector<std::uint16_t>& indices) {
    indices.clear();
    const std::uint32_t columns = grid.columns();
    const std::uint32_t rows = grid.rows();
    if (columns < 2 || rows < 2) return;
    // 16-bit indices cannot reach the points of a larger grid (the canvas
    // reports it).
    if (static_cast<std::uint64_t>(columns) * rows > Grid::MAX_LAYER_POINTS) return;
    const unsigned wanted = pass == Layer::ABOVE_WATER ? Layer::SQUARE_DRY : Layer::SQUARE_UNDERWATER;
    auto index = [rows](std::uint32_t c, std::uint32_t r) { return static_cast<std::uint16_t>(r + c * rows); };

    bool flipped = false;
    auto addPair = [&](std::uint32_t c, std::uint32_t r) {
        if (flipped) {
            indices.put(index(c, r));
            indices.put(index(c + 1, r));
        } else {
            indices.put(index(c + 1, r));
            indices.put(index(c, r));
        }
    };

    for (std::uint32_t c = 0; c + 1 < columns; ++c) {
        // Each column pair starts as if after a left-out square, so that it is
        // joined to the one before with degenerate triangles.
        bool previousSkipped = true;
        for (std::uint32_t r = 0; r < rows; ++r) {
            const bool last = r + 1 == rows;
            const bool skipped = last ? previousSkipped
                                      : layer.testSquareState(c, r, Layer::SQUARE_HIDDEN) ||
                                            !layer.testSquareState(c, r, wanted);
            if (skipped) {
                // The far edge of the last drawn square closes the run.
                if (!previousSkipped) addPair(c, r);
                previousSkipped = true;
                continue;
            }
            if (previousSkipped && !indices.isEmpty()) {
                indices.put(indices.back());
                indices.put(flipped ? index(c, r) : index(c + 1, r));
            }
            addPair(c, r);
            previousSkipped = false;
            if (last) continue;
            const bool diagonal = grid.diagonal(c, r);
            if (diagonal != flipped) {
                indices.put(indices.get(indices.size() - 2));
                flipped = diagonal;
            }
        }
    }
}

}  // namespace terrain
