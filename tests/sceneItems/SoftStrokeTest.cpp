// Soft strokes: the band of three pieces between two points, and the single
// flat picture for points close together.

#include <gtest/gtest.h>

#include <vector>

#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/SoftStroke.h"

namespace {

using namespace sceneitems_testing;
using math::Vector3D;

class SoftStrokeTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        stroke = addTexture(u"stroke", 16);
    }
    Texture* stroke = nullptr;
};

// A corner as drawn: where it is and its texture coordinate.
struct StrokeCorner {
    float x, y, z, u, v;
};

TEST_F(SoftStrokeTest, ABandReachesHalfTheWidthBeyondBothEnds) {
    // From (0, 3, 0) to (10, 7, 0), width 2: the horizontal direction is +x
    // and the side (+x cross +y) is +z.
    video::drawSoftStroke(canvas, u"stroke", Vector3D(0, 3, 0), Vector3D(10, 7, 0), 2.0f, true, false,
                          Color(1, 1, 1, 0.5f));
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);   // one quad, the same settings each time
    EXPECT_EQ(batches[0].texture, stroke);
    EXPECT_TRUE(batches[0].depthTest);
    EXPECT_FALSE(batches[0].depthWrite);
    ASSERT_EQ(batches[0].vertices.size(), 12u);
    // Corners 0, 1, 2, 3 of the start cap, the middle and the end cap.
    const StrokeCorner expected[12] = {
        {-1, 3, 1, 0, 0},    {-1, 3, -1, 0, 1},  {0, 3, -1, 0.5f, 1},  {0, 3, 1, 0.5f, 0},
        {0, 3, 1, 0.5f, 0},  {0, 3, -1, 0.5f, 1}, {10, 7, -1, 0.5f, 1}, {10, 7, 1, 0.5f, 0},
        {10, 7, 1, 0.5f, 0}, {10, 7, -1, 0.5f, 1}, {11, 7, -1, 1, 1},    {11, 7, 1, 1, 0},
    };
    for (unsigned i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const video::ColoredTexturedVertex& v = batches[0].vertices[i];
        EXPECT_NEAR(v.x, expected[i].x, 1e-5f);
        EXPECT_NEAR(v.y, expected[i].y, 1e-5f);
        EXPECT_NEAR(v.z, expected[i].z, 1e-5f);
        EXPECT_EQ(v.u, expected[i].u);
        EXPECT_EQ(v.v, expected[i].v);
        EXPECT_EQ(alphaOf(v.color), 127u);
    }
}

TEST_F(SoftStrokeTest, PointsUnderOneUnitApartGiveOneFlatPicture) {
    // Half a unit apart horizontally, far apart vertically.
    video::drawSoftStroke(canvas, u"stroke", Vector3D(4, 1, 6), Vector3D(4.3f, 20, 6.4f), 3.0f, false, true,
                          Color(1, 1, 1, 1));
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, stroke);
    EXPECT_FALSE(batches[0].depthTest);
    EXPECT_TRUE(batches[0].depthWrite);
    ASSERT_EQ(batches[0].vertices.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const video::ColoredTexturedVertex& v : batches[0].vertices) {
        EXPECT_FLOAT_EQ(v.y, 1.0f);
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
    }
    EXPECT_FLOAT_EQ(minX, 2.5f);
    EXPECT_FLOAT_EQ(maxX, 5.5f);
    EXPECT_FLOAT_EQ(minZ, 4.5f);
    EXPECT_FLOAT_EQ(maxZ, 7.5f);
}

}  // namespace
