// Collision geometry: the push-out of each shape in its frame, the overlap
// questions, the collision pass with its filters, contacts and bounces, and
// the shapes' dictionary forms.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Capsule.h"
#include "math/HeightMap.h"
#include "math/Plane.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/HeightMapGeometry.h"
#include "physics/PhysicsTestSupport.h"
#include "physics/Plane.h"
#include "physics/Sphere.h"
#include "physics/Wedge.h"
#include "physics/WorldGeometryFactory.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using math_test::numbers;
using physics::Atom3D;
using physics::Structure3D;
using physics::WorldGeometry;
using physics_test::addAtom;
using physics_test::velocityOf;

using ShapePointer = std::unique_ptr<WorldGeometry>;

// A 5 x 5 map of unit cells at the given height, centred on the origin.
math::HeightMap flatMap(float height) {
    // Grid spacing and scale are both 1, so the heights set here read back in world units.
    math::HeightMap map(Size2D(5, 5), Vector3D(1, 1, 1));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) map.setHeight(i, j, height);
    map.setScale(Vector3D(1, 1, 1));
    return map;
}

// Extents (1, 1, 1) are half-sizes, so the box spans -1 to 1 on each axis, as the push-out cases
// show; faceMask -1 enables every face and 0 enables none.
physics::Box* boxWith(std::int32_t faceMask, math::Side direction = math::SIDE_OUTSIDE) {
    auto* box = new physics::Box(Vector3D(), Vector3D(1, 1, 1));
    box->faceMask = faceMask;
    box->direction = direction;
    return box;
}

