// The penguin, the whirlwind and the supercharger's meter.
#include <cmath>
#include <memory>

#include "ChainTesting.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Pickups.h"
#include "PufferPopper/source/Supercharger.h"
#include "framework/Input.h"
#include "particleSystem/ParticleSystem.h"
#include "user/Profile.h"
#include "video/VideoTesting.h"
#include "user/UserManager.h"

namespace pufferpopper_testing {
namespace {

// Adds three helpers to ChainTest: a level with two tracks that send nothing, chains of cycling
// colours placed by hand, and a way to put a chain's puffer past its rise.
class PickupTest : public ChainTest {
protected:
    // A level of two tracks along x at z = -10 and z = -20, 60 long,
    // sending nothing themselves.
    pufferPopper::Level& twoTracks() {
        // maxChains of 0 keeps both tracks from sending chains, so every chain in these tests is
        // one that a test places.
        pufferPopper::Level& level = readLevel(
            u"( tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -31 0 -10 ] "
            u"[ -30 0 -10 ] [ 30 0 -10 ] [ 31 0 -10 ] ] ) ) maxChains: 0 ) ( path: ( type: 'bspline' spline: ( "
            u"type: 'catmullRom3D' points: [ [ -31 0 -20 ] [ -30 0 -20 ] [ 30 0 -20 ] [ 31 0 -20 ] ] ) ) maxChains: 0 ) ] )");
        // With hints off, no tutorial display holds the level still. State 1 is the state the
        // scripted player in the shipped-levels test waits for before it shoots.
        level.setHintsEnabled(false);
        level.setState(1);
        return level;
    }
    // A chain on the track of `count` bubbles in three colours in turn.
    static pufferPopper::Chain& placeChain(pufferPopper::Track& track, std::uint32_t count, float from) {
        std::vector<std::int32_t> colors;
        // Colours go 0, 1, 2, 0, 1 … so no two neighbouring bubbles share a colour: five bubbles
        // give 0,1,2,0,1.
        for (std::uint32_t i = 0; i < count; ++i) colors.push_back(static_cast<std::int32_t>(i % 3));
        return ChainTest::placeChain(track, colors, from);
    }
    // 2.5 s is past the puffer's 2 s rise, which is what isIntro follows in the puffer tests.
    static void age(pufferPopper::Chain& chain) {
        // Past the intro: the puffer's own clock.
        chain.puffer().setAge(2.5f);
    }
};

TEST_F(PickupTest, ThePenguinReachesTopSpeedAfterASecondAndStopsAtTwentyHits) {
    pufferPopper::Level& level = twoTracks();
    // Forty bubbles starting at distance 5 leave more than the twenty bubbles the penguin may hit.
    pufferPopper::Chain& chain = placeChain(level.track(0), 40, 5.0f);
    age(chain);
    ASSERT_FALSE(chain.isIntro());
    pufferPopper::Penguin penguin(level.track(0));
    // A new penguin starts at the far end of its track, with its distance equal to the path
    // length.
    EXPECT_FLOAT_EQ(penguin.distance(), level.track(0).path()->length());
    // After 30 steps the speed is still below the top; the 31st step, at 1.023 s, must reach it
    // exactly.
    for (int i = 0; i < 30; ++i) penguin.update(STEP);   // 0.99 s
    EXPECT_LT(penguin.speed(), pufferPopper::options().penguinSpeed);
    penguin.update(STEP);
    EXPECT_FLOAT_EQ(penguin.speed(), pufferPopper::options().penguinSpeed);
    // Rides until the penguin leaves RIDING, with 200 frames (6.6 s) as the cap. The hit count may
    // end at 20 or 21.
    for (int i = 0; i < 200 && penguin.state() == pufferPopper::Penguin::RIDING; ++i) penguin.update(STEP);
    EXPECT_GE(penguin.hits(), 20);
    EXPECT_LE(penguin.hits(), 21);
    std::uint32_t popped = 0;
    // The test requires the number of popped bubbles to equal the penguin's hits.
    for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) popped += chain.bubbleAt(i).isPopped() ? 1 : 0;
    EXPECT_EQ(popped, static_cast<std::uint32_t>(penguin.hits())) << "a popped bubble is no hit";
}

TEST_F(PickupTest, ThePenguinEndsItsRideWithoutBubblesAndSplashesOnceInALongUpdate) {
    pufferPopper::Level& level = twoTracks();
    pufferPopper::Penguin penguin(level.track(0));
    // With no chain on the track, there is nothing to ride along.
    const float end = penguin.distance();
    penguin.update(STEP);
    EXPECT_EQ(penguin.state(), pufferPopper::Penguin::DIVING);
    // After one step the speed is 15·STEP = 0.495, and over that step the penguin moves
    // 0.495·0.033 ≈ 0.0163 back from the end.
    EXPECT_FLOAT_EQ(penguin.distance(), end - 15.0f * STEP * STEP) << "one step of speed, then the dive";
    // A single 2.5 s update crosses both the 1 s and 2 s marks, and it must still leave only one
    // splash note.
    penguin.update(2.5f);   // past both 1 s and 2 s
    EXPECT_TRUE(penguin.isDone());
    runScripts();
    EXPECT_EQ(noteCount("penguinSplash"), 1u);
}

TEST_F(PickupTest, APenguinPickupTakesTheNearestTrackWithoutOne) {
    pufferPopper::Level& level = twoTracks();
    // This chain starts at 40 of 60, nearer its track's end than track 1's chain at 10, so the
    // first penguin takes track 0.
    placeChain(level.track(0), 5, 40.0f);   // nearer its end
    placeChain(level.track(1), 5, 10.0f);
    pufferPopper::Bubble bubble;
    level.activatePickup(&bubble, pufferPopper::PICKUP_PENGUIN, 0, math::Vector3D());
    ASSERT_EQ(level.penguins().size(), 1u);
    EXPECT_EQ(&level.penguins().get(0)->track(), &level.track(0));
    // Track 0 already has a penguin, so the second pickup goes to track 1.
    level.activatePickup(&bubble, pufferPopper::PICKUP_PENGUIN, 0, math::Vector3D());
    ASSERT_EQ(level.penguins().size(), 2u);
    EXPECT_EQ(&level.penguins().get(1)->track(), &level.track(1));
}

TEST_F(PickupTest, TheWhirlwindNeverOutrunsItsSpeedLivesFiveSecondsAndTurnsToABubble) {
    pufferPopper::Level& level = twoTracks();
    pufferPopper::Bubble bubble;
    // The whirlwind starts at z = 5, while the tracks lie at z = -10 and z = -20.
    level.activatePickup(&bubble, pufferPopper::PICKUP_WHIRLWIND, 0, math::Vector3D(0.0f, 0.0f, 5.0f));
    runScripts();
    EXPECT_EQ(noteCount("whirlwindEffects"), 1u);
    ASSERT_EQ(level.whirlwinds().size(), 1u);
    pufferPopper::Whirlwind& whirlwind = *level.whirlwinds().get(0);
    EXPECT_FALSE(whirlwind.targetIsBubble()) << "no bubble yet: a point of a track";
    // The bounds 15 ± 5.01 take any |z| from 9.99 to 20.01, so either track's line passes.
    EXPECT_NEAR(std::fabs(whirlwind.target().z), 15.0f, 5.01f);
    pufferPopper::Chain& chain = placeChain(level.track(1), 3, 30.0f);
    // A chain placed after activation is picked up on the next update, and the target becomes one
    // of its bubbles.
    whirlwind.update(STEP);
    EXPECT_TRUE(whirlwind.targetIsBubble());
    const float top = pufferPopper::options().whirlwindSpeed;
    int frames = 1;
    while (!whirlwind.isDone() && frames < 400) {
        whirlwind.update(STEP);
        // The 1e-3 margin absorbs float rounding on a velocity capped at whirlwindSpeed.
        EXPECT_LE(whirlwind.velocity().length(), top + 1e-3f);
        ++frames;
    }
    // Here 151 updates make 4.983 s and 152 make 5.016 s.
    EXPECT_EQ(frames, 152);   // the first update past 5 s
    std::uint32_t popped = 0;
    for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) popped += chain.bubbleAt(i).isPopped() ? 1 : 0;
    EXPECT_GE(popped, 1u);
}

