// Island regions: what a region reads from its dictionary and where its random
// and nearest points fall.

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "island/IslandTesting.h"
#include "island/Region.h"

namespace {

using namespace island_testing;

class RegionTest : public IslandFixture {
protected:
    // Builds a Region from a script dictionary. A script that is not a dictionary fails the test
    // and yields an unread default Region.
    island::Region region(const char16_t* script) {
        island::Region r;
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        if (t.type() == bang::TYPE_DICT) r.read(t.dictionary());
        return r;
    }
};

// A missing or unknown type reads as NONE. The region class is 2 for land, 1 for rock and 0
// otherwise, and only WATER counts as water. Shadow starts true, and of these values only 'false'
// turns it off.
TEST_F(RegionTest, TypeClassAndShadowFollowTheKeys) {
    struct Case {
        const char16_t* script;
        std::int32_t type;
        std::int32_t regionClass;
        bool water;
        bool shadow;
    };
    const Case cases[] = {
        {u"( name: 'beach' )", island::Region::NONE, 0, false, true},
        {u"( type: 'land' )", island::Region::LAND, 2, false, true},
        {u"( type: 'rock' shadow: 'true' )", island::Region::ROCK, 1, false, true},
        {u"( type: 'water' shadow: 'false' )", island::Region::WATER, 0, true, false},
        {u"( type: 'lava' shadow: 'no' )", island::Region::NONE, 0, false, true},
    };
    for (const Case& c : cases) {
        const island::Region r = region(c.script);
        // Traced by expected type, so the two NONE rows look alike in failures.
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.regionClass(), c.regionClass);
        EXPECT_EQ(r.isWater(), c.water);
        EXPECT_EQ(r.shadow, c.shadow);
    }
    EXPECT_EQ(region(u"( name: 'beach' )").name, Symbol(u"beach"));
}

TEST_F(RegionTest, RandomPointsWithoutOrWithOnePoint) {
    // With no points the random point is the origin; with one point it is that point.
    EXPECT_EQ(region(u"( )").randomPoint(), math::Vector3D(0, 0, 0));
    const island::Region single = region(u"( lineMask: ( points: [ [ 30 0 -70 ] ] ) )");
    ASSERT_EQ(single.lineMask.m_points.size(), 1u);
    EXPECT_EQ(single.randomPoint(), math::Vector3D(30, 0, -70));
}

// An L-shaped outline: half its box lies outside it, so the draws that fall
// there must come back onto the outline.
TEST_F(RegionTest, SeededRandomPointsLieInTheMaskOrOnItsOutline) {
    // The L covers 20·100 + 80·20 = 3600 of its 10000 box, so about two draws in three land
    // outside and must be moved onto the outline, within 0.01.
    const island::Region r = region(
        u"( lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -20 ] [ 20 0 -20 ] [ 20 0 -100 ] [ 0 0 -100 ] ] ) )");
    ASSERT_EQ(r.lineMask.m_points.size(), 6u);
    int outside = 0;
    for (int i = 0; i < 200; ++i) {
        const math::Vector3D p = r.randomPoint();
        const bool inside = r.lineMask.contains(p);
        if (!inside) {
            ++outside;
            EXPECT_TRUE(r.lineMask.isNear(p, 0.01f)) << p.x << ", " << p.z;
        }
        EXPECT_GE(p.x, -0.01f);
        EXPECT_LE(p.x, 100.01f);
        EXPECT_GE(p.z, -100.01f);
        EXPECT_LE(p.z, 0.01f);
    }
    EXPECT_GT(outside, 0) << "some draws fall outside the L and are moved onto it";

    // z is drawn before x.
    math::seedRandom(7);
    const float rz = math::randomFloat(-50, 50);
    const float rx = math::randomFloat(-50, 50);
    math::seedRandom(7);
    const island::Region square =
        region(u"( lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) )");
    const math::Vector3D p = square.randomPoint();
    EXPECT_FLOAT_EQ(p.x, 50 + rx);
    EXPECT_FLOAT_EQ(p.z, -50 + rz);
}

TEST_F(RegionTest, NearestInsideKeepsInnerPointsAndClampsOuterOnes) {
    const island::Region r =
        region(u"( lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) )");
    // An inner point comes back unchanged; (150, 0, -30) clamps to the edge x 100 at the same z.
    EXPECT_EQ(r.nearestInside(math::Vector3D(40, 0, -30)), math::Vector3D(40, 0, -30));
    const math::Vector3D moved = r.nearestInside(math::Vector3D(150, 0, -30));
    EXPECT_NEAR(moved.x, 100, 1e-3);
    EXPECT_NEAR(moved.z, -30, 1e-3);
}

}  // namespace
