// The pirate lane: the chick of each frame, its sword that pushes the coconut
// always and slices it only mid-slice, the cannons and the rooster on strikes
// and spares, and the deck's floor block.

#include <gtest/gtest.h>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LanePirate.h"
#include "CocoBowlTesting.h"
#include "physics/Capsule.h"

namespace cocoBowl_testing {

class PirateTest : public CocoBowlFixture {
protected:
    // The extra text follows the single chunk definition inside the lane's parentheses; the ASSERT
    // returns only from this helper.
    void makePirate(const std::u16string& more = u"") {
        const std::u16string script =
            u"( lane: ( type: 'pirate' chunkDefinitions: [ ( textureTop: 'laneTop' ) ] " + more +
            u") cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
        makeLevel(script.c_str());
        ASSERT_EQ(lane().typeName(), Symbol(u"pirate"));
    }
    // Unchecked cast, valid once makePirate has found a pirate lane.
    cocoBowl::LanePirate& pirate() { return static_cast<cocoBowl::LanePirate&>(lane()); }
    // The coconut on the sword's middle.
    void ballOnSword() {
        const math::Capsule& sword = pirate().chick()->sword()->capsule;
        // The capsule's midpoint, (start + end) / 2, moved 5 along z; the world step that follows
        // runs the sword against the coconut.
        ball().placeAt(math::scaled(sword.start + sword.end, 0.5f) + math::Vector3D(0.0f, 0.0f, 5.0f));
        level().world().step(0.033f, 0.033f);
    }
};

TEST_F(PirateTest, ANewChickRaisesItsSwordOnItsFirstUpdate) {
    // Frame 1 gets a chick at x 30, frame 2's configuration is inactive, and frame 3 has none
    // given.
    makePirate(u"chickConfigurations: [ ( position: [ 30 0 -400 ] ) ( active: 'false' ) ]");
    EXPECT_EQ(warned("WARNING\n"), 0u) << warnings;
    EXPECT_EQ(lane().sandDollarBonus(), 50);
    ASSERT_NE(pirate().chick(), nullptr);
    EXPECT_EQ(pirate().chick()->state(), cocoBowl::Chick::IDLE);
    EXPECT_EQ(pirate().chick()->animation(), Symbol(u"chickSwordIdle"));
    lane().update(0.033f);
    EXPECT_EQ(pirate().chick()->state(), cocoBowl::Chick::RAISE);
    EXPECT_EQ(pirate().chick()->animation(), Symbol(u"chickSwordRaise"));
    EXPECT_FLOAT_EQ(pirate().chick()->position().z, -400.0f);
    // Frame 2 has none; frame 3 keeps its default chick.
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    EXPECT_EQ(pirate().chick(), nullptr);
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    EXPECT_NE(pirate().chick(), nullptr);
}

TEST_F(PirateTest, TheSwordPushesTheCoconutAlwaysAndSlicesItOnlyMidSlice) {
    makePirate(u"chickConfigurations: [ ( position: [ 0 0 -400 ] idleDurationRange: [ 100 100 ] ) ]");
    cocoBowl::Chick& chick = *pirate().chick();
    // Each raw state value tried here only pushes: the coconut stays in play and nothing is
    // sliced.
    for (std::int32_t state : {0, 1, 3, 4, 5}) {
        chick.setState(state);
        ballOnSword();
        EXPECT_TRUE(level().coconut().isActive()) << state;
    }
    EXPECT_EQ(countNotes("coconutSliced"), 0u);
    // Mid-slice: cut, and the chick's sword sticks in it when the slice ends.
    chick.setState(cocoBowl::Chick::SLICE);
    ballOnSword();
    EXPECT_FALSE(level().coconut().isActive());
    EXPECT_EQ(countNotes("coconutSliced"), 1u);
    // Once the throw is released, the inactive coconut counts as a finished roll.
    level().setThrowState(cocoBowl::Level::RELEASED);
    EXPECT_TRUE(level().isRollFinished()) << "a sliced coconut ends its roll";
    chick.update(0.033f);
    EXPECT_EQ(chick.animation(), Symbol(u"chickSwordStuckHit"));
    // A slice that meets nothing misses.
    level().coconut().setActive(true);
    chick.setState(cocoBowl::Chick::SLICE);
    chick.update(0.033f);
    EXPECT_EQ(chick.animation(), Symbol(u"chickSwordStuckMissed"));
    chick.update(0.033f);
    EXPECT_EQ(chick.state(), cocoBowl::Chick::RETRIEVE);
}

TEST_F(PirateTest, AChickFacingLeftMirrorsItsSword) {
    // Both chicks stand at x 0, so mirroring negates the sword end's x and keeps its y.
    makePirate(u"chickConfigurations: [ ( position: [ 0 0 -400 ] ) ( position: [ 0 0 -400 ] facesRight: 'false' ) ]");
    const math::Capsule right = pirate().chick()->sword()->capsule;
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    const math::Capsule left = pirate().chick()->sword()->capsule;
    EXPECT_FLOAT_EQ(left.end.x, -right.end.x);
    EXPECT_FLOAT_EQ(left.end.y, right.end.y);
    EXPECT_GT(right.end.x, right.start.x);
}

TEST_F(PirateTest, StrikesFireBothCannonsAndBonkTheRoosterNowAndThenSparesFireOne) {
    makePirate();
    // A fixed seed makes the rooster's bonks repeatable.
    math::seedRandom(21);
    unsigned bonked = 0;
    for (int i = 0; i < 200; ++i) {
        // Hidden again before each strike, so each bonk is counted once.
        pirate().rooster().setActive(false);
        lane().onStrike();
        bonked += pirate().rooster().isActive();
    }
    // Two cannon notes for each of the 200 strikes.
    EXPECT_EQ(countNotes("cannonFire"), 400u);
    EXPECT_EQ(countNotes("dodgerBonked"), bonked);
    // Between 40 and 80 bonks in 200 strikes: a share of 20 to 40 per cent.
    EXPECT_GT(bonked, 40u);
    EXPECT_LT(bonked, 80u);
    EXPECT_EQ(pirate().leftCannon().animation(), Symbol(u"cannonLeftFire"));
    EXPECT_EQ(pirate().rightCannon().animation(), Symbol(u"cannonRightFire"));
    scriptNotes().clear();
    lane().onSpare();
    EXPECT_EQ(countNotes("cannonFire"), 1u);
    // The deck's floor from 100 behind the foul line to the far end.
    ASSERT_EQ(lane().blockCount(), 1u);
    // Half of (length + 100): a lane 900 long gives a half extent of 500.
    EXPECT_FLOAT_EQ(lane().block(0).halfExtents().z, (lane().length() + 100.0f) / 2.0f);
    // The capture keeps what this level prints out of the test's output; without chunk definitions
    // the block still gets a texture.
    testing_support::CaptureStream quiet;
    makeLevel(u"( lane: ( type: 'pirate' ) )");
    EXPECT_NE(lane().block(0).definition()->top(), nullptr) << "the placeholder texture";
}

}  // namespace cocoBowl_testing
