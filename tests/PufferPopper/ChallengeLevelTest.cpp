/*
 * Checks the challenge level as a whole: what its script reader takes and rejects, how many
 * puffers it lets in and when, where they enter, how it is won and lost, how puffers are pushed
 * apart, how mouse input aims and launches bubbles, and what one flying bubble touches. Each test
 * reads a level from a script with readChallenge and advances it in fixed STEP updates. The first
 * update of a level with puffers to come brings them in. Puffers added by hand skip spawning, so
 * their positions and states are exactly those the test sets.
 */
#include <cmath>
#include <string>

#include "PufferPopper/source/ChallengeBubble.h"
#include "PufferPopper/source/ChallengeCastle.h"
#include "PufferPopper/source/ChallengeCrab.h"
#include "PufferPopper/source/ChallengePuffer.h"
#include "PufferPopper/source/ChallengeSandDollar.h"
#include "PufferPopperTesting.h"
#include "framework/InputEvent.h"
#include "math/Point.h"

namespace pufferpopper_testing {
namespace {

using pufferPopper::ChallengeLevel;
using pufferPopper::challenge::Puffer;

// A beach seen from high above (the whole play area on the screen), without
// land, castles or puffers unless a test adds them.
const char16_t* const OPEN_BEACH = u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] )";

// Drives one level read from a script: run gives it a number of STEP updates, addPuffer places a
// puffer directly, and event builds a framework input event at a screen point.
class ChallengeLevelTest : public PufferPopperTest {
protected:
    void run(ChallengeLevel& level, int updates) {
        for (int i = 0; i < updates; ++i) level.update(STEP);
    }
    // A puffer of the level at the place.
    Puffer& addPuffer(ChallengeLevel& level, const math::Vector3D& at) {
        // Made on the heap and handed to the level; the test never deletes it and keeps using the
        // reference after later updates.
        auto* puffer = new Puffer();
        puffer->setWorldPosition(at);
        level.addPuffer(puffer);
        return *puffer;
    }
    static framework::Event event(std::int32_t kind, int x, int y, std::int32_t buttons) {
        return framework::Event(kind, math::Point(x, y), buttons);
    }
};

TEST_F(ChallengeLevelTest, ALevelWithoutPuffersIsWonOnItsFirstUpdate) {
    // No key, zero and a negative count all leave no puffers to come, so each level stays PLAYING
    // until its first update and is WON by it.
    for (const char16_t* script : {u"( )", u"( puffers: 0 )", u"( puffers: -3 )"}) {
        ChallengeLevel& level = readChallenge(script);
        EXPECT_EQ(level.state(), ChallengeLevel::PLAYING);
        EXPECT_FALSE(level.isComplete());
        level.update(STEP);
        EXPECT_EQ(level.state(), ChallengeLevel::WON) << String(script).toUtf8();
        EXPECT_TRUE(level.isComplete());
        EXPECT_FALSE(level.isFailed());
    }
}

TEST_F(ChallengeLevelTest, TheReaderTakesEveryKey) {
    marova2_testing::addPage(u"beachBackground");
    // The empty castle dictionary gives a castle at the origin, the object named 'nothing' has no
    // definition and is dropped, and the fractional puffer count 3.7 comes out as 3.
    ChallengeLevel& level = readChallenge(
        u"( background: 'beachBackground' worldExtents: [ 300 0 200 ] cameraPitch: 80 "
        u"castles: [ ( position: [ -100 0 0 ] ) ( ) ] "
        u"landLineMask: ( points: [ [ -250 0 -150 ] [ 250 0 -150 ] [ 250 0 -50 ] [ -250 0 -50 ] ] ) "
        u"objects: [ ( name: 'palm' position: [ 0 0 -100 ] ) ( name: 'nothing' ) ] puffers: 3.7 )");
    EXPECT_EQ(level.background(), Symbol(u"beachBackground"));
    EXPECT_TRUE(marova2_testing::isPageOpen(u"beachBackground"));
    EXPECT_EQ(level.worldExtents(), math::Vector3D(300, 0, 200));
    ASSERT_EQ(level.castleCount(), 2u);
    EXPECT_EQ(level.castleAt(0)->worldPosition(), math::Vector3D(-100, 0, 0));
    EXPECT_EQ(level.castleAt(1)->worldPosition(), math::Vector3D(0, 0, 0));
    EXPECT_TRUE(level.castleAt(0)->isIntact());
    EXPECT_TRUE(level.landLineMask().contains(math::Vector3D(0, 0, -100)));
    EXPECT_FALSE(level.landLineMask().contains(math::Vector3D(0, 0, 100)));
    EXPECT_EQ(level.objectCount(), 1u);   // no definition 'nothing'
    EXPECT_EQ(level.puffersToCome(), 3);
    // Pitched 80 degrees about (-1, 0, 0): not quite straight down (90).
    const math::Vector3D forward = level.camera()->forward();
    // 80 degrees is about 1.396 radians, so the expected forward is about (0, -0.985, -0.174):
    // mostly down and slightly towards -z.
    const float pitch = 80.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.y, -std::sin(pitch), 1e-4f);
    EXPECT_NEAR(forward.z, -std::cos(pitch), 1e-4f);
    math::Vector3D ground;
    // The surface is the plane y = 0: from 20 above it the point straight down is (5, 0, 6), and
    // from below it nothing is found.
    EXPECT_TRUE(level.findSurfaceBelow(math::Vector3D(5, 20, 6), ground));
    EXPECT_EQ(ground, math::Vector3D(5, 0, 6));
    EXPECT_FALSE(level.findSurfaceBelow(math::Vector3D(5, -1, 6), ground));

    // A key of the wrong type is reported and left aside; a missing page too.
    testing_support::CaptureStream log;
    // Extents given as a number and a puffer count given as a string leave the earlier values.
    // Even so, the earlier background page ends up closed, and the log names both the bad key and
    // the missing page.
    level.read(dictionary(u"( worldExtents: 5 puffers: 'many' background: 'noSuchPage' )"));
    const std::string text = log.text();
    EXPECT_EQ(level.worldExtents(), math::Vector3D(300, 0, 200));
    EXPECT_EQ(level.puffersToCome(), 3);
    EXPECT_FALSE(marova2_testing::isPageOpen(u"beachBackground"));
    EXPECT_NE(text.find("worldExtents"), std::string::npos) << text;
    EXPECT_NE(text.find("noSuchPage"), std::string::npos) << text;
}

