// The 2D structure: gravity, the Verlet step with drag and step factors, and
// the 2D constraints.

#include <gtest/gtest.h>

#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/GeometryTestSupport.h"
#include "physics/Constraint2DAtomLine.h"
#include "physics/Constraint2DLine.h"
#include "physics/Constraint2DPendulum.h"
#include "physics/Constraint2DPin.h"
#include "physics/Constraint2DRope.h"
#include "physics/Constraint2DSpacing.h"
#include "physics/Constraint2DSpring.h"
#include "physics/Constraint2DStick.h"
#include "physics/PhysicsTestSupport.h"
#include "physics/Structure2D.h"
#include "support/TestSupport.h"

namespace {

using geometry_test::near;
using math::Vector2D;
using physics::Atom2D;
using physics::DistanceMode;
using physics::Structure2D;
using physics_test::distance;

// Places atom i of the structure at rest at the point.
void place(Structure2D& structure, unsigned i, const Vector2D& point) {
    // Both positions are set to the same point, so the atom has no velocity, since the Verlet step
    // takes velocity as position minus previousPosition.
    structure.atomAt(i)->position = point;
    structure.atomAt(i)->previousPosition = point;
}

// One update applies one constraint pass here; the square-root-free correction undershoots,
// leaving the atoms 1.6 apart rather than 2, and more passes close the gap.
TEST(Structure2DTest, StickCorrectionWithoutSquareRoot) {
    Structure2D structure;
    structure.setNumAtoms(2);
    place(structure, 0, Vector2D(0, 0));
    place(structure, 1, Vector2D(4, 0));
    // 4 (4 / (4 + 16) - 0.5) = -1.2: each moves 1.2 towards the other.
    structure.addConstraint(new physics::Constraint2DStick(0, 1, 2.0f));
    structure.update(0.033f);
    EXPECT_TRUE(near(structure.atomAt(0)->position, Vector2D(1.2f, 0)));
    EXPECT_TRUE(near(structure.atomAt(1)->position, Vector2D(2.8f, 0)));
    EXPECT_NEAR(distance(*structure.atomAt(0), *structure.atomAt(1)), 1.6f, 1e-5f);
    // The positions right after the integration are kept.
    EXPECT_EQ(structure.atomAt(0)->lastPosition, Vector2D(0, 0));

    // Repeated passes approach the length.
    structure.numConstraintIterations = 20;
    structure.update(0.033f);
    EXPECT_NEAR(distance(*structure.atomAt(0), *structure.atomAt(1)), 2.0f, 0.05f);
}

// Each case starts a at the origin and b at (0, 4), a distance of 4, and calls solveStick2D
// directly. Share 0 keeps that atom still, and the other moves only its own 1.2. A pinned b stops
// both atoms. atMost and atLeast leave a pair alone when its distance already meets them. atLeast
// with length 8 gives 4 (64 / 80 - 0.5) = 1.2 outward for each atom.
TEST(Structure2DTest, StickSharesModesAndPinning) {
    struct Case {
        const char* name;
        float shareA, shareB;
        unsigned pinnedB;
        DistanceMode mode;
        float length;
        Vector2D endA, endB;
    };
    const Case cases[] = {
        {"only b moves", 0, 1, 0, DistanceMode::exact, 2, {0, 0}, {0, 2.8f}},
        {"pinned b", 1, 1, 1, DistanceMode::exact, 2, {0, 0}, {0, 4}},
        {"at most, already nearer", 1, 1, 0, DistanceMode::atMost, 5, {0, 0}, {0, 4}},
        {"at least, already farther", 1, 1, 0, DistanceMode::atLeast, 2, {0, 0}, {0, 4}},
        {"at least, too near", 1, 1, 0, DistanceMode::atLeast, 8, {0, -1.2f}, {0, 5.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Atom2D a;
        Atom2D b;
        b.position = Vector2D(0, 4);
        a.constraintShare = c.shareA;
        b.constraintShare = c.shareB;
        b.pinned = c.pinnedB;
        physics::solveStick2D(a, b, c.length, c.mode);
        EXPECT_TRUE(near(a.position, c.endA));
        EXPECT_TRUE(near(b.position, c.endB));
    }
}

// With radii 0.5, the required length is 1 and only pair (0, 1) is too near; had that pair been
// visited twice, atom 0 would have moved more than 0.15. The pairs with atom 2 are far apart and
// leave it at (10, 0).
TEST(Structure2DTest, SpacingVisitsEachPairOnce) {
    Structure2D structure;
    structure.setNumAtoms(3);
    for (unsigned i = 0; i < 3; ++i) structure.atomAt(i)->radius = 0.5f;
    place(structure, 0, Vector2D(0, 0));
    place(structure, 1, Vector2D(0.5f, 0));
    place(structure, 2, Vector2D(10, 0));
    physics::Constraint2DSpacing(0, 2, DistanceMode::atLeast).apply(structure);
    // (0, 1): 0.5 apart, length 1: 0.5 (1 / 1.25 - 0.5) = 0.15 each way.
    EXPECT_TRUE(near(structure.atomAt(0)->position, Vector2D(-0.15f, 0)));
    EXPECT_TRUE(near(structure.atomAt(1)->position, Vector2D(0.65f, 0)));
    EXPECT_TRUE(near(structure.atomAt(2)->position, Vector2D(10, 0)));
}

// With zero iterations no constraint runs, so the pin never applies. Step 0.5 with gravity -10
// gives -10 × 0.25 = -2.5 per step: atom 0 moves by (1, 0) + (0, -2.5); atom 1, with
// accelerationFactor 0 and drag 0.5, moves only half its velocity, to (1.5, 0); atom 2, with
// stepDamping 0, loses its carried motion for this one step, and update resets stepDamping to 1.
TEST(Structure2DTest, GravityDragAndStepFactors) {
    Structure2D structure;
    structure.setNumAtoms(3);
    structure.gravity = Vector2D(0, -10);
    structure.numConstraintIterations = 0;
    std::string log;
    for (unsigned i = 0; i < 3; ++i) {
        Atom2D& atom = *structure.atomAt(i);
        atom.position = Vector2D(static_cast<float>(i), 0);
        atom.setVelocity(Vector2D(1, 0));
    }
    structure.atomAt(1)->accelerationFactor = 0.0f;
    structure.atomAt(1)->drag = 0.5f;
    structure.atomAt(2)->stepDamping = 0.0f;
    structure.addConstraint(new physics::Constraint2DPin(0, Vector2D(50, 50)));  // never runs

    structure.update(0.5f);
    EXPECT_TRUE(near(structure.atomAt(0)->position, Vector2D(1, -2.5f)));
    EXPECT_TRUE(near(structure.atomAt(1)->position, Vector2D(1.5f, 0)));
    EXPECT_TRUE(near(structure.atomAt(2)->position, Vector2D(2, -2.5f)));  // motion stopped for one step
    EXPECT_EQ(structure.atomAt(2)->stepDamping, 1.0f);

    // Atom 2 now carries its -2.5 fall and adds another -2.5, so y goes from -2.5 to -7.5.
    structure.update(0.5f);
    EXPECT_TRUE(near(structure.atomAt(2)->position, Vector2D(2, -7.5f)));  // carried again
}

TEST(Structure2DTest, PinnedAtomsAreNotIntegrated) {
    Structure2D structure;
    structure.setNumAtoms(1);
    structure.gravity = Vector2D(0, -10);
    Atom2D& atom = *structure.atomAt(0);
    atom.position = Vector2D(3, 3);
    atom.setVelocity(Vector2D(1, 1));
    atom.pinned = 1;
    structure.update(0.1f);
    EXPECT_EQ(atom.position, Vector2D(3, 3));
    EXPECT_TRUE(near(atom.stepAcceleration, Vector2D(0, -0.1f)));
}

// read copies drag into every atom as well as into the structure. A negative numAtoms is refused
// with a message naming the key. Keys missing from that second dictionary leave the iteration
// count at 3. An update of an empty structure must run without touching any atom.
TEST(Structure2DTest, ReadTakesCountIterationsAndDrag) {
    bang::Dictionary d;
    d.insert(Symbol(u"numAtoms"), bang::Token(4.0f));
    d.insert(Symbol(u"numConstraintIterations"), bang::Token(3.0f));
    d.insert(Symbol(u"drag"), bang::Token(0.75f));
    Structure2D structure;
    structure.read(d);
    ASSERT_EQ(structure.numAtoms(), 4u);
    EXPECT_EQ(structure.numConstraintIterations, 3u);
    EXPECT_EQ(structure.drag, 0.75f);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(structure.atomAt(i)->drag, 0.75f);

    // Absent keys change nothing; an absurd count is refused with one line.
    bang::Dictionary huge;
    huge.insert(Symbol(u"numAtoms"), bang::Token(-1.0f));
    testing_support::CaptureStream captured;
    structure.read(huge);
    EXPECT_NE(captured.text().find("numAtoms"), std::string::npos);
    EXPECT_EQ(structure.numAtoms(), 4u);
    EXPECT_EQ(structure.numConstraintIterations, 3u);

    structure.setNumAtoms(0);
    EXPECT_EQ(structure.numAtoms(), 0u);
    structure.update(0.033f);
}

// These constraints are applied one at a time through apply, outside update, so each result starts
// from the positions the previous one left.
TEST(Structure2DTest, PendulumSpringAndLines) {
    Structure2D structure;
    structure.setNumAtoms(4);
    place(structure, 0, Vector2D(3, 4));
    place(structure, 1, Vector2D(0, 0));
    place(structure, 2, Vector2D(4, 0));
    place(structure, 3, Vector2D(9, 9));

    physics::Constraint2DPendulum(0, 2, true, Vector2D()).apply(structure);
    EXPECT_TRUE(near(structure.atomAt(0)->position, Vector2D(1.2f, -0.0001f)));
    physics::Constraint2DPendulum(1, 2, false, Vector2D()).apply(structure);  // on the anchor: straight down
    EXPECT_TRUE(near(structure.atomAt(1)->position, Vector2D(0, -2)));

    // Spring from (4, 0) to rest length 2 about the origin, stiffness 0.5:
    // moves half the excess back.
    physics::Constraint2DSpring(2, Vector2D(), 2, 0.5f).apply(structure);
    // The spring works on the distance to its anchor, not on a second atom, so atom 2's earlier
    // moves do not feed into it.
    EXPECT_TRUE(near(structure.atomAt(2)->position, Vector2D(3, 0)));
    // On the anchor with rest length 0: stays (no division by zero).
    place(structure, 3, Vector2D(1, 1));
    physics::Constraint2DSpring(3, Vector2D(1, 1), 0, 0.5f).apply(structure);
    EXPECT_EQ(structure.atomAt(3)->position, Vector2D(1, 1));
    // On the anchor with a rest length: treated as lying (rest, 0) away.
    physics::Constraint2DSpring(3, Vector2D(1, 1), 2, 0.5f).apply(structure);
    // The assumed offset (2, 0) already equals the rest length, so there is no excess to pull back
    // and the atom stays.
    EXPECT_EQ(structure.atomAt(3)->position, Vector2D(1, 1));

    place(structure, 1, Vector2D(0, 0));
    physics::Constraint2DLine(3, 2, Vector2D(1, 0), 0.5f).apply(structure);
    EXPECT_TRUE(near(structure.atomAt(3)->position, Vector2D(2, 0)));
    physics::Constraint2DAtomLine(3, 1, 2, 0.5f, 90).apply(structure);
    EXPECT_TRUE(near(structure.atomAt(3)->position, Vector2D(0, -1.5f)));
    // Once atom 3 is pinned, the pin constraint cannot move it either, so it stays where the
    // atom-line constraint left it.
    structure.atomAt(3)->pinned = 1;
    physics::Constraint2DPin(3, Vector2D(7, 7)).apply(structure);
    EXPECT_TRUE(near(structure.atomAt(3)->position, Vector2D(0, -1.5f)));
}

// Atoms lie 4 apart and the link length is 2; the rope constrains each neighbouring pair from atom
// 0 to atom 2, so both gaps shrink below 4.
TEST(Structure2DTest, RopeJoinsEveryNeighbouringPair) {
    Structure2D structure;
    structure.setNumAtoms(3);
    for (unsigned i = 0; i < 3; ++i) place(structure, i, Vector2D(4.0f * i, 0));
    physics::Constraint2DRope(0, 2, 2).apply(structure);
    // Both links pulled in, the last one as well.
    EXPECT_LT(distance(*structure.atomAt(0), *structure.atomAt(1)), 4.0f);
    EXPECT_LT(distance(*structure.atomAt(1), *structure.atomAt(2)), 4.0f);
}

}  // namespace
