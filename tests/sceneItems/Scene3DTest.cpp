// 3D scenes and their billboard, skeleton and particle-system items: the
// factory, the base keys, the scene clock, the item's placement on the canvas
// and what it pushes, depth sorting, hit tests and the screen mappings.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "math/MatrixStack.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "sceneItems/Scene2DTesting.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DItem.h"
#include "video/Camera.h"

namespace {

using namespace scene2d_testing;

// Particle services that make real (empty) systems, so that an item may
// restart them, and count the steps and drawings each one is given.
class CountingParticles : public game::ParticleSystemServices {
public:
    // Builds a real system from one shared default definition, placed at the origin, and remembers
    // the name it was asked for so that definitionName can answer later.
    ParticleSystem* create(Database*, Symbol name) override {
        auto* system = new ParticleSystem(m_definition, math::Vector3D(0, 0, 0), 0.0f);
        names[system] = name;
        return system;
    }
    // Deletes a system that create allocated.
    void destroy(ParticleSystem* system) override { delete system; }
    // at() throws for a system this service did not make. The const_cast only lets the const
    // reference serve as a key for the map's non-const pointers.
    Symbol definitionName(const ParticleSystem& system) override {
        return names.at(const_cast<ParticleSystem*>(&system));
    }
    // Counts one step per call; a system's first lookup through operator[] starts its count at 0.
    void update(ParticleSystem& system, float) override { ++steps[&system]; }
    void render(ParticleSystem& system, video::Canvas&) override { ++renders[&system]; }

    std::map<ParticleSystem*, Symbol> names;
    std::map<ParticleSystem*, int> steps;
    std::map<ParticleSystem*, int> renders;

private:
    // The default definition that every system made here is built from.
    ParticleSystemDefinition m_definition;
};

// An item that writes what the scene asks of it and is hit within a square of
// side 2 about its origin.
class ProbeItem : public video::Scene3DItem {
public:
    // The log belongs to the fixture; each probe appends its name and the call it received.
    ProbeItem(video::Scene3D* scene, std::vector<std::string>* log, const char* name)
        : Scene3DItem(scene), m_log(log), m_name(name) {}
    Symbol typeName() const override { return Symbol(u"probe"); }
    // std::to_string prints six decimals, so the log reads "1.000000".
    void setTime(float time) override { m_log->push_back(m_name + " setTime " + std::to_string(time)); }
    void advance(float step) override { m_log->push_back(m_name + " advance " + std::to_string(step)); }
    math::Rectangle localBounds() const override { return math::Rectangle(-1, -1, 2, 2); }
    // The colour is set to mid grey on every call, hit or miss. A point is a hit when it lies
    // inside the closed square from -1 to 1.
    bool hitTest(const math::Vector2D& p, const math::Bounds2D*, Color& color) override {
        color = Color(0.5f, 0.5f, 0.5f, 1.0f);
        return p.x >= -1 && p.x <= 1 && p.y >= -1 && p.y <= 1;
    }
    // Lets the fixture place the probe through setPosition.
    void moveTo(const math::Vector3D& at) { setPosition(at); }
    const std::string& name() const { return m_name; }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// Each test gets counting particle services and a scene of its own, plus a log that probes write
// to.
class Scene3DTest : public Scene2DFixture {
protected:
    // The services are handed over to install, and the fixture keeps only a raw pointer to them
    // for reading the counts.
    void SetUp() override {
        Scene2DFixture::SetUp();
        auto services = std::make_unique<CountingParticles>();
        particles = services.get();
        game::installParticleSystemServices(std::move(services));
    }
    // The scene is cleared while the counting services are still installed, and only then are the
    // services removed.
    void TearDown() override {
        scene.clear();
        game::installParticleSystemServices(nullptr);
        Scene2DFixture::TearDown();
    }
    video::Scene3DItem* item(const std::string& form) {
        video::Scene3DItem* made = video::createScene3DItem(dictionary(form), &scene);
        scene.add(made);
        return made;
    }
    ProbeItem* probe(const char* name, const math::Vector3D& at) {
        auto* made = new ProbeItem(&scene, &log, name);
        made->moveTo(at);
        scene.add(made);
        return made;
    }
    // Looks a system up by the item's current particle system; a system that was never stepped
    // counts as 0.
    int steps(video::Scene3DItem* particleItem) {
        return particles->steps[particleItem->asParticleSystem()->particleSystem()];
    }
    int renders(video::Scene3DItem* particleItem) {
        return particles->renders[particleItem->asParticleSystem()->particleSystem()];
    }

