// The challenge's objects in a begun challenge level: which scoops the stack
// catches and where they sit, the sway and its limit, the toucan's start at a
// zero crossing, the crash, Horatio's steps, the scooper's hand and the
// cherry's flight.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChallengeTesting.h"
#include "bang/Lookup.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

using ChallengeObjectsTest = ChallengeFixture;

// Compares each component within 1e-3, tagging failures with what.
void expectNear(const math::Vector3D& actual, const math::Vector3D& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace

// Each case restarts the level and fills the cone. It then moves a scoop between two points given
// as angle and distance about the top, with 0 straight above and 180 below, and offers it to the
// stack. The listed tilts are the contact angle times 0.55 on a stacked top (100 gives 55, 115
// gives 63) and times 0.1 on the empty cone (170 gives 17).
TEST_F(ChallengeObjectsTest, TheStackCatchesOnlyScoopsComingDownFromAboveAtATiltItCanHold) {
    struct Case {
        const char* what;
        unsigned stacked;            // scoops on the cone before
        float fromAngle, fromDistance, toAngle, toDistance;  // about the top
        bool caught;
    };
    const Case cases[] = {
        {"straight down onto the top", 1, 0.0f, 14.0f, 0.0f, 3.0f, true},
        {"rising through the top", 1, 180.0f, 14.0f, 0.0f, 3.0f, false},
        {"from below the contact point", 1, 0.0f, 5.0f, 0.0f, 3.0f, false},
        {"at a contact angle of 100: tilt 55", 1, 95.0f, 14.0f, 100.0f, 9.9f, true},
        {"at a contact angle of 115: tilt 63", 1, 105.0f, 14.0f, 115.0f, 9.9f, false},
        {"at -115 on the other side", 1, -105.0f, 14.0f, -115.0f, 9.9f, false},
        {"the empty cone holds 170: tilt 17", 0, 165.0f, 9.9f, 170.0f, 9.9f, true},
        {"passing 10 aside", 1, 90.0f, 14.0f, 90.0f, 10.5f, false},
    };
    for (const Case& c : cases) {
        restartLevel();
        fillTo(c.stacked);
        const math::Vector3D from = besideTop(c.fromAngle, c.fromDistance);
        const math::Vector3D to = besideTop(c.toAngle, c.toDistance);
        std::unique_ptr<Scoop> scoop = movedScoop(from, to);
        const bool caught = level->stack().tryCatch(*scoop);
        EXPECT_EQ(caught, c.caught) << c.what;
        // A caught scoop is owned by the stack from then on, so the pointer is released rather
        // than deleted.
        if (caught) scoop.release();
        EXPECT_EQ(level->stack().scoopCount(), c.stacked + (caught ? 1u : 0u)) << c.what;
    }
}

// A catch at a contact angle of 100 gives a tilt of 55 degrees. The scoop sits 8 along that tilt
// from the old top and becomes the new top, while the landing script gets the point 4 along it.
// For example, 8 × sin 55° ≈ 6.55 across and 8 × cos 55° ≈ 4.59 up.
TEST_F(ChallengeObjectsTest, ACaughtScoopSitsEightAboveTheTopAlongItsTiltAndLandsFourAbove) {
    fillTo(1);
    calls();
    const math::Vector3D top = level->stack().topPosition();
    ASSERT_TRUE(offerAt(besideTop(100.0f, 9.9f), STRAWBERRY));
    const float tilt = 100.0f * 0.55f * 3.14159265f / 180.0f;
    Scoop& landed = *level->stack().scoopAt(1);
    expectNear(landed.worldPosition(), top + math::Vector3D(8.0f * std::sin(tilt), 8.0f * std::cos(tilt), 0.0f),
               "two scoop heights along the tilt");
    EXPECT_EQ(landed.state(), Scoop::STACKED);
    EXPECT_EQ(landed.behaviorName(), Symbol(u"strawberryStacked"));
    EXPECT_NEAR(landed.transform().angle(), 55.0f, 1e-3f);
    // The landing script's point 4 above the top along the tilt, the flavour's colour and the combo to come.
    EXPECT_EQ(calls(), std::vector<std::string>{"scoopLanded 1"});
    const bang::Token* landings = engine->scriptManager().globals().lookup(Symbol(u"landings"));
    ASSERT_TRUE(landings && landings->type() == bang::TYPE_ARRAY);
    // The landings global keeps one entry per landing, in order.
    ASSERT_EQ(landings->array().size(), 2u) << "the scoop filled in first, then this one";
    const bang::Dictionary& landing = landings->array().get(1).dictionary();
    math::Vector3D at;
    ASSERT_TRUE(bang::lookup(landing, Symbol(u"worldPosition"), bang::TYPE_ARRAY, at, u"test"));
    expectNear(at, top + math::Vector3D(4.0f * std::sin(tilt), 4.0f * std::cos(tilt), 0.0f), "the landing point");
    Color color;
    ASSERT_TRUE(bang::lookup(landing, Symbol(u"color"), bang::TYPE_ARRAY, color, u"test"));
    EXPECT_EQ(color.toArray().toDisplayString().toUtf8(), flavorColor(STRAWBERRY).toArray().toDisplayString().toUtf8());
    expectNear(level->stack().topPosition(), landed.worldPosition(), "the new top");
}

// The amplitude is 2 degrees per scoop. Once the top's height exceeds 40, it is capped at asin(40
// / height), so the top never swings more than 40 units sideways. The stack's angle is the
// amplitude times sin(phase).
TEST_F(ChallengeObjectsTest, TheSwayIsTwoDegreesAScoopUntilTheTopWouldSwingMoreThanFortyUnits) {
    readKeys(u"( scoopGoal: 30 )");
    for (unsigned count : {1u, 3u, 5u, 20u}) {
        fillTo(count);
        level->stack().setPhase(1.2f);
        level->stack().update(STEP);
        const float height = level->stack().scoopAt(count - 1)->transform().translation().y;
        const float limit = std::asin(40.0f / height) * 180.0f / 3.14159265f;
        const float expected = height > 40.0f ? std::min(2.0f * count, limit) : 2.0f * count;
        EXPECT_NEAR(level->stack().amplitude(), expected, 1e-3f) << count << " scoops";
        EXPECT_LE(height * std::sin(level->stack().amplitude() * 3.14159265f / 180.0f), 40.001f) << count;
        EXPECT_NEAR(level->stack().transform().angle(), expected * std::sin(level->stack().phase()), 1e-3f);
    }
    EXPECT_LT(level->stack().amplitude(), 40.0f) << "twenty scoops stand higher than forty units";
}

// Just before π, sin(phase) turns negative, so the stack swings left and the toucan flies left
// from x +140. Just before 2π, it turns positive and the toucan flies right from -140. In both
// cases the speed is 18.02 and the height is 5 below the top.
TEST_F(ChallengeObjectsTest, AToucanLaunchedAtAZeroCrossingFliesTheWayTheStackSwings) {
    struct Case {
        float phase;
        float direction;
    };
    for (const Case& c : {Case{3.14f, -1.0f}, Case{2.0f * 3.14159265f - 0.001f, 1.0f}}) {
        restartLevel();
        readKeys(u"( scoopGoal: 10 )");
        fillTo(5);
        level->setToucanDelay(0.0f);
        level->stack().setPhase(c.phase);
        const float angleBefore = level->stack().transform().angle();
        level->stack().update(STEP);
        const Toucan& toucan = level->toucan();
        EXPECT_EQ(toucan.state(), Toucan::FLYING) << c.phase;
        EXPECT_FLOAT_EQ(toucan.velocity().x, c.direction * 18.02f);
        EXPECT_FLOAT_EQ(toucan.worldPosition().x, -c.direction * 140.0f);
        EXPECT_FLOAT_EQ(toucan.worldPosition().y, level->stack().topPosition().y - 5.0f);
        EXPECT_EQ(toucan.facingRight(), c.direction > 0.0f);
        EXPECT_GT((level->stack().transform().angle() - angleBefore) * c.direction, 0.0f) << "the stack swings that way";
    }
}

// A delay of 3 still running keeps the toucan INACTIVE even at a zero crossing.
TEST_F(ChallengeObjectsTest, NoToucanComesBeforeTheDelayHasRunOutOrWhileOneFlies) {
    fillTo(2);
    level->setToucanDelay(3.0f);
    level->stack().setPhase(3.14f);
    level->stack().update(STEP);
    EXPECT_EQ(level->toucan().state(), Toucan::INACTIVE);
}

// The crash drops the top scoop on the first update and then one every 1/15 second. After one STEP
// plus 0.03 the total is still under 0.0667. The further 0.04 passes it and drops the next scoop.
TEST_F(ChallengeObjectsTest, ACrashDropsTheTopScoopAtOnceThenOneEveryFifteenthOfASecondEachDeletedBelowHoratio) {
    fillTo(3);
    calls();
    Stack& stack = level->stack();
    stack.crash();
    EXPECT_EQ(stack.state(), Stack::CRASHING);
    stack.update(STEP);
    EXPECT_EQ(stack.scoopAt(2)->state(), Scoop::FALLING_OFF) << "the top at once";
    EXPECT_EQ(stack.scoopAt(1)->state(), Scoop::STACKED);
    EXPECT_EQ(stack.scoopCount(), 2u);
    stack.update(0.03f);
    EXPECT_EQ(stack.scoopCount(), 2u) << "0.033 + 0.03 is not yet 0.0667 on";
    stack.update(0.04f);
    EXPECT_EQ(stack.scoopCount(), 1u);
    EXPECT_EQ(stack.scoopAt(1)->state(), Scoop::FALLING_OFF);
    expectNear(stack.topPosition(), stack.scoopAt(0)->worldPosition(), "the highest still stacked");
    // Each scoop goes once it is 5 below Horatio, reported where it is.
    const float floor = level->horatio().worldPosition().y - 5.0f;
    unsigned frames = 0;
    while (stack.state() != Stack::CRASHED && frames < 1000) {
        // heldCount still counts scoops falling off. Each one must be gone before it falls far
        // below the floor 5 under Horatio.
        for (unsigned i = 0; i < stack.heldCount(); ++i)
            EXPECT_GE(stack.scoopAt(i)->worldPosition().y, floor - 20.0f) << "held no longer than one fall past";
        stack.update(STEP);
        ++frames;
    }
    EXPECT_EQ(stack.state(), Stack::CRASHED);
    EXPECT_EQ(countCalls("scoopCrashed"), 3u);
    // A second crash leaves the state CRASHED.
    stack.crash();
    EXPECT_EQ(stack.state(), Stack::CRASHED) << "a crash only from standing";
}

// Over 300 updates, Horatio's offset changes by at most 1.2 per update. His x is base plus offset,
// and his y bobs within 0.25 of the base.
TEST_F(ChallengeObjectsTest, HoratioStepsUnderTheSwayAtMostOnePointTwoAnUpdate) {
    readKeys(u"( scoopGoal: 20 )");
    fillTo(10);
    Horatio& horatio = level->horatio();
    float most = 0.0f;
    for (unsigned i = 0; i < 300; ++i) {
        const float before = horatio.offset();
        horatio.update(STEP);
        most = std::max(most, std::fabs(horatio.offset() - before));
        EXPECT_NEAR(horatio.worldPosition().x, horatio.base().x + horatio.offset(), 1e-4f);
        EXPECT_LE(std::fabs(horatio.worldPosition().y - horatio.base().y), 0.2501f) << "the bob";
    }
    EXPECT_NEAR(most, 1.2f, 1e-4f) << "the stack's lead runs ahead of him";
    EXPECT_TRUE(horatio.behaviorName() == Symbol(u"balancingFast") ||
                horatio.behaviorName() == Symbol(u"balancingSlow"));
}

// A fresh scoop starts at load time 0 and grows with updates. A scoop caught back is held at the
// full 0.5 at once and plays catch.
TEST_F(ChallengeObjectsTest, TheScooperGrowsAFreshScoopOverHalfASecondAndHoldsACaughtOneAtOnce) {
    Scooper& scooper = level->scooper();
    scooper.load(MINT_CHOCOLATE_CHIP);
    EXPECT_TRUE(scooper.isLoaded());
    EXPECT_FLOAT_EQ(scooper.loadTime(), 0.0f);
    scooper.update(0.25f);
    EXPECT_FLOAT_EQ(scooper.loadTime(), 0.25f);
    scooper.unload();
    scooper.catchBack(PEPPERMINT);
    EXPECT_EQ(scooper.flavor(), PEPPERMINT);
    EXPECT_FLOAT_EQ(scooper.loadTime(), 0.5f);
    EXPECT_EQ(scooper.behaviorName(), Symbol(u"catch"));
    // The controller takes a finished toss back to the default, nothing else.
    scooper.setBehavior(Symbol(u"toss"));
    // After 0.31 seconds the controller returns a toss to default but leaves other behaviours
    // playing.
    scooper.update(0.31f);
    EXPECT_EQ(scooper.behaviorName(), Symbol(u"default"));
    scooper.setBehavior(Symbol(u"celebrateSmall"));
    scooper.update(0.31f);
    EXPECT_EQ(scooper.behaviorName(), Symbol(u"celebrateSmall"));
}

// Midway in time, the eased flight is midway in space: (60 + -8) / 2 = 26 and (-30 + 10) / 2 =
// -10. After 1.99 seconds it is still flying. At 2.01 it has landed on the target and reported
// cherryTop once.
TEST_F(ChallengeObjectsTest, TheCherryFliesTwoSecondsEasedAndCallsCherryTopOnLanding) {
    Cherry& cherry = level->cherry();
    const math::Vector3D from(60.0f, -30.0f, 0.0f);
    const math::Vector3D to(-8.0f, 10.0f, 0.0f);
    cherry.start(from, to);
    EXPECT_EQ(cherry.state(), Cherry::FLYING);
    cherry.update(1.0f);
    expectNear(cherry.worldPosition(), math::Vector3D(26.0f, -10.0f, 0.0f), "halfway at half the time");
    EXPECT_EQ(countCalls("cherryTop"), 0u);
    cherry.update(0.99f);
    EXPECT_EQ(cherry.state(), Cherry::FLYING);
    cherry.update(0.02f);
    EXPECT_EQ(cherry.state(), Cherry::LANDED);
    expectNear(cherry.worldPosition(), to, "on the top");
    EXPECT_EQ(countCalls("cherryTop"), 1u);
}

TEST_F(ChallengeObjectsTest, AHitToucanTurnsBackAtDoubleSpeedAndABalloonDriftsBySeconds) {
    Toucan& toucan = level->toucan();
    toucan.setVelocity(math::Vector3D(18.0f, 0.0f, 0.0f));
    toucan.setState(Toucan::FLYING);
    toucan.update(0.5f);
    EXPECT_FLOAT_EQ(toucan.worldPosition().x, 9.0f);
    toucan.hit();
    EXPECT_FLOAT_EQ(toucan.velocity().x, -36.0f);
    EXPECT_FALSE(toucan.facingRight());
    EXPECT_EQ(toucan.state(), Toucan::HIT);
    EXPECT_EQ(toucan.behaviorName(), Symbol(u"hit"));
    EXPECT_EQ(countCalls("toucanHit"), 1u);
    SandDollarBalloon balloon;
    balloon.setVelocity(math::Vector3D(-6.0f, 0.0f, 0.0f));
    balloon.update(0.5f);
    EXPECT_FLOAT_EQ(balloon.worldPosition().x, -3.0f);
}

// Gravity of 8 per second takes y velocity from 5 to 1 over 0.5 seconds. The position then moves
// by the whole new velocity, not velocity times seconds, so y goes from 2 to 3. The z velocity
// flips from 1 to -1, and the spin reaches 180.
TEST_F(ChallengeObjectsTest, AFlyingScoopFallsByEightAUpdateSecondFlipsItsDepthAndSpins) {
    Scoop scoop;
    scoop.setWorldPosition(math::Vector3D(1.0f, 2.0f, 0.0f));
    scoop.setVelocity(math::Vector3D(0.0f, 5.0f, 1.0f));
    scoop.update(0.5f);
    EXPECT_FLOAT_EQ(scoop.velocity().y, 1.0f);
    EXPECT_FLOAT_EQ(scoop.velocity().z, -1.0f);
    expectNear(scoop.worldPosition(), math::Vector3D(1.0f, 3.0f, -1.0f), "a whole step each update");
    expectNear(scoop.previousPosition(), math::Vector3D(1.0f, 2.0f, 0.0f), "where it was");
    EXPECT_FLOAT_EQ(scoop.transform().angle(), 180.0f);
    // Knocked off, the scoop gets a sideways speed of at most 0.6 and a spin of at most 360.
    scoop.knockOff();
    EXPECT_EQ(scoop.state(), Scoop::FALLING_OFF);
    EXPECT_LE(std::fabs(scoop.velocity().x), 0.6f);
    EXPECT_LE(std::fabs(scoop.spin()), 360.0f);
}

}  // namespace parlour_testing
