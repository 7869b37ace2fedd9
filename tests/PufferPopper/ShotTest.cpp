// The shots' flight and what each kind does to what it hits.
#include <memory>
#include <string>

#include "ChainTesting.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Chain.h"
#include "framework/Input.h"

namespace pufferpopper_testing {
namespace {

class ShotTest : public ChainTest {
protected:
    // A level whose one track runs across the screen at z = -10, from
    // x = -30 to 30, sending nothing itself; the aim straight up.
    pufferPopper::Level& crossLevel() {
        pufferPopper::Level& level = readLevel(
            u"( numColors: 3 tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ "
            u"[ -31 0 -10 ] [ -30 0 -10 ] [ 30 0 -10 ] [ 31 0 -10 ] ] ) ) maxChains: 0 ) ] )");
        level.setHintsEnabled(false);
        level.setState(1);
        framework::Input::instance()->setMousePosition(math::Point(400, 400));
        level.updateAim();
        return level;
    }
    // Fires the loaded shot and updates it until it ends (at most 4 s).
    static pufferPopper::Ammo& fly(pufferPopper::Level& level, pufferPopper::Ammo* shot) {
        level.setLoadedShot(shot);
        shot->update(STEP);
        shot->fire();
        for (int i = 0; i < 121 && shot->state() != pufferPopper::Ammo::FINISHED; ++i) shot->update(STEP);
        return *shot;
    }
    static std::uint32_t popped(const pufferPopper::Chain& chain) {
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) count += chain.bubbleAt(i).isPopped() ? 1 : 0;
        return count;
    }
};

TEST_F(ShotTest, ABubbleShotJoinsTheChainItHits) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}, 25.0f);
    pufferPopper::Bubble bubble;
    bubble.setColor(2);
    bubble.setRadius(0.5f);
    pufferPopper::Ammo& shot = fly(level, new pufferPopper::AmmoBubble(bubble));
    EXPECT_EQ(shot.state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(chain.bubbleCount(), 12u);
    EXPECT_EQ(popped(chain), 0u);
}

TEST_F(ShotTest, ABubbleShotIntoAPufferPops) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), {}, 30.0f);
    chain.puffer().setAge(2.5f);   // past its intro, at the surface straight ahead
    chain.puffer().setPosition(math::Vector3D(0.0f, 0.0f, -10.0f));
    pufferPopper::Bubble bubble;
    bubble.setColor(0);
    bubble.setRadius(0.5f);
    const unsigned pops = noteCount("bubblePop");
    pufferPopper::Ammo& shot = fly(level, new pufferPopper::AmmoBubble(bubble));
    EXPECT_EQ(shot.state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(noteCount("bubblePop"), pops + 1);
    EXPECT_EQ(chain.bubbleCount(), 0u);
    EXPECT_NEAR(dynamic_cast<pufferPopper::AmmoBubble&>(shot).bubble().position().z, -10.0f, 1.0f);
}

TEST_F(ShotTest, TheBombPopsEveryBubbleWithinSixUnitsOnceAndNothingWhenItMisses) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), std::vector<std::int32_t>(41, 0), 10.0f);   // x = -20 ... 20
    auto* bomb = new pufferPopper::AmmoAreaBomb();
    fly(level, bomb);
    EXPECT_EQ(bomb->state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(noteCount("areaBomb"), 1u);
    for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) {
        const float apart = (chain.bubbleAt(i).position() - bomb->position()).length();
        if (std::abs(apart - 6.0f) < 0.01f) continue;
        EXPECT_EQ(chain.bubbleAt(i).isPopped(), apart < 6.0f) << i;
    }
    EXPECT_GE(popped(chain), 11u);

    // Aimed past the chain's end: it leaves the play area without a burst.
    pufferPopper::Level& empty = crossLevel();
    fly(empty, new pufferPopper::AmmoAreaBomb());
    EXPECT_EQ(noteCount("areaBomb"), 1u);
}

TEST_F(ShotTest, TheStarsPathIgnoresBubblesAndItPopsAtMostOneAFrame) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), std::vector<std::int32_t>(21, 1), 20.0f);
    auto* star = new pufferPopper::AmmoStarfish();
    level.setLoadedShot(star);
    star->update(STEP);
    ASSERT_EQ(star->aimPath().size(), 1u);
    EXPECT_NEAR(level.worldToScreen(star->aimPath().segment(0).end).y, level.fadeoutScreenY().m_second, 0.5f);
    star->fire();
    std::uint32_t before = 0;
    for (int i = 0; i < 121 && star->state() != pufferPopper::Ammo::FINISHED; ++i) {
        star->update(STEP);
        const std::uint32_t now = popped(chain);
        EXPECT_LE(now, before + 1);
        before = now;
    }
    EXPECT_EQ(star->state(), pufferPopper::Ammo::FINISHED) << "it flies on to the far edge";
    EXPECT_GE(popped(chain), 1u);
}

