// Island objects: the saved form, the skeleton clock, the rectangles with
// facing and rotation, the render list, and the water ripples.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "island/Island.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "video/RenderList.h"

namespace {

using namespace island_testing;
using math::Vector3D;

// A minimal Object for these tests. Its box and its ripple flag are public fields, and hitTest
// always misses. The shadow and foreground passes each leave one marked vertex, so a recorder can
// tell which pass drew and where.
class TestObject : public island::Object {
public:
    Symbol typeName() const override { return Symbol(u"item"); }
    bool hitTest(const math::Vector2D&) override { return false; }
    // Hands back the public bounds field as it stands, so the ripple widths below are this box's
    // width: 20 by default and 6 for the flat case.
    void localBounds(math::Rectangle& out) const override { out = bounds; }
    bool makesRipples() const override { return ripples; }
    // A shadow vertex (colour 1) and a foreground vertex (colour 2) at the
    // object's place; the main pass draws nothing here.
    void renderShadow(video::Canvas& canvas) override { mark(canvas, 1); }
    void renderForeground(video::Canvas& canvas) override { mark(canvas, 2); }

    // A box 20 wide and 10 high, centred on the object, spanning x -10..10 and y -5..5.
    math::Rectangle bounds{-10, -5, 20, 10};
    bool ripples = true;

private:
    // The push and pop around the translation leave the canvas matrix as it was. Flushing at once
    // makes each call exactly one drawn batch, and the render-list test counts these batches.
    void mark(video::Canvas& canvas, std::uint32_t color) {
        canvas.pushMatrix();
        canvas.translateVector3D(position());
        canvas.vertexBatch().addVertex(video::ColoredTexturedVertex(0, 0, 0, color, 0, 0));
        canvas.flushBatch();
        canvas.popMatrix();
    }
};

struct Ripple {
    Vector3D point;
    float width;
};
// A global, because the native hook is a plain function with no context of its own. SetUp and
// TearDown both clear it, so no test sees another test's ripples.
std::vector<Ripple> g_objectTestRipples;

// Pops its one argument and ignores anything but a dictionary. It records worldPosition, or the
// origin when absent, and width, or -1 when absent, so a missing width fails the width checks.
void recordObjectTestRipple(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token arguments;
    interpreter.pop(arguments);
    if (arguments.type() != bang::TYPE_DICT) return;
    Vector3D point;
    const bang::Token* where = arguments.dictionary().lookup(Symbol(u"worldPosition"));
    if (where) point.fromArray(*where);
    const bang::Token* width = arguments.dictionary().lookup(Symbol(u"width"));
    g_objectTestRipples.push_back({point, width ? width->number() : -1.0f});
}

class ObjectTest : public IslandFixture {
protected:
    // Registers recordRipple and defines objectRipple over it before the island is built, and the
    // ripple test relies on this hook. The pond's water region 'pool' is the square x 0..100, z
    // 0..-100 at sea level 0. Its animal area is centred on the origin with extents 200, 100, 200.
    void SetUp() override {
        IslandFixture::SetUp();
        g_objectTestRipples.clear();
        bang::ScriptManager& manager = startUp->scriptManager();
        manager.system().insert(Symbol(u"recordRipple"), bang::Token(&recordObjectTestRipple));
        ASSERT_TRUE(manager.defineProcedureFromText(String(u"recordRipple"), Symbol(u"objectRipple")));
        island = makeIslands(u"[ ( name: 'pond' seaLevel: 0 animalArea: ( center: [ 0 0 0 ] extents: [ 200 100 200 ] ) "
                             u"regions: [ ( name: 'sand' type: 'land' ) ( name: 'pool' type: 'water' lineMask: ( "
                             u"points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) ) ] ) ]",
                             u"[ ( definition: 'pond' ) ]");
        ASSERT_NE(island, nullptr);
    }
    void TearDown() override {
        g_objectTestRipples.clear();
        IslandFixture::TearDown();
    }