TEST_F(ChallengeLevelTest, NeverMoreThanFourPuffersAndANewOneEntersInTheFrameOneGoes) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] puffers: 6 )");
    // Six to come, and the first update brings in only four.
    level.update(STEP);
    ASSERT_EQ(level.pufferCount(), 4u);
    EXPECT_EQ(level.puffersSpawned(), 4);
    level.pufferAt(1)->setState(Puffer::SINKING);   // its sinking lasts 1 s
    // Ends in the update that brings in the fifth; 60 updates cover the one second of sinking with
    // room to spare, and the count must never pass four on the way.
    for (int i = 0; i < 60 && level.puffersSpawned() == 4; ++i) {
        level.update(STEP);
        EXPECT_LE(level.pufferCount(), 4u);
    }
    EXPECT_EQ(level.puffersSpawned(), 5);
    EXPECT_EQ(level.pufferCount(), 4u);
    // All four sink together. With five of six already spawned only one is left, so after the 40
    // updates the level holds just that one and is still playing.
    for (unsigned i = 0; i < 4; ++i) level.pufferAt(i)->setState(Puffer::SINKING);
    run(level, 40);
    // The four went in one frame, and the last to come entered in it.
    EXPECT_EQ(level.puffersSpawned(), 6);
    EXPECT_EQ(level.pufferCount(), 1u);
    EXPECT_EQ(level.state(), ChallengeLevel::PLAYING);
}

TEST_F(ChallengeLevelTest, NoPufferEntersDuringTheIntroWhileTheWorldMoves) {
    pufferPopper::PufferPopper& engine = startEngine();
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] puffers: 4 )");
    // The engine must exist before its state is set. In the intro the crab walks, the bubble flies
    // and the scene clock runs, yet no puffer enters until the state is play.
    engine.setState(minigame::MinigameEngine::STATE_INTRO);
    ASSERT_EQ(engine.state(), minigame::MinigameEngine::STATE_INTRO);
    level.crab().setTarget(math::Vector3D(250, 0, 0));
    level.addBubble(new pufferPopper::challenge::Bubble(math::Vector3D(0, 0, 50), math::Vector3D(0, 0, -1), 300.0f));
    const float sceneTime = level.scene().time();
    run(level, 10);
    EXPECT_EQ(level.pufferCount(), 0u);
    EXPECT_EQ(level.puffersSpawned(), 0);
    EXPECT_GT(level.crab().worldPosition().x, 10.0f);
    ASSERT_EQ(level.bubbleCount(), 1u);
    EXPECT_LT(level.bubbleAt(0)->position().z, 0.0f);
    EXPECT_GT(level.scene().time(), sceneTime);
    engine.setState(minigame::MinigameEngine::STATE_PLAY);
    level.update(STEP);
    EXPECT_EQ(level.pufferCount(), 4u);
}

