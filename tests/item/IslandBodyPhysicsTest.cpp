// The island's pieces of item bodies: the shore waves that wash floating
// atoms towards a region, the region that keeps atoms in, the kite wind with
// its height fade and turn, and the island constraint that keeps a body out of
// the other items, the ground and the sea floor.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/LiveIslandTesting.h"
#include "item/Acceleration3DKiteWind.h"
#include "item/Acceleration3DShoreWaves.h"
#include "item/Constraint3DIsland.h"
#include "item/Constraint3DRegion.h"
#include "math/Atom3D.h"
#include "math/Noise.h"
#include "math/Structure3D.h"
#include "math/WorldGeometry.h"

namespace {

using namespace island_testing;
using math::Vector3D;

namespace body_physics_testing {

// The sea at 0 over a floor at -200; the region "landItems" is the square
// from (0, -100) to (100, 0) in x and z, "dock" another square at x 200 to 300.
const std::u16string REGIONS_AND_SEA =
    u"seaLevel: 0 seaFloor: -200 regions: [ "
    u"( name: 'landItems' type: 'land' lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) ) "
    u"( name: 'dock' type: 'land' lineMask: ( points: [ [ 200 0 0 ] [ 300 0 0 ] [ 300 0 -100 ] [ 200 0 -100 ] ] ) ) ]";

// One atom of the radius at the position, moving by the velocity per step.
inline void setAtom(physics::Structure3D& body, unsigned index, const Vector3D& position, const Vector3D& velocity,
                    float radius = 5.0f) {
    // The velocity shows as previousPosition lying one velocity behind position (40 and 39 for a
    // velocity of 1 in the region test), so the position is placed first.
    physics::Atom3D& atom = *body.atom(index);
    atom.placeAt(position);
    atom.setVelocity(velocity);
    atom.radius = radius;
    // Cleared so the acceleration read after one apply comes from that apply alone.
    atom.acceleration = Vector3D();
}

// The trace text is added to any failure expectNear reports inside this scope.
inline void expectNearSaying(const Vector3D& actual, const Vector3D& expected, const char* what) {
    SCOPED_TRACE(what);
    expectNear(actual, expected);
}

// A kite as the wind sees it.
class TestKite : public item::WindBlownKite {
public:
    // The wind reads the atom it blows and its turn in degrees from these public fields, so a case
    // can set them before each apply.
    unsigned windBodyAtom() const override { return body; }
    float windAngle() const override { return angle; }

    // Atom 1 is blown by default, so atom 0 shows the atoms the wind leaves alone.
    unsigned body = 1;
    float angle = 0.0f;
};

}  // namespace body_physics_testing

using namespace body_physics_testing;

class IslandBodyPhysicsTest : public LiveIslandFixture {};

TEST_F(IslandBodyPhysicsTest, ShoreWavesPushFloatingAtomsTowardsTheRegion) {
    ASSERT_NE(makeHome(REGIONS_AND_SEA), nullptr);
    // Strength 100 for the region 'landItems'. The cases show the push is along the horizontal
    // line to the closest outline point. At rest, drifting away, or moving shoreward faster than
    // the strength, the atom gets the full 100. Drifting shoreward at 50, it gets the remaining
    // 50.
    item::Acceleration3DShoreWaves waves(100.0f, Symbol(u"landItems"));
    struct Case {
        const char* what;
        Vector3D position;
        Vector3D velocity;
        Vector3D expected;
    };
    // Outside the square the closest outline point is straight to the left
    // (x = 100); every atom has radius 5.
    const Case cases[] = {
        {"floating at rest: the full strength", {150, 0, -50}, {}, {-100, 0, 0}},
        {"only the horizontal direction counts", {150, 3, -50}, {0, 40, 0}, {-100, 0, 0}},
        {"drifting shoreward at half: the other half", {150, 0, -50}, {-50, 0, 0}, {-50, 0, 0}},
        {"drifting away: the full strength", {150, 0, -50}, {30, 0, 0}, {-100, 0, 0}},
        {"faster than the strength: the full strength", {150, 0, -50}, {-150, 0, 0}, {-100, 0, 0}},
        {"fully under water: nothing", {150, -6, -50}, {}, {}},
        {"fully above the surface: nothing", {150, 6, -50}, {}, {}},
        {"the top touching the surface still floats", {150, -5, -50}, {}, {-100, 0, 0}},
        {"the bottom touching the surface does not", {150, 5, -50}, {}, {}},
        {"inside the region: nothing", {50, 0, -50}, {}, {}},
        {"towards the corner", {103, 0, 4}, {}, {-60, 0, -80}},
    };
    // A radius-5 atom floats while its centre height is from -5 up to just below 5: a top at 0
    // still counts, a bottom at 0 does not. For the corner case, (103, 0, 4) lies past the corner
    // (100, 0, 0), so the offset (-3, -4) of length 5 gives (-0.6, -0.8) times 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh body for each case keeps one case's atom from carrying into the next.
        physics::Structure3D body;
        body.setNumAtoms(1);
        setAtom(body, 0, c.position, c.velocity);
        waves.apply(body);
        expectNear(body.atom(0)->acceleration, c.expected);
    }
}

