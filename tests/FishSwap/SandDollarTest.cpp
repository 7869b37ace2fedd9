// Sand dollars: the challenge level's falling, landing, blinking and grabbed
// dollar with its shadow, and the swap level's pickup.

#include <gtest/gtest.h>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/ChallengeSandDollar.h"
#include "FishSwap/source/Pickup.h"
#include "platform/Format.h"
#include "sceneItems/SandDollar.h"

namespace {

using namespace fishswap_testing;
using fishSwap::ChallengeSandDollar;

// SetUp registers one 48 by 48 picture per animation frame, named with a two-digit frame number.
// The textures are kept in coins so that drawnFrame can turn a drawn texture back into a frame
// index.
class SandDollarsTest : public FishSwapTest {
protected:
    void SetUp() override {
        FishSwapTest::SetUp();
        for (int k = 0; k < video::SandDollar::FRAME_COUNT; ++k)
            coins[k] = addPicture(platform::format(u"sandDollarGold%02d", k).c_str(), 48.0f, 48.0f)->texture();
    }
    // The frame and alpha of the coin drawn in the pass; -1 when nothing is drawn.
    int drawnFrame(ChallengeSandDollar& dollar, const char16_t* pass, unsigned* alpha = nullptr) {
        canvas.batches.clear();
        dollar.render3D(canvas, Symbol(pass));
        const auto& batches = canvas.drawnBatches();
        if (batches.empty()) return -1;
        if (alpha) *alpha = alphaOf(batches.back().vertices[0].color);
        for (int k = 0; k < video::SandDollar::FRAME_COUNT; ++k)
            if (batches.back().texture == coins[k]) return k;
        return -2;
    }

