// The pins: how a touch's impact knocks a pin over or sets it wobbling, how
// a wobble runs and ends, what takes a pin out of play, and the racks they
// stand in.

#include <gtest/gtest.h>

#include <cmath>

#include "CocoBowl/source/PinConfiguration.h"
#include "CocoBowlTesting.h"

namespace cocoBowl_testing {

class PinTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        makeLevel();
    }
    // A touch whose impact (the two atoms' step displacements) is `impact`.
    void touch(cocoBowl::Pin& touched, float impact) {
        physics::Atom3D& base = *touched.atom(0);
        physics::Atom3D& top = *touched.atom(1);
        // Only the base moves, by `impact` along x in its last step. The top's previous position
        // equals its current one, so it adds nothing, and the contact is made at the base itself.
        base.previousPosition = base.position - math::Vector3D(impact, 0.0f, 0.0f);
        top.previousPosition = top.position;
        touched.contactAtomic(level().coconut(), base.position);
    }
};

TEST_F(PinTest, AnImpactKnocksAStandingPinOverOnlyAboveTheFallingThreshold) {
    struct Case {
        float impact;
        std::int32_t state;
    };
    // An impact of 2.0 or less leaves the pin standing, one up to 2.5 sets it wobbling, and one
    // above 2.5 knocks it down; each boundary value stays in the lower state.
    const Case cases[] = {{1.9f, cocoBowl::Pin::STANDING}, {2.0f, cocoBowl::Pin::STANDING},
                          {2.1f, cocoBowl::Pin::WOBBLING}, {2.5f, cocoBowl::Pin::WOBBLING},
                          {2.51f, cocoBowl::Pin::FALLING}};
    for (const Case& c : cases) {
        // Each case starts from a reset pin back on its spot, with the notes cleared so that the
        // count below is this case's alone.
        pin(0).reset();
        pin(0).placeAt(pin(0).spot());
        scriptNotes().clear();
        touch(pin(0), c.impact);
        EXPECT_EQ(pin(0).state(), c.state) << c.impact;
        EXPECT_FALSE(pin(0).isAnchored()) << "any touch frees the base";
        EXPECT_EQ(countNotes("pinStandingToFalling"), c.state == cocoBowl::Pin::FALLING ? 1u : 0u) << c.impact;
    }
}

TEST_F(PinTest, AWobbleStartsFromTheImpact) {
    touch(pin(1), 2.2f);
    ASSERT_EQ(pin(1).state(), cocoBowl::Pin::WOBBLING);
    EXPECT_FLOAT_EQ(pin(1).wobbleFrequency(), 10.0f);
    EXPECT_FLOAT_EQ(pin(1).wobbleAmplitude(), 20.0f);
    EXPECT_FLOAT_EQ(pin(1).wobbleDuration(), 1.0f);

    // Lowering the wobbling threshold to 0.3 lets an impact of 0.4 wobble. That wobble comes out
    // slower, smaller and shorter than the default one for 2.2: 4, 4 and 0.2 against 10, 20 and 1.
    cocoBowl::engineOptions().wobblingThreshold = 0.3f;
    touch(pin(2), 0.4f);
    ASSERT_EQ(pin(2).state(), cocoBowl::Pin::WOBBLING);
    EXPECT_NEAR(pin(2).wobbleFrequency(), 4.0f, 1e-5f);
    EXPECT_NEAR(pin(2).wobbleAmplitude(), 4.0f, 1e-5f);
    EXPECT_NEAR(pin(2).wobbleDuration(), 0.2f, 1e-6f);
}

TEST_F(PinTest, AWobblingPinFallsOnlyAboveItsThreshold) {
    // A second touch on a wobbling pin fells it only above 2.25, a lower bar than the 2.5 a
    // standing pin needs; 2.25 itself keeps it wobbling.
    for (const float impact : {2.25f, 2.26f}) {
        pin(3).reset();
        pin(3).placeAt(pin(3).spot());
        touch(pin(3), 2.2f);
        ASSERT_EQ(pin(3).state(), cocoBowl::Pin::WOBBLING);
        touch(pin(3), impact);
        EXPECT_EQ(pin(3).state(), impact > 2.25f ? cocoBowl::Pin::FALLING : cocoBowl::Pin::WOBBLING) << impact;
    }
}

TEST_F(PinTest, AWobbleEndsInAFallOrStandsAgainByItsProbability) {
    for (const float probability : {1.0f, 0.0f}) {
        cocoBowl::engineOptions().wobblingToFallingProbability = probability;
        for (unsigned i = 0; i < 10; ++i) {
            pin(i).reset();
            pin(i).placeAt(pin(i).spot());
            touch(pin(i), 2.2f);
        }
        // The wobble lasts 1 s.
        lane().update(0.5f);
        for (unsigned i = 0; i < 10; ++i) ASSERT_EQ(pin(i).state(), cocoBowl::Pin::WOBBLING) << i;
        // 0.5 + 0.6 = 1.1 s, past the 1 s wobble, so each pin has ended by the given probability:
        // 1 fells all ten and 0 stands them all up again.
        lane().update(0.6f);
        for (unsigned i = 0; i < 10; ++i)
            EXPECT_EQ(pin(i).state(), probability == 1.0f ? cocoBowl::Pin::FALLING : cocoBowl::Pin::STANDING)
                << probability << " pin " << i;
    }
}