TEST_F(IslandBodyPhysicsTest, TheRegionMovesOnlyThePositionOfAnAtomOutside) {
    ASSERT_NE(makeHome(REGIONS_AND_SEA), nullptr);
    physics::Structure3D body;
    body.setNumAtoms(2);
    setAtom(body, 0, Vector3D(40, 7, -30), Vector3D(1, 0, 0));
    setAtom(body, 1, Vector3D(150, 7, -50), Vector3D());
    // The constraint is handed over as a raw new and reached again through body.constraint(0).
    body.addConstraint(new item::Constraint3DRegion(Symbol(u"landItems")));
    EXPECT_EQ(body.constraint(0)->name(), Symbol(u"region"));
    // Runs the region constraint added above on both atoms.
    body.satisfyConstraints();

    expectNear(body.atom(0)->position, Vector3D(40, 7, -30));
    expectNearSaying(body.atom(0)->previousPosition, Vector3D(39, 7, -30), "inside: left alone");
    // The outside atom at x 150 goes to the square's edge at x 100, keeping its height of 7.
    expectNearSaying(body.atom(1)->position, Vector3D(100, 7, -50), "onto the edge, at its own height");
    // previousPosition is not moved with it, so the -50 jump becomes the atom's velocity on the
    // next step.
    expectNear(body.atom(1)->previousPosition, Vector3D(150, 7, -50));
    expectNearSaying(body.atom(1)->position - body.atom(1)->previousPosition, Vector3D(-50, 0, 0), "the move is now the atom's velocity");

    // A name the island does not define keeps the atoms in its first region.
    item::Constraint3DRegion unknown(Symbol(u"lava"));
    // (250, 0, -50) lies inside 'dock', yet it lands on the edge of 'landItems'. The unknown name
    // falls back to the first region, not to any region that holds the atom.
    setAtom(body, 1, Vector3D(250, 0, -50), Vector3D());
    unknown.apply(body);
    expectNear(body.atom(1)->position, Vector3D(100, 0, -50));
}

TEST_F(IslandBodyPhysicsTest, WithoutRegionsTheRegionPiecesDoNothingAndWarnOnce) {
    ASSERT_NE(makeHome(u"seaLevel: 0"), nullptr);
    item::Constraint3DRegion region(Symbol(u"landItems"));
    item::Acceleration3DShoreWaves waves(100.0f, Symbol(u"landItems"));
    physics::Structure3D body;
    body.setNumAtoms(1);
    testing_support::CaptureStream warnings;
    // Three passes with both pieces each time, yet exactly two messages are expected below: one
    // for each piece, not one for each call.
    for (int pass = 0; pass < 3; ++pass) {
        setAtom(body, 0, Vector3D(150, 0, -50), Vector3D());
        region.apply(body);
        waves.apply(body);
        expectNear(body.atom(0)->position, Vector3D(150, 0, -50));
        expectNear(body.atom(0)->acceleration, Vector3D());
    }
    const std::string reported = warnings.text();
    const std::string message = "The island 'home' has no regions; the region 'landItems' keeps nothing in.";
    const auto first = reported.find(message);
    ASSERT_NE(first, std::string::npos) << reported;
    const auto second = reported.find(message, first + 1);
    ASSERT_NE(second, std::string::npos) << "one for each piece: " << reported;
    EXPECT_EQ(reported.find(message, second + 1), std::string::npos) << "and only one: " << reported;
    // Each message also names the apply method that reported it.
    EXPECT_NE(reported.find("item::Constraint3DRegion::apply"), std::string::npos);
    EXPECT_NE(reported.find("item::Acceleration3DShoreWaves::apply"), std::string::npos);
}

