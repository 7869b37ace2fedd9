/*
 * These tests cover the physics world that steps structures of atoms against shapes. They check
 * which collision masks make a structure meet the shapes, and the order inside one step: every
 * structure moves first, then collisions, then constraints, with the speed band last. They also
 * check that adding, removing and clearing never delete the elements, and that a world without
 * shapes gives the same positions as stepping the structure alone. The last test checks the
 * colours of the debug view. FallingAtom gives a fixed case: with no collision it goes from y 0.5
 * to -0.5 in one step, past the plane at y 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/Atom3D.h"
#include "math/ContactListener.h"
#include "math/Structure3D.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Constraint3DStick.h"
#include "physics/DebugMeshes.h"
#include "physics/Constraint3DPin.h"
#include "physics/Plane.h"
#include "physics/PhysicsTestSupport.h"
#include "physics/Sphere.h"
#include "physics/StructureWorld.h"
#include "scene/World.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;
using physics::StructureWorld;
using physics_test::addAtom;
using physics_test::STEP;

// A structure that every obstacle shape detects and answers.
void collideWithObstacles(physics::Structure3D& structure) {
    // Both masks are set, as the "detect and response" case needs, so plane contacts both detect
    // and push the atom.
    structure.detectMask = physics::WorldGeometry::CATEGORY_OBSTACLE;
    structure.responseMask = physics::WorldGeometry::CATEGORY_OBSTACLE;
}

// One atom of radius 0.25 falling through the ground plane y = 0 in one step.
struct FallingAtom {
    FallingAtom() {
        physics::Atom3D& atom = addAtom(structure, Vector3D(0.0f, 0.5f, 0.0f), Vector3D(0.0f, -1.0f, 0.0f));
        // A radius of 0.25 means a push out of the plane leaves y at 0.25 or more; the tests allow
        // 1e-4 below that.
        atom.radius = 0.25f;
    }
    float y() const { return structure.atom(0)->position.y; }
    physics::Structure3D structure;
};

TEST(StructureWorldTest, OnlyStructuresWithACollisionMaskMeetTheShapes) {
    physics::Plane ground;
    struct Case {
        const char* what;
        std::uint32_t detect, response, bounce;
        bool pushedOut;
    };
    // "bounce only" also pushes the atom out, so either the bounce mask alone or both other masks
    // together are enough; with no mask the atom passes through to -0.5.
    const Case cases[] = {
        {"no masks", 0, 0, 0, false},
        {"detect and response", physics::WorldGeometry::CATEGORY_OBSTACLE, physics::WorldGeometry::CATEGORY_OBSTACLE, 0,
         true},
        {"bounce only", 0, 0, physics::WorldGeometry::CATEGORY_OBSTACLE, true},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh atom and world, so no case sees another's positions.
        FallingAtom falling;
        falling.structure.detectMask = c.detect;
        falling.structure.responseMask = c.response;
        falling.structure.bounceMask = c.bounce;
        StructureWorld world;
        world.addGeometry(&ground);
        world.addStructure(&falling.structure);
        world.step(STEP, STEP);
        if (c.pushedOut)
            EXPECT_GE(falling.y(), 0.25f - 1e-4f) << c.what;
        else
            EXPECT_FLOAT_EQ(falling.y(), -0.5f) << c.what;
    }
}

TEST(StructureWorldTest, ConstraintsRunAfterTheCollisionsUnlikeALoneStructure) {
    physics::Plane ground;
    // A pin below the ground: in the world's order the pin has the last word;
    // a structure stepped on its own and collided afterwards ends on the ground.
    FallingAtom inWorld;
    collideWithObstacles(inWorld.structure);
    // The pin holds atom 0 at y -2, below the ground, so the final y shows whether the pin or the
    // collision ran last.
    inWorld.structure.addConstraint(new physics::Constraint3DPin(0, Vector3D(0.0f, -2.0f, 0.0f)));
    StructureWorld world;
    world.addGeometry(&ground);
    world.addStructure(&inWorld.structure);
    world.step(STEP, STEP);
    // The world collides first and then applies constraints, so the pin wins and the atom ends at
    // -2.
    EXPECT_FLOAT_EQ(inWorld.y(), -2.0f);

    FallingAtom alone;
    collideWithObstacles(alone.structure);
    alone.structure.addConstraint(new physics::Constraint3DPin(0, Vector3D(0.0f, -2.0f, 0.0f)));
    // On its own, update applies the pin; the collision that follows lifts the atom back to 0.25
    // or more.
    alone.structure.update(STEP, STEP);
    ground.collideStructure(alone.structure);
    EXPECT_GE(alone.y(), 0.25f - 1e-4f);
}

// Records, at its first contact, where the atoms of two structures are and
// whether the world was stepping.
class FirstContact : public physics::ContactListener {
public:
    // Only references are kept, so the world and the other structure must outlive the listener.
    FirstContact(const StructureWorld& world_, const physics::Structure3D& other_) : world(world_), other(other_) {}
    // Only the first contact is recorded; later calls return at once.
    void contact(physics::WorldGeometry&, physics::Structure3D&, unsigned) override {
        if (seen) return;
        seen = true;
        stepping = world.isStepping();
        otherY = other.atom(0)->position.y;
    }
    const StructureWorld& world;
    const physics::Structure3D& other;
    bool seen = false;
    bool stepping = false;
    float otherY = 0.0f;
};

TEST(StructureWorldTest, EveryStructureMovesBeforeAnyCollides) {
    physics::Plane ground;
    FallingAtom first;
    FallingAtom second;
    // Only the first structure has masks, so every contact comes from it and the second only shows
    // how far it has moved.
    collideWithObstacles(first.structure);
    StructureWorld world;
    FirstContact listener(world, second.structure);
    ground.addListener(&listener);
    world.addGeometry(&ground);
    world.addStructure(&first.structure);
    world.addStructure(&second.structure);
    EXPECT_FALSE(world.isStepping());
    world.step(STEP, STEP);
    ASSERT_TRUE(listener.seen);
    EXPECT_TRUE(listener.stepping);
    // The second atom is already at -0.5 when the first collides, which proves that integration of
    // all structures comes before any collision.
    EXPECT_FLOAT_EQ(listener.otherY, -0.5f);   // already integrated when the first collided
    // The stepping flag is true only inside step; it is false before and after.
    EXPECT_FALSE(world.isStepping());
}

TEST(StructureWorldTest, TheSpeedBandComesLast) {
    // The pin moves the atom by 3 in x; the band (x only, 0..1 per second)
    // then limits the displacement the next step would carry on.
    physics::Structure3D structure;
    // Worked numbers: center 0.5 and width 1 give a band of 0..1 on x. The pin puts x at 3, so
    // over a step of 1 the displacement of 3 is cut to 1, leaving x at 3 and the previous x at 2.
    addAtom(structure, Vector3D());
    structure.addConstraint(new physics::Constraint3DPin(0, Vector3D(3.0f, 0.0f, 0.0f)));
    structure.bandAxes = physics::Structure3D::AXIS_X;
    structure.bandCenter = 0.5f;
    structure.bandWidth = 1.0f;
    StructureWorld world;
    world.addStructure(&structure);
    world.step(1.0f, 1.0f);
    const physics::Atom3D& atom = *structure.atom(0);
    EXPECT_FLOAT_EQ(atom.position.x, 3.0f);
    EXPECT_FLOAT_EQ(atom.position.x - atom.previousPosition.x, 1.0f);
}

TEST(StructureWorldTest, RemovalTakesTheFirstEqualEntryAndNothingIsDeleted) {
    physics::Sphere a, b, c;
    physics::Structure3D s1, s2;
    StructureWorld world;
    world.addGeometry(&a);
    world.addGeometry(&b);
    world.addGeometry(&c);
    world.addGeometry(&a);
    // The list is [a, b, c, a]. Removing a finds slot 0 and moves the last entry (also a) into it,
    // leaving [a, b, c].
    world.removeGeometry(&a);   // the last entry takes the first one's place
    ASSERT_EQ(world.geometryCount(), 3u);
    EXPECT_EQ(world.geometryAt(0), &a);
    EXPECT_EQ(world.geometryAt(1), &b);
    EXPECT_EQ(world.geometryAt(2), &c);
    // The same swap moves c from the end into b's slot, giving [a, c].
    world.removeGeometry(&b);
    EXPECT_EQ(world.geometryAt(1), &c);
    physics::Sphere stranger;
    // Removing a shape the world never held changes nothing.
    world.removeGeometry(&stranger);
    EXPECT_EQ(world.geometryCount(), 2u);

    world.addStructure(&s1);
    world.addStructure(&s2);
    // Structures are removed the same way; s2 is left alone at index 0.
    world.removeStructure(&s1);
    ASSERT_EQ(world.structureCount(), 1u);
    EXPECT_EQ(world.structureAt(0), &s2);
    EXPECT_TRUE(world.containsStructure(&s2));
    EXPECT_FALSE(world.containsStructure(&s1));

    // The elements live on the stack: clearing must not delete them.
    world.clear();
    EXPECT_EQ(world.geometryCount(), 0u);
    EXPECT_EQ(world.structureCount(), 0u);
    // Stepping the emptied world must still work, with nothing to move.
    world.step(STEP, STEP);
}

TEST(StructureWorldTest, WithoutShapesAStructureStepsAsItWouldAlone) {
    // Two atoms on a stick, pulled sideways, with a speed band on x.
    const auto build = [](physics::Structure3D& structure) {
        addAtom(structure, Vector3D(0.0f, 1.0f, 0.0f), Vector3D(0.5f, 0.0f, 0.0f));
        addAtom(structure, Vector3D(0.0f, 3.0f, 0.0f), Vector3D(0.0f, -0.25f, 0.0f));
        structure.addConstraint(new physics::Constraint3DStick(0, 1, 1.5f));
        structure.addAcceleration(new physics::Acceleration3DVector(Vector3D(2.0f, -9.8f, 0.0f)));
        structure.numConstraintIterations = 3;
        structure.bandAxes = physics::Structure3D::AXIS_X;
        structure.bandCenter = 5.0f;
        structure.bandWidth = 2.0f;
        collideWithObstacles(structure);
    };
    physics::Structure3D inWorld, alone;
    build(inWorld);
    build(alone);
    StructureWorld world;
    world.addStructure(&inWorld);
    // Three different second arguments are each stepped in both ways; positions are compared
    // exactly, so the world must run the same arithmetic as update.
    for (float step : {STEP, 0.02f, 0.05f}) {
        world.step(STEP, step);
        alone.update(STEP, step);
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(inWorld.atom(i)->position, alone.atom(i)->position) << i;
            EXPECT_EQ(inWorld.atom(i)->previousPosition, alone.atom(i)->previousPosition) << i;
        }
    }
}

// Stands for the debug meshes: each mesh a distinct address, never dereferenced.
alignas(16) unsigned char g_debugMeshes[physics::DEBUG_MESH_COUNT][16];

class AddressMeshes : public physics::DebugMeshMaker {
public:
    // The size argument is ignored; only the kind picks the address.
    mesh::Mesh* make(physics::DebugMesh kind, float) override {
        return reinterpret_cast<mesh::Mesh*>(g_debugMeshes[kind]);
    }
};

// The tint each mesh is drawn in.
class TintCanvas : public video_testing::RecordingCanvas {
public:
    // The colour current at each mesh draw is stored in draw order.
    void renderMesh(mesh::Mesh&) override { tints.push_back(color()); }
    std::vector<Color> tints;
};

TEST(StructureWorldTest, TheDebugViewDrawsTheAtomsThenTheShapes) {
    // The maker is removed only after the block, so every object that draws has been destroyed by
    // then.
    physics::installDebugMeshMaker(std::make_unique<AddressMeshes>());
    {
        physics::Sphere ball(Vector3D(0.0f, 0.0f, 0.0f), 2.0f);
        physics::Structure3D rope;
        addAtom(rope, Vector3D(1.0f, 0.0f, 0.0f));
        addAtom(rope, Vector3D(2.0f, 0.0f, 0.0f));
        StructureWorld world;
        world.addGeometry(&ball);
        world.addStructure(&rope);
        TintCanvas canvas;
        world.render(canvas);
        const Color atom(0.2f, 0.8f, 0.1f, 0.5f);
        const Color shape(0.3f, 0.8f, 1.0f, 0.3f);
        // The two atoms are drawn first in the atom tint, then the sphere in the shape tint.
        EXPECT_EQ(canvas.tints, (std::vector<Color>{atom, atom, shape}));
        // Every colour pushed for drawing is popped again.
        EXPECT_EQ(canvas.colorStackSize(), 0u);

        // A scene world shows its physics only while the geometry display is on.
        World place(nullptr, Symbol(u"place"), String(u"place"));
        place.physics().addGeometry(&ball);
        TintCanvas sceneCanvas;
        place.render(sceneCanvas);
        // By default the geometry display is off, so the scene world draws no shapes.
        EXPECT_TRUE(sceneCanvas.tints.empty());
        EXPECT_FALSE(place.showsGeometry());
        place.setShowGeometry(true);
        place.render(sceneCanvas);
        EXPECT_EQ(sceneCanvas.tints, std::vector<Color>{shape});
        // The ball is taken out of the scene world's physics before the block ends and both are
        // destroyed.
        place.physics().clear();
    }
    physics::installDebugMeshMaker(nullptr);
}

}  // namespace