TEST_F(PickupTest, TheMeterFillsAboveNinetyFivePercentDrainsInTenSecondsAndCoolsDown) {
    pufferPopper::Supercharger meter;
    EXPECT_FALSE(meter.mayFire()) << "never while inactive";
    // A NaN charge must be ignored, not allowed to poison the meter.
    meter.addCharge(std::nanf(""));
    EXPECT_FLOAT_EQ(meter.charge(), 0.0f) << "no number: no charge";
    // 0.96 after scaling is above the 95 percent named by the test, and the meter reads full at
    // 1.0.
    meter.addCharge(0.96f / pufferPopper::options().rainbowMissileModeChargeScale);
    EXPECT_FLOAT_EQ(meter.charge(), 1.0f);
    int frames = 0;
    // Activation comes only through updates; 400 frames is the cap.
    while (!meter.isActive() && frames < 400) {
        meter.update(STEP);
        ++frames;
    }
    EXPECT_TRUE(meter.isActive());
    EXPECT_FLOAT_EQ(meter.shownCharge(), 1.0f);
    EXPECT_TRUE(meter.mayFire()) << "activation clears the cool-down";
    meter.startCooldown();
    // Six steps are 0.198 s, inside the 0.2 s cool-down, and the seventh step, at 0.231 s, lets
    // the meter fire again.
    for (int i = 0; i < 6; ++i) meter.update(STEP);   // 0.198 s
    EXPECT_FALSE(meter.mayFire());
    meter.update(STEP);
    EXPECT_TRUE(meter.mayFire());
    // The seven steps already spent active count toward the drain.
    float drained = 7.0f * STEP;
    while (meter.isActive() && drained < 20.0f) {
        meter.update(STEP);
        drained += STEP;
    }
    // About 303 steps of 0.033 s reach 10 s; the tolerance of 0.1 s allows three frames either
    // way.
    EXPECT_NEAR(drained, 10.0f, 0.1f);
    EXPECT_FALSE(meter.mayFire());
}

