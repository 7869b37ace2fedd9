// The lanes' characters and the dock's octopus: animations by name, drawing
// only while active and only in the main pass, the octopus's reaching arms,
// its trips along its path and its bob.

#include <gtest/gtest.h>

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/CocoBowlOctopus.h"
#include "CocoBowlTesting.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "sceneItems/Octopus.h"
#include "video/VideoTesting.h"

namespace cocoBowl_testing {

// Every test runs on a level made from the plain lane script, after the shared fixture has begun
// the game.
class CharacterTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        // makeLevel goes through engine, which the shared SetUp assigns only after the game has
        // begun, so this call must follow it.
        makeLevel();
    }
    // Whether drawing in the pass asks for the character's skeleton (the
    // fixture has none: the manager holds a placeholder from then on).
    bool drawn(cocoBowl::Character& character, Symbol pass, const char16_t* skeleton) {
        character.setAnimation(Symbol(skeleton));
        video_testing::RecordingCanvas canvas;
        testing_support::CaptureStream quiet;
        character.render3D(canvas, pass);
        // This holds only when each call passes a skeleton name not asked for before: the
        // placeholder stays in the manager, so a reused name would read true whatever this pass
        // did.
        return db()->skeletonManager()->exists(Symbol(skeleton));
    }
};

TEST_F(CharacterTest, TheSameAnimationKeepsRunningANewOneStartsAgain) {
    cocoBowl::Character gecko(*engine);
    gecko.setAnimation(Symbol(u"geckoBreathIdle"));
    gecko.update(0.5f);
    gecko.setAnimation(Symbol(u"geckoBreathIdle"));
    EXPECT_FLOAT_EQ(gecko.time(), 0.5f);
    // A different name restarts the clock at 0, so the inactive check below starts from a known
    // time.
    gecko.setAnimation(Symbol(u"geckoCelebrate"));
    EXPECT_FLOAT_EQ(gecko.time(), 0.0f);
    gecko.setActive(false);
    gecko.update(0.5f);
    EXPECT_FLOAT_EQ(gecko.time(), 0.0f) << "an inactive character stands still";
}

TEST_F(CharacterTest, ItDrawsOnlyWhileActiveAndOnlyInTheMainPass) {
    cocoBowl::Character gecko(*engine);
    // "shadow" is not the main pass; the empty symbol is, and each check uses a fresh skeleton
    // name.
    EXPECT_FALSE(drawn(gecko, Symbol(u"shadow"), u"characterTestOne"));
    EXPECT_TRUE(drawn(gecko, Symbol::empty(), u"characterTestTwo"));
    gecko.setActive(false);
    EXPECT_FALSE(drawn(gecko, Symbol::empty(), u"characterTestThree"));
}

TEST_F(CharacterTest, SettingsAreReadWhereGivenAndTheReachingArmsCapped) {
    cocoBowl::OctopusSettings settings;
    settings.read(dictionary(u"( active: 'false' moveDuration: 2 pathEnd: [ 1 2 3 ] )"));
    EXPECT_FALSE(settings.m_active);
    EXPECT_FLOAT_EQ(settings.m_moveDuration, 2.0f);
    // waitDuration is absent from this dictionary, so it keeps its default of 1.
    EXPECT_FLOAT_EQ(settings.m_waitDuration, 1.0f);
    EXPECT_FLOAT_EQ(settings.m_pathEnd.z, 3.0f);
    settings.read(dictionary(u"( active: 'yes' )"));
    EXPECT_TRUE(settings.m_active);
    testing_support::CaptureStream log;
    // Twelve is more than the 8 arms, so the count is cut to 8 and exactly one warning naming the
    // asked-for 12 is written.
    settings.read(dictionary(u"( numReachingArms: 12 )"));
    EXPECT_EQ(settings.m_numReachingArms, 8);
    EXPECT_EQ(testing_support::countOf(log.text(), "12 reaching arms"), 1u) << log.text();
    settings.read(dictionary(u"( numReachingArms: -3 )"));
    EXPECT_EQ(settings.m_numReachingArms, 0);
}

TEST_F(CharacterTest, NoArmOrEveryArmReachesEachOnce) {
    testing_support::CaptureStream quiet;
    // Both ends of the range 0 to 8 and a value between: all 8 arms are always built, and only the
    // asked number reach.
    for (std::int32_t reaching : {0, 3, 8}) {
        cocoBowl::OctopusSettings settings;
        settings.m_numReachingArms = reaching;
        settings.m_reachTarget = math::Vector3D(0.0f, -100.0f, -300.0f);
        cocoBowl::CocoBowlOctopus octopus(settings, 0.75f);
        EXPECT_EQ(octopus.octopus().armCount(), 8u);
        EXPECT_EQ(octopus.reachingArmCount(), static_cast<unsigned>(reaching));
        EXPECT_FLOAT_EQ(octopus.octopus().armDepthLimit(), 10.0f);
        EXPECT_EQ(octopus.state(), cocoBowl::CocoBowlOctopus::WAIT_AT_START);
    }
}

TEST_F(CharacterTest, AMoveAndAWaitOfOneSecondMakeACycleOfFour) {
    testing_support::CaptureStream quiet;
    cocoBowl::OctopusSettings settings;
    settings.m_pathStart = math::Vector3D(-200.0f, -100.0f, -300.0f);
    settings.m_pathEnd = math::Vector3D(200.0f, -100.0f, -300.0f);
    cocoBowl::CocoBowlOctopus octopus(settings, 0.75f);
    // 1/64 is exact in binary, so 64 steps sum to exactly 1 s and no rounding shifts a change to
    // an earlier step.
    const float step = 1.0f / 64.0f;
    std::vector<std::int32_t> states;
    unsigned steps = 0;
    do {
        octopus.update(step);
        ++steps;
        // A state is pushed only when it differs from the last one, so the vector records the
        // order of visits, not their lengths.
        if (states.empty() || states.back() != octopus.state()) states.push_back(octopus.state());
        if (octopus.state() == cocoBowl::CocoBowlOctopus::WAIT_AT_END) {
            EXPECT_FLOAT_EQ(octopus.position().x, 200.0f);
        }
    } while (!(states.size() > 1 && octopus.state() == cocoBowl::CocoBowlOctopus::WAIT_AT_START) && steps < 1000);
    EXPECT_EQ(states, (std::vector<std::int32_t>{0, 1, 2, 3, 0}));
    // Each state ends in the first step past its second: 65 steps of 1/64 s.
    EXPECT_EQ(steps, 4u * 65u);
    EXPECT_FLOAT_EQ(octopus.position().x, -200.0f);
    EXPECT_FLOAT_EQ(octopus.position().y, -100.0f) << "no bob at magnitude 0";
}

TEST_F(CharacterTest, ABobFollowsTheEngineClock) {
    testing_support::CaptureStream quiet;
    cocoBowl::OctopusSettings settings;
    settings.m_bobMagnitude = 10.0f;
    settings.m_waitDuration = 100.0f;
    cocoBowl::CocoBowlOctopus octopus(settings, 0.75f);
    engine->update(0.5f);
    octopus.update(0.1f);
    // The sine takes the engine's time after its 0.5 s update, not the 0.1 s given to the octopus,
    // so the bob reads the engine clock; this assumes the default start has y 0.
    EXPECT_NEAR(octopus.position().y, 10.0f * std::sin(engine->time()), 1e-4f);
}

}  // namespace cocoBowl_testing
