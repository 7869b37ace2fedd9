// The lightning bolt: its jagged shape, its flicker while young, its fade and
// its end.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/Random.h"
#include "sceneItems/LightningBolt.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;
using math::Vector2D;

class LightningBoltTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        // A fixed seed makes the jitter and the flicker repeatable.
        math::seedRandom(7);
        glow = addTexture(u"lightningBolt", 16);
    }

    static std::vector<Vector2D> pointsOf(const video::LightningBolt& bolt) {
        return std::vector<Vector2D>(bolt.points().begin(), bolt.points().end());
    }

    Texture* glow = nullptr;
};

TEST_F(LightningBoltTest, ThePointsRunFromTheEndToTheStartWithinTheJitter) {
    // The bolt runs from (100,500) to (100,50) with 10 points, so the points go up from y 50 in
    // steps of (500 - 50) / 9 = 50, the last at 500, and each x is within the jitter of 3.
    video::LightningBolt bolt(Vector2D(100, 500), Vector2D(100, 50), 10, 3.0f);
    const std::vector<Vector2D> points = pointsOf(bolt);
    ASSERT_EQ(points.size(), 10u);
    bool shifted = false;
    for (unsigned i = 0; i < points.size(); ++i) {
        EXPECT_LE(std::fabs(points[i].x - 100.0f), 3.0f) << i;
        EXPECT_NEAR(points[i].y, 50.0f + 50.0f * static_cast<float>(i), 1e-3f) << i;
        shifted = shifted || points[i].x != 100.0f;
    }
    // At least one point must move off the straight line, so a jitter of zero is ruled out.
    EXPECT_TRUE(shifted);

    // One point sits at the end point's height; none makes no bolt.
    video::LightningBolt single(Vector2D(0, 10), Vector2D(0, 0), 1, 0.0f);
    ASSERT_EQ(single.points().size(), 1u);
    EXPECT_EQ(single.points().get(0), Vector2D(0, 0));
    // A point count of 0 gives an empty point list, not a single point.
    video::LightningBolt none(Vector2D(0, 10), Vector2D(0, 0), 0, 1.0f);
    EXPECT_EQ(none.points().size(), 0u);
}

TEST_F(LightningBoltTest, ItFlickersWhileYoungThenKeepsItsShapeAndEnds) {
    video::LightningBolt bolt(Vector2D(0, 300), Vector2D(0, 0), 12, 20.0f);
    const std::vector<Vector2D> first = pointsOf(bolt);
    bolt.update(0.1f);
    const std::vector<Vector2D> young = pointsOf(bolt);
    // At 0.1 s the bolt is still young and its points are drawn again.
    EXPECT_NE(young, first);
    bolt.update(0.15f);   // 0.25 s: past the flicker
    const std::vector<Vector2D> settled = pointsOf(bolt);
    for (int i = 0; i < 5; ++i) {
        bolt.update(0.1f);
        // Past 0.25 s the shape no longer changes.
        EXPECT_EQ(pointsOf(bolt), settled);
    }
    EXPECT_FALSE(bolt.isDone());
    bolt.update(0.25f);   // 1.0 s
    EXPECT_TRUE(bolt.isDone());
    const float ended = bolt.time();
    bolt.update(0.5f);
    // Once done, the clock stops, and a done bolt draws nothing.
    EXPECT_EQ(bolt.time(), ended);
    bolt.render(canvas);
    EXPECT_TRUE(canvas.strips.empty());
}

TEST_F(LightningBoltTest, ItIsDrawnAsAGlowingStripThatFadesOut) {
    video::LightningBolt bolt(Vector2D(200, 400), Vector2D(200, 100), 5, 0.0f);
    const video::LineStyle& style = bolt.lineStyle();
    EXPECT_EQ(style.m_texture, glow);
    EXPECT_EQ(style.m_blend, video::RenderState::BLEND_ADDITIVE);
    // The glow is drawn additively, unlit, without culling or depth, and turned to face the
    // camera.
    EXPECT_FALSE(style.m_lit || style.m_cull || style.m_depthTest || style.m_depthWrite);
    EXPECT_EQ(style.m_alignment, video::LineStyle::ALIGN_FACE_CAMERA);

    // This is the expected alpha at each time. The strip's first vertex must carry the same value
    // scaled to a byte, within 1.5.
    const float expectedAlpha[] = {1.0f, 0.29289f, 0.0f};
    const float times[] = {0.0f, 0.5f, 0.99f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(times[i]);
        video::LightningBolt fading(Vector2D(200, 400), Vector2D(200, 100), 5, 0.0f);
        if (times[i] > 0.0f) fading.update(times[i]);
        EXPECT_NEAR(fading.alpha(), expectedAlpha[i], 1e-3f);
        canvas.strips.clear();
        fading.render(canvas);
        ASSERT_EQ(canvas.strips.size(), 1u);
        const std::vector<video::ColoredTexturedVertex>& strip = canvas.strips.back();
        // A pair of vertices per point, 10 units apart across the straight bolt.
        ASSERT_EQ(strip.size(), 10u);
        EXPECT_NEAR(std::fabs(strip[0].x - strip[1].x), 10.0f, 1e-3f);
        EXPECT_NEAR(strip[0].y, 100.0f, 1e-3f);
        EXPECT_NEAR(strip[9].y, 400.0f, 1e-3f);
        EXPECT_NEAR(static_cast<float>(alphaOf(strip[0].color)), expectedAlpha[i] * 255.0f, 1.5f);
    }
    // The tint goes with the drawing.
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

}  // namespace