TEST_F(ChallengeLevelTest, WithZeroExtentsPuffersEnterOnTheEdgesOfA200Square) {
    // Without worldExtents the entry points lie on a square 200 wide about the origin: |x| or |z|
    // is 100 and the other coordinate is within 100.
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] puffers: 40 )");
    unsigned checked = 0;
    for (int frame = 0; frame < 10; ++frame) {
        level.update(STEP);
        for (unsigned i = 0; i < level.pufferCount(); ++i) {
            Puffer* puffer = level.pufferAt(i);
            // Setting sinking keeps each puffer in the level for its one second of sinking, longer
            // than these ten updates. Because at most four are in at once, only the first four
            // ever enter. A puffer seen in an earlier frame has state time above zero, so each
            // puffer is checked once.
            puffer->setState(Puffer::SINKING);
            if (puffer->stateTime() > 0.0f) continue;   // already seen
            const math::Vector3D at = puffer->worldPosition();
            const bool onSide = std::fabs(std::fabs(at.x) - 100.0f) < 1e-3f && std::fabs(at.z) <= 100.0f;
            const bool onEnd = std::fabs(std::fabs(at.z) - 100.0f) < 1e-3f && std::fabs(at.x) <= 100.0f;
            EXPECT_TRUE(onSide || onEnd) << at.x << " " << at.z;
            EXPECT_EQ(at.y, 0.0f);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 4u);
}

TEST_F(ChallengeLevelTest, ACastleHitAsTheLastPufferGoesLosesAfterThreeSeconds) {
    ChallengeLevel& level =
        readChallenge(u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] castles: [ ( position: [ 0 0 150 ] ) ] "
                      u"puffers: 1 )");
    level.update(STEP);
    ASSERT_EQ(level.pufferCount(), 1u);
    level.pufferAt(0)->setState(Puffer::SINKING);
    // Up to the frame in which the sinking puffer expires.
    int frames = 0;
    // Stops just before the update in which one second of sinking would be reached, so the next
    // update both removes the puffer and sees the castle hit.
    while (frames < 100 && level.pufferAt(0)->stepTime() + STEP < 1.0f) {
        level.update(STEP);
        ++frames;
    }
    ASSERT_EQ(level.pufferCount(), 1u);
    ASSERT_EQ(level.state(), ChallengeLevel::PLAYING);
    // The castle is hit in the same update in which the last puffer goes. The level must then lose
    // rather than win.
    level.castleAt(0)->onHit();
    level.update(STEP);
    EXPECT_EQ(level.pufferCount(), 0u);
    EXPECT_EQ(level.state(), ChallengeLevel::LOSING);
    // The three seconds count from the losing update: 90 more updates fall short of them and 92
    // pass them.
    run(level, 90);   // 2.97 s
    EXPECT_EQ(level.state(), ChallengeLevel::LOSING);
    EXPECT_FALSE(level.isFailed());
    run(level, 2);
    EXPECT_EQ(level.state(), ChallengeLevel::LOST);
    EXPECT_TRUE(level.isFailed());
    EXPECT_FALSE(level.isComplete());
}

TEST_F(ChallengeLevelTest, PuffersGiveWayToEachOtherAndToTheCrab) {
    ChallengeLevel& level = readChallenge(OPEN_BEACH);
    Puffer& first = addPuffer(level, math::Vector3D(0, 0, 150));
    Puffer& second = addPuffer(level, math::Vector3D(0, 0, 150));
    Puffer& onCrab = addPuffer(level, math::Vector3D(0, 0, 0));
    // Puffers on the same point have no direction between them, and still they part along x, the
    // first added going to +x.
    level.update(STEP);
    // Half of the summed radii (40 + 40) each, along x.
    EXPECT_NEAR(first.worldPosition().x, 40.0f, 1e-3f);
    EXPECT_NEAR(second.worldPosition().x, -40.0f, 1e-3f);
    EXPECT_NEAR(first.worldPosition().z, 150.0f, 1e-3f);
    // Its radius and half the crab's width (60), along +x; the crab stays.
    EXPECT_NEAR(onCrab.worldPosition().x, 70.0f, 1e-3f);
    EXPECT_NEAR(onCrab.worldPosition().z, 0.0f, 1e-3f);
    EXPECT_EQ(level.crab().worldPosition(), math::Vector3D(0, 0, 0));
}

