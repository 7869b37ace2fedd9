// Stepping a 3D structure: accelerations, the time-corrected Verlet step,
// drag, the constraint passes and the speed band.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/Acceleration3D.h"
#include "math/Constraint3D.h"
#include "math/Drag3D.h"
#include "physics/Acceleration3DVector.h"
#include "physics/PhysicsTestSupport.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using physics::Atom3D;
using physics::Structure3D;
using physics_test::addAtom;
using physics_test::STEP;
using physics_test::velocityOf;

// Appends its tag to a shared log each time it runs; counts its deletion.
class RecordingConstraint : public physics::Constraint3D {
public:
    // The log is held by reference and the deletion counter by an optional pointer; a null counter
    // means the destructor counts nothing.
    RecordingConstraint(std::string& log_, char tag_, int* deleted_ = nullptr)
        : log(log_), tag(tag_), deleted(deleted_) {}
    ~RecordingConstraint() override {
        if (deleted) ++*deleted;
    }
    Symbol name() const override { return Symbol(u"recording"); }
    void apply(Structure3D&) override { log += tag; }
    std::string& log;
    char tag;
    int* deleted;
};

// Records each step passed to update and counts apply calls, so a test can see which of the two
// the structure calls and with what step.
class CountedAcceleration : public physics::Acceleration3D {
public:
    explicit CountedAcceleration(int& deleted_) : deleted(deleted_) {}
    ~CountedAcceleration() override { ++deleted; }
    void update(float step) override { updates.push_back(step); }
    void apply(Structure3D&) override { ++applied; }
    int& deleted;
    std::vector<float> updates;
    int applied = 0;
};

// Writes one factor into every atom's drag when applied, and counts its own destruction so the
// structure's ownership can be checked.
class FixedDrag : public physics::Drag3D {
public:
    FixedDrag(float factor_, int& deleted_) : factor(factor_), deleted(deleted_) {}
    ~FixedDrag() override { ++deleted; }
    void apply(Structure3D& structure) override {
        for (unsigned i = 0; i < structure.numAtoms(); ++i) structure.atom(i)->drag = factor;
    }
    float factor;
    int& deleted;
};

// The per-step acceleration is a = -10 × STEP². The first step moves the atom by a alone, and
// atom.acceleration holds that per-step displacement rather than -10.
TEST(Structure3DTest, FreeFallAfterOneStep) {
    Structure3D structure;
    structure.addAcceleration(new physics::Acceleration3DVector(Vector3D(0, -10, 0)));
    Atom3D& atom = addAtom(structure, Vector3D(1, 5, 2));
    structure.update(STEP, STEP);
    EXPECT_TRUE(near(atom.position, Vector3D(1, 5 - 10 * STEP * STEP, 2), 1e-6f));
    EXPECT_TRUE(near(atom.acceleration, Vector3D(0, -10 * STEP * STEP, 0), 1e-7f));

    // The second step carries the first step's fall and adds another.
    structure.update(STEP, STEP);
    // Two steps give a, then a carried plus a new a, for a total of 3a.
    EXPECT_TRUE(near(atom.position, Vector3D(1, 5 - 3 * 10 * STEP * STEP, 2), 1e-6f));
}

// The disabled acceleration's 100 in x never appears. accelerationFactor scales every
// acceleration, including the pending one, so with step 1 whole gets (0, -10, 4) and half gets (0,
// -5, 2). update clears pendingAcceleration.
TEST(Structure3DTest, AccelerationsAreScaledPerAtomAndPendingOnesLastOneStep) {
    Structure3D structure;
    structure.addAcceleration(new physics::Acceleration3DVector(Vector3D(0, -10, 0)));
    auto* disabled = new physics::Acceleration3DVector(Vector3D(100, 0, 0));
    disabled->enabled = false;
    structure.addAcceleration(disabled);
    Atom3D& whole = addAtom(structure, Vector3D());
    Atom3D& half = addAtom(structure, Vector3D());
    half.accelerationFactor = 0.5f;

    structure.pendingAcceleration = Vector3D(0, 0, 4);
    structure.update(1.0f, 1.0f);
    EXPECT_TRUE(near(whole.position, Vector3D(0, -10, 4)));
    EXPECT_TRUE(near(half.position, Vector3D(0, -5, 2)));
    EXPECT_EQ(structure.pendingAcceleration, Vector3D());

    // The pending push is gone: z keeps its speed but gains no more.
    structure.update(1.0f, 1.0f);
    // Each velocity gains one more gravity step: -10 - 10 = -20 for whole and -5 - 5 = -10 for
    // half, while z stays at 4 and 2.
    EXPECT_TRUE(near(velocityOf(whole), Vector3D(0, -20, 4)));
    EXPECT_TRUE(near(velocityOf(half), Vector3D(0, -10, 2)));
}

