// The camera's snapshot: the crop of the region to the picture's aspect inside
// the window, and on the OpenGL device of an offscreen window the picture that
// lands in the surface (right side up, cut where the region is) after exactly
// one white frame was shown.

#include <gtest/gtest.h>

#include "Marova2/Marova2Testing.h"
#include "game/Snapshot.h"
#include "PhotoTesting.h"

namespace snapshot_test {

using photo_testing::GREEN;
using photo_testing::RED;
using photo_testing::surfacePixel;
using photo_testing::WHITE;
using video_testing::near;

TEST(SnapshotCrop, GrowsToTheAspectLimitsToTheWindowAndMovesInside) {
    struct Case {
        const char* what;
        math::Rectangle region;
        math::Rectangle crop;
    };
    const Case cases[] = {
        {"too flat grows in height", {300, 250, 200, 100}, {300, 225, 200, 150}},
        {"square grows in width", {250, 150, 300, 300}, {200, 150, 400, 300}},
        {"exact aspect stays", {100, 50, 200, 150}, {100, 50, 200, 150}},
        {"wider than the window", {-100, 200, 1000, 100}, {0, 0, 800, 600}},
        {"wider than the window, flat", {-100, 250, 1000, 10}, {0, 0, 800, 600}},
        {"past the right edge", {700, 100, 200, 150}, {600, 100, 200, 150}},
        {"past the top edge", {100, 500, 200, 150}, {100, 450, 200, 150}},
        {"past the left and bottom edges", {-50, -20, 200, 150}, {0, 0, 200, 150}},
    };
    for (const Case& c : cases) {
        const math::Rectangle crop = game::snapshotCrop(c.region, Size2D(800, 600), 0.75f);
        EXPECT_FLOAT_EQ(crop.m_x, c.crop.m_x) << c.what;
        EXPECT_FLOAT_EQ(crop.m_y, c.crop.m_y) << c.what;
        EXPECT_FLOAT_EQ(crop.m_w, c.crop.m_w) << c.what;
        EXPECT_FLOAT_EQ(crop.m_h, c.crop.m_h) << c.what;
    }
    // A wide window: the height limits, the width follows the aspect.
    const math::Rectangle tall = game::snapshotCrop({0, 0, 100, 900}, Size2D(1600, 600), 0.75f);
    EXPECT_FLOAT_EQ(tall.m_h, 600.0f);
    EXPECT_FLOAT_EQ(tall.m_w, 800.0f);
}

class SnapshotTest : public marova2_testing::Marova2Fixture {};

TEST_F(SnapshotTest, TheRegionLandsRightSideUpAfterOneWhiteFrame) {
    photo_testing::FrameSpyCanvas* canvas = photo_testing::openFrameSpyCanvas();
    ASSERT_NE(canvas, nullptr);
    // Blue all over; the region (100, 50, 200, 150) red with a green band along
    // its top 30 rows; a second layer draws over the first.
    photo_testing::ColourLayer background(u"background");
    background.add({0, 0, 800, 600}, Color(0.0f, 0.0f, 1.0f, 1.0f));
    photo_testing::ColourLayer foreground(u"foreground");
    foreground.add({100, 50, 200, 150}, Color(1.0f, 0.0f, 0.0f, 1.0f));
    foreground.add({100, 170, 200, 30}, Color(0.0f, 1.0f, 0.0f, 1.0f));

    math::Rectangle area;
    surface::Surface picture;
    ASSERT_TRUE(game::captureSnapshot(*canvas, {100, 50, 200, 150}, area, picture, 256, 200, 0.75f));
    ASSERT_EQ(canvas->shownFrames.size(), 1u);
    EXPECT_TRUE(near(canvas->shownFrames[0], WHITE));
    EXPECT_EQ(area, math::Rectangle(0, 0, 200, 150));
    ASSERT_EQ(picture.width(), 256u);
    ASSERT_EQ(picture.height(), 256u);
    EXPECT_EQ(picture.format(), surface::RGBA8888);
    EXPECT_TRUE(near(surfacePixel(picture, 0, 0), GREEN));
    EXPECT_TRUE(near(surfacePixel(picture, 199, 29), GREEN));
    EXPECT_TRUE(near(surfacePixel(picture, 0, 30), RED));
    EXPECT_TRUE(near(surfacePixel(picture, 199, 149), RED));
    // Outside the picture nothing is written.
    EXPECT_TRUE(near(surfacePixel(picture, 210, 10), {0, 0, 0}));
    EXPECT_TRUE(near(surfacePixel(picture, 10, 160), {0, 0, 0}));

    // Scaled down to half: the band is 15 rows, the blue around the region
    // never enters.
    ASSERT_TRUE(game::captureSnapshot(*canvas, {100, 50, 200, 150}, area, picture, 128, 100, 0.75f));
    EXPECT_EQ(canvas->shownFrames.size(), 2u);
    EXPECT_EQ(area, math::Rectangle(0, 0, 100, 75));
    EXPECT_TRUE(near(surfacePixel(picture, 50, 5), GREEN, 8));
    EXPECT_TRUE(near(surfacePixel(picture, 50, 40), RED, 8));
    EXPECT_TRUE(near(surfacePixel(picture, 1, 73), RED, 8));
    EXPECT_TRUE(near(surfacePixel(picture, 98, 73), RED, 8));
}

}  // namespace snapshot_test
