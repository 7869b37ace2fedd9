// The editing grid: its style and spacing from data, snapping to the square
// and the triangular lattice, and the lines it draws.

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "sceneItems/DebugGrid.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;
using editor::Grid;

// The fixture adds nothing of its own and is used for the shared canvas and the dictionary reader.
class DebugGridTest : public SceneItemsTest {};

TEST_F(DebugGridTest, ReadsItsStyleAndSpacingAndWritesThemBack) {
    struct Case {
        const char* form;
        int style;
        float size;
    };
    // An empty form gives a triangle grid with spacing 10. An unrecognised style name gives a
    // square grid. A size of zero or below keeps the spacing of 10.
    const Case cases[] = {{"( )", Grid::TRIANGLE, 10.0f},
                          {"( style: 'square' size: 4 )", Grid::SQUARE, 4.0f},
                          {"( style: 'hexagon' )", Grid::SQUARE, 10.0f},
                          {"( style: 'triangle' size: 0 )", Grid::TRIANGLE, 10.0f},
                          {"( size: -3 )", Grid::TRIANGLE, 10.0f}};
    for (const Case& c : cases) {
        Grid grid;
        grid.read(dictionary(c.form));
        EXPECT_EQ(grid.style(), c.style) << c.form;
        EXPECT_EQ(grid.size(), c.size) << c.form;
    }
    // A default grid writes its style back as the symbol 'triangle' and its size as the number 10.
    Grid grid;
    bang::Dictionary written;
    grid.write(written);
    Symbol style;
    float size = 0.0f;
    ASSERT_TRUE(bang::lookup(written, Symbol(u"style"), bang::TYPE_SYMBOL, style));
    ASSERT_TRUE(bang::lookup(written, Symbol(u"size"), bang::TYPE_NUM, size));
    EXPECT_EQ(style, Symbol(u"triangle"));
    EXPECT_EQ(size, 10.0f);
    // A style code outside the known ones has no name and gives the empty symbol.
    EXPECT_EQ(Grid::styleName(7), Symbol::empty());
}

TEST_F(DebugGridTest, PointsSnapToTheLattice) {
    struct Case {
        int style;
        math::Vector2D point;
        math::Vector2D snapped;
    };
    // Square points go to the nearest multiple of 10, so 14 → 10, and a tie goes down, so -15 →
    // -20. Triangular rows are 8.66 apart, and row 1 is shifted by half the spacing, so x = 3
    // snaps to 5. Row 2 and row -1 are not shifted, so 12 → 10 and 3 → 0.
    const Case cases[] = {
        {Grid::SQUARE, {14, 3}, {10, 0}},
        {Grid::SQUARE, {-15, 25}, {-20, 20}},   // halves go down
        {Grid::TRIANGLE, {3, 8.66f}, {5, 8.66f}},
        {Grid::TRIANGLE, {3, -8.66f}, {0, -8.66f}},   // negative rows are not shifted
        {Grid::TRIANGLE, {12, 17.32f}, {10, 17.32f}},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.setStyle(c.style);
        const math::Vector2D snapped = grid.snap(c.point);
        EXPECT_NEAR(snapped.x, c.snapped.x, 1e-4f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(snapped.y, c.snapped.y, 1e-4f) << c.point.x << "," << c.point.y;
    }
    Grid grid;
    grid.setStyle(Grid::SQUARE);
    // snap3D snaps x and z on the lattice and leaves the height alone: (14, 7, -3) becomes (10, 7,
    // 0).
    const math::Vector3D snapped = grid.snap3D(math::Vector3D(14, 7, -3));
    EXPECT_EQ(snapped, math::Vector3D(10, 7, 0));
}

TEST_F(DebugGridTest, ASquareGridDrawsItsLinesAndATriangularOneItsRays) {
    Grid square;
    square.setStyle(Grid::SQUARE);
    square.setExtent(math::Vector2D(20, 20));
    square.render(canvas);
    // x: 0, -10 and 0, 10; the same for y.
    const std::size_t squareLines = canvas.strips.size() + canvas.drawnBatches().size();
    Grid triangle;
    triangle.setExtent(math::Vector2D(20, 20));
    // Clearing between the two renders leaves only the triangular grid's lines in the second
    // count.
    canvas.strips.clear();
    canvas.batches.clear();
    triangle.render(canvas);
    const std::size_t triangleLines = canvas.strips.size() + canvas.drawnBatches().size();
    EXPECT_EQ(squareLines, 8u);
    EXPECT_EQ(triangleLines, 8u);
}

}  // namespace
