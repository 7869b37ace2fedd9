// Distortions of a lane surface: the waves, the twist and the sway, their
// envelope along the lane, and the lists read from level data.

#include <gtest/gtest.h>

#include "CocoBowl/source/Distortion.h"
#include "CocoBowlTesting.h"

namespace cocoBowl_testing {

// Each test starts on a level made from the plain lane script, whose lane gives the width and
// length the distortions are measured against.
class DistortionTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        makeLevel();
    }
    // Pairs of edge points every 50 units from the foul line to beyond the far end.
    container::Vector<math::Vector3D> strip() const {
        container::Vector<math::Vector3D> points;
        const float half = engine->level()->lane()->width() / 2.0f;
        // The bound takes the strip past the far end: with a length of 1000 the rows run from z 0
        // to -1050, since -1100 is not above -1100.
        for (float z = 0.0f; z > -engine->level()->lane()->length() - 100.0f; z -= 50.0f) {
            // Points go in left then right, so each row is a pair at indices 2k and 2k+1.
            points.put(math::Vector3D(-half, 0.0f, z));
            points.put(math::Vector3D(half, 0.0f, z));
        }
        return points;
    }
    std::unique_ptr<cocoBowl::Distortion> make(const char16_t* script) {
        return cocoBowl::createDistortion(dictionary(script));
    }
};

