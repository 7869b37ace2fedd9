// The index strips terrain layers are drawn with, for crafted square states
// and diagonals.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terrain/Grid.h"
#include "terrain/Layer.h"
#include "terrain/LayerStrip.h"

namespace {

using terrain::Layer;

// A flat grid of columns x rows points whose layer has every square dry and
// nothing hidden; squares listed in `wet` are under water instead.
struct Terrain {
    Terrain(std::uint32_t columns, std::uint32_t rows) : grid(nullptr) {
        grid.resize(columns, rows, math::Vector3D(1, 1, 1));
        layer = new Layer(grid);
        grid.addLayer(layer);
        for (std::uint32_t c = 0; c + 1 < columns; ++c)
            for (std::uint32_t r = 0; r + 1 < rows; ++r) setWet(c, r, false);
    }
    void setWet(std::uint32_t c, std::uint32_t r, bool wet) {
        layer->setSquareState(c, r, Layer::SQUARE_DRY, !wet);
        layer->setSquareState(c, r, Layer::SQUARE_UNDERWATER, wet);
        layer->setSquareState(c, r, Layer::SQUARE_HIDDEN, false);
    }
    std::vector<std::uint16_t> strip(unsigned pass = Layer::ABOVE_WATER) {
        container::Vector<std::uint16_t> indices;
        terrain::buildLayerStrip(grid, *layer, pass, indices);
        return std::vector<std::uint16_t>(indices.begin(), indices.end());
    }

    terrain::Grid grid;
    Layer* layer = nullptr;
};

using Indices = std::vector<std::uint16_t>;

// Grid point (c, r) is vertex r + c * rows; each column pair runs along the
// rows, (c + 1, r) before (c, r) while unflipped.
TEST(LayerStripTest, AColumnPairOfDrawnSquaresIsOneRunOfPairs) {
    Terrain terrain(2, 3);
    EXPECT_EQ(terrain.strip(), (Indices{3, 0, 4, 1, 5, 2}));
}

TEST(LayerStripTest, EachTurnOfTheDiagonalAddsOneIndex) {
    Terrain terrain(2, 4);
    // Diagonals 1, 0, 1 along the column pair.
    terrain.grid.heightMap().setDiagonal(0, 0, true);
    terrain.grid.heightMap().setDiagonal(0, 2, true);
    // A turn after the first pair (4 repeated), back after the second (1
    // repeated) and again after the third (6 repeated); the flipped pairs put
    // (c, r) first.
    EXPECT_EQ(terrain.strip(), (Indices{4, 0, 4, 1, 5, 1, 6, 2, 6, 3, 7}));
}

TEST(LayerStripTest, ALeftOutSquareClosesTheRunAndTheNextOneRestartsIt) {
    Terrain terrain(2, 4);
    terrain.setWet(0, 1, true);
    // Square 1 is left out: its first edge (5, 1) closes the run, which goes
    // on at square 2 after the degenerate join 1, 6.
    EXPECT_EQ(terrain.strip(), (Indices{4, 0, 5, 1, 1, 6, 6, 2, 7, 3}));
    // The pass below the water draws only square 1, closed by its far edge.
    EXPECT_EQ(terrain.strip(Layer::BELOW_WATER), (Indices{5, 1, 6, 2}));
}

TEST(LayerStripTest, ALeftOutLastSquareLeavesTheClosingColumnOut) {
    Terrain terrain(2, 3);
    terrain.setWet(0, 1, true);
    EXPECT_EQ(terrain.strip(), (Indices{3, 0, 4, 1}));
}

TEST(LayerStripTest, ColumnPairsAreJoinedWithDegenerateTriangles) {
    Terrain terrain(3, 2);
    EXPECT_EQ(terrain.strip(), (Indices{2, 0, 3, 1, 1, 4, 4, 2, 5, 3}));
}

TEST(LayerStripTest, HiddenSquaresAreLeftOutOfBothPasses) {
    Terrain terrain(2, 2);
    terrain.layer->setSquareState(0, 0, Layer::SQUARE_UNDERWATER, true);
    terrain.layer->setSquareState(0, 0, Layer::SQUARE_HIDDEN, true);
    EXPECT_TRUE(terrain.strip(Layer::ABOVE_WATER).empty());
    EXPECT_TRUE(terrain.strip(Layer::BELOW_WATER).empty());
}

TEST(LayerStripTest, AGridWithoutSquaresHasNoStrip) {
    Terrain terrain(1, 5);
    EXPECT_TRUE(terrain.strip().empty());
}

}  // namespace