// The carried displacement is multiplied by step / previousStep, and a previousStep of 0 counts as
// ratio 1: 0.1 × 0.04 / 0.02 = 0.2. In each case previousPosition ends at the starting point.
TEST(Structure3DTest, TheCarriedDisplacementFollowsTheStepRatio) {
    struct Case {
        float previousStep;
        float step;
        float carried;  // of a displacement of 0.1 per step
    };
    const Case cases[] = {
        {0.0f, 0.04f, 0.1f},    // no previous step: ratio 1
        {0.04f, 0.04f, 0.1f},
        {0.02f, 0.04f, 0.2f},   // twice as long a step carries twice as far
        {0.04f, 0.02f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previousStep << " -> " << c.step);
        Structure3D structure;
        Atom3D& atom = addAtom(structure, Vector3D(1, 1, 1), Vector3D(0.1f, 0, 0));
        structure.update(c.previousStep, c.step);
        EXPECT_TRUE(near(atom.position, Vector3D(1 + c.carried, 1, 1), 1e-6f));
        EXPECT_TRUE(near(atom.previousPosition, Vector3D(1, 1, 1)));
    }
}

// Each case keeps (damping × drag) to the power of the step: 0.25^0.5 = 0.5, and (0.5 × 0.5)^0.5 =
// 0.5. A drag object of factor 1 is not set at all. Damping 0 keeps nothing, whatever the step.
TEST(Structure3DTest, DragIsARetentionPerSecond) {
    struct Case {
        const char* name;
        float damping;   // the atom's own retention
        float drag;      // the drag object's factor (1: none)
        float step;
        float kept;
    };
    const Case cases[] = {
        {"no drag", 1.0f, 1.0f, 1.0f, 1.0f},
        {"half per second, one second", 0.5f, 1.0f, 1.0f, 0.5f},
        {"quarter per second, half a second", 0.25f, 1.0f, 0.5f, 0.5f},
        {"drag object alone", 1.0f, 0.5f, 1.0f, 0.5f},
        {"both multiply", 0.5f, 0.5f, 0.5f, 0.5f},
        {"nothing kept", 0.0f, 1.0f, 0.033f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int deleted = 0;
        Structure3D structure;
        if (c.drag != 1.0f) structure.setDrag(new FixedDrag(c.drag, deleted));
        Atom3D& atom = addAtom(structure, Vector3D(), Vector3D(0, 0.5f, -1));
        atom.damping = c.damping;
        structure.update(c.step, c.step);
        EXPECT_TRUE(near(velocityOf(atom), Vector3D(0, 0.5f * c.kept, -c.kept), 1e-6f));
    }
}

// A disabled drag object is not applied, so atom.drag stays 1 and the velocity is kept whole.
TEST(Structure3DTest, ADisabledDragObjectLeavesTheFactors) {
    int deleted = 0;
    Structure3D structure;
    auto* drag = new FixedDrag(0.5f, deleted);
    drag->enabled = false;
    structure.setDrag(drag);
    Atom3D& atom = addAtom(structure, Vector3D(), Vector3D(1, 0, 0));
    structure.update(1.0f, 1.0f);
    EXPECT_EQ(atom.drag, 1.0f);
    EXPECT_TRUE(near(velocityOf(atom), Vector3D(1, 0, 0)));
}

// Each iteration runs the enabled constraints in the order they were added and skips the disabled
// x; zero iterations run none.
TEST(Structure3DTest, ConstraintPassesRunInOrderAsOftenAsAsked) {
    struct Case {
        unsigned iterations;
        const char* expected;
    };
    const Case cases[] = {{0, ""}, {1, "ab"}, {3, "ababab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        std::string log;
        Structure3D structure;
        structure.addConstraint(new RecordingConstraint(log, 'a'));
        auto* off = new RecordingConstraint(log, 'x');
        off->enabled = false;
        structure.addConstraint(off);
        structure.addConstraint(new RecordingConstraint(log, 'b'));
        structure.numConstraintIterations = c.iterations;
        structure.update(STEP, STEP);
        EXPECT_EQ(log, c.expected);
    }
}

// The band limits the per-second speed of the chosen axes taken together to between center - width
// / 2 and center + width / 2, keeping the direction. -0.5 per step is about 15 per second, cut to
// 1, so y becomes -STEP. In x and z, (0.3, 0.4) has length 0.5 per step; cut to 1 per second, it
// gives (0.6, 0.8) × STEP. A zero speed has no direction and stays zero.
TEST(Structure3DTest, TheSpeedBandLimitsTheChosenAxes) {
    struct Case {
        const char* name;
        std::uint32_t axes;
        float center;
        float width;
        Vector3D velocity;  // per step
        Vector3D banded;
    };
    const float s = STEP;
    const Case cases[] = {
        {"off", 0, 0, 2, {0.3f, 0.5f, 0.4f}, {0.3f, 0.5f, 0.4f}},
        {"y at most 1 per second, falling fast", Structure3D::AXIS_Y, 0, 2, {0.3f, -0.5f, 0.4f}, {0.3f, -s, 0.4f}},
        {"y at most 1 per second, slow enough", Structure3D::AXIS_Y, 0, 2, {0.3f, 0.02f, 0}, {0.3f, 0.02f, 0}},
        {"y between 2 and 4, too slow", Structure3D::AXIS_Y, 3, 2, {0, 0.01f, 0}, {0, 2 * s, 0}},
        {"y between 2 and 4, too fast", Structure3D::AXIS_Y, 3, 2, {0, -0.5f, 1}, {0, -4 * s, 1}},
        {"y between 2 and 4, not moving", Structure3D::AXIS_Y, 3, 2, {1, 0, 0}, {1, 0, 0}},
        {"x and z together", Structure3D::AXIS_X | Structure3D::AXIS_Z, 0, 2, {0.3f, 0.5f, 0.4f},
         {0.6f * s, 0.5f, 0.8f * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure3D structure;
        Atom3D& atom = addAtom(structure, Vector3D(2, 2, 2), c.velocity);
        structure.bandAxes = c.axes;
        structure.bandCenter = c.center;
        structure.bandWidth = c.width;
        structure.update(STEP, STEP);
        // The band rewrites only previousPosition, so the position still moves by the full
        // starting velocity.
        EXPECT_TRUE(near(atom.position, Vector3D(2, 2, 2) + c.velocity, 1e-6f));  // the band moves no atom
        EXPECT_TRUE(near(velocityOf(atom), c.banded, 1e-6f));
    }
}

// Five steps under gravity, with a band asking for x speeds near 10 per second, leave the pinned
// atom's position and its stored velocity unchanged, while update still clears contacts to 0.
TEST(Structure3DTest, PinnedAtomsStayPutAndContactFlagsClearEachStep) {
    Structure3D structure;
    structure.addAcceleration(new physics::Acceleration3DVector(Vector3D(0, -10, 0)));
    Atom3D& pinned = addAtom(structure, Vector3D(1, 2, 3), Vector3D(0.5f, 0, 0));
    pinned.pinned = 1;
    pinned.contacts = 3;
    structure.bandAxes = Structure3D::AXIS_X;
    structure.bandCenter = 10;
    for (int i = 0; i < 5; ++i) structure.update(STEP, STEP);
    EXPECT_EQ(pinned.position, Vector3D(1, 2, 3));
    EXPECT_TRUE(near(velocityOf(pinned), Vector3D(0.5f, 0, 0)));
    EXPECT_EQ(pinned.contacts, 0u);
}

// The second argument of update is the step handed to each enabled acceleration's update, which is
// followed by its apply; the disabled one gets neither.
TEST(Structure3DTest, AccelerationObjectsUpdateWithTheStepWhenEnabled) {
    int deleted = 0;
    Structure3D structure;
    auto* on = new CountedAcceleration(deleted);
    auto* off = new CountedAcceleration(deleted);
    off->enabled = false;
    structure.addAcceleration(on);
    structure.addAcceleration(off);
    structure.update(STEP, STEP);
    structure.update(STEP, 0.05f);
    EXPECT_EQ(on->updates, (std::vector<float>{STEP, 0.05f}));
    EXPECT_EQ(on->applied, 2);
    EXPECT_TRUE(off->updates.empty());
    EXPECT_EQ(off->applied, 0);
}

// New atoms from setNumAtoms have radius 1, and appendAtoms keeps the existing atom objects at
// their indices. removeAtomAt and removeAtom detach an atom, shift later ones down and hand the
// object to the caller, who deletes it. An atom that is not in the structure is ignored.
TEST(Structure3DTest, AtomsAreMadeRemovedAndPinned) {
    Structure3D structure;
    structure.setNumAtoms(3);
    ASSERT_EQ(structure.numAtoms(), 3u);
    EXPECT_EQ(structure.atom(2)->radius, 1.0f);
    Atom3D* first = structure.atom(0);
    Atom3D* second = structure.atom(1);
    Atom3D* third = structure.atom(2);

    structure.appendAtoms(2);
    EXPECT_EQ(structure.numAtoms(), 5u);
    EXPECT_EQ(structure.atom(0), first);

    Atom3D* taken = structure.removeAtomAt(1);
    EXPECT_EQ(taken, second);
    EXPECT_EQ(structure.atom(1), third);
    EXPECT_EQ(structure.numAtoms(), 4u);
    delete taken;  // no longer the structure's

    Atom3D stranger;
    structure.removeAtom(&stranger);
    EXPECT_EQ(structure.numAtoms(), 4u);
    structure.removeAtom(third);
    EXPECT_EQ(structure.numAtoms(), 3u);
    delete third;

    structure.freezeAll();
    for (unsigned i = 0; i < structure.numAtoms(); ++i) EXPECT_EQ(structure.atom(i)->pinned, 1u);

    structure.setNumAtoms(1);
    EXPECT_EQ(structure.numAtoms(), 1u);
    // freezeAll pinned every atom, yet the one atom left after setNumAtoms(1) is unpinned.
    EXPECT_EQ(structure.atom(0)->pinned, 0u);
    structure.deleteAtoms();
    EXPECT_EQ(structure.numAtoms(), 0u);
    structure.update(STEP, STEP);  // nothing to step
}

// The structure deletes its constraints, accelerations and drag object. setDrag deletes the one it
// replaces, and deleteConstraints deletes all constraints added so far. The destructor deletes c,
// the acceleration and the second drag, which gives the counts 3, 1 and 2.
TEST(Structure3DTest, TheStructureDeletesWhatItOwns) {
    int deletedConstraints = 0;
    int deletedAccelerations = 0;
    int deletedDrags = 0;
    std::string log;
    {
        Structure3D structure;
        structure.addConstraint(new RecordingConstraint(log, 'a', &deletedConstraints));
        structure.addConstraint(new RecordingConstraint(log, 'b', &deletedConstraints));
        structure.addAcceleration(new CountedAcceleration(deletedAccelerations));
        structure.setDrag(new FixedDrag(0.5f, deletedDrags));
        structure.setDrag(new FixedDrag(0.25f, deletedDrags));
        EXPECT_EQ(deletedDrags, 1);  // the first one was replaced

        structure.deleteConstraints();
        EXPECT_EQ(deletedConstraints, 2);
        structure.update(STEP, STEP);
        EXPECT_EQ(log, "");
        structure.addConstraint(new RecordingConstraint(log, 'c', &deletedConstraints));

        // The listener is declared after the structure, so it is destroyed first at the end of the
        // block; the structure must not call it while being destroyed.
        physics_test::BounceLog listener;  // not owned
        structure.addBounceListener(&listener);
    }
    EXPECT_EQ(deletedConstraints, 3);
    EXPECT_EQ(deletedAccelerations, 1);
    EXPECT_EQ(deletedDrags, 2);
}

}  // namespace
