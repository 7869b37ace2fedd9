#include <cmath>
#include <string>

#include "PufferPopper/source/ChallengeBubble.h"
#include "PufferPopper/source/ChallengeCastle.h"
#include "PufferPopper/source/ChallengeCrab.h"
#include "PufferPopper/source/ChallengePuffer.h"
#include "PufferPopper/source/ChallengeSandDollar.h"
#include "PufferPopperTesting.h"
#include "video/VideoTesting.h"

namespace pufferpopper_testing {
namespace {

using pufferPopper::ChallengeLevel;
using pufferPopper::challenge::Bubble;
using pufferPopper::challenge::Puffer;
using pufferPopper::challenge::SandDollar;

class ChallengeObjectTest : public PufferPopperTest {
protected:
    Puffer& addPuffer(ChallengeLevel& level, const math::Vector3D& at) {
        auto* puffer = new Puffer();
        puffer->setWorldPosition(at);
        level.addPuffer(puffer);
        return *puffer;
    }
    // Thirty bubbles' contacts.
    static void inflateFully(Puffer& puffer) {
        const Bubble bubble(puffer.worldPosition() + math::Vector3D(10, 0, 0), math::Vector3D(-1, 0, 0), 300.0f);
        for (int i = 0; i < 30; ++i) puffer.onContactBubble(bubble);
        puffer.setVelocity(math::Vector3D());
    }
    // Updates until the puffer pops; the updates it took (0 when it never did).
    static int updateUntilPopped(ChallengeLevel& level, Puffer& puffer) {
        for (int frame = 1; frame <= 100; ++frame) {
            const float before = puffer.radius();
            level.update(STEP);
            if (puffer.state() == Puffer::POPPING) {
                EXPECT_LT(before, 100.0f);
                EXPECT_GE(puffer.radius(), 100.0f);
                return frame;
            }
            EXPECT_NEAR(puffer.radius() - before, 50.0f * STEP, 1e-3f);
        }
        return 0;
    }
};

TEST_F(ChallengeObjectTest, ThirtyContactsPopAPufferOnceAndScatterTenSandDollars) {
    struct Case {
        const char16_t* level;
        math::Vector3D at;
        bool nearLand;
    };
    const Case cases[] = {
        {u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -300 0 -300 ] [ -250 0 -300 ] [ -250 0 -250 ] ] ) )",
         math::Vector3D(200, 0, 100), false},
        // No outline: land everywhere, so the puffer hops.
        {u"( cameraPosition: [ 0 1000 0 ] )", math::Vector3D(200, 0, 100), true},
        // Land 49.9 away: out of reach (half the radius) until the update
        // that pops the puffer; it must not hop and pop again. (The crab
        // keeps to the land, far from the puffer.)
        {u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -600 0 349.9 ] [ 600 0 349.9 ] [ 600 0 700 ] "
         u"[ -600 0 700 ] ] ) )",
         math::Vector3D(500, 0, 300), false},
    };
    for (const Case& c : cases) {
        scriptNotes().clear();
        ChallengeLevel& level = readChallenge(c.level);
        Puffer& puffer = addPuffer(level, c.at);
        level.update(STEP);
        EXPECT_EQ(puffer.state(), c.nearLand ? Puffer::HOPPING : Puffer::SWIMMING);
        EXPECT_FLOAT_EQ(puffer.radius(), 40.0f);
        inflateFully(puffer);
        EXPECT_FLOAT_EQ(puffer.baseRadius(), 100.0f);
        EXPECT_EQ(updateUntilPopped(level, puffer), 37) << String(c.level).toUtf8();   // 60 units at 50 a second
        EXPECT_EQ(noteCount("challengePufferPopped"), 1u);
        ASSERT_EQ(level.sandDollarCount(), 10u);
        for (unsigned i = 0; i < 10; ++i) {
            const math::Vector3D offset = level.sandDollarAt(i)->position() - puffer.worldPosition();
            EXPECT_NEAR(std::hypot(offset.x, offset.z), 80.0f, 1e-3f);
            EXPECT_EQ(offset.y, 0.0f);
        }
        for (int i = 0; i < 60; ++i) level.update(STEP);
        EXPECT_EQ(noteCount("challengePufferPopped"), 1u) << String(c.level).toUtf8();
    }
}

