// The countdown clock: which pictures show for a fraction, and the wedge of
// the closed face that sweeps clockwise from twelve o'clock.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sceneItems/Clock.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/TestSupport.h"

namespace {

using namespace sceneitems_testing;

// Before each test the fixture registers the four 128 by 128 pictures and the closed-face texture
// under the names the clock draws, so every render finds its pictures.
class ClockTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        for (const char16_t* name : {u"clockOpen", u"clockHand", u"clockFrame", u"clockClosedSign"})
            addPicture(name, 128.0f, 128.0f);
        closedFace = addTexture(u"clockClosed", 4);
    }
    // The pictures drawn, by name, in order.
    std::vector<std::string> pictures() {
        std::vector<std::string> names;
        for (const DrawingCanvas::Batch& batch : canvas.drawnBatches())
            names.push_back(batch.texture ? batch.texture->name().toString().toUtf8() : "none");
        return names;
    }
    // The face is a unit square, so each vertex's texture coordinates are expected to equal its
    // position, and both are checked to 1e-5.
    static void expectPoint(const video::ColoredTexturedVertex& v, float x, float y) {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.u, x, 1e-5f) << "texture coordinates follow the face";
        EXPECT_NEAR(v.v, y, 1e-5f);
    }

    Texture* closedFace = nullptr;
};

TEST_F(ClockTest, TheFractionChoosesTheWedgeAndThePictures) {
    struct Case {
        float fraction;
        unsigned triangles;
        bool closed;
    };
    // Each segment is an eighth of the turn, and a partial segment counts as one: 0.3 × 8 = 2.4
    // gives 3 triangles, and 0.99 × 8 = 7.92 gives 8. A fraction of zero, a negative one or NaN
    // draws no wedge and leaves the clock open, while 1 and above close it.
    const Case cases[] = {
        {0.0f, 0, false}, {-0.5f, 0, false}, {NAN, 0, false},  {0.125f, 1, false},
        {0.3f, 3, false}, {0.99f, 8, false}, {1.0f, 8, true}, {1.5f, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // Every case shares the fixture canvas, so the batches and strips from the previous case
        // are cleared first.
        canvas.batches.clear();
        canvas.strips.clear();
        video::Clock clock;
        clock.setFraction(c.fraction);
        EXPECT_EQ(clock.isClosed(), c.closed);
        clock.render(canvas);
        EXPECT_EQ(canvas.strips.size(), c.triangles);
        for (const auto& strip : canvas.strips) EXPECT_EQ(strip.size(), 3u);
        // A closed clock draws only the frame and then the sign, with no open face or hand. An
        // open clock draws the face, then the hand, then the frame.
        if (c.closed)
            EXPECT_EQ(pictures(), (std::vector<std::string>{"clockFrame", "clockClosedSign"}));
        else
            EXPECT_EQ(pictures(), (std::vector<std::string>{"clockOpen", "clockHand", "clockFrame"}));
    }
}

// Y grows upward, so twelve o'clock is (0.5, 1). One whole segment sweeps clockwise from there to
// the top-right corner (1, 1), around the centre (0.5, 0.5).
TEST_F(ClockTest, AnEighthFillsTheFirstSegmentToTheCorner) {
    video::Clock clock;
    clock.setFraction(0.125f);
    clock.render(canvas);
    ASSERT_EQ(canvas.strips.size(), 1u);
    expectPoint(canvas.strips[0][0], 0.5f, 0.5f);
    expectPoint(canvas.strips[0][1], 0.5f, 1.0f);
    expectPoint(canvas.strips[0][2], 1.0f, 1.0f);
}

// 0.3 × 8 = 2.4 segments, and the partial third covers 0.4 × 45 = 18 degrees beyond three o'clock
// at (1, 0.5).
TEST_F(ClockTest, ThreeTenthsCoverEighteenDegreesOfTheThirdSegment) {
    video::Clock clock;
    clock.setFraction(0.3f);
    clock.render(canvas);
    ASSERT_EQ(canvas.strips.size(), 3u);
    // Drawn from the partial segment down to the first.
    const float t18 = std::tan(18.0f * 3.14159265f / 180.0f);
    expectPoint(canvas.strips[0][1], 1.0f, 0.5f);
    expectPoint(canvas.strips[0][2], 1.0f, 0.5f - 0.5f * t18);
    expectPoint(canvas.strips[1][1], 1.0f, 1.0f);
    expectPoint(canvas.strips[1][2], 1.0f, 0.5f);
    expectPoint(canvas.strips[2][2], 1.0f, 1.0f);
}

TEST_F(ClockTest, AClosedClockCoversTheWholeFace) {
    video::Clock clock;
    clock.setFraction(1.0f);
    clock.render(canvas);
    ASSERT_EQ(canvas.strips.size(), 8u);
    // Segment 8 ends back at twelve o'clock; every segment is whole.
    const float ends[8][2] = {{0.5f, 1}, {0, 1}, {0, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectPoint(canvas.strips[i][0], 0.5f, 0.5f);
        expectPoint(canvas.strips[i][2], ends[i][0], ends[i][1]);
    }
}

// The position is the face's centre and the size its full width: 300 ± 32 gives 268 to 332, and
// 200 ± 32 gives 168 to 232.
TEST_F(ClockTest, TheFaceIsDrawnAtThePositionAndSize) {
    video::Clock clock;
    clock.setPosition(300.0f, 200.0f);
    clock.setSize(64.0f);
    clock.render(canvas);
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_FALSE(batches.empty());
    const Extent e = extentOf(batches[0].vertices);
    EXPECT_FLOAT_EQ(e.left, 268.0f);
    EXPECT_FLOAT_EQ(e.right, 332.0f);
    EXPECT_FLOAT_EQ(e.bottom, 168.0f);
    EXPECT_FLOAT_EQ(e.top, 232.0f);
}

// Every picture the clock draws, open or closed, is a texture of the game's
// list with its file: a closed clock without its sign would raise a warning
// box at the end of every timed level.
TEST(ClockDataTest, EveryPictureOfTheClockIsAListedTextureWithItsFile) {
    const std::string list = testing_support::readFile(testing_support::sourcePath("data/config/textures.!"));
    for (const std::string name : {"clockOpen", "clockHand", "clockFrame", "clockClosed", "clockClosedSign"}) {
        const std::size_t entry = list.find("( name: '" + name + "' file: \"");
        ASSERT_NE(entry, std::string::npos) << name;
        // Names in the list are single-quoted, so the first double quote after the entry opens the
        // file name.
        const std::size_t start = list.find('"', entry) + 1;
        const std::string file = list.substr(start, list.find('"', start) - start);
        // The file named in the list is resolved against the data folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(testing_support::sourcePath("data/" + file))) << file;
    }
}

}  // namespace