// The meter's sparkles run and show only while the mode runs.
TEST_F(PickupTest, TheMetersParticlesRunAndShowOnlyWhileTheModeRuns) {
    // Uses the data's real meter sparkles so the emitter actually emits.
    addDataParticleSystems({u"pufferPopperMeter"});
    pufferPopper::Supercharger meter;
    ASSERT_NE(meter.particleSystem(), nullptr);
    ASSERT_GT(meter.particleSystem()->emitterCount(), 0u);
    const Emitter& sparkles = *meter.particleSystem()->emitter(0);
    // Draws the meter on a recording canvas, flushes the pending batch, and sums the vertices
    // across all batches; 0 means nothing was shown.
    auto verticesDrawn = [&] {
        video_testing::RecordingCanvas canvas;
        meter.draw(canvas);   // the test data has no meter skeleton: the particles alone
        canvas.flushBatch();
        std::size_t count = 0;
        for (const video_testing::RecordedBatch& batch : canvas.batches) count += batch.vertices.size();
        return count;
    };
    // Half a charge never activates the mode, so after 30 updates the sparkles must not have aged.
    meter.addCharge(0.5f / pufferPopper::options().rainbowMissileModeChargeScale);
    for (int i = 0; i < 30; ++i) meter.update(STEP);
    EXPECT_FLOAT_EQ(sparkles.age, 0.0f) << "charging: the sparkles wait";
    EXPECT_EQ(verticesDrawn(), 0u);
    meter.addCharge(1.0f / pufferPopper::options().rainbowMissileModeChargeScale);
    while (!meter.isActive()) meter.update(STEP);
    for (int i = 0; i < 10; ++i) meter.update(STEP);
    // Ten steps after activation the age is 10·STEP, so the update that activates the meter does
    // not age the sparkles.
    EXPECT_NEAR(sparkles.age, 10 * STEP, 1e-4f);
    EXPECT_GT(verticesDrawn(), 0u);
    while (meter.isActive()) meter.update(STEP);
    // Once the mode ends, the sparkles' age must hold still from one update to the next.
    const float ended = sparkles.age;
    meter.update(STEP);
    EXPECT_FLOAT_EQ(sparkles.age, ended);
    EXPECT_EQ(verticesDrawn(), 0u);
}