    CountingParticles* particles = nullptr;
    video::Scene3D scene;
    std::vector<std::string> log;
};

// An empty form makes a billboard. For each type, exactly the matching as*() view is non-null, and
// every item starts with the tag 'default'.
TEST_F(Scene3DTest, TheFactoryMakesItemsByTypeAndReadsTheBaseKeys) {
    struct Case {
        const char* form;
        const char* typeName;
    };
    const Case cases[] = {
        {"( )", "billboard"},
        {"( type: 'billboard' )", "billboard"},
        {"( type: 'skeleton' skeleton: 'crab' )", "skeleton"},
        {"( type: 'particleSystem' particleSystem: 'smoke' )", "particleSystem"},
        {"( type: 'caustics' )", "caustics"},
        {"( type: 'character' )", "character"},
        {"( type: 'octopus' )", "octopus"},
        {"( type: 'snake' )", "snake"},
        {"( type: 'school' )", "school"},
        {"( type: 'wind' )", "wind"},
    };
    for (const Case& c : cases) {
        video::Scene3DItem* made = item(c.form);
        ASSERT_NE(made, nullptr) << c.form;
        EXPECT_EQ(made->typeName().toString().toUtf8(), c.typeName) << c.form;
        EXPECT_EQ(made->asBillboard() != nullptr, made->typeName() == Symbol(u"billboard")) << c.form;
        EXPECT_EQ(made->asSkeleton() != nullptr, made->typeName() == Symbol(u"skeleton")) << c.form;
        EXPECT_EQ(made->asParticleSystem() != nullptr, made->typeName() == Symbol(u"particleSystem")) << c.form;
        EXPECT_EQ(made->asCharacter() != nullptr, made->typeName() == Symbol(u"character")) << c.form;
        EXPECT_EQ(made->asCaustics() != nullptr, made->typeName() == Symbol(u"caustics")) << c.form;
        EXPECT_EQ(made->asOctopus() != nullptr, made->typeName() == Symbol(u"octopus")) << c.form;
        EXPECT_EQ(made->asSnake() != nullptr, made->typeName() == Symbol(u"snake")) << c.form;
        EXPECT_EQ(made->asSchool() != nullptr, made->typeName() == Symbol(u"school")) << c.form;
        EXPECT_EQ(made->asWind() != nullptr, made->typeName() == Symbol(u"wind")) << c.form;
        EXPECT_EQ(made->tag(), Symbol(u"default"));
    }
    // An unknown type makes nothing.
    EXPECT_EQ(video::createScene3DItem(dictionary("( type: 'volcano' )"), &scene), nullptr);

    // Booleans are read from the strings 'true' and 'false'.
    video::Scene3DItem* read = item("( tag: 'ground' translation: [ 1 2 3 ] rotation: 30 scale: [ 2 4 ] "
                                    "color: [ 1 0 0 0.5 ] perspectiveScale: 'false' snapToPixel: 'true' "
                                    "depthTestOverride: 'true' )");
    EXPECT_EQ(read->tag(), Symbol(u"ground"));
    EXPECT_EQ(read->position(), math::Vector3D(1, 2, 3));
    EXPECT_EQ(read->rotation(), 30.0f);
    EXPECT_EQ(read->scale(), math::Vector2D(2, 4));
    EXPECT_EQ(read->color(), Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(read->perspectiveScale());
    EXPECT_TRUE(read->snapToPixel());
    EXPECT_TRUE(read->depthTestOverride());
}

TEST_F(Scene3DTest, TheSceneReadsAppendsAndKeepsItsRenderScaleThroughAClear) {
    item("( tag: 'old' )");
    // read appends the new items after those the scene already holds. The 7 in the list is not a
    // dictionary and adds no item, so the scene holds 1 + 2 = 3 items.
    scene.read(dictionary("( items: [ ( tag: 'a' ) 7 ( type: 'skeleton' tag: 'b' ) ] renderScale: 2 )"));
    ASSERT_EQ(scene.itemCount(), 3u);
    EXPECT_EQ(scene.item(0)->tag(), Symbol(u"old"));
    EXPECT_EQ(scene.item(1)->tag(), Symbol(u"a"));
    EXPECT_EQ(scene.item(2)->tag(), Symbol(u"b"));
    EXPECT_EQ(scene.renderScale(), 2.0f);

    // This billboard lives on the stack and was never added, so removing it leaves the scene
    // unchanged.
    video::Scene3DBillboard stranger(&scene);
    scene.removeItem(&stranger);
    EXPECT_EQ(scene.itemCount(), 3u);
    // Removing the middle item moves the later one down to index 1.
    scene.removeItem(scene.item(1));
    ASSERT_EQ(scene.itemCount(), 2u);
    EXPECT_EQ(scene.item(1)->tag(), Symbol(u"b"));

    // clear drops the items and sets the time back to 0, but the render scale of 2 survives it.
    scene.update(1.5f);
    scene.clear();
    EXPECT_EQ(scene.itemCount(), 0u);
    EXPECT_EQ(scene.time(), 0.0f);
    EXPECT_EQ(scene.renderScale(), 2.0f);
}

// setTime calls setTime on every item in the order they were added, with no advance. update(0.5)
// from time 1 moves the scene to 1.5 and calls setTime and then advance on each item in turn.
TEST_F(Scene3DTest, UpdateGivesEachItemTheNewTimeThenTheStepAndSetTimeDoesNotStep) {
    probe("a", math::Vector3D(0, 0, 0));
    probe("b", math::Vector3D(0, 0, 0));
    scene.setTime(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a setTime 1.000000", "b setTime 1.000000"}));
    log.clear();
    scene.update(0.5f);
    EXPECT_EQ(scene.time(), 1.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a setTime 1.500000", "a advance 0.500000", "b setTime 1.500000",
                                             "b advance 0.500000"}));
}

// The skeleton time is the scene time plus the offset, so it is 2 at time 0 and 0 + 1 + 2 = 3
// after an update of 1. After resetTimes the skeleton time is 2 again.
TEST_F(Scene3DTest, ASkeletonItemPlaysAtTheSceneTimePlusItsOffset) {
    video::Scene3DItem* crab = item("( type: 'skeleton' skeleton: 'crab' animationOffset: 2 )");
    EXPECT_EQ(crab->asSkeleton()->time(), 2.0f);
    scene.update(1.0f);
    crab->render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(skeletons->drawn.empty()) << "only the main pass draws";
    crab->render3D(canvas, Symbol::empty());
    ASSERT_EQ(skeletons->drawn.size(), 1u);
    // The record starts with the name and the time, so "t=3 a" shows a time of exactly 3 followed
    // by " at=".
    EXPECT_EQ(skeletons->drawn[0].substr(0, 10), "crab t=3 a");
    scene.resetTimes();
    EXPECT_EQ(crab->asSkeleton()->time(), 2.0f);
}

TEST_F(Scene3DTest, AnItemIsPlacedAtItsTranslationTurnedAndScaledByTheRenderScale) {
    // The render scale multiplies every item's axes: an unrotated, unscaled crab gets x = (2, 0)
    // and y = (0, 2).
    scene.setRenderScale(2.0f);
    item("( type: 'skeleton' skeleton: 'crab' translation: [ 10 20 0 ] )");
    item("( type: 'skeleton' skeleton: 'eel' translation: [ 10 20 0 ] rotation: 90 scale: [ 1 3 ] "
         "color: [ 1 0.5 1 1 ] )");
    // renderAll draws the items in the order they were added here. Eel: x = 2 * 1 = 2 and y = 2 *
    // 3 = 6 before the turn, which makes x (0, -2) and y (6, 0).
    scene.renderAll(canvas, Symbol::empty());
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    EXPECT_EQ(skeletons->drawn[0], "crab t=0 at=(10,20) x=(2,0) y=(0,2) rgba=(1,1,1,1)");
    // A turn about (0, 0, -1): x goes to -y.
    EXPECT_EQ(skeletons->drawn[1], "eel t=0 at=(10,20) x=(0,-2) y=(6,0) rgba=(1,0.5,1,1)");
}

// With a view camera set, beginRender pushes one world matrix for each case. It pushes a colour
// only when the item was given a colour. The depth-test override follows the item's key, and
// endRender undoes all of it.
TEST_F(Scene3DTest, BeginAndEndRenderPushAndPopTheSameThingsWithAViewCamera) {
    video::Camera view;
    view.setPosition(math::Vector3D(0, 0, 100));
    canvas.setViewCamera(&view);
    struct Case {
        const char* form;
        unsigned colors;
        bool depthOverride;
    };
    const Case cases[] = {
        {"( )", 0, false},
        {"( color: [ 1 0 0 1 ] depthTestOverride: 'true' )", 1, true},
        {"( color: [ 1 0 0 1 ] snapToPixel: 'true' perspectiveScale: 'false' )", 1, false},
    };
    for (const Case& c : cases) {
        video::Scene3DItem* made = item(c.form);
        made->setLightColor(1, 1, 1, 1);
        // The sizes are taken before each call, so whatever the canvas already holds does not
        // affect the counts.
        const unsigned matrices = canvas.matrixStack(video::Canvas::WORLD).size();
        const unsigned colors = canvas.colorStackSize();
        made->beginRender(canvas);
        EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), matrices + 1) << c.form;
        EXPECT_EQ(canvas.colorStackSize(), colors + c.colors) << c.form;
        EXPECT_EQ(canvas.hasDepthTestOverride(), c.depthOverride) << c.form;
        made->endRender(canvas);
        EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), matrices) << c.form;
        EXPECT_EQ(canvas.colorStackSize(), colors) << c.form;
        EXPECT_FALSE(canvas.hasDepthTestOverride()) << c.form;

        // A light colour other than white makes beginRender push one more colour, and endRender
        // pops that one as well.
        made->setLightColor(0.5f, 0.5f, 0.5f, 1);
        made->beginRender(canvas);
        EXPECT_EQ(canvas.colorStackSize(), colors + c.colors + 1) << c.form;
        made->endRender(canvas);
        EXPECT_EQ(canvas.colorStackSize(), colors) << c.form;
    }
    canvas.clearViewCamera();
}

