// The 3D constraints: sticks and the distance modes, pendulums, pins, ropes,
// spacing and atom lines, alone and held through many steps.

#include <gtest/gtest.h>

#include <cmath>

#include "math/Random.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Constraint3DAtomLine.h"
#include "physics/Constraint3DInterspacing.h"
#include "physics/Constraint3DPendulum.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "physics/Constraint3DSpacing.h"
#include "physics/Constraint3DStick.h"
#include "physics/PhysicsTestSupport.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using physics::Atom3D;
using physics::DistanceMode;
using physics::Structure3D;
using physics_test::addAtom;
using physics_test::distance;
using physics_test::STEP;

// Each case runs solveStick with length 2 and checks both the flag it returns and where the atoms
// end. Exact, 0 and 4 apart: the excess 2 is split equally, giving 1 and 3. With masses 3 and 1,
// the heavier moves 0.5 and the lighter 1.5. atMost at exactly the length reports acting but moves
// nothing. A mode outside the named ones always reports acting. Coincident atoms report acting
// with no direction to move in. A pinned end stops the whole solve.
TEST(Constraint3DTest, StickSolverByModeMassAndPinning) {
    struct Case {
        const char* name;
        Vector3D a, b;
        float massA, massB;
        unsigned pinnedA;
        DistanceMode mode;
        bool acts;
        Vector3D endA, endB;
    };
    const Case cases[] = {
        {"exact, too far", {0, 0, 0}, {4, 0, 0}, 1, 1, 0, DistanceMode::exact, true, {1, 0, 0}, {3, 0, 0}},
        {"exact, too near", {0, 0, 0}, {1, 0, 0}, 1, 1, 0, DistanceMode::exact, true, {-0.5f, 0, 0}, {1.5f, 0, 0}},
        {"exact, at the length", {0, 0, 0}, {0, 2, 0}, 1, 1, 0, DistanceMode::exact, false, {0, 0, 0}, {0, 2, 0}},
        {"at most, nearer", {0, 0, 0}, {1, 0, 0}, 1, 1, 0, DistanceMode::atMost, false, {0, 0, 0}, {1, 0, 0}},
        {"at most, farther", {0, 0, 0}, {0, 0, 4}, 1, 1, 0, DistanceMode::atMost, true, {0, 0, 1}, {0, 0, 3}},
        {"at most, at the length", {0, 0, 0}, {2, 0, 0}, 1, 1, 0, DistanceMode::atMost, true, {0, 0, 0}, {2, 0, 0}},
        {"at least, farther", {0, 0, 0}, {4, 0, 0}, 1, 1, 0, DistanceMode::atLeast, false, {0, 0, 0}, {4, 0, 0}},
        {"at least, nearer", {0, 0, 0}, {1, 0, 0}, 1, 1, 0, DistanceMode::atLeast, true, {-0.5f, 0, 0}, {1.5f, 0, 0}},
        {"other mode always acts", {0, 0, 0}, {2, 0, 0}, 1, 1, 0, static_cast<DistanceMode>(7), true, {0, 0, 0},
         {2, 0, 0}},
        // The heavier atom takes a quarter of the correction.
        {"masses 3 and 1", {0, 0, 0}, {4, 0, 0}, 3, 1, 0, DistanceMode::exact, true, {0.5f, 0, 0}, {2.5f, 0, 0}},
        {"massless atoms share", {0, 0, 0}, {4, 0, 0}, 0, 0, 0, DistanceMode::exact, true, {1, 0, 0}, {3, 0, 0}},
        {"one end pinned", {0, 0, 0}, {4, 0, 0}, 1, 1, 1, DistanceMode::exact, false, {0, 0, 0}, {4, 0, 0}},
        {"coincident atoms", {1, 1, 1}, {1, 1, 1}, 1, 1, 0, DistanceMode::exact, true, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Atom3D a;
        Atom3D b;
        a.placeAt(c.a);
        b.placeAt(c.b);
        a.mass = c.massA;
        b.mass = c.massB;
        a.pinned = c.pinnedA;
        EXPECT_EQ(physics::solveStick(a, b, 2.0f, c.mode), c.acts);
        EXPECT_TRUE(near(a.position, c.endA));
        EXPECT_TRUE(near(b.position, c.endB));
        // Only positions change, so the correction adds no velocity term through previousPosition.
        EXPECT_EQ(a.previousPosition, c.a);  // only positions change
    }
}

TEST(Constraint3DTest, PendulumKeepsItsLengthFromTheAnchor) {
    struct Case {
        const char* name;
        Vector3D start;
        bool below;
        DistanceMode mode;
        Vector3D end;
    };
    // Anchor at the origin, length 2. A free atom is put on the length along its direction, and
    // one on the anchor goes straight up. With below set, the ends fit the length-2 point, e.g.
    // (1.2, 1.6) from (3, 4), with y then set to -0.0001 just under the anchor. atMost leaves a
    // slack atom and atLeast a far one in place.
    const Case cases[] = {
        {"below: swung up", {3, 4, 0}, true, DistanceMode::exact, {1.2f, -0.0001f, 0}},
        {"below: straight above", {0, 5, 0}, true, DistanceMode::exact, {0, -0.0001f, 0}},
        {"free: straight above", {0, 5, 0}, false, DistanceMode::exact, {0, 2, 0}},
        {"free: too near", {0, 0, -1}, false, DistanceMode::exact, {0, 0, -2}},
        {"on the anchor goes up", {0, 0, 0}, false, DistanceMode::exact, {0, 2, 0}},
        {"on the anchor, below", {0, 0, 0}, true, DistanceMode::exact, {0, -0.0001f, 0}},
        {"at most: slack", {1, 0, 0}, false, DistanceMode::atMost, {1, 0, 0}},
        {"at least: far", {0, -6, 0}, false, DistanceMode::atLeast, {0, -6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure3D structure;
        addAtom(structure, c.start);
        physics::Constraint3DPendulum pendulum(0, 2.0f, c.below, Vector3D(), c.mode);
        pendulum.apply(structure);
        EXPECT_TRUE(near(structure.atom(0)->position, c.end));
    }
    // A pinned atom is not moved.
    Structure3D structure;
    addAtom(structure, Vector3D(3, 4, 0)).pinned = 1;
    physics::Constraint3DPendulum(0, 2.0f, true, Vector3D()).apply(structure);
    EXPECT_EQ(structure.atom(0)->position, Vector3D(3, 4, 0));
}

TEST(Constraint3DTest, PinAndAtomLinePlaceAtoms) {
    Structure3D structure;
    // Atom 0 is given a previous position of (-1, 0, 0), which the pin below must leave alone.
    addAtom(structure, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
    addAtom(structure, Vector3D(4, 0, 0));
    addAtom(structure, Vector3D(9, 9, 9));
    addAtom(structure, Vector3D(7, 7, 7)).pinned = 1;

    // The pin moves even a pinned atom and leaves its previous position.
    physics::Constraint3DPin(3, Vector3D(1, 2, 3)).apply(structure);
    EXPECT_EQ(structure.atom(3)->position, Vector3D(1, 2, 3));
    EXPECT_EQ(structure.atom(3)->previousPosition, Vector3D(7, 7, 7));
    physics::Constraint3DPin(0, Vector3D(5, 5, 5)).apply(structure);
    EXPECT_EQ(structure.atom(0)->position, Vector3D(5, 5, 5));
    EXPECT_EQ(structure.atom(0)->previousPosition, Vector3D(-1, 0, 0));

    structure.atom(0)->placeAt(Vector3D(0, 0, 0));
    // Atom 2 goes a quarter of the way from atom 0 at 0 to atom 1 at 4, so to x = 1.
    physics::Constraint3DAtomLine(2, 0, 1, 0.25f).apply(structure);
    EXPECT_TRUE(near(structure.atom(2)->position, Vector3D(1, 0, 0)));
    physics::Constraint3DAtomLine(3, 0, 1, 0.5f).apply(structure);  // pinned: stays
    EXPECT_EQ(structure.atom(3)->position, Vector3D(1, 2, 3));
}

// Five atoms in a row, two apart, joined by a rope of length 1.
void makeRow(Structure3D& structure) {
    // Positions 0, 2, 4, 6 and 8 on x; the ropes below cover atoms 1 to 3 with length 1.
    for (int i = 0; i < 5; ++i) addAtom(structure, Vector3D(2.0f * i, 0, 0));
}

TEST(Constraint3DTest, RopeSolvesNeighbouringPairsInOrder) {
    Structure3D structure;
    makeRow(structure);
    physics::Constraint3DRope rope(1, 3, 1.0f);
    // Atoms 0 and 4 lie outside the rope and stay put. The second pair is 2.5 apart, so the excess
    // 1.5 is split, giving 4.25 and 5.25.
    rope.apply(structure);
    // (1, 2): 2 -> 2.5 and 4 -> 3.5; then (2, 3): 3.5 and 6, 2.5 apart.
    EXPECT_TRUE(near(structure.atom(0)->position, Vector3D(0, 0, 0)));
    EXPECT_TRUE(near(structure.atom(1)->position, Vector3D(2.5f, 0, 0)));
    EXPECT_TRUE(near(structure.atom(2)->position, Vector3D(4.25f, 0, 0)));
    EXPECT_TRUE(near(structure.atom(3)->position, Vector3D(5.25f, 0, 0)));
    EXPECT_TRUE(near(structure.atom(4)->position, Vector3D(8, 0, 0)));
}

TEST(Constraint3DTest, AShuffledRopeSolvesEachPairOnceInSomeOrder) {
    // With two pairs there are two orders; the result is one of them.
    Structure3D forward;
    makeRow(forward);
    physics::Constraint3DRope(1, 3, 1.0f).apply(forward);
    Structure3D backward;
    makeRow(backward);
    // The reverse order, built by hand: pair (2, 3) first, then (1, 2).
    physics::solveStick(*backward.atom(2), *backward.atom(3), 1.0f, DistanceMode::exact);
    physics::solveStick(*backward.atom(1), *backward.atom(2), 1.0f, DistanceMode::exact);

    bool sawForward = false;
    bool sawBackward = false;
    // A fixed seed makes the 20 shuffled runs repeat, and both orders must appear among them.
    math::seedRandom(7);
    for (int run = 0; run < 20; ++run) {
        Structure3D structure;
        makeRow(structure);
        physics::Constraint3DRope rope(1, 3, 1.0f);
        rope.shuffled = true;
        rope.apply(structure);
        bool isForward = true;
        bool isBackward = true;
        for (unsigned i = 0; i < 5; ++i) {
            isForward = isForward && near(structure.atom(i)->position, forward.atom(i)->position);
            isBackward = isBackward && near(structure.atom(i)->position, backward.atom(i)->position);
        }
        ASSERT_TRUE(isForward || isBackward) << "run " << run;
        sawForward = sawForward || isForward;
        sawBackward = sawBackward || isBackward;
    }
    EXPECT_TRUE(sawForward);
    EXPECT_TRUE(sawBackward);
}

TEST(Constraint3DTest, SpacingPushesApartAtomsCloserThanTheirRadii) {
    Structure3D structure;
    addAtom(structure, Vector3D(0, 0, 0)).radius = 0.5f;
    addAtom(structure, Vector3D(0.5f, 0, 0)).radius = 0.5f;
    addAtom(structure, Vector3D(5, 0, 0)).radius = 0.5f;
    // Two atoms of radius 0.5 that are 0.5 apart are pushed to 1 apart about their midpoint,
    // giving -0.25 and 0.75; the atom at 5 is untouched.
    physics::Constraint3DSpacing(0, 2).apply(structure);
    EXPECT_TRUE(near(structure.atom(0)->position, Vector3D(-0.25f, 0, 0)));
    EXPECT_TRUE(near(structure.atom(1)->position, Vector3D(0.75f, 0, 0)));
    EXPECT_TRUE(near(structure.atom(2)->position, Vector3D(5, 0, 0)));

    // Between two structures: every atom of the other against every atom here.
    Structure3D other;
    addAtom(other, Vector3D(0, 0.5f, 0)).radius = 0.5f;
    physics::Constraint3DInterspacing(&other).apply(structure);
    EXPECT_GT(other.atom(0)->position.y, 0.5f);
    // Only the pair solved last is left exactly at the sum of the radii.
    EXPECT_NEAR(distance(*other.atom(0), *structure.atom(1)), 1.0f, 1e-5f);  // the last pair solved
    EXPECT_TRUE(near(structure.atom(2)->position, Vector3D(5, 0, 0)));
}

TEST(Constraint3DTest, SticksAndPendulumsHoldTheirLengthsThroughManySteps) {
    // A chain held at one end by a pin (sticks leave pinned atoms alone),
    // swinging under gravity, and a pendulum bob beside it.
    Structure3D structure;
    structure.addAcceleration(new physics::Acceleration3DVector(Vector3D(0, -10, 0)));
    // Eight passes per step over the constraints keep the stick lengths within the 0.02 tolerance
    // checked below.
    structure.numConstraintIterations = 8;
    addAtom(structure, Vector3D(0, 0, 0));
    for (int i = 1; i <= 4; ++i) {
        addAtom(structure, Vector3D(0.5f * i, 0, 0));
        structure.addConstraint(new physics::Constraint3DStick(i - 1, i, 0.5f));
    }
    // Added after the sticks, so the pin puts atom 0 back at the origin at the end of each pass.
    structure.addConstraint(new physics::Constraint3DPin(0, Vector3D(0, 0, 0)));
    addAtom(structure, Vector3D(0, 0, 3));
    // A bob 1.5 from an anchor at (0, 1, 3), beside the chain and not joined to it.
    structure.addConstraint(new physics::Constraint3DPendulum(5, 1.5f, false, Vector3D(0, 1, 3)));

    for (int step = 0; step < 200; ++step) structure.update(STEP, STEP);

    EXPECT_EQ(structure.atom(0)->position, Vector3D(0, 0, 0));
    for (unsigned i = 1; i <= 4; ++i) EXPECT_NEAR(distance(*structure.atom(i - 1), *structure.atom(i)), 0.5f, 0.02f);
    EXPECT_NEAR((structure.atom(5)->position - Vector3D(0, 1, 3)).length(), 1.5f, 1e-4f);
    // y below -0.5 shows gravity really swung the free end down; the lengths alone would also hold
    // for a chain that stayed still.
    EXPECT_LT(structure.atom(4)->position.y, -0.5f);  // it really swung down
}

TEST(Constraint3DTest, Names) {
    Structure3D none;
    EXPECT_EQ(physics::Constraint3DPin(0, Vector3D()).name(), Symbol(u"pin"));
    EXPECT_EQ(physics::Constraint3DPendulum(0, 1, false, Vector3D()).name(), Symbol(u"pendulum"));
    EXPECT_EQ(physics::Constraint3DStick(0, 1, 1).name(), Symbol(u"stick"));
    EXPECT_EQ(physics::Constraint3DRope(0, 1, 1).name(), Symbol(u"rope"));
    // The empty structure exists only because the interspacing constructor takes one.
    EXPECT_EQ(physics::Constraint3DInterspacing(&none).name(), Symbol(u"interspacing"));
    EXPECT_EQ(physics::Constraint3DSpacing(0, 1).name(), Symbol(u"spacing"));
    EXPECT_EQ(physics::Constraint3DAtomLine(0, 1, 2, 0.5f).name(), Symbol(u"atomLine"));
}

}  // namespace