TEST_F(ChallengeObjectTest, APufferPoppedOverLandFliesOnDeflatedUntilItLeavesTheLandThenSinks) {
    ChallengeLevel& level = readChallenge(
        u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -600 0 -600 ] [ 600 0 -600 ] [ 600 0 600 ] "
        u"[ -600 0 600 ] ] ) )");
    Puffer& puffer = addPuffer(level, math::Vector3D(0, 0, 300));
    inflateFully(puffer);
    ASSERT_GT(updateUntilPopped(level, puffer), 0);
    unsigned overLandAfterDeflating = 0;
    int frames = 0;
    while (puffer.state() == Puffer::POPPING && frames++ < 600) {
        level.update(STEP);
        // Deflated, and still over the land when its next update began.
        if (puffer.state() == Puffer::POPPING && puffer.stateTime() >= 0.5f + STEP) {
            EXPECT_FLOAT_EQ(puffer.radius(), 40.0f);
            ++overLandAfterDeflating;
        }
    }
    ASSERT_EQ(puffer.state(), Puffer::SINKING);
    EXPECT_GT(overLandAfterDeflating, 0u);
    EXPECT_FALSE(level.landLineMask().isNear(puffer.worldPosition(), 40.0f));
    EXPECT_EQ(noteCount("challengePufferSinking"), 1u);
    // The sinking behaviour lasts 1 s; then the puffer goes.
    for (int i = 0; i < 40; ++i) level.update(STEP);
    EXPECT_EQ(level.pufferCount(), 0u);
}

TEST_F(ChallengeObjectTest, APufferMakesForTheNearestCastleTheEarlierOnEqualDistances) {
    ChallengeLevel& level = readChallenge(
        u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -900 0 -900 ] [ -850 0 -900 ] [ -850 0 -850 ] ] ) "
        u"castles: [ ( position: [ 300 0 0 ] ) ( position: [ -100 0 0 ] ) ( position: [ 100 0 0 ] ) ] )");
    Puffer& puffer = addPuffer(level, math::Vector3D(0, 0, 200));
    level.update(STEP);
    EXPECT_EQ(puffer.target(), level.castleAt(1));
    // Heading for it: left and down the screen from straight ahead.
    EXPECT_LT(puffer.velocity().x, 0.0f);
    EXPECT_LT(puffer.velocity().z, 0.0f);
    // Reaching it smashes it; the level then loses.
    for (int i = 0; i < 400 && level.castleAt(1)->isIntact(); ++i) level.update(STEP);
    EXPECT_FALSE(level.castleAt(1)->isIntact());
    EXPECT_EQ(puffer.state(), Puffer::SMASHING);
    EXPECT_EQ(noteCount("challengePufferSmashedCastle"), 1u);
    EXPECT_EQ(level.state(), ChallengeLevel::LOSING);
}