TEST_F(DistortionTest, TheEnvelopeRisesOverTheFirstQuarterAndFallsOverTheLast) {
    const float length = lane().length();
    struct Case {
        float u, e;
    };
    const Case cases[] = {{0.0f, 0.0f},   {0.125f, 0.5f}, {0.25f, 1.0f}, {0.5f, 1.0f},
                          {0.875f, 0.5f}, {1.0f, 0.0f},   {1.2f, 0.0f}, {-0.1f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(cocoBowl::DistortionWave::envelope(lane(), -c.u * length), c.e, 1e-5f) << c.u;
}

TEST_F(DistortionTest, EveryKindLeavesTheEndsAloneAndNothingMovesWithoutMagnitude) {
    const char16_t* const kinds[] = {
        u"( type: 'waveX' magnitude: 20 frequency: 0.01 offset: 1 speed: 2 )",
        u"( type: 'waveY' magnitude: 20 frequency: 0.01 offset: 1 speed: 2 )",
        u"( type: 'twist' magnitude: 20 frequency: 0.01 offset: 1 speed: 2 )",
        u"( type: 'sway' magnitude: 20 frequency: 0.01 offset: 1 speed: 2 )",
    };
    const float length = lane().length();
    for (const char16_t* script : kinds) {
        std::unique_ptr<cocoBowl::Distortion> distortion = make(script);
        ASSERT_NE(distortion, nullptr);
        const container::Vector<math::Vector3D> flat = strip();
        container::Vector<math::Vector3D> moved = strip();
        distortion->apply(lane(), moved);
        bool anyMoved = false;
        for (unsigned i = 0; i < flat.size(); ++i) {
            const math::Vector3D a = flat.get(i), b = moved.get(i);
            const float shift = std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
            // At the foul line and at or past the far end the envelope is 0, so every kind must
            // leave these points in place.
            if (a.z == 0.0f || a.z <= -length) {
                EXPECT_LT(shift, 1e-4f) << distortion->typeName().toNonNullString().toUtf8() << " z " << a.z;
            }
            anyMoved = anyMoved || shift > 0.1f;
        }
        EXPECT_TRUE(anyMoved) << distortion->typeName().toNonNullString().toUtf8();
        // Magnitude 0: still.
        static_cast<cocoBowl::DistortionWave&>(*distortion).m_magnitude = 0.0f;
        container::Vector<math::Vector3D> still = strip();
        distortion->apply(lane(), still);
        for (unsigned i = 0; i < flat.size(); ++i) {
            EXPECT_NEAR(still.get(i).x, flat.get(i).x, 1e-5f);
            EXPECT_NEAR(still.get(i).y, flat.get(i).y, 1e-5f);
        }
    }
}

TEST_F(DistortionTest, TheWavesFollowTheEngineClockUnlessTheyHaveNoSpeed) {
    std::unique_ptr<cocoBowl::Distortion> fixed = make(u"( type: 'waveY' magnitude: 10 frequency: 0.02 )");
    std::unique_ptr<cocoBowl::Distortion> moving = make(u"( type: 'waveY' magnitude: 10 frequency: 0.02 speed: 3 )");
    container::Vector<math::Vector3D> fixedBefore = strip(), movingBefore = strip();
    fixed->apply(lane(), fixedBefore);
    moving->apply(lane(), movingBefore);
    // Moves the engine clock 0.4 s, which is the time the waves read.
    engine->update(0.4f);
    container::Vector<math::Vector3D> fixedAfter = strip(), movingAfter = strip();
    fixed->apply(lane(), fixedAfter);
    moving->apply(lane(), movingAfter);
    float movingShift = 0.0f;
    for (unsigned i = 0; i < fixedBefore.size(); ++i) {
        // Exact equality: without speed the result does not depend on the clock at all.
        EXPECT_EQ(fixedBefore.get(i).y, fixedAfter.get(i).y);
        movingShift += std::abs(movingBefore.get(i).y - movingAfter.get(i).y);
    }
    EXPECT_GT(movingShift, 1.0f);
    // In the middle half the wave is the sine itself.
    const float z = -0.5f * lane().length();
    container::Vector<math::Vector3D> one;
    one.put(math::Vector3D(0.0f, 0.0f, z));
    // The fixed wave is used, so the engine time reached above plays no part in the expected sine.
    fixed->apply(lane(), one);
    EXPECT_NEAR(one.get(0).y, 10.0f * std::sin(z * 0.02f), 1e-4f);
}

TEST_F(DistortionTest, ATwistTurnsEachPairAboutItsMiddle) {
    std::unique_ptr<cocoBowl::Distortion> twist = make(u"( type: 'twist' magnitude: 30 offset: 1.5707964 )");
    const float z = -0.5f * lane().length();
    container::Vector<math::Vector3D> pair;
    pair.put(math::Vector3D(-10.0f, 0.0f, z));
    pair.put(math::Vector3D(10.0f, 0.0f, z));
    pair.put(math::Vector3D(40.0f, 0.0f, z));   // no partner: stays
    twist->apply(lane(), pair);
    // 30 degrees about (0, 0, -1): the +x edge goes down, the -x edge up.
    EXPECT_NEAR(pair.get(1).x, 10.0f * std::cos(0.5235988f), 1e-3f);
    EXPECT_NEAR(pair.get(1).y, -10.0f * std::sin(0.5235988f), 1e-3f);
    EXPECT_NEAR(pair.get(0).y, 10.0f * std::sin(0.5235988f), 1e-3f);
    EXPECT_EQ(pair.get(2).x, 40.0f);
    EXPECT_EQ(pair.get(2).y, 0.0f);
}

TEST_F(DistortionTest, AListIsKeptWithoutTheKeyClearedByAnEmptyOneAndSkipsUnknownTypes) {
    cocoBowl::DistortionList list;
    // Both known types are read in order, so the first entry is the sway.
    cocoBowl::readDistortions(list, dictionary(u"( distortions: [ ( type: 'sway' ) ( type: 'waveX' ) ] )"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->typeName(), Symbol(u"sway"));
    // A dictionary without the distortions key leaves the two entries in place.
    cocoBowl::readDistortions(list, dictionary(u"( other: 1 )"));
    EXPECT_EQ(list.size(), 2u);
    {
        testing_support::CaptureStream log;
        // A present key replaces the whole list: the unknown 'spiral' is logged and skipped, and
        // the number 4, not being a dictionary, is dropped too.
        cocoBowl::readDistortions(list, dictionary(u"( distortions: [ ( type: 'spiral' ) ( type: 'twist' ) 4 ] )"));
        EXPECT_NE(log.text().find("'spiral' is none of"), std::string::npos) << log.text();
    }
    // Only the twist survives; the sway and waveX read before are gone.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->typeName(), Symbol(u"twist"));
    // An empty array still counts as given, so it empties the list.
    cocoBowl::readDistortions(list, dictionary(u"( distortions: [ ] )"));
    EXPECT_TRUE(list.empty());
}

}  // namespace cocoBowl_testing