    island::Island* island = nullptr;
};

// Write stores the type from typeName and the orientation as a symbol, and leaves out vars while
// none are set. Read restores position and orientation.
TEST_F(ObjectTest, SavedFormRoundTrip) {
    TestObject object;
    object.setPosition(Vector3D(1, 2, 3));
    object.setOrientation(island::Object::LEFT);
    bang::Dictionary saved;
    object.write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"type"))->symbol(), Symbol(u"item"));
    EXPECT_EQ(saved.lookup(Symbol(u"orientation"))->symbol(), Symbol(u"left"));
    EXPECT_EQ(saved.lookup(Symbol(u"vars")), nullptr) << "empty vars are not written";

    TestObject copy;
    // Set before any vars are read, so the merge further down shows 'kept' overwritten from 1 to
    // 5.
    copy.setVariable(Symbol(u"kept"), bang::Token(1.0f));
    copy.read(saved);
    EXPECT_EQ(copy.position(), Vector3D(1, 2, 3));
    EXPECT_EQ(copy.orientation(), island::Object::LEFT);

    struct Case {
        const char16_t* script;
        std::int32_t orientation;
    };
    // An unknown orientation such as 'up' reads as RIGHT. Each dictionary here lacks a position,
    // and the position stays (1, 2, 3).
    for (const Case& c : {Case{u"( orientation: 'right' )", island::Object::RIGHT},
                          Case{u"( orientation: 'left' )", island::Object::LEFT},
                          Case{u"( orientation: 'up' )", island::Object::RIGHT}}) {
        copy.setOrientation(island::Object::LEFT);
        copy.read(value(c.script).dictionary());
        EXPECT_EQ(copy.orientation(), c.orientation);
        EXPECT_EQ(copy.position(), Vector3D(1, 2, 3)) << "no translation keeps the position";
    }

    // Two reads of vars merge rather than replace: kept=5, added='yes' and other=2 all survive.
    // With vars now present, write emits them.
    copy.read(value(u"( vars: ( kept: 5 added: 'yes' ) )").dictionary());
    copy.read(value(u"( vars: ( other: 2 ) )").dictionary());
    EXPECT_EQ(copy.variable(Symbol(u"kept"))->number(), 5.0f);
    EXPECT_EQ(copy.variable(Symbol(u"added"))->symbol(), Symbol(u"yes"));
    EXPECT_EQ(copy.variable(Symbol(u"other"))->number(), 2.0f);
    bang::Dictionary again;
    copy.write(again);
    ASSERT_NE(again.lookup(Symbol(u"vars")), nullptr);
    EXPECT_NE(again.lookup(Symbol(u"vars"))->dictionary().lookup(Symbol(u"added")), nullptr);

    // An object marked for removal is no longer saved.
    copy.markForRemoval();
    EXPECT_FALSE(copy.isSaved());
}

TEST_F(ObjectTest, GuidsCountUpAndTheSkeletonClockRuns) {
    TestObject a;
    TestObject b;
    // Guids follow creation order, one apart.
    EXPECT_EQ(b.guid(), a.guid() + 1);

    // Ripples are off, so this update only drives the skeleton clock.
    a.ripples = false;
    a.setSkeleton(Symbol(u"walk"));
    // The clock goes from 0 to 0.25. Setting the same name again keeps 0.25, while a new name
    // restarts it at 0.
    a.update(0.25f);
    a.setSkeleton(Symbol(u"walk"));
    EXPECT_EQ(a.animationTime(), 0.25f) << "the same skeleton keeps its clock";
    a.setSkeleton(Symbol(u"jump"));
    EXPECT_EQ(a.animationTime(), 0.0f);
    EXPECT_TRUE(a.hasSkeleton());
    EXPECT_FALSE(b.hasSkeleton());
}

TEST_F(ObjectTest, LocalRectangleMirrorsAndRotates) {
    TestObject object;
    const math::Rectangle plain = object.localRectangle(2, 1, 20, 10);
    EXPECT_EQ(plain, math::Rectangle(2, 1, 20, 10));
    // Facing LEFT mirrors about the y axis: x becomes -(x + w) = -(2 + 20) = -22, and y and size
    // stay as they are.
    object.setOrientation(island::Object::LEFT);
    EXPECT_EQ(object.localRectangle(2, 1, 20, 10), math::Rectangle(-22, 1, 20, 10));
    object.setOrientation(island::Object::RIGHT);

    // The 0..20 by 0..10 box turned clockwise by 90 sends (20, 0) to (0, -20) and (20, 10) to (10,
    // -20). The result is the axis-aligned box x 0..10, y -20..0, that is (0, -20, 10, 20).
    object.setRotation(90);
    const math::Rectangle quarter = object.localRectangle(0, 0, 20, 10);
    EXPECT_NEAR(quarter.m_x, 0, 1e-4);
    EXPECT_NEAR(quarter.m_y, -20, 1e-4) << "a turn about (0, 0, -1) is clockwise";
    EXPECT_NEAR(quarter.m_w, 10, 1e-4);
    EXPECT_NEAR(quarter.m_h, 20, 1e-4);
    // The result is the bounding box of the turned corners, so its width is at least 20·|cos θ|
    // and its area never drops below 200. At 45 degrees, for example, the sides are 20·0.707 +
    // 10·0.707 ≈ 21.2, an area near 450.
    for (float degrees : {15.0f, 45.0f, 130.0f, -60.0f, 200.0f}) {
        object.setRotation(degrees);
        const math::Rectangle r = object.localRectangle(-10, -5, 20, 10);
        EXPECT_GE(r.m_w, 20 * std::fabs(std::cos(degrees * 3.14159265f / 180)) - 1e-3) << degrees;
        EXPECT_GE(r.m_w * r.m_h, 200 - 1e-2) << degrees << ": never smaller";
    }
}