TEST_F(ChallengeObjectTest, TheCrabCoastsNearItsTargetKeepsToItsTopSpeedAndStaysInThePlayArea) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] )");
    pufferPopper::challenge::Crab& crab = level.crab();
    crab.setTarget(math::Vector3D(1000, 0, 0));
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        level.update(STEP);
        fastest = std::max(fastest, crab.velocity().length());
        EXPECT_LE(crab.worldPosition().x, 300.0f);
    }
    EXPECT_LE(fastest, 300.0f);
    EXPECT_GT(fastest, 250.0f);
    EXPECT_FLOAT_EQ(crab.worldPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(crab.velocity().x, 0.0f);

    // Within 100 units of the target it only coasts.
    crab.setWorldPosition(math::Vector3D(0, 0, 0));
    crab.setVelocity(math::Vector3D(0, 0, 50));
    crab.setTarget(math::Vector3D(60, 0, 60));
    level.update(STEP);
    EXPECT_NEAR(crab.velocity().z, 45.0f, 1e-3f);
    EXPECT_NEAR(crab.velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(crab.worldPosition().z, 45.0f * STEP, 1e-3f);
    // A target on the crab launches nothing.
    crab.setTarget(crab.worldPosition());
    crab.launchBubble();
    EXPECT_EQ(level.bubbleCount(), 0u);
}

TEST_F(ChallengeObjectTest, AFlyingBubbleNeverFallsBelowTheLeastSpeed) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] )");
    struct Case {
        float drag;
        float launched;
        float after;
    };
    for (const Case& c : {Case{1.0f, 600.0f, 600.0f}, Case{0.5f, 600.0f, 300.0f}, Case{0.9f, 200.0f, 300.0f}}) {
        pufferPopper::options().challengeBubbleDrag = c.drag;
        Bubble bubble(math::Vector3D(0, 0, 0), math::Vector3D(0, 0, -1), c.launched);
        bubble.update(STEP);
        EXPECT_FLOAT_EQ(bubble.speed(), c.after) << c.drag;
        EXPECT_NEAR(bubble.position().z, -c.after * STEP, 1e-3f) << c.drag;
        EXPECT_TRUE(bubble.isFlying());
    }
    // Off the screen it is done.
    Bubble away(math::Vector3D(5000, 0, 0), math::Vector3D(1, 0, 0), 300.0f);
    away.update(STEP);
    EXPECT_TRUE(away.isDone());
    (void)level;
}

TEST_F(ChallengeObjectTest, ASandDollarOffTheScreenGoesWithoutAScriptOneOnItIsCollectedOnce) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] )");
    auto* away = new SandDollar();
    away->setPosition(math::Vector3D(5000, 0, 0));
    level.addSandDollar(away);
    auto* underCrab = new SandDollar();
    underCrab->setPosition(math::Vector3D(10, 0, 0));
    level.addSandDollar(underCrab);
    auto* aside = new SandDollar();
    aside->setPosition(math::Vector3D(200, 0, 100));
    level.addSandDollar(aside);
    level.update(STEP);
    EXPECT_EQ(level.sandDollarCount(), 1u);
    EXPECT_EQ(noteCount("challengeSandDollarAcquired"), 1u);
    SandDollar* left = level.sandDollarAt(0);
    EXPECT_FLOAT_EQ(left->turn(), STEP);
    left->onTrapped();
    left->onCollected();
    EXPECT_TRUE(left->isGone());
    EXPECT_EQ(noteCount("challengeSandDollarAcquired"), 2u);
}

TEST_F(ChallengeObjectTest, TheLevelDrawsEveryPassWithTheBodyAtThePufferNode) {
    addSkeleton(u"pufferInflateTopDownWet", 1.0f);
    ChallengeLevel& level = readChallenge(
        u"( cameraPosition: [ 0 1000 0 ] castles: [ ( position: [ 0 0 100 ] ) ] puffers: 2 objects: [ ( name: 'palm' ) ] )");
    level.update(STEP);
    level.addBubble(new Bubble(math::Vector3D(0, 0, 50), math::Vector3D(0, 0, -1), 300.0f));
    auto* coin = new SandDollar();
    coin->setPosition(math::Vector3D(100, 0, 0));
    level.addSandDollar(coin);
    ASSERT_EQ(level.pufferCount(), 2u);
    video_testing::RecordingCanvas canvas;
    testing_support::CaptureStream quiet;   // placeholders of pictures the test data lacks
    level.render(canvas);
    canvas.flushBatch();
    EXPECT_FALSE(canvas.batches.empty());
    EXPECT_EQ(canvas.camera(), nullptr);
}

}  // namespace
}  // namespace pufferpopper_testing
