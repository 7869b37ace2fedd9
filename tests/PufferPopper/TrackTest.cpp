/*
 * Tests a bubble-chain Track. A fixture reads a level holding one straight Catmull-Rom track plus
 * extra keys and returns that track. Each test drives the track with update to check how waiting
 * puffers turn into chains, and how maxChains and chainSpawnDelay pace them. Further tests check
 * how used-up or swallowed chains score and leave depleted puffers, where waiting puffers circle,
 * how depth extents follow from control points, and where path crumbs lie. Several tests read the
 * current engine's normal level to see the shot, score and depleted puffers the track affects.
 */
#include <cmath>
#include <string>

#include "ChainTesting.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/Puffer.h"

namespace pufferpopper_testing {
namespace {

// A track along x from 0 to 60 at height 0.
std::u16string straightTrack(const char16_t* more) {
    // The first and last points only shape the ends of the Catmull-Rom curve. `more` is appended
    // inside the track's dictionary, so its keys sit beside path.
    return u"( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -1 0 0 ] [ 0 0 0 ] [ 60 0 0 ] "
           u"[ 61 0 0 ] ] ) ) " +
           std::u16string(more) + u" )";
}

class TrackTest : public ChainTest {
protected:
    // Returns the level's first and only track; level-wide keys such as chainSpawnDelay or
    // pushSpeed go in `level`.
    pufferPopper::Track& levelTrack(const char16_t* more, const char16_t* level = u"") {
        pufferPopper::Level& made =
            readLevel((u"( " + std::u16string(level) + u" tracks: [ " + straightTrack(more) + u" ] )").c_str());
        return made.track(0);
    }
};

TEST_F(TrackTest, MaxChainsZeroIsFinishedAtOnceAndSendsNothing) {
    // With no chains allowed, the track is finished before any update, sends no chain, keeps no
    // waiting puffer and never loses.
    pufferPopper::Track& track = levelTrack(u"maxChains: 0");
    EXPECT_TRUE(track.isFinished());
    track.update(STEP);
    EXPECT_EQ(track.chainCount(), 0u);
    EXPECT_EQ(track.waitingPufferCount(), 0u);
    EXPECT_FALSE(track.hasLost());
}

TEST_F(TrackTest, LoweringMaxChainsDeletesTheSurplusWaitingPuffersFromTheEnd) {
    pufferPopper::Track& track = levelTrack(u"maxChains: 4");
    ASSERT_EQ(track.waitingPufferCount(), 4u);
    // The first two addresses are kept to show that the read trims puffers from the back and
    // leaves the front ones in place.
    pufferPopper::PufferSubmerged* first = &track.waitingPuffer(0);
    pufferPopper::PufferSubmerged* second = &track.waitingPuffer(1);
    track.read(dictionary(u"( maxChains: 2 )"));
    ASSERT_EQ(track.waitingPufferCount(), 2u);
    EXPECT_EQ(&track.waitingPuffer(0), first);
    EXPECT_EQ(&track.waitingPuffer(1), second);
}

TEST_F(TrackTest, TheFirstChainGoesAtOnceTheNextAfterTheDelay) {
    pufferPopper::Track& track = levelTrack(u"maxChains: 3 bubblesPerChain: 40", u"chainSpawnDelay: 1");
    // The first update sends one chain at once and leaves 3 - 1 = 2 puffers waiting.
    track.update(STEP);
    EXPECT_EQ(track.chainCount(), 1u);
    EXPECT_EQ(track.waitingPufferCount(), 2u);
    // The level's first shot takes the first chain's most common colour.
    pufferPopper::Level& level = *pufferPopper::currentEngine()->normalLevel();
    EXPECT_EQ(level.loadedBubbleShot()->bubble().color(), track.chain(0).mostCommonColor());
    // Counting the first update as frame 1, the second chain appears on the 31st update after it.
    int frames = 1;
    while (track.chainCount() == 1 && frames < 100) {
        track.update(STEP);
        ++frames;
    }
    EXPECT_EQ(track.chainCount(), 2u);
    EXPECT_EQ(frames, 32);   // just over 1 s after the first
}

TEST_F(TrackTest, UsedUpChainsScoreOnceAndLeaveAnEmptiedPuffer) {
    // A fixed 70 points per completed chain lets the score difference be checked exactly.
    pufferPopper::options().chainCompletePoints = 70;
    pufferPopper::Track& track = levelTrack(u"maxChains: 1 bubblesPerChain: 3");
    pufferPopper::Level& level = *pufferPopper::currentEngine()->normalLevel();
    const std::uint32_t before = pufferPopper::currentEngine()->score();
    // Eighty steps are expected to bring all three bubbles out, as the asserts that follow check.
    for (int i = 0; i < 80; ++i) track.update(STEP);
    ASSERT_EQ(track.chainCount(), 1u);
    pufferPopper::Chain& chain = track.chain(0);
    ASSERT_EQ(chain.bubbleCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) chain.bubbleAt(i).setPopped(true);
    track.update(STEP);   // the chain removes them
    track.update(STEP);   // and is used up
    EXPECT_EQ(track.chainCount(), 0u);
    EXPECT_TRUE(track.isFinished());
    // The award arrives once: exactly one chainCompletePoints.
    EXPECT_EQ(pufferPopper::currentEngine()->score() - before, 70u);
    ASSERT_EQ(level.depletedPuffers().size(), 1u);
    // A chain used up by popping leaves a depleted puffer that is not sinking, unlike the
    // swallowed chain in the next test.
    EXPECT_FALSE(level.depletedPuffers().get(0)->isSinking());
}

TEST_F(TrackTest, ACatchingChainSwallowsTheOneAheadWhosePufferSinksAtOnce) {
    pufferPopper::options().chainCompletePoints = 70;
    pufferPopper::Track& track = levelTrack(u"maxChains: 2 bubblesPerChain: 3", u"chainSpawnDelay: 0.5 pushSpeed: 6");
    pufferPopper::Level& level = *pufferPopper::currentEngine()->normalLevel();
    const std::uint32_t before = pufferPopper::currentEngine()->score();
    level.setStopTime(0.0f);
    // The first chain stops; the second, once out, pushes up to it.
    for (int i = 0; i < 90; ++i) {
        // The freeze is reapplied before every update so the front chain stays put while the
        // second, pushed at speed 6, closes in.
        if (track.chainCount() > 0) track.chain(0).freeze(100.0f);
        track.update(STEP);
        level.update(0.0f);
    }
    // Allows at most 400 more steps for the catch; the loop ends as soon as one chain is left.
    for (int i = 0; i < 400 && track.chainCount() == 2; ++i) {
        track.chain(0).freeze(100.0f);
        track.update(STEP);
    }
    ASSERT_EQ(track.chainCount(), 1u);
    // 3 + 3 = 6: the catching chain now holds both chains' bubbles.
    EXPECT_EQ(track.chain(0).bubbleCount(), 6u);
    ASSERT_EQ(level.depletedPuffers().size(), 1u);
    // The swallowed chain's puffer sinks at once, and no chain-complete points are paid even
    // though 70 are set.
    EXPECT_TRUE(level.depletedPuffers().get(0)->isSinking());
    EXPECT_EQ(pufferPopper::currentEngine()->score(), before);
}

TEST_F(TrackTest, WaitingPuffersCircleThePathsStartAQuarterTurnASecond) {
    pufferPopper::Track& track = levelTrack(u"maxChains: 2");
    pufferPopper::Level& level = *pufferPopper::currentEngine()->normalLevel();
    // Positions are read after submitToRenderLists, which the test relies on to place the waiting
    // puffers and to fill the underwater pass.
    track.submitToRenderLists();
    ASSERT_EQ(track.waitingPufferCount(), 2u);
    const math::Vector3D start = track.path()->startPoint();
    const float time = level.engine().time();
    for (std::uint32_t k = 0; k < 2; ++k) {
        const math::Vector3D offset = track.waitingPuffer(k).position() - start;
        EXPECT_NEAR(offset.length(), 0.75f, 1e-4f);
        // The angle grows 90 degrees per second of engine time, and puffer k is shifted by 180k
        // degrees. At time 1, puffer 0 sits at 90 degrees with z = 0 and |x| = 0.75, and puffer 1
        // sits at 270 degrees.
        const float degrees = (90.0f * time + 180.0f * k) * 3.14159265f / 180.0f;
        EXPECT_NEAR(offset.z, 0.75f * std::cos(degrees), 1e-3f) << k;
        // Only |x| is compared, so the test leaves the direction of circling open.
        EXPECT_NEAR(std::fabs(offset.x), std::fabs(0.75f * std::sin(degrees)), 1e-3f) << k;
    }
    EXPECT_EQ(level.underwaterPass().size(), 2u);
}

TEST_F(TrackTest, DepthExtentsComeFromTheInteriorControlPoints) {
    struct Case {
        const char16_t* points;
        float zNear, zFar;
    };
    // zNear and zFar are the least and greatest z among interior points, that is, all but the
    // first and last. Two points have none, giving 0 and 0. With three points only -3 is interior.
    // With six points the interior z values are -3, 9, -7 and 4, giving -7 and 9.
    const Case cases[] = {
        {u"[ [ 0 0 5 ] [ 1 0 -3 ] ]", 0.0f, 0.0f},   // no curve: its start and end
        {u"[ [ 0 0 5 ] [ 1 0 -3 ] [ 2 0 9 ] ]", -3.0f, -3.0f},
        {u"[ [ 0 0 5 ] [ 1 0 -3 ] [ 2 0 9 ] [ 3 0 -7 ] [ 4 0 4 ] [ 5 0 20 ] ]", -7.0f, 9.0f},
    };
    for (const Case& c : cases) {
        // A bare Track, read outside any level.
        pufferPopper::Track track;
        track.read(dictionary((u"( path: ( type: 'bspline' spline: ( type: 'bSpline3D' points: " + std::u16string(c.points) +
                               u" ) ) )")
                                  .c_str()));
        EXPECT_FLOAT_EQ(track.zNear(), c.zNear) << String(c.points).toUtf8();
        EXPECT_FLOAT_EQ(track.zFar(), c.zFar) << String(c.points).toUtf8();
    }
}

TEST_F(TrackTest, SurfaceCrumbsLieOnlyWhereThePathIsAtHeightZero) {
    // A path that dips under the water and comes back.
    pufferPopper::Level& level = readLevel(
        u"( tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -1 0 0 ] [ 0 0 0 ] "
        u"[ 10 0 0 ] [ 20 0 0 ] [ 30 -3 0 ] [ 40 0 0 ] [ 50 0 0 ] [ 60 0 0 ] [ 61 0 0 ] ] ) ) showPathCrumbs: 'true' "
        u"pathCrumbLocation: 'surface' pathCrumbDefinition: 'shell' pathCrumbDensity: 2 ) ] )");
    pufferPopper::Track& track = level.track(0);
    ASSERT_GT(track.crumbCount(), 0u);
    // Fewer than 120 are expected because the stretch around x 30 dips to y -3.
    EXPECT_LT(track.crumbCount(), 120u);   // those under the water are left out
    for (std::uint32_t i = 0; i < track.crumbCount(); ++i) EXPECT_EQ(track.crumb(i).position().y, 0.0f) << i;
    // The same seed places them the same way.
    const math::Vector3D first = track.crumb(0).position();
    // An empty read must leave the first crumb exactly where it was.
    track.read(dictionary(u"( )"));
    EXPECT_EQ(track.crumb(0).position(), first);
}

}  // namespace
}  // namespace pufferpopper_testing
