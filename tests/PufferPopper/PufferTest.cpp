/*
 * Tests the puffer that heads each chain: which picture and mirroring a heading selects, the
 * two-second rise that keeps a chain in its intro, an emptied puffer's leap, sink and single
 * "chainEmpty" note, and the shower pellet that moves no faster than showerSpeed, lands on its
 * target and pops bubbles only while falling.
 */
#include <string>

#include "ChainTesting.h"
#include "PufferPopper/source/Puffer.h"

namespace pufferpopper_testing {
namespace {

class PufferTest : public ChainTest {};

TEST_F(PufferTest, TheHeadingChoosesThePicture) {
    struct Case {
        float heading;
        const char16_t* texture;
        bool mirrored;
    };
    // 135 gives the small picture mirrored while 224 still gives the back, so the back covers 180
    // to 224 but not 135.
    const Case cases[] = {
        {180.0f, u"pufferBack", false}, {90.0f, u"pufferSmall", true}, {270.0f, u"pufferSmall", false},
        {0.0f, u"pufferSmall", false},  {135.0f, u"pufferSmall", true}, {224.0f, u"pufferBack", false},
    };
    for (const Case& c : cases) {
        // lookAt is static, so no puffer or level is needed.
        const pufferPopper::Puffer::Look look = pufferPopper::Puffer::lookAt(c.heading);
        EXPECT_EQ(look.texture, Symbol(c.texture)) << c.heading;
        EXPECT_EQ(look.mirrored, c.mirrored) << c.heading;
    }
}

TEST_F(PufferTest, AChainsPufferRisesForExactlyTwoSeconds) {
    startLevel();
    pufferPopper::Puffer puffer;
    // Still rising at 1.99 s but not at 2.0 s: the rise ends exactly at 2 s.
    for (const float age : {0.0f, 1.99f}) {
        puffer.setAge(age);
        EXPECT_TRUE(puffer.isRising()) << age;
    }
    puffer.setAge(2.0f);
    EXPECT_FALSE(puffer.isRising());
    pufferPopper::Chain chain(*path, 3);
    // 60 steps make 1.98 s, still in the intro; the 61st step (2.013 s) ends it, following the
    // puffer's rise.
    for (int i = 0; i < 60; ++i) chain.update(STEP);   // 1.98 s
    EXPECT_TRUE(chain.isIntro());
    chain.update(STEP);
    EXPECT_FALSE(chain.isIntro());
}

TEST_F(PufferTest, AnEmptiedPufferSplashesOnceThenGoesAndOneMadeSinkingNeverSplashes) {
    startLevel();
    pufferPopper::PufferDepleted leaping;
    int frames = 0;
    while (!leaping.isSinking() && frames++ < 100) leaping.update(STEP);
    ASSERT_TRUE(leaping.isSinking());
    EXPECT_LT(leaping.position().y, 0.0f);
    int sinking = 0;
    while (!leaping.isFinished() && sinking++ < 100) leaping.update(STEP);
    // 36 steps make 1.188 s and 37 make 1.221 s.
    EXPECT_EQ(sinking, 37);   // just over 1.2 s
    runScripts();
    EXPECT_EQ(noteCount("chainEmpty"), 1u);

    pufferPopper::PufferDepleted swallowed;
    // Starting the sink directly skips the leap; after 40 steps (1.32 s) it is finished, and the
    // note count stays at one.
    swallowed.startSinking();
    for (int i = 0; i < 40; ++i) swallowed.update(STEP);
    EXPECT_TRUE(swallowed.isFinished());
    runScripts();
    EXPECT_EQ(noteCount("chainEmpty"), 1u);
}

TEST_F(PufferTest, APelletFliesAtTheShowerSpeedSplashesAndPopsOnlyWhileFalling) {
    // One straight track along x from 0 to 60 at z = 0, sending one chain of 40 bubbles.
    pufferPopper::Level& level = readLevel(
        u"( tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -1 0 0 ] [ 0 0 0 ] "
        u"[ 60 0 0 ] [ 61 0 0 ] ] ) ) maxChains: 1 bubblesPerChain: 40 ) ] )");
    level.setState(1);
    // A stop time of 100 s keeps the level from ending during the test.
    level.setStopTime(100.0f);
    level.update(STEP);   // the track sends its chain (its bubbles come out after 2 s)
    ASSERT_EQ(level.track(0).chainCount(), 1u);
    pufferPopper::Chain& chain = level.track(0).chain(0);
    // One Bubble is reconfigured and appended twice, putting colour-1 bubbles at x = 20 and x =
    // 30.
    pufferPopper::Bubble bubble;
    bubble.setColor(1);
    bubble.setRadius(0.5f);
    bubble.setDistance(20.0f);
    bubble.setPosition(math::Vector3D(20, 0, 0));
    chain.appendBubble(bubble);
    bubble.setDistance(30.0f);
    bubble.setPosition(math::Vector3D(30, 0, 0));
    chain.appendBubble(bubble);

    // At 30 units per second a step covers at most 0.99, so the 4.95 drop from y = 5 to 0.05 takes
    // five steps.
    pufferPopper::options().showerSpeed = 30.0f;
    pufferPopper::Pellet pellet;
    pellet.setPosition(math::Vector3D(20, 5, 0));
    pellet.setTarget(math::Vector3D(20, 0.05f, 0));
    math::Vector3D before = pellet.position();
    int frames = 0;
    while (pellet.state() == pufferPopper::Pellet::FALLING && frames++ < 100) {
        pellet.update(STEP);
        EXPECT_LE((pellet.position() - before).length(), 30.0f * STEP + 1e-4f);
        before = pellet.position();
    }
    // The pellet ends exactly on its target, with no overshoot.
    EXPECT_EQ(pellet.position(), math::Vector3D(20, 0.05f, 0));
    // Only the bubble under the pellet, at x = 20, pops; the one at x = 30 stays.
    EXPECT_TRUE(chain.bubbleAt(0).isPopped());
    EXPECT_FALSE(chain.bubbleAt(1).isPopped());
    // Splashing, it pops nothing more.
    chain.bubbleAt(1).setPosition(math::Vector3D(20, 0, 0));
    pellet.update(STEP);
    EXPECT_FALSE(chain.bubbleAt(1).isPopped());
    // Twenty more steps finish the splash, and it leaves exactly one "showerPelletSplash" note.
    for (int i = 0; i < 20; ++i) pellet.update(STEP);
    EXPECT_TRUE(pellet.isFinished());
    runScripts();
    EXPECT_EQ(noteCount("showerPelletSplash"), 1u);
}

}  // namespace
}  // namespace pufferpopper_testing