TEST_F(ShotTest, SpreadPebblesFlyingBackAreDeadAtOnceAndAllDieAfterFourSeconds) {
    pufferPopper::Level& level = crossLevel();
    // Snapped to 80 degrees right: pebbles turned past 90 would fly back.
    framework::Input::instance()->setMousePosition(math::Point(799, 48));
    level.updateAim();
    auto* spread = new pufferPopper::AmmoSpread();
    level.setLoadedShot(spread);
    spread->fire();
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i)
        EXPECT_EQ(spread->pebble(i).alive, spread->pebble(i).velocity.z < 0.0f) << i;

    // With nothing to hit and a far edge out of reach, all die after 4 s.
    pufferPopper::Level& open = readLevel(u"( fadeoutScreenY: [ 100000 100000 ] )");
    open.setState(1);
    framework::Input::instance()->setMousePosition(math::Point(400, 400));
    open.updateAim();
    auto* far = new pufferPopper::AmmoSpread();
    open.setLoadedShot(far);
    far->fire();
    std::uint32_t alive = 0;
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i) alive += far->pebble(i).alive ? 1 : 0;
    ASSERT_GT(alive, 0u);
    const unsigned before = noteCount("spreadShot");
    int frames = 0;
    while (far->state() != pufferPopper::Ammo::FINISHED && frames < 200) {
        far->update(STEP);
        ++frames;
    }
    runScripts();
    EXPECT_EQ(frames, 122);   // the first update past 4 s
    EXPECT_EQ(noteCount("spreadShot") - before, alive);
}

TEST_F(ShotTest, AStoppingObjectEndsTheAimPathAndPopsABubbleShot) {
    pufferPopper::Level& level = readLevel(
        u"( objects: [ ( definition: 'rock' translation: [ 0 0 -12 ] ) ] )");
    level.setHintsEnabled(false);
    level.setState(1);
    framework::Input::instance()->setMousePosition(math::Point(400, 400));
    level.updateAim();
    pufferPopper::Bubble bubble;
    bubble.setColor(0);
    bubble.setRadius(0.5f);
    auto* shot = new pufferPopper::AmmoBubble(bubble);
    level.setLoadedShot(shot);
    shot->update(STEP);
    // The rock ahead ends the path at the contact point it reports (the
    // nearest point of the sweep to its centre).
    ASSERT_EQ(shot->aimPath().size(), 1u);
    EXPECT_NEAR(shot->aimPath().segment(0).end.z, -12.0f, 0.2f);
    EXPECT_NEAR(shot->aimPath().segment(0).end.x, 0.0f, 0.2f);
    const unsigned pops = noteCount("bubblePop");
    shot->fire();
    for (int i = 0; i < 60 && shot->state() != pufferPopper::Ammo::FINISHED; ++i) shot->update(STEP);
    EXPECT_EQ(shot->state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(noteCount("bubblePop"), pops + 1) << "the shot's bubble pops on the rock";
}

TEST_F(ShotTest, AnObjectBeyondTheWindowsSideDoesNotStopTheAimPath) {
    // Where the path aimed far right meets the window's right side.
    auto edgeOf = [&](const std::u16string& objects) {
        pufferPopper::Level& level = readLevel((u"( objects: [ " + objects + u" ] )").c_str());
        level.setState(1);
        framework::Input::instance()->setMousePosition(math::Point(790, 60));
        level.updateAim();
        pufferPopper::Ammo& shot = *level.loadedShot();
        shot.update(STEP);
        return std::pair{shot.aimPath().size(), shot.aimPath().segment(0)};
    };
    const auto [bounces, first] = edgeOf(u"");
    ASSERT_GE(bounces, 2u);
    // A rock 4 units past the edge along the same line: outside the columns.
    const math::Vector3D past = first.end + math::scaled(first.end - first.start, 4.0f / first.length);
    std::u16string rock = u"( definition: 'rock' translation: [ ";
    for (float value : {past.x, past.y, past.z}) rock += string::fromUtf8(std::to_string(value)).text() + std::u16string(u" ");
    const auto [withRock, firstWithRock] = edgeOf(rock + u"] )");
    EXPECT_EQ(withRock, bounces);
    EXPECT_NEAR(firstWithRock.end.x, first.end.x, 1e-3f);
}

TEST_F(ShotTest, InDangerHalfTheNewShotsTakeAColourOfTheNearestFrontChain) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::options().dangerDistance = 1000.0f;
    placeChain(level.track(0), {2, 2, 2}, 30.0f);
    ASSERT_TRUE(level.isInDanger());
    unsigned twos = 0;
    for (int i = 0; i < 400; ++i) twos += level.chooseShotColor() == 2 ? 1 : 0;
    // Half from the chain, and one in three of the other half by chance.
    EXPECT_NEAR(twos / 400.0f, 0.5f + 0.5f / 3.0f, 0.08f);
    // An empty front chain: any colour.
    pufferPopper::Level& empty = crossLevel();
    placeChain(empty.track(0), {}, 30.0f);
    twos = 0;
    for (int i = 0; i < 400; ++i) twos += empty.chooseShotColor() == 2 ? 1 : 0;
    EXPECT_NEAR(twos / 400.0f, 1.0f / 3.0f, 0.08f);
}

TEST_F(ShotTest, ABubbleShotTakesAColourAChainStillHolds) {
    pufferPopper::Level& level = crossLevel();
    placeChain(level.track(0), {1, 1, 1}, 1.0f);
    pufferPopper::AmmoBubble& loaded = *level.loadedBubbleShot();
    loaded.bubble().setColor(2);
    loaded.update(STEP);
    EXPECT_EQ(loaded.bubble().color(), 1);
    EXPECT_FLOAT_EQ(loaded.displayScale(), 1.0f);
    EXPECT_FLOAT_EQ(level.nextShot()->displayScale(), 0.5f);
}

}  // namespace
}  // namespace pufferpopper_testing
