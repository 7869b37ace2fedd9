// The scrolling water strip: its texture offset over time, whatever the step,
// and the two shimmering copies it draws.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/ScrollingWater.h"

namespace {

using namespace sceneitems_testing;
using math::Vector2D;

// The tile is a 64 by 64 picture that is not centred, with its bottom texture coordinates moved to
// v 0.75. The render test reads these values back from the strip.
class ScrollingWaterTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        // The tile's picture ends at v 0.75 at the bottom.
        Billboard2D* tile = addPicture(u"mapWaterTile", 64.0f, 64.0f);
        tile->setTexCoord(1, Vector2D(0, 0.75f));
        tile->setTexCoord(2, Vector2D(1, 0.75f));
        // Because the picture is not centred, the strip is laid out from its position as the
        // lower-left corner, which the render test checks as e.left and e.bottom.
        tile->setCentered(false);
    }
};

TEST_F(ScrollingWaterTest, TheOffsetScrollsAndWrapsWithinOneTextureWidth) {
    const float huge = 1e9f;
    struct Case {
        const char* what;
        float speed;
        std::vector<float> steps;
        float offset;
    };
    // The offset wraps into the range 0 to 128. At -50 per s, one second gives -50 + 128 = 78, and
    // three seconds give -150 + 256 = 106, whether in one step or three. At 100 per s, 1.5 s gives
    // 150 - 128 = 22. A NaN step ends at 0, even after a second at -50.
    const Case cases[] = {
        {"one second", -50, {1.0f}, 78.0f},
        {"three seconds one by one", -50, {1.0f, 1.0f, 1.0f}, 106.0f},
        {"three seconds at once", -50, {3.0f}, 106.0f},
        {"forwards past the end", 100, {1.5f}, 22.0f},
        {"still", 0, {1.0f, 5.0f}, 0.0f},
        {"exactly one width", 128, {1.0f}, 0.0f},
        {"no step", -50, {0.0f}, 0.0f},
        {"a step that is no number", -50, {1.0f, std::numeric_limits<float>::quiet_NaN()}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        video::ScrollingWater water;
        water.setScrollSpeed(c.speed);
        for (float step : c.steps) water.update(step);
        EXPECT_NEAR(water.offset(), c.offset, 1e-3f);
    }
    // A step of 1e9 s, even at a speed of 3e30 whose product overflows a float, must still leave
    // the offset in the range 0 to 128.
    for (float speed : {-50.0f, 50.0f, 3e30f}) {
        video::ScrollingWater water;
        water.setScrollSpeed(speed);
        water.update(huge);
        EXPECT_GE(water.offset(), 0.0f) << speed;
        EXPECT_LT(water.offset(), 128.0f) << speed;
    }
}

TEST_F(ScrollingWaterTest, TheSpeedIsReadFromItsDictionary) {
    video::ScrollingWater water;
    water.read(dictionary("( scrollSpeed: 20 )"));
    EXPECT_EQ(water.scrollSpeed(), 20.0f);
    // A dictionary without scrollSpeed keeps the speed that was read before.
    water.read(dictionary("( other: 1 )"));
    EXPECT_EQ(water.scrollSpeed(), 20.0f);
}

TEST_F(ScrollingWaterTest, ADarkCopyAndALitCopyShimmerAgainstEachOther) {
    video::ScrollingWater water;
    water.setPosition(10, 20);
    water.update(1.0f);   // offset 78
    water.render(canvas);
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 2u);
    struct Pass {
        Vector2D position;
        float u0;
        std::uint32_t argb;
    };
    // The starting u is the offset as a share of the 128-wide texture: 78 / 128.
    const float u0 = 78.0f / 128.0f;
    // The dark copy sits one unit higher, at y 21, in half-alpha black. The lit copy sits at the
    // position itself, in opaque white, with its u shifted by 0.046875.
    const Pass passes[2] = {{{10, 21}, u0, 0x7F000000u}, {{10, 20}, u0 + 0.046875f, 0xFFFFFFFFu}};
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batches[i].texture, texture(u"mapWaterTile"));
        ASSERT_EQ(batches[i].vertices.size(), 4u);
        const Extent e = extentOf(batches[i].vertices);
        EXPECT_FLOAT_EQ(e.left, passes[i].position.x);
        EXPECT_FLOAT_EQ(e.bottom, passes[i].position.y);
        // The strip is 800 by 156, so u runs across 800 / 128 = 6.25 textures.
        EXPECT_FLOAT_EQ(e.right - e.left, 800.0f);
        EXPECT_FLOAT_EQ(e.top - e.bottom, 156.0f);
        for (const video::ColoredTexturedVertex& v : batches[i].vertices) {
            EXPECT_FLOAT_EQ(v.u, v.x == e.left ? passes[i].u0 : passes[i].u0 + 6.25f);
            // Top vertices get v 1/128, and bottom vertices get the 0.75 set on the tile in SetUp.
            EXPECT_FLOAT_EQ(v.v, v.y == e.top ? 1.0f / 128.0f : 0.75f);
            EXPECT_EQ(v.color, passes[i].argb);
        }
    }
}

TEST_F(ScrollingWaterTest, AStillStripIsDrawnTwiceAsWell) {
    video::ScrollingWater water;
    // A speed of 0 still produces both copies.
    water.setScrollSpeed(0);
    water.update(2.0f);
    water.render(canvas);
    EXPECT_EQ(canvas.drawnBatches().size(), 2u);
}

}  // namespace