// Each case makes a fresh shape with an identity transform and checks the sphere centre that
// pushOut returns. A sphere pushes along the line between centres to the sum of radii, taking +x
// when the centres coincide. The plane is one-sided and lifts even a deep atom to one radius above
// it. A height field raises the atom to height plus radius, takes height 0 off the map, and pushes
// nothing without a map.
TEST(WorldGeometryTest, EachShapePushesAnAtomOut) {
    const math::HeightMap ground = flatMap(2.0f);
    auto triangles = [&ground] {
        auto* shape = new physics::HeightMapGeometry(ground);
        shape->heightOnly = false;
        return shape;
    };
    // The slope case moves 0.1 + 0.1 / sqrt 2 along the normal (-1, 1, 0) / sqrt 2.
    const float slope = (0.1f + 0.1f / std::sqrt(2.0f)) / std::sqrt(2.0f);
    struct Case {
        const char* name;
        std::function<WorldGeometry*()> make;
        Vector3D center;
        float radius;
        Vector3D pushed;
    };
    // In the box cases, from (0.8, 0.2) the +x face is 0.2 away and +y is 0.8 away; mask ~1 clears
    // the bit for +x, so the push goes out through +y. SIDE_INSIDE clamps the atom to the extents
    // minus its radius.
    const Case cases[] = {
        {"sphere: overlapping", [] { return new physics::Sphere(Vector3D(), 1); }, {1, 0, 0}, 0.5f, {1.5f, 0, 0}},
        {"sphere: centres coincide", [] { return new physics::Sphere(Vector3D(), 1); }, {0, 0, 0}, 0.5f,
         {1.5f, 0, 0}},
        {"sphere: clear", [] { return new physics::Sphere(Vector3D(), 1); }, {0, 2, 0}, 0.5f, {0, 2, 0}},
        {"capsule: beside the segment",
         [] { return new physics::Capsule(math::Capsule(Vector3D(), Vector3D(0, 2, 0), 0.5f)); }, {0.5f, 1, 0},
         0.5f, {1, 1, 0}},
        {"capsule: beyond an end",
         [] { return new physics::Capsule(math::Capsule(Vector3D(), Vector3D(0, 2, 0), 0.5f)); }, {0, 2.5f, 0},
         0.5f, {0, 3, 0}},
        {"plane: deep below", [] { return new physics::Plane(math::Plane()); }, {3, -5, 1}, 0.25f, {3, 0.25f, 1}},
        {"plane: grazing", [] { return new physics::Plane(math::Plane()); }, {0, 0.1f, 0}, 0.25f, {0, 0.25f, 0}},
        {"plane: above", [] { return new physics::Plane(math::Plane()); }, {0, 0.3f, 0}, 0.25f, {0, 0.3f, 0}},
        {"box: nearest face", [] { return boxWith(-1); }, {0.8f, 0.2f, 0}, 0.5f, {1.5f, 0.2f, 0}},
        {"box: nearest enabled face", [] { return boxWith(~1); }, {0.8f, 0.2f, 0}, 0.5f, {0.8f, 1.5f, 0}},
        {"box: no faces", [] { return boxWith(0); }, {0.8f, 0.2f, 0}, 0.5f, {0.8f, 0.2f, 0}},
        {"box: inside keeps it in", [] { return boxWith(-1, math::SIDE_INSIDE); }, {2, 0, -0.9f}, 0.5f,
         {0.5f, 0, -0.5f}},
        {"wedge: under the bottom", [] { return new physics::Wedge(Vector3D(), Vector3D(1, 1, 1)); },
         {0.5f, -1.05f, 0}, 0.1f, {0.5f, -1.1f, 0}},
        {"wedge: just under the slope", [] { return new physics::Wedge(Vector3D(), Vector3D(1, 1, 1)); },
         {0, -0.1f, 0}, 0.1f, {-slope, -0.1f + slope, 0}},
        {"wedge: clear above the slope", [] { return new physics::Wedge(Vector3D(), Vector3D(1, 1, 1)); },
         {-0.5f, 0.8f, 0}, 0.1f, {-0.5f, 0.8f, 0}},
        {"height field: lifted", [&ground] { return new physics::HeightMapGeometry(ground); }, {0.3f, 1, 0.2f},
         0.5f, {0.3f, 2.5f, 0.2f}},
        {"height field: above", [&ground] { return new physics::HeightMapGeometry(ground); }, {0.3f, 2.6f, 0.2f},
         0.5f, {0.3f, 2.6f, 0.2f}},
        {"height field: off the map counts as 0", [&ground] { return new physics::HeightMapGeometry(ground); },
         {40, -1, 0}, 0.5f, {40, 0.5f, 0}},
        {"height field: triangles", triangles, {0.3f, 1.9f, 0.2f}, 0.5f, {0.3f, 2.5f, 0.2f}},
        {"height field without a map", [] { return new physics::HeightMapGeometry(); }, {0, -5, 0}, 0.5f,
         {0, -5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapePointer shape(c.make());
        EXPECT_TRUE(near(shape->pushOut(math::Sphere(c.center, c.radius), c.center), c.pushed, 1e-4f));
    }
}

// The atom is taken into the shape's local frame, pushed there and brought back: at (10.5, 0, 0)
// it is 0.5 from the moved centre, pushed out to 1.5, then returned to 11.5.
TEST(WorldGeometryTest, PushOutWorksInTheShapesFrame) {
    // Moved: a sphere shape placed at (10, 0, 0).
    physics::Sphere moved(Vector3D(), 1);
    moved.transform.translation = Vector3D(10, 0, 0);
    EXPECT_TRUE(near(moved.pushOut(math::Sphere(Vector3D(10.5f, 0, 0), 0.5f), Vector3D()), Vector3D(11.5f, 0, 0)));

    // Turned: a long box turned a quarter about y is long along world z.
    physics::Box turned(Vector3D(), Vector3D(2, 1, 0.5f));
    turned.transform.angle = 90;
    // Turned a quarter, the box's 0.5 half-depth lies along world x, so an atom of radius 0.25 at
    // x 0.3 goes to 0.5 + 0.25 = 0.75.
    EXPECT_TRUE(near(turned.pushOut(math::Sphere(Vector3D(0.3f, 0, 0), 0.25f), Vector3D()), Vector3D(0.75f, 0, 0)));

    // Scaled: twice the size, the atom's radius measured in the world.
    physics::Sphere scaled(Vector3D(), 1);
    scaled.transform.scale = 2;
    // Scale 2 makes the unit sphere radius 2 in the world while the atom keeps radius 1, giving 2
    // + 1 = 3 rather than the 4 that scaling the atom's radius too would give.
    EXPECT_TRUE(near(scaled.pushOut(math::Sphere(Vector3D(2.5f, 0, 0), 1), Vector3D()), Vector3D(3, 0, 0)));

    // Mirrored: the box's +x face faces world -x.
    ShapePointer mirrored(boxWith(physics::Box::FACE_POSITIVE_X));
    mirrored->transform.flipX = true;
    // Only the +x face is enabled, and flipX turns it to face world -x, so the atom at -0.8 leaves
    // through it to -1 - 0.5.
    EXPECT_TRUE(near(mirrored->pushOut(math::Sphere(Vector3D(-0.8f, 0, 0), 0.5f), Vector3D()),
                     Vector3D(-1.5f, 0, 0)));

    // Scale 0: inert.
    physics::Sphere inert(Vector3D(), 1);
    inert.transform.scale = 0;
    // Scale 0 returns the position unchanged and reports no overlap for either a sphere or a
    // capsule.
    EXPECT_EQ(inert.pushOut(math::Sphere(Vector3D(0.1f, 0, 0), 1), Vector3D()), Vector3D(0.1f, 0, 0));
    EXPECT_FALSE(inert.intersectsSphere(math::Sphere(Vector3D(), 1)));
    EXPECT_FALSE(inert.intersectsCapsule(math::Capsule(Vector3D(), Vector3D(1, 0, 0), 1)));
}

// Touching spheres, 2 apart with radii 1 + 1, do not count as overlapping. The plane counts any
// sphere behind it, however deep. A box facing inside counts spheres outside it, not those within.
// The height field counts a sphere whose bottom at -0.3 lies under height 0.
TEST(WorldGeometryTest, OverlapQuestions) {
    const math::HeightMap ground = flatMap(0.0f);
    struct Case {
        const char* name;
        std::function<WorldGeometry*()> make;
        math::Sphere sphere;
        bool expected;
    };
    auto unitSphere = [] { return new physics::Sphere(Vector3D(), 1); };
    auto plane = [] { return new physics::Plane(math::Plane()); };
    auto wedge = [] { return new physics::Wedge(Vector3D(), Vector3D(1, 1, 1)); };
    auto field = [&ground] { return new physics::HeightMapGeometry(ground); };
    const Case cases[] = {
        {"spheres overlapping", unitSphere, {{1.5f, 0, 0}, 1}, true},
        {"spheres touching", unitSphere, {{2, 0, 0}, 1}, false},
        {"plane: sphere behind", plane, {{0, -9, 0}, 0.1f}, true},
        {"plane: sphere clear", plane, {{0, 2, 0}, 1}, false},
        {"box outside: overlapping", [] { return boxWith(-1); }, {{1.2f, 0, 0}, 0.5f}, true},
        {"box outside: clear", [] { return boxWith(-1); }, {{3, 0, 0}, 0.5f}, false},
        {"box inside: clear counts", [] { return boxWith(-1, math::SIDE_INSIDE); }, {{3, 0, 0}, 0.5f}, true},
        {"box inside: within does not", [] { return boxWith(-1, math::SIDE_INSIDE); }, {{0, 0, 0}, 0.5f}, false},
        {"wedge: inside the solid", wedge, {{0.5f, -0.5f, 0}, 0.2f}, true},
        {"wedge: above the slope", wedge, {{-0.5f, 0.8f, 0}, 0.1f}, false},
        {"height field: sunk", field, {{0, 0.2f, 0}, 0.5f}, true},
        {"height field: above", field, {{0, 0.6f, 0}, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapePointer shape(c.make());
        EXPECT_EQ(shape->intersectsSphere(c.sphere), c.expected);
    }

    // Shapes placed in the world answer in their frame.
    physics::HeightMapGeometry raised(ground);
    raised.transform.translation = Vector3D(0, 3, 0);
    // The surface at height 0 is moved up by 3, so a sphere at 3.2 with radius 0.5 reaches below
    // it.
    EXPECT_TRUE(raised.intersectsSphere(math::Sphere(Vector3D(0, 3.2f, 0), 0.5f)));
    EXPECT_FALSE(raised.intersectsSphere(math::Sphere(Vector3D(0, 9, 0), 0.5f)));
    physics::Sphere moved(Vector3D(), 1);
    moved.transform.translation = Vector3D(0, 0, 5);
    EXPECT_TRUE(moved.intersectsSphere(math::Sphere(Vector3D(0, 0, 4), 0.5f)));
    EXPECT_FALSE(moved.intersectsSphere(math::Sphere(Vector3D(0, 0, 0), 0.5f)));

    // Capsules: only the rounded shapes answer.
    const math::Capsule rod(Vector3D(-5, 1.5f, 0), Vector3D(5, 1.5f, 0), 0.6f);
    EXPECT_TRUE(physics::Sphere(Vector3D(), 1).intersectsCapsule(rod));
    EXPECT_FALSE(physics::Sphere(Vector3D(), 0.8f).intersectsCapsule(rod));
    EXPECT_TRUE(physics::Capsule(math::Capsule(Vector3D(0, -3, 0), Vector3D(0, 3, 0), 0.5f)).intersectsCapsule(rod));
    EXPECT_FALSE(physics::Plane(math::Plane()).intersectsCapsule(rod));
    EXPECT_FALSE(ShapePointer(boxWith(-1))->intersectsCapsule(rod));
}

// In these cases, extent is the largest absolute coordinate in the shape's data plus any radius:
// the capsule's ends give 4 + 0.5 = 4.5, the box (1, -3, 2) gives 3 and the wedge (1, 2, -4) gives
// 4. The sphere gives its radius of 1.5 whatever its centre, and the plane and height field give
// 0. Only the height field is terrain; every shape starts enabled, untransformed and without an
// owner.
TEST(WorldGeometryTest, KindsCategoriesAndExtents) {
    const math::HeightMap ground = flatMap(0.0f);
    struct Case {
        std::function<WorldGeometry*()> make;
        const char16_t* type;
        bool rounded;
        float extent;
        std::uint32_t category;
    };
    const Case cases[] = {
        {[] { return new physics::Sphere(Vector3D(9, 9, 9), 1.5f); }, u"sphere", true, 1.5f,
         WorldGeometry::CATEGORY_OBSTACLE},
        {[] { return new physics::Capsule(math::Capsule(Vector3D(1, -4, 0), Vector3D(2, 0, 3), 0.5f)); },
         u"capsule", true, 4.5f, WorldGeometry::CATEGORY_OBSTACLE},
        {[] { return new physics::Plane(math::Plane()); }, u"plane", false, 0, WorldGeometry::CATEGORY_OBSTACLE},
        {[] { return new physics::Box(Vector3D(), Vector3D(1, -3, 2)); }, u"box", false, 3,
         WorldGeometry::CATEGORY_OBSTACLE},
        {[] { return new physics::Wedge(Vector3D(), Vector3D(1, 2, -4)); }, u"wedge", false, 4,
         WorldGeometry::CATEGORY_OBSTACLE},
        {[&ground] { return new physics::HeightMapGeometry(ground); }, u"heightMapGeometry", false, 0,
         WorldGeometry::CATEGORY_TERRAIN},
    };
    for (const Case& c : cases) {
        ShapePointer shape(c.make());
        // &c - cases is the case's index, shown when a check fails.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(shape->typeName(), Symbol(c.type));
        EXPECT_EQ(shape->isRounded(), c.rounded);
        EXPECT_FLOAT_EQ(shape->extent(), c.extent);
        EXPECT_EQ(shape->category, c.category);
        EXPECT_TRUE(shape->isEnabled());
        EXPECT_TRUE(shape->transform.isIdentity());
        EXPECT_EQ(shape->owner(), nullptr);
    }
    // A capsule near the origin: its extent is never below 0.
    EXPECT_EQ(physics::Capsule(math::Capsule(Vector3D(), Vector3D(), -2)).extent(), 0.0f);
    // The wedge's slope rises from the bottom front to the top back.
    EXPECT_TRUE(near(physics::Wedge(Vector3D(), Vector3D(2, 1, 1)).slopeNormal,
                     Vector3D(-1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f), 0)));
}

// ---- the collision pass ---------------------------------------------------

// A unit sphere at the origin with a contact log, and a structure of two
// atoms of radius 0.5 falling into it from above and from the side.
struct Scene {
    // log is declared before the two ContactLogs, so it is built before, and destroyed after, the
    // loggers that hold it by reference. Atom 0 sits 1.2 above the centre and atom 1 sits 1.2 to
    // the left, so each overlaps the unit sphere by 1 + 0.5 - 1.2 = 0.3.
    Scene() : shapeLog(log, "shape"), structureLog(log, "structure") {
        shape.addListener(&shapeLog);
        structure.addContactListener(&structureLog);
        // addAtom returns the atom, so its radius is set in the same statement; the velocity of
        // (0, -0.2, 0) sends atom 0 straight into the sphere.
        addAtom(structure, Vector3D(0, 1.2f, 0), Vector3D(0, -0.2f, 0)).radius = 0.5f;
        addAtom(structure, Vector3D(-1.2f, 0, 0), Vector3D(0.1f, 0.1f, 0)).radius = 0.5f;
    }
    Atom3D& atom(unsigned i) { return *structure.atom(i); }

    physics::Sphere shape{Vector3D(), 1};
    Structure3D structure;
    std::vector<std::string> log;
    physics_test::ContactLog shapeLog;
    physics_test::ContactLog structureLog;
    // The constructor attaches only the two contact logs; each test attaches bounces itself when
    // it needs bounce records.
    physics_test::BounceLog bounces;
};

// Each mask is a set of categories, and the shape is an obstacle, so terrain bits do nothing.
// Detection alone sets contacts and tells the listeners without moving the atom. Response or
// bounce each imply detection and push atom 0 out to 1.5. Listeners hear atom by atom, the shape's
// list before the structure's.
TEST(WorldGeometryTest, FiltersDecideWhatAStructureFeels) {
    struct Case {
        const char* name;
        std::uint32_t detect, response, bounce;
        bool moved;
        bool told;
        size_t bounceRecords;
    };
    const std::uint32_t OBSTACLE = WorldGeometry::CATEGORY_OBSTACLE;
    const std::uint32_t TERRAIN = WorldGeometry::CATEGORY_TERRAIN;
    const Case cases[] = {
        {"no masks", 0, 0, 0, false, false, 0},
        {"another category only", TERRAIN, TERRAIN, TERRAIN, false, false, 0},
        {"detect only", OBSTACLE, 0, 0, false, true, 0},
        {"respond", 0, OBSTACLE, 0, true, true, 0},
        {"bounce", 0, 0, OBSTACLE, true, true, 2},
        {"all categories", 0, 0, WorldGeometry::CATEGORY_ALL, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.structure.addBounceListener(&scene.bounces);
        scene.structure.detectMask = c.detect;
        scene.structure.responseMask = c.response;
        scene.structure.bounceMask = c.bounce;
        for (unsigned i = 0; i < 2; ++i) scene.atom(i).bounceFactor = 0.5f;
        const Vector3D before = scene.atom(0).position;
        scene.shape.collideStructure(scene.structure);

        EXPECT_EQ(scene.atom(0).position != before, c.moved);
        // contacts holds the category bits of the shapes touched during the pass, here just the
        // obstacle bit.
        EXPECT_EQ(scene.atom(0).contacts, c.told ? OBSTACLE : 0u);
        EXPECT_EQ(scene.atom(1).contacts, c.told ? OBSTACLE : 0u);
        const std::vector<std::string> expected =
            c.told ? std::vector<std::string>{"shape:0", "structure:0", "shape:1", "structure:1"}
                   : std::vector<std::string>{};
        EXPECT_EQ(scene.log, expected);
        EXPECT_EQ(scene.bounces.bounces.size(), c.bounceRecords);
        if (c.moved) {
            EXPECT_TRUE(near(scene.atom(0).position, Vector3D(0, 1.5f, 0)));
        }
    }
}

// Response alone removes the part of the velocity along the normal. Atom 0 was moving straight in,
// so nothing is left, and its bounceFactor of 1 has no effect without a bounce mask. With
// bouncing, the normal part is reversed and scaled: -0.2 × -0.5 = 0.1.
TEST(WorldGeometryTest, ResponseDropsTheVelocityIntoTheSurfaceAndBounceReversesIt) {
    {
        Scene scene;
        scene.structure.responseMask = WorldGeometry::CATEGORY_OBSTACLE;
        scene.atom(0).bounceFactor = 1.0f;  // not bouncing: no effect
        scene.shape.collideStructure(scene.structure);
        EXPECT_TRUE(near(velocityOf(scene.atom(0)), Vector3D()));
    }
    {
        Scene scene;
        scene.structure.addBounceListener(&scene.bounces);
        scene.structure.bounceMask = WorldGeometry::CATEGORY_OBSTACLE;
        scene.atom(0).bounceFactor = 0.5f;
        scene.shape.collideStructure(scene.structure);
        EXPECT_TRUE(near(velocityOf(scene.atom(0)), Vector3D(0, 0.1f, 0)));

        // The record holds depth 1.5 - 1.2 = 0.3, speeds of 0.2 in and 0.1 out, and 180 degrees
        // between the incoming and outgoing directions; atom 1 also overlaps and gives the second
        // record.
        ASSERT_EQ(scene.bounces.bounces.size(), 2u);
        const physics::Bounce& record = scene.bounces.bounces[0];
        EXPECT_EQ(record.geometry, &scene.shape);
        EXPECT_EQ(record.structure, &scene.structure);
        EXPECT_EQ(record.atomIndex, 0u);
        EXPECT_TRUE(near(record.incoming, Vector3D(0, -0.2f, 0)));
        EXPECT_TRUE(near(record.outgoing, Vector3D(0, 0.1f, 0)));
        EXPECT_TRUE(near(record.normal, Vector3D(0, 1, 0)));
        EXPECT_NEAR(record.depth, 0.3f, 1e-5f);
        EXPECT_NEAR(record.incomingSpeed, 0.2f, 1e-5f);
        EXPECT_NEAR(record.outgoingSpeed, 0.1f, 1e-5f);
        EXPECT_NEAR(record.angle, 180.0f, 0.05f);
        EXPECT_EQ(scene.bounces.bounces[1].atomIndex, 1u);
    }
}

// A pinned atom is skipped completely: it is not moved, gets no contact bits and no listener hears
// of it, while atom 1 is still handled. A disabled shape does nothing at all.
TEST(WorldGeometryTest, PinnedAtomsAndDisabledShapesAreLeftAlone) {
    {
        Scene scene;
        scene.structure.responseMask = WorldGeometry::CATEGORY_ALL;
        scene.atom(0).pinned = 1;
        scene.shape.collideStructure(scene.structure);
        EXPECT_EQ(scene.atom(0).position, Vector3D(0, 1.2f, 0));
        EXPECT_EQ(scene.atom(0).contacts, 0u);
        EXPECT_EQ(scene.log, (std::vector<std::string>{"shape:1", "structure:1"}));
    }
    {
        Scene scene;
        scene.structure.responseMask = WorldGeometry::CATEGORY_ALL;
        scene.shape.enabled = false;
        scene.shape.collideStructure(scene.structure);
        EXPECT_EQ(scene.atom(0).position, Vector3D(0, 1.2f, 0));
        EXPECT_TRUE(scene.log.empty());
    }
}

// Disabler is added after the shape's log, so that log records atom 0 before the shape is
// disabled. The structure's listener still hears of atom 0. enabled is checked before atom 1,
// which stays where it started.
TEST(WorldGeometryTest, AListenerThatDisablesTheShapeEndsThePass) {
    class Disabler : public physics::ContactListener {
    public:
        void contact(WorldGeometry& geometry, Structure3D&, unsigned) override { geometry.enabled = false; }
    };
    Scene scene;
    Disabler disabler;
    scene.shape.addListener(&disabler);
    scene.structure.responseMask = WorldGeometry::CATEGORY_OBSTACLE;
    scene.shape.collideStructure(scene.structure);
    // Both lists hear of atom 0, then the pass stops.
    EXPECT_EQ(scene.log, (std::vector<std::string>{"shape:0", "structure:0"}));
    EXPECT_EQ(scene.atom(1).position, Vector3D(-1.2f, 0, 0));
}

// The empty log shows that bounce listeners are told before contact listeners; once the structure
// is emptied, the pass reports nothing more.
TEST(WorldGeometryTest, AListenerMayEmptyTheStructureDuringThePass) {
    // The bounce listener deletes every atom while the first one bounces: the
    // pass must not touch the deleted atom afterwards.
    class Emptier : public physics::BounceListener {
    public:
        void bounced(physics::Bounce& bounce) override { bounce.structure->deleteAtoms(); }
    };
    Scene scene;
    Emptier emptier;
    scene.structure.addBounceListener(&emptier);
    scene.structure.bounceMask = WorldGeometry::CATEGORY_OBSTACLE;
    scene.atom(0).bounceFactor = 0.5f;
    scene.shape.collideStructure(scene.structure);
    EXPECT_EQ(scene.structure.numAtoms(), 0u);
    EXPECT_TRUE(scene.log.empty());
}

// When contact is refused, the owner is asked once for the whole pass rather than once per atom,
// and nothing is recorded.
TEST(WorldGeometryTest, AnOwnerCanVetoContactOrResponse) {
    {
        Scene scene;
        physics_test::Owner owner;
        owner.contact = false;
        scene.shape.setOwner(&owner);
        scene.structure.responseMask = WorldGeometry::CATEGORY_OBSTACLE;
        scene.shape.collideStructure(scene.structure);
        EXPECT_TRUE(scene.log.empty());
        EXPECT_EQ(scene.atom(0).contacts, 0u);
        EXPECT_EQ(owner.contactQuestions, 1);
    }
    {
        // Contact without response: told, not moved.
        Scene scene;
        physics_test::Owner owner;
        // When only response is refused, the bounce mask still gives contacts and all four log
        // entries, but no push, so atom 0 stays put.
        owner.response = false;
        scene.shape.setOwner(&owner);
        scene.structure.bounceMask = WorldGeometry::CATEGORY_OBSTACLE;
        scene.shape.collideStructure(scene.structure);
        EXPECT_EQ(scene.atom(0).position, Vector3D(0, 1.2f, 0));
        EXPECT_EQ(scene.atom(0).contacts, WorldGeometry::CATEGORY_OBSTACLE);
        EXPECT_EQ(scene.log.size(), 4u);
    }
}

// The box's half-height of 0.5 at y 1 puts its top at 1.5, and turning about y keeps that top
// level, so the ball of radius 0.25 settles at 1.75. pendingAcceleration is set before every
// update because update clears it, and the collision runs after each step.
TEST(WorldGeometryTest, ShapesAndStructuresTogetherThroughSteps) {
    // A ball dropped on a turned box comes to rest on top of it.
    physics::Box box(Vector3D(), Vector3D(2, 0.5f, 2));
    box.transform.translation = Vector3D(0, 1, 0);
    box.transform.angle = 45;
    Structure3D structure;
    structure.responseMask = WorldGeometry::CATEGORY_OBSTACLE;
    Atom3D& ball = addAtom(structure, Vector3D(0.2f, 4, 0.1f));
    ball.radius = 0.25f;
    for (int i = 0; i < 100; ++i) {
        structure.pendingAcceleration = Vector3D(0, -10, 0);
        structure.update(0.033f, 0.033f);
        box.collideStructure(structure);
    }
    EXPECT_NEAR(ball.position.y, 1.75f, 1e-3f);
    EXPECT_EQ(ball.contacts, WorldGeometry::CATEGORY_OBSTACLE);
}

// ---- cloning and the dictionary forms -----------------------------------------

TEST(WorldGeometryTest, CloneCopiesTheShapeButNotItsListenersOrOwner) {
    // Clone copies the geometry, direction, face mask, enabled flag, transform and category, but
    // not the owner or the contact listeners. Moved up by 7, the clone spans y 4 to 14, so an atom
    // at 13.5 is inside it. Detection sets contacts, yet the original's listener hears nothing.
    physics_test::Owner owner;
    std::vector<std::string> log;
    physics_test::ContactLog listener(log, "shape");
    physics::Box box(Vector3D(1, 2, 3), Vector3D(4, 5, 6));
    box.direction = math::SIDE_INSIDE;
    box.faceMask = 12;
    box.enabled = false;
    box.transform.translation = Vector3D(0, 7, 0);
    box.category = 8;
    box.setOwner(&owner);
    box.addListener(&listener);

    ShapePointer copy(box.clone());
    auto* cloned = dynamic_cast<physics::Box*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->center, Vector3D(1, 2, 3));
    EXPECT_EQ(cloned->extents, Vector3D(4, 5, 6));
    EXPECT_EQ(cloned->direction, math::SIDE_INSIDE);
    EXPECT_EQ(cloned->faceMask, 12);
    EXPECT_FALSE(cloned->enabled);
    EXPECT_EQ(cloned->transform.translation, Vector3D(0, 7, 0));
    EXPECT_EQ(cloned->category, 8u);
    EXPECT_EQ(cloned->owner(), nullptr);

    // The clone tells nobody of its contacts.
    cloned->enabled = true;
    cloned->direction = math::SIDE_OUTSIDE;
    cloned->category = WorldGeometry::CATEGORY_OBSTACLE;
    Structure3D structure;
    structure.detectMask = WorldGeometry::CATEGORY_OBSTACLE;
    addAtom(structure, Vector3D(1, 13.5f, 3));  // inside, in the clone's frame
    cloned->collideStructure(structure);
    EXPECT_EQ(structure.atom(0)->contacts, WorldGeometry::CATEGORY_OBSTACLE);
    EXPECT_TRUE(log.empty());

    physics::Wedge wedge(Vector3D(), Vector3D(1, 2, 3));
    ShapePointer wedgeCopy(wedge.clone());
    EXPECT_EQ(dynamic_cast<physics::Wedge&>(*wedgeCopy).slopeNormal, wedge.slopeNormal);
}

// Builds a dictionary holding only the type key, which is the one key the factory needs to choose
// a shape.
bang::Dictionary typed(const char16_t* type) {
    bang::Dictionary d;
    d.insert(Symbol(u"type"), bang::Token(Symbol(type)));
    return d;
}

// The factory builds the shape named by the type and reads the rest with defaults: a sphere at the
// origin with radius 1, a capsule of radius 1, a plane point at the origin with the normal kept as
// given, and a box centred at the origin. It derives the wedge's slope normal from the extents it
// reads, so (1, 1, 3) gives (-1, 1, 0) / √2. It returns null for heightMapGeometry, for an unknown
// type and for a dictionary with no type.
TEST(WorldGeometryTest, FactoryMakesDefaultShapesAndReadsThem) {
    {
        ShapePointer sphere(physics::createWorldGeometry(typed(u"sphere")));
        auto& s = dynamic_cast<physics::Sphere&>(*sphere);
        EXPECT_EQ(s.sphere.center, Vector3D());
        EXPECT_EQ(s.sphere.radius, 1.0f);
    }
    {
        ShapePointer capsule(physics::createWorldGeometry(typed(u"capsule")));
        EXPECT_EQ(dynamic_cast<physics::Capsule&>(*capsule).capsule.radius, 1.0f);
    }
    {
        bang::Dictionary d = typed(u"plane");
        d.insert(Symbol(u"normal"), numbers({0, 2, 0}));  // used as given
        ShapePointer plane(physics::createWorldGeometry(d));
        EXPECT_EQ(dynamic_cast<physics::Plane&>(*plane).plane.normal, Vector3D(0, 2, 0));
        EXPECT_EQ(dynamic_cast<physics::Plane&>(*plane).plane.point, Vector3D());
    }
    {
        bang::Dictionary d = typed(u"box");
        d.insert(Symbol(u"extents"), numbers({1, 2, 3}));
        d.insert(Symbol(u"direction"), bang::Token(Symbol(u"inside")));
        d.insert(Symbol(u"faceMask"), bang::Token(5.0f));
        ShapePointer box(physics::createWorldGeometry(d));
        auto& b = dynamic_cast<physics::Box&>(*box);
        EXPECT_EQ(b.center, Vector3D());
        EXPECT_EQ(b.extents, Vector3D(1, 2, 3));
        EXPECT_EQ(b.direction, math::SIDE_INSIDE);
        EXPECT_EQ(b.faceMask, 5);
    }
    {
        bang::Dictionary d = typed(u"wedge");
        d.insert(Symbol(u"extents"), numbers({1, 1, 3}));
        ShapePointer wedge(physics::createWorldGeometry(d));
        EXPECT_TRUE(near(dynamic_cast<physics::Wedge&>(*wedge).slopeNormal,
                         Vector3D(-1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0)));
    }
    EXPECT_EQ(physics::createWorldGeometry(typed(u"heightMapGeometry")), nullptr);
    EXPECT_EQ(physics::createWorldGeometry(typed(u"teapot")), nullptr);
    EXPECT_EQ(physics::createWorldGeometry(bang::Dictionary()), nullptr);
}

// Each shape is written, rebuilt by the factory and written again; the two dictionaries must have
// the same number of keys, and both shapes must push a probe sphere to the same place.
TEST(WorldGeometryTest, WrittenShapesReadBackTheSame) {
    physics::Sphere sphere(Vector3D(1, 2, 3), 0);  // a zero radius is written too
    physics::Capsule capsule(math::Capsule(Vector3D(1, 0, 0), Vector3D(0, 0, 1), 0.25f));
    physics::Plane plane(math::Plane(Vector3D(0, 1, 0), Vector3D(1, 0, 0)));
    physics::Box box(Vector3D(1, 1, 1), Vector3D(2, 2, 2));
    physics::Wedge wedge(Vector3D(0, 0, 5), Vector3D(3, 1, 1));
    const WorldGeometry* shapes[] = {&sphere, &capsule, &plane, &box, &wedge};
    for (const WorldGeometry* shape : shapes) {
        SCOPED_TRACE(&shape - shapes);
        bang::Dictionary d;
        shape->write(d);
        ShapePointer back(physics::createWorldGeometry(d));
        ASSERT_NE(back, nullptr);
        bang::Dictionary again;
        back->write(again);
        EXPECT_EQ(back->typeName(), shape->typeName());
        // Same keys and the same pushes.
        EXPECT_EQ(again.keyVector().size(), d.keyVector().size());
        const math::Sphere probe(Vector3D(0.5f, 0.6f, 0.7f), 0.8f);
        EXPECT_TRUE(near(back->pushOut(probe, probe.center), shape->pushOut(probe, probe.center)));
    }
    // A sphere of radius 0 still writes its radius, so reading it back gives 0 rather than the
    // factory's default of 1.
    bang::Dictionary zero;
    sphere.write(zero);
    EXPECT_EQ(dynamic_cast<physics::Sphere&>(*ShapePointer(physics::createWorldGeometry(zero))).sphere.radius, 0.0f);

    // The box writes its direction and mask only when they differ.
    bang::Dictionary plain;
    // The box writes direction and faceMask only when they differ from their defaults; direction
    // is written as the symbol inside and the mask as a number.
    box.write(plain);
    EXPECT_EQ(plain.lookup(Symbol(u"direction")), nullptr);
    EXPECT_EQ(plain.lookup(Symbol(u"faceMask")), nullptr);
    box.direction = math::SIDE_INSIDE;
    box.faceMask = 3;
    bang::Dictionary unusual;
    box.write(unusual);
    ASSERT_NE(unusual.lookup(Symbol(u"direction")), nullptr);
    EXPECT_EQ(unusual.lookup(Symbol(u"direction"))->symbol(), Symbol(u"inside"));
    ASSERT_NE(unusual.lookup(Symbol(u"faceMask")), nullptr);
    EXPECT_EQ(unusual.lookup(Symbol(u"faceMask"))->number(), 3.0f);

    // A height field writes only its type.
    const math::HeightMap ground = flatMap(0.0f);
    // A height field writes only its type, and the factory returns null for that type, so its
    // dictionary form cannot rebuild it.
    bang::Dictionary field;
    physics::HeightMapGeometry(ground).write(field);
    EXPECT_EQ(field.keyVector().size(), 1u);
}

}  // namespace