TEST_F(ChallengeLevelTest, HeldLeftButtonLaunchesOneBubbleAnEventOtherButtonsNone) {
    ChallengeLevel& level = readChallenge(OPEN_BEACH);
    // Motion is not consumed, but it sets the aim point on the ground (y 0); pixel 600 lies right
    // of the centre, so x > 0. The crab's target follows the aim point.
    EXPECT_FALSE(level.handleEvent(event(framework::Event::MOUSE_MOTION, 600, 300, 0)));
    EXPECT_GT(level.aimPoint().x, 0.0f);
    EXPECT_NEAR(level.aimPoint().y, 0.0f, 1e-3f);
    EXPECT_EQ(level.crab().target(), level.aimPoint());
    struct Case {
        std::int32_t kind;
        std::int32_t buttons;
        bool consumed;
        unsigned bubbles;
    };
    // Each held left-button event launches one bubble, so two give two. Held with the button bits
    // 2 or 4, a button-down and a key-down are all left unconsumed and launch nothing.
    const Case cases[] = {
        {framework::Event::MOUSE_BUTTON_HELD, 1, true, 1},  {framework::Event::MOUSE_BUTTON_HELD, 1, true, 2},
        {framework::Event::MOUSE_BUTTON_HELD, 2, false, 2}, {framework::Event::MOUSE_BUTTON_HELD, 4, false, 2},
        {framework::Event::MOUSE_BUTTON_DOWN, 1, false, 2}, {framework::Event::KEY_DOWN, 0, false, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level.handleEvent(event(c.kind, 600, 300, c.buttons)), c.consumed) << c.kind << " " << c.buttons;
        EXPECT_EQ(level.bubbleCount(), c.bubbles) << c.kind << " " << c.buttons;
    }
    // Launched 30 units out towards the aim point, at the launch speed.
    pufferPopper::challenge::Bubble* bubble = level.bubbleAt(0);
    // The bubble starts 30 units from the crab, heads mostly along +x towards the aim point, and
    // has a speed of 600.
    EXPECT_NEAR((bubble->position() - level.crab().worldPosition()).length(), 30.0f, 1e-3f);
    EXPECT_GT(bubble->direction().x, 0.9f);
    EXPECT_FLOAT_EQ(bubble->speed(), 600.0f);
}

TEST_F(ChallengeLevelTest, InputOutsidePlayIsNotConsumedAndMovesNothing) {
    ChallengeLevel& level = readChallenge(OPEN_BEACH);
    // Once the level is won, input is neither consumed nor moves the aim point or the crab's
    // target from the origin.
    level.update(STEP);   // no puffers: won
    ASSERT_EQ(level.state(), ChallengeLevel::WON);
    EXPECT_FALSE(level.handleEvent(event(framework::Event::MOUSE_MOTION, 600, 300, 0)));
    EXPECT_EQ(level.aimPoint(), math::Vector3D(0, 0, 0));
    EXPECT_EQ(level.crab().target(), math::Vector3D(0, 0, 0));
    EXPECT_FALSE(level.handleEvent(event(framework::Event::MOUSE_BUTTON_HELD, 600, 300, 1)));
    EXPECT_EQ(level.bubbleCount(), 0u);
}

TEST_F(ChallengeLevelTest, ABubbleTouchesEveryPufferItMeetsAndTrapsSandDollars) {
    ChallengeLevel& level = readChallenge(OPEN_BEACH);
    Puffer& left = addPuffer(level, math::Vector3D(-30, 0, 150));
    Puffer& right = addPuffer(level, math::Vector3D(30, 0, 150));
    // One sand dollar in the bubble's way (its sphere of 20 meets the
    // bubble's of about 24), one far to its side.
    auto* inTheWay = new pufferPopper::challenge::SandDollar();
    inTheWay->setPosition(math::Vector3D(0, 0, 110));
    level.addSandDollar(inTheWay);
    auto* aside = new pufferPopper::challenge::SandDollar();
    aside->setPosition(math::Vector3D(200, 0, 150));
    level.addSandDollar(aside);
    // The bubble starts between the puffers at x = -30 and x = 30 and moves along -z at 300 a
    // second. The sand dollar at z 110 lies on its way.
    level.addBubble(new pufferPopper::challenge::Bubble(math::Vector3D(0, 0, 150), math::Vector3D(0, 0, -1), 300.0f));
    level.update(STEP);
    EXPECT_EQ(noteCount("challengeSandDollarAcquired"), 1u) << "the trapped one";
    ASSERT_EQ(level.sandDollarCount(), 1u);
    EXPECT_EQ(level.sandDollarAt(0), aside);
    // Each contact adds 2 to a puffer's base radius, so one contact takes 40 to 42, for both
    // puffers at once.
    EXPECT_FLOAT_EQ(left.baseRadius(), 42.0f);
    EXPECT_FLOAT_EQ(right.baseRadius(), 42.0f);
    EXPECT_EQ(noteCount("challengePufferContactedBubble"), 2u);
    ASSERT_EQ(level.bubbleCount(), 1u);
    EXPECT_EQ(level.bubbleAt(0)->state(), pufferPopper::challenge::Bubble::POPPING);
    // Four updates take more than the 0.1 s of popping.
    run(level, 4);   // popped and gone after 0.1 s
    EXPECT_EQ(level.bubbleCount(), 0u);
}

}  // namespace
}  // namespace pufferpopper_testing