    Texture* coins[video::SandDollar::FRAME_COUNT] = {};
};

// The floor is y 40. At 40 and 39, and even far below at -500, the dollar lands on the first
// update and snaps to y 40 with x and z kept, while 41 is still falling.
TEST_F(SandDollarsTest, ADollarAtOrBelowTheFloorLandsOnItsFirstUpdate) {
    for (float y : {40.0f, 39.0f, -500.0f, 41.0f}) {
        ChallengeSandDollar dollar;
        dollar.setPosition(Vector3D(5, y, -7));
        dollar.update(STEP);
        EXPECT_EQ(dollar.isLanded(), y <= 40) << y;
        if (y <= 40) {
            EXPECT_EQ(dollar.position(), Vector3D(5, 40, -7));
        }
    }
}

// The first one-second update drops it 380, and the second drops exactly 400, the cap on its
// falling speed.
TEST_F(SandDollarsTest, AFallingDollarNeverGoesFasterThanFourHundred) {
    ChallengeSandDollar dollar;
    dollar.setPosition(Vector3D(0, 10000, 0));
    dollar.update(1.0f);
    EXPECT_NEAR(dollar.position().y, 10000 - 380, 1e-2f);
    dollar.update(1.0f);
    EXPECT_NEAR(dollar.position().y, 10000 - 380 - 400, 1e-2f);
    EXPECT_FALSE(dollar.isLanded());
}

// Each loop pass updates 0.05 s, checks the drawing, then updates 0.05 s more, so the six checks
// are 0.1 s apart. The pattern hidden, shown, shown, hidden, hidden, shown is a blink every fifth
// of a second. The last update goes from 1.95 s past 2 s to done, without moving the dollar.
TEST_F(SandDollarsTest, ALandedDollarBlinksInFifthsOfASecondHiddenFirstAndIsDoneAfterTwoSeconds) {
    ChallengeSandDollar dollar;
    dollar.setPosition(Vector3D(0, 40, 0));
    dollar.update(0.05f);
    ASSERT_TRUE(dollar.isLanded());
    EXPECT_EQ(drawnFrame(dollar, u""), -1) << "hidden as it lands";
    // Landed for 0.05, 0.15, 0.25, 0.35, 0.45, 0.55 s.
    const bool shown[] = {false, true, true, false, false, true};
    for (bool expected : shown) {
        dollar.update(0.05f);
        SCOPED_TRACE(dollar.landedTime());
        unsigned alpha = 0;
        // A landed dollar is drawn on frame 0 only, at full alpha.
        EXPECT_EQ(drawnFrame(dollar, u"", &alpha) == 0, expected);
        if (expected) {
            EXPECT_EQ(alpha, 255u);
        }
        dollar.update(0.05f);
    }
    while (dollar.landedTime() < 1.95f) dollar.update(0.05f);
    EXPECT_FALSE(dollar.isDone());
    const Vector3D landed = dollar.position();
    dollar.update(0.1f);
    EXPECT_TRUE(dollar.isDone());
    EXPECT_EQ(dollar.position(), landed);
}

TEST_F(SandDollarsTest, AFallingDollarSpinsOnceASecondAndAGrabbedOneIsDoneAtOnce) {
    ChallengeSandDollar dollar;
    dollar.setPosition(Vector3D(0, 5000, 0));
    for (int i = 0; i < 10; ++i) dollar.update(0.05f);
    // Ten 0.05 s updates make 0.5 s of falling, which shows frame 12, halfway through its
    // once-a-second spin. A pass named other draws nothing.
    EXPECT_EQ(drawnFrame(dollar, u""), 12);
    EXPECT_EQ(drawnFrame(dollar, u"other"), -1);
    const Vector3D there = dollar.position();
    // Grabbing ends it at once, in place, with a collision sphere of radius 40.
    dollar.grabbed();
    EXPECT_TRUE(dollar.isDone());
    EXPECT_EQ(dollar.position(), there);
    EXPECT_EQ(dollar.sphere().radius, 40.0f);
}

TEST_F(SandDollarsTest, TheShadowLiesOnTheFloorAndFadesWithHeight) {
    struct Case {
        float y;
        int alpha;   // -1: not drawn
    };
    // The shadow's alpha falls with height: 66 on the floor at y 40, 51 at y 100 and 0 at y 299.
    // From y 300 up it is not drawn at all.
    const Case cases[] = {{40, 66}, {100, 51}, {299, 0}, {300, -1}, {2000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ChallengeSandDollar dollar;
        dollar.setPosition(Vector3D(10, c.y, 0));
        unsigned alpha = 0;
        const int frame = drawnFrame(dollar, u"shadow", &alpha);
        if (c.alpha < 0) {
            EXPECT_EQ(frame, -1);
            continue;
        }
        ASSERT_EQ(frame, 0);
        EXPECT_NEAR(static_cast<int>(alpha), c.alpha, 1);
        // A zero red channel shows the shadow is tinted dark rather than coloured. It is centred
        // on y 0, the floor plane, and flattened to half its 72 height.
        EXPECT_EQ(redOf(canvas.batches.back().vertices[0].color), 0u);
        const Extent e = extentOf(canvas.batches.back().vertices);
        EXPECT_FLOAT_EQ((e.top + e.bottom) / 2, 0.0f) << "on the floor";
        EXPECT_FLOAT_EQ(e.top - e.bottom, 36.0f) << "72 high, halved";
        EXPECT_FLOAT_EQ(e.right - e.left, 72.0f);
    }
}

TEST_F(SandDollarsTest, APickupIsCollectedWithinFourTenthsOfACellAndDrawnAsASmallCoin) {
    fishSwap::PickupSandDollar pickup;
    pickup.setPosition(Vector3D(64, 46, 0));
    // The 18.4 radius is four tenths of 46; the pickup is centred on its position, and update only
    // adds to its age.
    EXPECT_FLOAT_EQ(pickup.sphere().radius, 18.4f);
    EXPECT_EQ(pickup.sphere().center, Vector3D(64, 46, 0));
    pickup.update(0.5f);
    EXPECT_FLOAT_EQ(pickup.age(), 0.5f);
    pickup.render(canvas);
    const auto& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    const Extent e = extentOf(batches[0].vertices);
    // It is drawn as a single batch 33.6 wide, centred on the pickup's position.
    EXPECT_NEAR(e.right - e.left, 33.6f, 1e-3f);
    EXPECT_NEAR((e.left + e.right) / 2, 64.0f, 1e-3f);
    EXPECT_NEAR((e.bottom + e.top) / 2, 46.0f, 1e-3f);
}

}  // namespace
