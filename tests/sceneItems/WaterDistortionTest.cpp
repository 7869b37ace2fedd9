// Water distortion: the wave of the interior rows, the fixed edge rows, the
// grid built again on reading, and grids refused or bounded from bad data.

#include <gtest/gtest.h>

#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/WaterDistortion.h"
#include "shape/Shape.h"

namespace {

using namespace sceneitems_testing;
using video::WaterDistortion;

class WaterDistortionTest : public SceneItemsTest {
protected:
    // Reads a vertex height through vertexIndex with the grid's own row count, so the tests do not
    // depend on the vertex layout.
    static float y(const WaterDistortion& water, unsigned column, unsigned row) {
        return water.shape()->vertex(WaterDistortion::vertexIndex(column, row, water.rows())).y;
    }
};

TEST_F(WaterDistortionTest, TheInteriorRowsFollowTheWaveAndTheEdgesHoldStill) {
    WaterDistortion water;
    // Three rows by five columns give 15 vertices and four strips, one between each pair of
    // columns. The columns lie 64 apart across the 256 width.
    water.read(dictionary("( size: [ 256 100 ] rows: 3 columns: 5 wavelength: 256 amplitude: 10 speed: 0 )"));
    ASSERT_NE(water.shape(), nullptr);
    EXPECT_EQ(water.shape()->vertexCount(), 15u);
    EXPECT_EQ(water.shape()->stripCount(), 4u);
    water.render(canvas);
    // Column 1 lies at x = 64, a quarter of the wavelength.
    EXPECT_NEAR(y(water, 1, 1), 50.0f + 10.0f, 1e-4f);
    // Column 3 at x = 192 is three quarters of the wavelength, the trough, and column 0 sits at
    // the middle height of 50.
    EXPECT_NEAR(y(water, 3, 1), 50.0f - 10.0f, 1e-4f);
    EXPECT_NEAR(y(water, 0, 1), 50.0f, 1e-4f);
    // The top and bottom rows stay at 0 and 100 whatever the wave.
    for (unsigned column = 0; column < 5; ++column) {
        EXPECT_EQ(y(water, column, 0), 0.0f) << column;
        EXPECT_EQ(y(water, column, 2), 100.0f) << column;
    }
    water.update(1.0f);
    water.render(canvas);
    EXPECT_NEAR(y(water, 1, 1), 60.0f, 1e-4f) << "speed 0: the wave stands still";
}

TEST_F(WaterDistortionTest, ReadingAgainRebuildsTheGridAndBadCountsAreRefusedOrBounded) {
    WaterDistortion water;
    water.read(dictionary("( size: [ 100 100 ] rows: 2 columns: 2 )"));
    water.render(canvas);
    EXPECT_EQ(y(water, 0, 1), 100.0f) << "two rows: nothing moves";
    // Only the counts are given, and the grid is rebuilt with 4 x 3 = 12 vertices.
    water.read(dictionary("( rows: 4 columns: 3 )"));
    ASSERT_NE(water.shape(), nullptr);
    EXPECT_EQ(water.shape()->vertexCount(), 12u);

    struct Case {
        const char* form;
        bool built;
        unsigned rows;
    };
    // A single row or zero columns is refused, and a negative row count reads as 0. A huge count
    // is bounded to MAX_LINES, and the grid is still built.
    const Case cases[] = {
        {"( rows: 1 columns: 4 )", false, 1},
        {"( rows: -5 columns: 4 )", false, 0},
        {"( rows: 4 columns: 0 )", false, 4},
        {"( rows: 100000 columns: 2 )", true, WaterDistortion::MAX_LINES},
    };
    for (const Case& c : cases) {
        WaterDistortion bad;
        bad.read(dictionary(c.form));
        EXPECT_EQ(bad.shape() != nullptr, c.built) << c.form;
        EXPECT_EQ(bad.rows(), c.rows) << c.form;
        bad.render(canvas);   // draws nothing when refused
    }
}

}  // namespace