TEST_F(PickupTest, TheModeTradesTheShotsForMissilesAndGivesThemBackUnchanged) {
    pufferPopper::Level& level = twoTracks();
    // The current shots and the loaded colour are kept so the test can check that the same objects
    // come back.
    pufferPopper::Ammo* loaded = level.loadedShot();
    pufferPopper::Ammo* next = level.nextShot();
    const std::int32_t color = level.loadedBubbleShot()->bubble().color();
    // Both slots hold rainbow missiles, and one "superchargerActivated" note is made.
    level.superchargerActivated();
    EXPECT_NE(dynamic_cast<pufferPopper::AmmoRainbowMissile*>(level.loadedShot()), nullptr);
    EXPECT_NE(dynamic_cast<pufferPopper::AmmoRainbowMissile*>(level.nextShot()), nullptr);
    EXPECT_EQ(noteCount("superchargerActivated"), 1u);
    // The fired missile is replaced by a new missile in LOADED state.
    level.fireMissile();
    EXPECT_EQ(level.firedShots().size(), 1u);
    EXPECT_EQ(level.loadedShot()->state(), pufferPopper::Ammo::LOADED);
    level.superchargerDeactivated();
    // The pointers are compared, not copies, so deactivation returns the very same shot objects.
    EXPECT_EQ(level.loadedShot(), loaded);
    EXPECT_EQ(level.nextShot(), next);
    EXPECT_EQ(level.loadedBubbleShot()->bubble().color(), color);
    EXPECT_EQ(loaded->state(), pufferPopper::Ammo::LOADED);
}

TEST_F(PickupTest, HoldingTheButtonFiresMissilesAtTheCoolDownsPaceOnlyWithTheMinigun) {
    for (const bool minigun : {false, true}) {
        pufferPopper::Level& level = twoTracks();
        // Options are restored only in TearDown, so both passes share notes, and the note count
        // reads 1 after the first pass and 2 after the second.
        pufferPopper::options().rainbowMissileMinigun = minigun;
        // A launch speed this low keeps the fired missiles in firedShots, so the count shows every
        // shot fired.
        pufferPopper::options().launchSpeed = 0.01f;   // missiles fired stay in flight
        // A player past the first level: the meter is on.
        user::UserManager::currentProfile()->setGameLevel(Symbol(u"pufferPopper"), 1);
        ASSERT_TRUE(level.superchargerEnabled());
        level.supercharger().addCharge(1.0f / pufferPopper::options().rainbowMissileModeChargeScale);
        // Up to 100 frames are allowed for the charge to make the supercharger ready.
        for (int i = 0; i < 100 && !level.superchargerReady(); ++i) level.update(STEP);
        ASSERT_TRUE(level.superchargerReady());
        EXPECT_EQ(noteCount("superchargerActivated"), minigun ? 2u : 1u);
        framework::Input& input = *framework::Input::instance();
        input.mouseButtonDown(math::Point(400, 400), framework::MOUSE_BUTTON_LEFT);
        const std::uint32_t before = level.firedShots().size();
        // With the minigun, missiles fire on frames 1, 8, 15, 22 and 29 of the 30, which makes
        // five. Without it, holding the button fires none.
        for (int i = 0; i < 30; ++i) level.update(STEP);   // 0.99 s
        input.mouseButtonUp(math::Point(400, 400), framework::MOUSE_BUTTON_LEFT);
        // Clears the queued input so nothing carries into the next pass.
        input.clearEvents();
        // One each time the 0.2 s cool-down has run out: every seventh frame.
        EXPECT_EQ(level.firedShots().size() - before, minigun ? 5u : 0u);
    }
}

}  // namespace
}  // namespace pufferpopper_testing
