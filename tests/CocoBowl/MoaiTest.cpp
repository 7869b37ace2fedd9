// The moai lane: the statues' timetables and wind, the grass that bends and
// flips, the pollen that fades and goes, and the monkey on the third statue.

#include <gtest/gtest.h>

#include "CocoBowl/source/LaneMoai.h"
#include "CocoBowlTesting.h"

namespace cocoBowl_testing {

namespace {

// Two statue lists: the first holds three statues and the second one, and the monkey test shows
// the second list taking over after a frame's reset. The first statue blows from the start, waits
// out its 2 s delay, then runs one second on and one second off. The second never starts, and -1
// durations keep it resting and the third blowing.
const char16_t* const THREE_STATUES =
    u"moaiLists: [ ( moais: [ ( position: [ -150 0 -300 ] windDirection: [ 1 0 0 ] windStrength: 3 windRadius: 150 "
    u"                          startOn: 'true' startDelay: 2 onDuration: 1 offDuration: 1 ) "
    u"                        ( position: [ 150 0 -600 ] windDirection: [ -1 0 0 ] windStrength: 3 windRadius: 150 "
    u"                          onDuration: -1 offDuration: -1 ) "
    u"                        ( position: [ 250 0 -800 ] startOn: 'true' onDuration: -1 ) ] ) "
    u"             ( moais: [ ( position: [ 0 0 -500 ] ) ] ) ] ";

}  // namespace

class MoaiTest : public CocoBowlFixture {
protected:
    // The extra text lands inside the lane's own parentheses after its type, so it must be lane
    // settings; an empty string gives the lane's defaults. The ASSERT returns only from this
    // helper, so a calling test goes on even if the lane is not a moai lane.
    void makeMoai(const std::u16string& more = THREE_STATUES) {
        const std::u16string script = u"( lane: ( type: 'moai' " + more + u") cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
        testing_support::CaptureStream quiet;   // the fixture has no pictures
        makeLevel(script.c_str());
        ASSERT_EQ(lane().typeName(), Symbol(u"moai"));
    }
    // Unchecked cast: valid only after makeMoai has found a moai lane.
    cocoBowl::LaneMoai& moai() { return static_cast<cocoBowl::LaneMoai&>(lane()); }
    // No bound check here: indices 0 to 2 in the first frame, only 0 in the second.
    cocoBowl::Moai& statue(unsigned i) { return *moai().currentMoais()[i]; }
};

TEST_F(MoaiTest, TimetablesBlowThroughTheDelayAndForEver) {
    makeMoai();
    cocoBowl::Moai& first = statue(0);
    EXPECT_TRUE(first.isBlowing()) << "startOn blows from the start";
    for (int i = 0; i < 60; ++i) lane().update(0.03f);   // 1.8 s of its 2 s delay
    EXPECT_TRUE(first.isBlowing());
    EXPECT_EQ(first.time(), 0.0f) << "the delay holds back its timetable";
    // After these 50 updates 3.3 s have run, which is 1.3 s past the delay: beyond the one second
    // on and inside the one second off.
    for (int i = 0; i < 50; ++i) lane().update(0.03f);   // past the delay, then over a second of blowing
    EXPECT_FALSE(first.isBlowing());
    for (int i = 0; i < 200; ++i) lane().update(0.03f);
    EXPECT_FALSE(statue(1).isBlowing()) << "offDuration -1 rests for ever";
    EXPECT_TRUE(statue(2).isBlowing()) << "onDuration -1 blows for ever";
    EXPECT_EQ(lane().sandDollarBonus(), 150);
}

TEST_F(MoaiTest, ABlowingStatueMovesTheCoconutThroughItsWindAndARestingOneNot) {
    makeMoai();
    // The coconut is 150 along x from the first statue, which blows in +x with strength 3, and one
    // world step moves it by exactly that strength.
    ball().placeAt(math::Vector3D(0.0f, 12.0f, -300.0f));
    lane().update(0.0f);
    level().world().step(0.033f, 0.033f);
    EXPECT_NEAR(ball().position.x, 3.0f, 1e-3f);
    // Level with the second statue along z, which has not started, so the step leaves x alone.
    ball().placeAt(math::Vector3D(0.0f, 12.0f, -600.0f));
    level().world().step(0.033f, 0.033f);
    EXPECT_NEAR(ball().position.x, 0.0f, 1e-4f) << "the second statue rests";
    // Beside the lane the rough grass drags.
    ball().placeAt(math::Vector3D(-300.0f, 12.0f, -700.0f));
    ball().setVelocity(math::Vector3D(0.0f, 0.0f, -4.0f));
    level().world().step(0.033f, 0.033f);
    // A set velocity of -4 along z gives a step of -3.8, so the grass here keeps 0.95 of it.
    EXPECT_NEAR(ball().position.z - ball().previousPosition.z, -3.8f, 1e-3f);
}

TEST_F(MoaiTest, GrassIsLiftedToTheGroundAndFlipsOnlyPastATenth) {
    makeMoai();
    ASSERT_GT(moai().grassCount(), 100u);
    cocoBowl::Grass clump(level(), 1.0f);
    clump.setPosition(math::Vector3D(900.0f, 0.0f, -500.0f));
    const float h = clump.height();
    clump.setTip(math::Vector3D(4.0f, -5.0f, 0.0f));
    clump.update(0.033f);
    EXPECT_NEAR(clump.tip().y / clump.tip().x, 2.5f / 4.0f, 1e-4f) << "lifted to 0, then the spring";
    EXPECT_NEAR(clump.tip().length(), h, 1e-4f);
    struct Case {
        float x;
        bool right;
    };
    // The cases run in order on one clump, each starting from the last one's facing. A tip 0.1 off
    // centre keeps the current side, and one 2 off turns to its own side, so the answers go right,
    // left, left, right.
    for (const Case& c : {Case{-0.1f, true}, Case{-2.0f, false}, Case{0.1f, false}, Case{2.0f, true}}) {
        clump.setTip(math::Vector3D(c.x, h - 2.5f, 0.0f));
        clump.update(0.033f);
        EXPECT_EQ(clump.isFacingRight(), c.right) << c.x << " " << clump.tip().x;
    }
    // The pictures go round the eight clumps.
    cocoBowl::Grass next(level(), 1.0f);
    const std::string a = clump.billboardName().toNonNullString().toUtf8();
    const std::string b = next.billboardName().toNonNullString().toUtf8();
    // Reads each name's last character as a digit: the second clump's is one more than the
    // first's, wrapping from 7 to 0.
    EXPECT_EQ(((a.back() - '0') + 1) % 8, b.back() - '0');
}

TEST_F(MoaiTest, PollenFadesFromTenSecondsAndGoesAfterTwenty) {
    makeMoai();
    cocoBowl::Pollen pollen;
    pollen.setAge(5.0f);
    EXPECT_EQ(pollen.alpha(), 1.0f);
    pollen.setAge(15.0f);
    // Half way through the fade from 10 to 20 s: (20 - 15) / 10 = 0.5.
    EXPECT_NEAR(pollen.alpha(), 0.5f, 1e-5f);
    cocoBowl::PollenSpawner spawner;
    const cocoBowl::MoaiList none;
    spawner.update(none, 0.1f);
    ASSERT_EQ(spawner.pollenCount(), 1u);
    spawner.update(none, 19.95f);
    EXPECT_FALSE(spawner.pollen(0).isExpired());
    const float age = spawner.pollen(0).age();
    spawner.update(none, 0.1f);
    // The extra 0.1 s takes the first pollen past 20 s, so slot 0 now holds another pollen whose
    // age is not the old one plus 0.1.
    EXPECT_NE(spawner.pollen(0).age(), age + 0.1f) << "the first pollen went";
    EXPECT_EQ(moai().spawnerCount(), 4u);
}

TEST_F(MoaiTest, AHugeMeadowHasABoundedCountOfClumps) {
    // A length of 1e9 is held to a hundred clumps along the lane, a negative length gives none,
    // and an empty setting keeps the default lane's thirty rows; each width here gives four
    // across.
    makeMoai(u"dimensions: [ 105 15 1000000000 ] ");
    EXPECT_EQ(moai().grassCount(), 4u * 100u) << "four across, at most a hundred along";
    makeMoai(u"dimensions: [ 105 15 -5 ] ");
    EXPECT_EQ(moai().grassCount(), 0u);
    makeMoai(u"");
    EXPECT_EQ(moai().grassCount(), 4u * 30u) << "the default lane: about 120 clumps";
}

TEST_F(MoaiTest, TheMonkeySitsOnTheThirdStatueOrIsHiddenWithoutIt) {
    makeMoai();
    EXPECT_TRUE(moai().monkey().isActive());
    // 205 above the ground, with the third statue standing at y 0.
    EXPECT_FLOAT_EQ(moai().monkey().position().y, 205.0f);
    lane().onStrike();
    EXPECT_EQ(moai().monkey().animation(), Symbol(u"monkeySittingStrike"));
    level().scoreSheet().addRoll(10);
    // One strike completes frame 1, so this reset moves to frame 2 and its single-statue list.
    lane().resetForFrame();
    EXPECT_FALSE(moai().monkey().isActive()) << "frame 2 has one statue";
    EXPECT_FALSE(moai().moais(0)[0]->isInWorld());
    EXPECT_TRUE(moai().moais(1)[0]->isInWorld());
    frames(3);
}

}  // namespace cocoBowl_testing
