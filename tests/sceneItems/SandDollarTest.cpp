// The spinning sand dollar: which of its 25 pictures a turn shows, and where
// and how large it is drawn.

#include <gtest/gtest.h>

#include <string>

#include "platform/Format.h"
#include "sceneItems/SandDollar.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;

// Registers one 48×48 picture per frame, named by its two-digit index, so frameTexture(k) is the
// texture frame k must bind.
class SandDollarTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        for (int k = 0; k < video::SandDollar::FRAME_COUNT; ++k)
            addPicture(platform::format(u"sandDollarGold%02d", k).c_str(), 48.0f, 48.0f);
    }
    Texture* frameTexture(int k) { return texture(platform::format(u"sandDollarGold%02d", k).c_str()); }
};

TEST_F(SandDollarTest, TheTurnPicksThePicture) {
    struct Case {
        float turn;
        float degreesPerTurn;
        int frame;
    };
    // With 25 pictures per 360°, a 0.5 turn is 12.5 pictures and shows 12, 0.05 is 1.25 and shows
    // 1, and a whole turn wraps to 0. At 720° per turn the same pictures come at half the turn. A
    // negative turn is expected to show 0.
    const Case cases[] = {
        {0.0f, 360.0f, 0},  {0.5f, 360.0f, 12}, {1.0f, 360.0f, 0},  {0.05f, 360.0f, 1},
        {1.5f, 360.0f, 12}, {0.25f, 720.0f, 12}, {0.5f, 720.0f, 0}, {-0.3f, 360.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << " at " << c.degreesPerTurn);
        video::SandDollar coin;
        coin.setDegreesPerTurn(c.degreesPerTurn);
        coin.setTurn(c.turn);
        EXPECT_EQ(coin.frame(), c.frame);
        coin.render(canvas);
        ASSERT_FALSE(canvas.drawnBatches().empty());
        // The batch drawn last must carry the frame's own texture.
        EXPECT_EQ(canvas.batches.back().texture, frameTexture(c.frame));
    }
}

TEST_F(SandDollarTest, UpdatesSpinItOnceASecondAndASpinBackwardsStillShowsAPicture) {
    video::SandDollar coin;
    // Ten steps of 0.05 s make 0.5 s, half a turn at one turn a second, so picture 12.
    for (int i = 0; i < 10; ++i) coin.update(0.05f);   // half a turn
    EXPECT_EQ(coin.frame(), 12);
    coin.setDegreesPerTurn(-360.0f);
    // Reversing the speed at the same half turn is expected to show 13, still a valid picture.
    EXPECT_EQ(coin.frame(), 13);
}

TEST_F(SandDollarTest, ItIsDrawnAtItsPositionAtTheSizeAsked) {
    video::SandDollar coin;
    coin.setPosition(300, 200);
    // 96 wide centred on (300,200): 300±48 and 200±48 give the edges checked below.
    coin.setSize(96.0f);
    coin.render(canvas);
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    const Extent e = extentOf(batches[0].vertices);
    EXPECT_FLOAT_EQ(e.left, 252.0f);
    EXPECT_FLOAT_EQ(e.right, 348.0f);
    EXPECT_FLOAT_EQ(e.bottom, 152.0f);
    EXPECT_FLOAT_EQ(e.top, 248.0f);
    EXPECT_EQ(alphaOf(batches[0].vertices[0].color), 255u);
}

}  // namespace