TEST_F(IslandBodyPhysicsTest, WithoutAnIslandTheIslandPiecesDoNothing) {
    physics::Structure3D body;
    body.setNumAtoms(1);
    // Far below the sea floor and with every response category on, so the island constraint would
    // move this atom if there were an island.
    setAtom(body, 0, Vector3D(150, -500, -50), Vector3D());
    body.responseMask = physics::WorldGeometry::CATEGORY_ALL;
    item::Constraint3DRegion region(Symbol(u"landItems"));
    item::Acceleration3DShoreWaves waves(100.0f, Symbol(u"landItems"));
    // A null own item, the same form the ground test uses with a live island.
    item::Constraint3DIsland keepOut(nullptr);
    testing_support::CaptureStream warnings;
    region.apply(body);
    waves.apply(body);
    keepOut.apply(body);
    expectNear(body.atom(0)->position, Vector3D(150, -500, -50));
    expectNear(body.atom(0)->acceleration, Vector3D());
    // Unlike an island without regions, no island at all gives no warning.
    EXPECT_EQ(warnings.text(), "");
}

TEST_F(IslandBodyPhysicsTest, TheKiteWindBlowsOnTheBodyFadingWithHeightTurnedByTheKite) {
    TestKite kite;
    // A new wind blows straight up with no strength and no gusts, and its noise starts at time 0.
    item::Acceleration3DKiteWind wind(kite);
    EXPECT_EQ(wind.direction, Vector3D(0, 1, 0));
    EXPECT_EQ(wind.strength, 0.0f);
    EXPECT_EQ(wind.gustFactor, 0.0f);
    EXPECT_EQ(wind.noise.m_time, 0.0f);
    wind.strength = 100.0f;
    struct Case {
        const char* what;
        float height;
        float angle;
        Vector3D expected;
    };
    // The fade is full up to height 200 and falls linearly to nothing at 400. For example, at 300
    // the factor is (400 - 300) / 200 = 0.5, giving 50.
    const Case cases[] = {
        {"low: the full wind", 100, 0, {0, 100, 0}},
        {"at 200: still full", 200, 0, {0, 100, 0}},
        {"at 300: half", 300, 0, {0, 50, 0}},
        {"at 400: none", 400, 0, {}},
        {"above 400: none", 650, 0, {}},
        {"turned a quarter about (0, 0, -1)", 100, 90, {100, 0, 0}},
        {"turned half", 300, 180, {0, -50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        physics::Structure3D body;
        body.setNumAtoms(2);
        setAtom(body, 0, Vector3D(0, c.height, 0), Vector3D());
        setAtom(body, 1, Vector3D(0, c.height, 0), Vector3D());
        // The angle turns the up direction about (0, 0, -1): 90 degrees gives (1, 0, 0) and 180
        // gives (0, -1, 0).
        kite.angle = c.angle;
        wind.apply(body);
        // Only the kite's body atom, index 1, gets the wind.
        expectNear(body.atom(1)->acceleration, c.expected);
        expectNearSaying(body.atom(0)->acceleration, Vector3D(), "the string is not blown");
    }

    // Gusts: the noise field's sample at the origin, moving with the time.
    kite.angle = 0.0f;
    wind.gustFactor = 0.5f;
    wind.noise.m_offset = Vector3D(0.3f, 0.6f, 0.2f);
    wind.noise.m_direction = Vector3D(1, 0, 0);
    // Advancing by 0.25 moves the sample point to offset + direction * time = (0.3 + 0.25, 0.6,
    // 0.2), which is the point sampled below.
    wind.update(0.25f);
    EXPECT_EQ(wind.noise.m_time, 0.25f);
    const float sample = math::noise3D(Vector3D(0.55f, 0.6f, 0.2f));
    // A sample too close to zero would let the check pass without any gust.
    ASSERT_GT(std::fabs(sample), 0.01f) << "a sample that shows";
    physics::Structure3D body;
    body.setNumAtoms(2);
    setAtom(body, 1, Vector3D(0, 0, 0), Vector3D());
    wind.apply(body);
    // At height 0 the fade is full, so the result is the strength scaled by 1 + gustFactor *
    // sample.
    expectNear(body.atom(1)->acceleration, Vector3D(0, 100.0f * (1.0f + 0.5f * sample), 0));

    // A kite whose body atom the structure lacks is left alone.
    kite.body = 2;
    // Index 2 is past the body's two atoms. Atom 1 keeps the acceleration left from the last
    // apply, since nothing reset it.
    wind.apply(body);
    expectNear(body.atom(1)->acceleration, Vector3D(0, 100.0f * (1.0f + 0.5f * sample), 0));
}

TEST_F(IslandBodyPhysicsTest, TheIslandKeepsABodyOutOfOtherItemsAndAboveTheSeaFloor) {
    island::Island* home = makeHome(REGIONS_AND_SEA);
    ASSERT_NE(home, nullptr);
    TestItemDefinition& rock = addItemKind(u"rock", 0.0f, 10.0f);
    // Two rocks 100 apart along x: one that owns the body and one it must stay out of.
    TestItem* own = makeItem(rock, Vector3D(0, 0, 0));
    TestItem* other = makeItem(rock, Vector3D(100, 0, 0));
    home->insertObject(own);
    home->insertObject(other);
    own->setPosition(Vector3D(0, 0, 0));
    other->setPosition(Vector3D(100, 0, 0));

    physics::Structure3D body;
    body.responseMask = physics::WorldGeometry::CATEGORY_ALL;
    body.setNumAtoms(3);
    // Atom 0 sits 2 from the own rock's centre, atom 1 sits 5 from the other's, and atom 2 sits 30
    // under the sea floor.
    setAtom(body, 0, Vector3D(2, 0, 0), Vector3D(), 1.0f);
    setAtom(body, 1, Vector3D(105, 0, 0), Vector3D(), 1.0f);
    setAtom(body, 2, Vector3D(50, -230, -40), Vector3D(), 1.0f);
    // Given the own item, so its shape is not pushed against.
    body.addConstraint(new item::Constraint3DIsland(own));
    EXPECT_EQ(body.constraint(0)->name(), Symbol(u"island"));
    body.satisfyConstraints();

    expectNearSaying(body.atom(0)->position, Vector3D(2, 0, 0), "inside its own item's shape: not pushed");
    EXPECT_NEAR((body.atom(1)->position - Vector3D(100, 0, 0)).length(), 11.0f, 1e-3)
        << "out of the other item's sphere";
    // The floor is at -200, so an atom of radius 1 ends at -199.
    expectNearSaying(body.atom(2)->position, Vector3D(50, -199, -40), "on the sea floor at its radius");
}

TEST_F(IslandBodyPhysicsTest, TheIslandKeepsABodyOutOfTheGround) {
    // A flat land mass 50 high from x 200 to 390 and z -400 to -210.
    ASSERT_TRUE(writeHeightPng(dir.file("flat.png"), 20, 20, "255"));
    // A 20 by 20 height image of full value under a 10 by 50 by 10 scale, centred on (300, -300),
    // gives the flat top of 50 checked next.
    island::Island* home = makeHome(REGIONS_AND_SEA + u" landMasses: [ ( scale: [ 10 50 10 ] heightSurface: "
                                                      u"\"flat.png\" transform: ( translation: [ 300 0 -300 ] ) ) ]");
    ASSERT_NE(home, nullptr);
    ASSERT_NEAR(home->definition()->height(Vector3D(300, 0, -300)), 50, 1e-3);
    physics::Structure3D body;
    body.responseMask = physics::WorldGeometry::CATEGORY_ALL;
    body.setNumAtoms(1);
    // Ten below the ground top and moving down by 20 per step.
    setAtom(body, 0, Vector3D(300, 40, -300), Vector3D(0, -20, 0), 1.0f);
    item::Constraint3DIsland keepOut(nullptr);
    // Only a lower bound on the height is checked, with x and z allowed to shift by up to 1.
    keepOut.apply(body);
    EXPECT_GE(body.atom(0)->position.y, 50.0f);
    EXPECT_NEAR(body.atom(0)->position.x, 300.0f, 1.0f);
    EXPECT_NEAR(body.atom(0)->position.z, -300.0f, 1.0f);
}

}  // namespace