// From the eye at z 100 looking down -z, far lies 600 away and first and second both lie 200 away.
// They are added first, far, second, and drawn far, second, first.
TEST_F(ObjectTest, TheRenderListDrawsFarToNearWithTheLaterOfEqualDepthsFirst) {
    TestObject far, first, second;
    far.setPosition(Vector3D(0, 0, -500));
    first.setPosition(Vector3D(-40, 0, -100));
    second.setPosition(Vector3D(40, 0, -100));
    video::Renderable3DList list;
    const Vector3D eye(0, 0, 100);
    const Vector3D view(0, 0, -1);
    first.addToRenderList(list, eye, view);
    far.addToRenderList(list, eye, view);
    second.addToRenderList(list, eye, view);

    // The island's passes: the shadows, the main pass (nothing here) and the
    // foreground, each far to near.
    DrawingRecorder canvas;
    // Shadow gives three colour-1 marks and foreground three colour-2 marks. The empty pass and
    // 'other' draw nothing, for 6 in all.
    for (const char16_t* pass : {u"shadow", u"", u"foreground", u"other"})
        video::RenderList::renderAll(list, canvas, Symbol(pass));
    const auto& drawn = canvas.drawn();
    ASSERT_EQ(drawn.size(), 6u);
    const Vector3D expected[] = {far.position(), second.position(), first.position()};
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(drawn[i].vertices.size(), 1u);
        EXPECT_EQ(drawn[i].vertices[0].color, i < 3 ? 1u : 2u);
        // Each mark's world matrix carries the origin to its object's position, and the
        // far-to-near order repeats per pass through i % 3.
        EXPECT_EQ(drawn[i].world.transformPoint(Vector3D(0, 0, 0)), expected[i % 3]);
    }
}

TEST_F(ObjectTest, RipplesOnlyOverWater) {
    TestObject object;
    // (50, 0, -50) lies inside the pool square, so the very first update ripples, with the default
    // box width 20.
    object.setPosition(Vector3D(50, 0, -50));
    object.update(0.01f);
    ASSERT_EQ(g_objectTestRipples.size(), 1u) << "a ripple at once";
    EXPECT_EQ(g_objectTestRipples[0].point, Vector3D(50, 0, -50));
    EXPECT_EQ(g_objectTestRipples[0].width, 20.0f);

    // Then one every 0.5 to 1.0 seconds.
    std::vector<float> times{0.01f};
    float clock = 0.01f;
    // 500 steps of 0.01 make 5 seconds. With gaps of at most about 1 second, that gives at least
    // five ripples. The 0.49 and 1.02 bounds allow for the 0.01 step size and the drift of the
    // float sum.
    for (int i = 0; i < 500; ++i) {
        clock += 0.01f;
        const std::size_t before = g_objectTestRipples.size();
        object.update(0.01f);
        if (g_objectTestRipples.size() > before) times.push_back(clock);
    }
    ASSERT_GE(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.49f);
        EXPECT_LE(times[i] - times[i - 1], 1.02f);
    }

    // Out of the pool: none (once the running wait is over the timer rests
    // at 0), and at once again on coming back.
    object.setPosition(Vector3D(500, 0, -50));
    g_objectTestRipples.clear();
    // 110 steps are 1.1 seconds, longer than the longest 1.0 second wait, so any wait begun in the
    // pool has run out.
    for (int i = 0; i < 110; ++i) object.update(0.01f);
    EXPECT_TRUE(g_objectTestRipples.empty());
    EXPECT_EQ(object.rippleTimer(), 0.0f);
    // Back inside the pool with the timer at 0, the first update ripples.
    object.setPosition(Vector3D(20, 0, -20));
    object.update(0.01f);
    EXPECT_EQ(g_objectTestRipples.size(), 1u);

    // Above the water, or an object that makes none: no ripple.
    g_objectTestRipples.clear();
    TestObject high;
    // Over the pool in x and z, but at height 100 above sea level 0.
    high.setPosition(Vector3D(50, 100, -50));
    high.update(0.01f);
    TestObject dry;
    dry.ripples = false;
    dry.setPosition(Vector3D(50, 0, -50));
    dry.update(0.01f);
    EXPECT_TRUE(g_objectTestRipples.empty());

    // Flat on the sea level is still a crossing.
    TestObject flat;
    // A zero-height box at y 0 only touches sea level, and this still counts; the reported width
    // is the box's 6.
    flat.bounds = math::Rectangle(-3, 0, 6, 0);
    Vector3D point;
    float width = 0;
    EXPECT_TRUE(flat.ripplePoint(point, width));
    EXPECT_EQ(width, 6.0f);
}