// The list comes out farthest first: far at depth 50, then the two at depth 10. Of those two,
// near2 was added later and comes first. No probe has the tag 'ground', so that pass lists
// nothing.
TEST_F(Scene3DTest, RenderSortsByDepthKeepingEqualDepthsLaterFirstAndFiltersByTag) {
    video::Camera camera;   // at the origin, looking down -z
    ProbeItem* near1 = probe("near1", math::Vector3D(0, 0, -10));
    ProbeItem* far = probe("far", math::Vector3D(0, 0, -50));
    ProbeItem* near2 = probe("near2", math::Vector3D(5, 0, -10));
    video::Renderable3DList list;
    scene.render(list, camera, Symbol(u"default"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.get(0), far);
    EXPECT_EQ(list.get(1), near2);
    EXPECT_EQ(list.get(2), near1);
    list.clear();
    scene.render(list, camera, Symbol(u"ground"));
    EXPECT_EQ(list.size(), 0u);
    // deallocate releases the list's storage at the end of the test, after clear has emptied it.
    list.deallocate();
}

// Both 'near' and 'far' lie under the projected centre, and the nearer one is returned with the
// colour its hitTest wrote. The tag 'ground' matches no item, and the point (1, 1) hits nothing.
TEST_F(Scene3DTest, TheHitTestPicksTheNearestItemUnderThePoint) {
    video::Camera camera;
    probe("far", math::Vector3D(0, 0, -50));
    ProbeItem* nearItem = probe("near", math::Vector3D(0, 0, -10));
    probe("aside", math::Vector3D(30, 0, -10));
    const math::Vector2D centre = camera.project(math::Vector3D(0, 0, -10));
    Color color(0, 0, 0, 0);
    EXPECT_EQ(scene.hitTest(camera, centre, color), nearItem);
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(scene.hitTest(camera, centre, color, Symbol(u"ground")), nullptr);
    EXPECT_EQ(scene.hitTest(camera, math::Vector2D(1, 1), color), nullptr);
}

TEST_F(Scene3DTest, ScreenToLocalInvertsLocalToScreen) {
    // A camera turned 20 degrees about y and moved away from the origin, together with a render
    // scale of 1.5, checks the round trip away from the trivial case.
    video::Camera camera;
    camera.setRotation(math::Vector3D(0, 1, 0), 20.0f);
    camera.setPosition(math::Vector3D(3, 1, 40));
    scene.setRenderScale(1.5f);
    video::Scene3DItem* made = item("( translation: [ 2 -1 -20 ] rotation: 30 scale: [ 2 3 ] )");
    const math::Vector2D points[] = {{0, 0}, {1, 0}, {0, 1}, {-2.5f, 4}};
    for (const math::Vector2D& p : points) {
        const math::Vector2D screen = made->localToScreen(camera, p);
        const math::Vector2D back = made->screenToLocal(camera, screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f) << p.x << "," << p.y;
        EXPECT_NEAR(back.y, p.y, 1e-3f) << p.x << "," << p.y;
    }
}

// preUpdate seconds run as steps of 1/30 s: 0.1 gives 3 and 1 gives 30. The expected count for 2
// is 61, not 60. From 100 upwards the count stops at 300, which is ten seconds.
TEST_F(Scene3DTest, PreUpdateRunsTheSystemAheadInThirtiethsOfASecond) {
    struct Case {
        const char* preUpdate;
        int steps;
    };
    // At most ten seconds of steps, however far ahead the data asks (a float
    // sum stops growing long before 10^30).
    const Case cases[] = {{"0.1", 3}, {"1", 30}, {"2", 61}, {"0", 0}, {"100", 300}, {"1000000000000000000000000000000", 300}};
    // Each case makes a fresh item, and then reads the same preUpdate into it a second time.
    for (const Case& c : cases) {
        video::Scene3DItem* made =
            item(std::string("( type: 'particleSystem' particleSystem: 'smoke' preUpdate: ") + c.preUpdate + " )");
        EXPECT_EQ(steps(made), c.steps) << c.preUpdate;
        made->read(dictionary(std::string("( preUpdate: ") + c.preUpdate + " )"));
        EXPECT_EQ(steps(made), c.steps) << "the same value again runs nothing: " << c.preUpdate;
    }
}

// Before the delay of 2 seconds nothing is drawn. Exactly at 2 the system is drawn but not yet
// stepped. At 2.5 it has had its first step and its second drawing.
TEST_F(Scene3DTest, AParticleItemWaitsForItsStartDelay) {
    video::Scene3DItem* made = item("( type: 'particleSystem' particleSystem: 'smoke' startDelay: 2 )");
    struct Case {
        float time;
        int steps;
        int renders;
    };
    const Case cases[] = {{1.0f, 0, 0}, {2.0f, 0, 1}, {2.5f, 1, 2}};
    for (const Case& c : cases) {
        // Each update moves the scene to the case's absolute time, so the steps are 1, 1 and 0.5.
        // The counts build up over the cases.
        scene.update(c.time - scene.time());
        scene.renderAll(canvas, Symbol::empty());
        EXPECT_EQ(steps(made), c.steps) << c.time;
        EXPECT_EQ(renders(made), c.renders) << c.time;
    }
    // The same name again keeps the running system.
    ParticleSystem* running = made->asParticleSystem()->particleSystem();
    // Reading the same system name again does not restart the system, so the pointer is unchanged.
    made->read(dictionary("( particleSystem: 'smoke' )"));
    EXPECT_EQ(made->asParticleSystem()->particleSystem(), running);
}

// 'shell' is a 20 by 20 picture, so its centre hits with alpha 1 and (100, 100) misses. 'glass' is
// built on pixels whose alpha is 0, so even its centre misses.
TEST_F(Scene3DTest, ABillboardItemIsHitOnlyWhereItsPictureShows) {
    addPicture(u"shell", 20, 20);
    billboards()->add(Symbol(u"glass"), new Billboard2D(new TextureSimple(database, Symbol(u"glassTexture"),
        std::make_unique<surface::Surface>(plain(16, 16, 200, 100, 50, 0, surface::RGBA8888)))));
    manager()->add(billboards()->billboard(Symbol(u"glass"))->texture());
    video::Scene3DItem* shell = item("( billboard: ( prototype: 'shell' ) )");
    video::Scene3DItem* glass = item("( billboard: ( prototype: 'glass' size: [ 20 20 ] ) )");
    ASSERT_NE(shell->asBillboard()->billboard(), nullptr);
    EXPECT_GT(shell->localBounds().m_w, 0.0f);
    Color color(0, 0, 0, 0);
    EXPECT_TRUE(shell->hitTest(math::Vector2D(0, 0), nullptr, color));
    EXPECT_EQ(color.m_a, 1.0f);
    EXPECT_FALSE(shell->hitTest(math::Vector2D(100, 100), nullptr, color));
    EXPECT_FALSE(glass->hitTest(math::Vector2D(0, 0), nullptr, color)) << "fully transparent";

    // A billboard item with no picture has zero-width bounds and is not hit. When bounds are
    // passed to hitTest, the point is tested against them instead, so the origin hits.
    video::Scene3DItem* empty = item("( )");
    EXPECT_EQ(empty->localBounds().m_w, 0.0f);
    EXPECT_FALSE(empty->hitTest(math::Vector2D(0, 0), nullptr, color));
    const math::Rectangle square(-1, -1, 2, 2);
    EXPECT_TRUE(empty->hitTest(math::Vector2D(0, 0), &square, color));
}

}  // namespace
