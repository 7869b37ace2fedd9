/*
 * Checks fitRectangle, which scales content down but never up to fit a frame and centres it there.
 * Also checks BoundsCollector, which can keep each added rectangle, their union, or both.
 */
#include <gtest/gtest.h>

#include "math/BoundsCollector.h"
#include "math/BoundsTestSupport.h"
#include "math/RectangleFit.h"

namespace {

using math::Rectangle;
using math::Vector2D;

TEST(RectangleFitTest, ShrinksToFitAndCentres) {
    struct Case {
        const char* name;
        Rectangle content;
        Rectangle frame;
        float scale;
        Vector2D offset;
    };
    // Tall content as a worked example: scale is min(100 / 100, 100 / 400) = 0.25, giving 25 x
    // 100, so x = 10 + (100 - 25) / 2 = 47.5 and y = 20. Content at (10, 10) with scale 0.5 pulls
    // the offset back by 10 * 0.5 = 5.
    const Case cases[] = {
        {"wide content", Rectangle(0, 0, 200, 100), Rectangle(0, 0, 100, 100), 0.5f, {0, 25}},
        {"small content is not enlarged", Rectangle(0, 0, 50, 50), Rectangle(0, 0, 100, 100), 1.0f, {25, 25}},
        {"tall content in a moved frame", Rectangle(0, 0, 100, 400), Rectangle(10, 20, 100, 100), 0.25f, {47.5f, 20}},
        {"content away from the origin", Rectangle(10, 10, 200, 100), Rectangle(0, 0, 100, 100), 0.5f, {-5, 20}},
        {"exact fit", Rectangle(5, 5, 100, 100), Rectangle(0, 0, 100, 100), 1.0f, {-5, -5}},
        {"zero width keeps scale 1", Rectangle(0, 0, 0, 300), Rectangle(0, 0, 100, 100), 1.0f, {50, 0}},
    };
    for (const Case& c : cases) {
        // Preset to impossible values, so the check shows that both outputs are overwritten.
        Vector2D offset(-99, -99);
        float scale = -1;
        math::fitRectangle(c.content, c.frame, offset, scale);
        EXPECT_EQ(scale, c.scale) << c.name;
        EXPECT_EQ(offset, c.offset) << c.name;
    }
}

TEST(BoundsCollectorTest, KeepsWhatItIsAskedFor) {
    math::BoundsCollector both(true, true);
    EXPECT_FALSE(both.hasAny());
    EXPECT_EQ(both.bounds(), Rectangle());
    // The first rectangle replaces the zero union instead of growing it.
    both.add(Rectangle(5, 5, 1, 1));
    EXPECT_TRUE(both.hasAny());
    EXPECT_EQ(both.bounds(), Rectangle(5, 5, 1, 1));
    both.add(Rectangle(8, 2, -1, 2));  // covers x 7..8
    // The union of x 5..6 with 7..8 and y 5..6 with 2..4 gives x 5..8 and y 2..6.
    EXPECT_EQ(both.bounds(), Rectangle(5, 2, 3, 4));
    ASSERT_EQ(both.rectangles().size(), 2u);
    // The list keeps the rectangle exactly as given, negative width included.
    EXPECT_EQ(both.rectangles().get(1), Rectangle(8, 2, -1, 2));

    math::BoundsCollector listOnly(true, false);
    listOnly.add(Rectangle(1, 1, 1, 1));
    EXPECT_TRUE(listOnly.hasAny());
    // With the union turned off, bounds stay zero even though hasAny is true.
    EXPECT_EQ(listOnly.bounds(), Rectangle());
    EXPECT_EQ(listOnly.rectangles().size(), 1u);

    math::BoundsCollector unionOnly(false, true);
    unionOnly.add(Rectangle(1, 1, 1, 1));
    unionOnly.add(Rectangle(-1, -1, 1, 1));
    // x and y each run from -1 to 2, a size of 3.
    EXPECT_EQ(unionOnly.bounds(), Rectangle(-1, -1, 3, 3));
    EXPECT_TRUE(unionOnly.rectangles().isEmpty());
}

}  // namespace