TEST_F(ObjectTest, SkeletonSpaceUndoesTheDrawingFrame) {
    // The camera is pinned so the projections below are repeatable.
    fixCamera(island->camera());
    TestObject object;
    object.setPosition(Vector3D(30, 10, -50));
    const math::Vector2D at = island->camera().project(object.position());
    const math::Vector2D scale = island->perspectiveScale(object.position());
    ASSERT_GT(scale.x, 0.1f) << "the object is drawn larger than the least scale";
    // Each facing and each angle must come back to (4, 7), so toSkeletonSpace undoes mirroring,
    // rotation and perspective scale together.
    for (std::int32_t facing : {island::Object::RIGHT, island::Object::LEFT}) {
        for (float degrees : {0.0f, 35.0f, -120.0f}) {
            object.setOrientation(facing);
            object.setRotation(degrees);
            // The drawing frame carries (4, 7) to this corner of a zero-sized rectangle.
            const math::Rectangle drawn = object.localRectangle(4, 7, 0, 0);
            // Places that point on screen as the island draws it: the projected position plus the
            // local offset times the perspective scale.
            const math::Vector2D screen(at.x + drawn.m_x * scale.x, at.y + drawn.m_y * scale.y);
            math::Vector2D back;
            ASSERT_TRUE(object.toSkeletonSpace(screen, back));
            EXPECT_NEAR(back.x, 4, 1e-2) << facing << " " << degrees;
            EXPECT_NEAR(back.y, 7, 1e-2) << facing << " " << degrees;
        }
    }
}

TEST_F(ObjectTest, GroundPointUnderTheMouseLiesInThePlaneThroughTheObject) {
    fixCamera(island->camera());
    TestObject object;
    object.setPosition(Vector3D(30, 10, -50));
    // Each target lies in the plane z -50 through the object, and the third is the object's own
    // position. Projecting a target and taking the ground point under it must return the target,
    // within 0.05 on x and y.
    for (const Vector3D& target : {Vector3D(80, 40, -50), Vector3D(-120, -35, -50), Vector3D(30, 10, -50)}) {
        const Vector3D under = object.groundPointUnder(island->camera().project(target));
        EXPECT_NEAR(under.x, target.x, 0.05f);
        EXPECT_NEAR(under.y, target.y, 0.05f);
        EXPECT_NEAR(under.z, -50, 1e-3);
    }
    // A plane behind the camera is not met: the object's own position.
    object.setPosition(Vector3D(10, 20, 800));
    // The fallback is compared exactly: it is the stored position, not a computed point.
    EXPECT_EQ(object.groundPointUnder(math::Vector2D(100, 100)), Vector3D(10, 20, 800));
}

TEST_F(ObjectTest, TheSkeletonComesFromTheDatabaseByName) {
    // Puts a skeleton named crab, with nodes claw and eye, into the fixture's database under
    // dir.path(). Setting the name then resolves it.
    addSkeleton(*database, dir.path(), u"crab", {u"claw", u"eye"});
    TestObject object;
    EXPECT_EQ(object.skeleton(), nullptr) << "no name, no skeleton";
    object.setSkeleton(Symbol(u"crab"));
    animation::Skeleton* skeleton = object.skeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->name(), Symbol(u"crab"));
    EXPECT_NE(skeleton->node(Symbol(u"claw")), nullptr);
    EXPECT_NE(skeleton->node(Symbol(u"eye")), nullptr);
}

TEST_F(ObjectTest, IslandBoundsComeFromTheAnimalArea) {
    TestObject object;
    // 150 passes and 250 fails against extents of 200, so the extents reach out from the centre
    // rather than giving the full width.
    object.setPosition(Vector3D(150, 0, -150));
    EXPECT_TRUE(object.isInsideIslandBounds());
    object.setPosition(Vector3D(250, 0, -150));
    EXPECT_FALSE(object.isInsideIslandBounds());
}

}  // namespace
