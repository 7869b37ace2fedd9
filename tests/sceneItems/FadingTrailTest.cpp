// Fading trails: how long a point stays, which points the stride draws, and
// the strip drawn through them from the newest to the oldest.

#include <gtest/gtest.h>

#include <vector>

#include "sceneItems/FadingTrail.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;
using math::Vector3D;

class FadingTrailTest : public SceneItemsTest {};

TEST_F(FadingTrailTest, APointStaysForExactlyItsLifetime) {
    video::FadingTrail trail(1.0f);
    trail.addPoint(Vector3D(0, 0, 0));
    trail.advance(0.5f);
    trail.addPoint(Vector3D(1, 0, 0));
    trail.advance(0.5f);   // the first point is exactly 1 s old
    ASSERT_EQ(trail.pointCount(), 2u);
    trail.advance(0.01f);
    ASSERT_EQ(trail.pointCount(), 1u);
    EXPECT_EQ(trail.point(0), Vector3D(1, 0, 0));
    trail.advance(0.5f);
    EXPECT_EQ(trail.pointCount(), 0u);
}

TEST_F(FadingTrailTest, TheStrideSelectsTheNewestTheOldestAndEveryNthPoint) {
    struct Case {
        int stride;
        unsigned n;
        std::vector<unsigned> drawn;
    };
    const Case cases[] = {
        {2, 5, {4, 3, 1, 0}}, {3, 5, {4, 2, 0}}, {1, 4, {3, 2, 1, 0}}, {5, 5, {4, 0}},
        {9, 2, {1, 0}},       {2, 1, {0}},       {2, 0, {}},           {0, 3, {2, 1, 0}},
        {-4, 3, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stride " << c.stride << ", " << c.n << " points");
        video::FadingTrail trail(10.0f);
        trail.setStride(c.stride);
        for (unsigned i = 0; i < c.n; ++i) trail.addPoint(Vector3D(static_cast<float>(i) * 10.0f, 0, 0));
        EXPECT_EQ(trail.selectedPoints(), c.drawn);

        // The strip: one pair of vertices across each selected point, newest first.
        canvas.strips.clear();
        trail.render(canvas);
        if (c.drawn.size() < 2) {
            EXPECT_TRUE(canvas.strips.empty());
            continue;
        }
        ASSERT_EQ(canvas.strips.size(), 1u);
        const std::vector<video::ColoredTexturedVertex>& strip = canvas.strips.back();
        ASSERT_EQ(strip.size(), 2 * c.drawn.size());
        for (unsigned i = 0; i < c.drawn.size(); ++i)
            EXPECT_FLOAT_EQ((strip[2 * i].x + strip[2 * i + 1].x) / 2, static_cast<float>(c.drawn[i]) * 10.0f) << i;
    }
}

}  // namespace