TEST_F(PinTest, ATopStandsOverItsBaseUprightOrTiltedByTheWobble) {
    physics::Atom3D& base = *pin(0).atom(0);
    physics::Atom3D& top = *pin(0).atom(1);
    EXPECT_FLOAT_EQ(top.position.y - base.position.y, 17.5f);
    touch(pin(0), 2.2f);
    lane().update(0.1f);
    const math::Vector3D offset = top.position - base.position;
    EXPECT_NEAR(offset.length(), 17.5f, 1e-3f);
    // sin(0.1 x 10.1) x 19.8 degrees about (0, 0, -1): the top leans towards +x.
    const float degrees = std::sin(0.1f * 10.1f) * 20.0f * 0.99f;
    // atan2 of x over y gives the lean from upright towards +x, and the length check above shows
    // that the wobble turns the top without stretching it.
    EXPECT_NEAR(std::atan2(offset.x, offset.y) * 180.0f / 3.14159265f, degrees, 0.05f);
}

TEST_F(PinTest, OffTheLaneOrBelowTheWaterAPinIsDown) {
    // Past the side edge: it falls on the next update.
    pin(4).atom(0)->placeAt(math::Vector3D(60.0f, 10.0f, -850.0f));
    // An impact of 0.1 is below the wobbling threshold, so the pin stays standing and is only
    // freed from its anchor until the update finds it off the lane.
    touch(pin(4), 0.1f);
    lane().update(0.033f);
    EXPECT_EQ(pin(4).state(), cocoBowl::Pin::FALLING);

    // Sunk below the water: out of play, reported once, counted down.
    scriptNotes().clear();
    pin(5).atom(0)->placeAt(math::Vector3D(0.0f, -80.0f, -850.0f));
    touch(pin(5), 0.1f);
    for (int i = 0; i < 3; ++i) lane().update(0.033f);
    EXPECT_FALSE(pin(5).isActive());
    EXPECT_EQ(pin(5).state(), cocoBowl::Pin::STANDING);
    EXPECT_EQ(countNotes("pinContactedWater"), 1u);
    // Pins 4 and 5: the one that fell and the one that sank.
    EXPECT_EQ(lane().numPinsDown(), 2);

    // Exactly at the water level is not under it.
    pin(6).atom(0)->placeAt(math::Vector3D(0.0f, -75.0f, -870.0f));
    // At y = -75, the water level here, the pin stays active; only below that level is it out of
    // play.
    touch(pin(6), 0.1f);
    // The pin's own update is enough for the water check.
    pin(6).update(0.033f);
    EXPECT_TRUE(pin(6).isActive());
}

TEST_F(PinTest, TheSlideFactorFollowsTheState) {
    // The slide factor is 0.5 standing, 0.9 wobbling and 0.97 falling, the same on both atoms, and
    // a reset brings back 0.5.
    EXPECT_FLOAT_EQ(pin(0).atom(0)->slideFactor, 0.5f);
    pin(0).setState(cocoBowl::Pin::WOBBLING);
    EXPECT_FLOAT_EQ(pin(0).atom(1)->slideFactor, 0.9f);
    pin(0).setState(cocoBowl::Pin::FALLING);
    EXPECT_FLOAT_EQ(pin(0).atom(0)->slideFactor, 0.97f);
    pin(0).reset();
    EXPECT_FLOAT_EQ(pin(0).atom(1)->slideFactor, 0.5f);
    EXPECT_FLOAT_EQ(pin(0).atom(0)->radius, 10.0f);
    EXPECT_FLOAT_EQ(pin(0).atom(0)->mass, 1.75f);
}

TEST_F(PinTest, TheDefaultRackIsTheTriangleAndALevelsRacksKeepTenSpots) {
    const cocoBowl::PinConfiguration rack;
    // Rows lie 25.98 apart and pins 30 apart across them, and 30 × √3 / 2 ≈ 25.98, so neighbours
    // in adjacent rows are also 30 apart.
    const float expected[10][2] = {{0, 800},          {-15, 825.98f},    {15, 825.98f},     {-30, 851.96f},
                                   {0, 851.96f},      {30, 851.96f},     {-45, 877.94f},    {-15, 877.94f},
                                   {15, 877.94f},     {45, 877.94f}};
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_NEAR(rack.position(i).x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(rack.position(i).y, expected[i][1], 1e-2f) << i;
    }
    // Eleven spots: the eleventh is left out; a rack beyond the tenth frame too.
    makeLevel(u"( lane: ( type: 'plain' ) pinConfiguration: [ "
              u"( positions: [ [ 1 500 ] [ 2 510 ] [ 3 520 ] [ 4 530 ] [ 5 540 ] [ 6 550 ] [ 7 560 ] [ 8 570 ] "
              u"               [ 9 580 ] [ 10 590 ] [ 11 600 ] ] ) "
              u"( positions: [ [ -1 600 ] ] ) ( ) ( ) ( ) ( ) ( ) ( ) ( ) ( ) ( positions: [ [ 0 1 ] ] ) ] )");
    // The first rack lists eleven spots and only the first ten are taken, so its tenth stays at
    // 590.
    EXPECT_FLOAT_EQ(level().pinConfiguration(0).position(9).y, 590.0f);
    EXPECT_FLOAT_EQ(level().pinConfiguration(1).position(0).x, -1.0f);
    // The second rack gives one spot, and the rest come from the default triangle.
    EXPECT_FLOAT_EQ(level().pinConfiguration(1).position(1).y, 825.98f);
    // The eleventh rack lies past the tenth frame and is dropped, so the empty tenth rack keeps
    // the default.
    EXPECT_FLOAT_EQ(level().pinConfiguration(9).position(0).y, 800.0f);
    // A rack's second coordinate becomes the pin's depth, negated into z, and the pin stands at y
    // 10.
    EXPECT_FLOAT_EQ(pin(9).position().z, -590.0f) << "the first frame's rack stands";
    EXPECT_FLOAT_EQ(pin(9).position().y, 10.0f);
}

}  // namespace cocoBowl_testing
