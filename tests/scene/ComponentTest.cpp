/*
 * Tests for scene components: how the factory reads them from script dictionaries, how they write
 * back, clone and join a tree object, and how the owner's update, render and physics passes reach
 * them. Mesh, skeleton and particle-system components hold opaque pointers handed out by installed
 * services. The fixture installs fakes that cast those pointers to their own records, log each
 * render into drawn() and count live meshes and systems. SetUp installs the fakes before any
 * component exists and hangs an owner tree object in the world's graph. TearDown lets the world
 * delete that owner, checks every fake mesh and system was released, then uninstalls the services.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "math/WorldGeometry.h"
#include "physics/Box.h"
#include "physics/Sphere.h"
#include "scene/BillboardComponent.h"
#include "scene/Component.h"
#include "scene/ComponentFactory.h"
#include "scene/ComponentServices.h"
#include "scene/Graph.h"
#include "scene/MeshComponent.h"
#include "scene/ParticleSystemComponent.h"
#include "scene/SceneTesting.h"
#include "scene/SkeletonComponent.h"
#include "scene/TreeObject.h"
#include "scene/WorldGeometryComponent.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;
using scene_test::logOf;

// ---- stand-ins for meshes, skeletons and particle systems ----------------------------------------
// The components hold opaque pointers; these services hand out pointers to
// their own records and answer for them.

std::vector<std::string>& drawn() {
    // A function-local static, so every fake service appends to one ordered log; SetUp clears it
    // for each test.
    static std::vector<std::string> log;
    return log;
}

// The world position the canvas's world matrix gives the origin, as "x y z".
std::string placeOf(video::Canvas& canvas) {
    // Shows where the current world matrix puts the origin, which tells both where something was
    // drawn and whether the matrix was restored afterwards.
    const Vector3D p = canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D());
    char text[64];
    std::snprintf(text, sizeof(text), "%g %g %g", p.x, p.y, p.z);
    return text;
}

// The record that a fake mesh pointer really points at: the definition name it was made from and
// its settings.
struct FakeMesh {
    std::string definition;
    game::MeshSettings settings;
};

class FakeMeshes : public game::MeshServices {
public:
    // These convert between the service's opaque mesh type and the record; the pointer is never a
    // real mesh, only a FakeMesh passed through reinterpret_cast.
    static FakeMesh* of(const mesh::Mesh& mesh) {
        return reinterpret_cast<FakeMesh*>(const_cast<mesh::Mesh*>(&mesh));
    }
    static mesh::Mesh* handle(FakeMesh* mesh) { return reinterpret_cast<mesh::Mesh*>(mesh); }

    mesh::Mesh* createMesh(Database*, Symbol name) override {
        // The name missing makes creation fail, so tests can see how a component copes with a null
        // mesh.
        if (name == Symbol(u"missing")) return nullptr;
        ++live;
        return handle(new FakeMesh{scene_test::text(name), {}});
    }
    mesh::Mesh* copyMesh(const mesh::Mesh& mesh) override {
        ++live;
        // The record is copied, so a cloned component gets a separate mesh with the same
        // definition and settings.
        return handle(new FakeMesh(*of(mesh)));
    }
    void deleteMesh(mesh::Mesh* mesh) override {
        --live;
        delete of(*mesh);
    }
    Symbol definitionName(const mesh::Mesh& mesh) override {
        return Symbol(string::fromUtf8(of(mesh)->definition).text());
    }
    game::MeshSettings settings(const mesh::Mesh& mesh) override { return of(mesh)->settings; }
    void setSettings(mesh::Mesh& mesh, const game::MeshSettings& settings) override { of(mesh)->settings = settings; }
    // The radius is 2.5 for boulder and 1 for every other definition.
    float radius(const mesh::Mesh& mesh) override { return of(mesh)->definition == "boulder" ? 2.5f : 1.0f; }
    void render(mesh::Mesh& mesh, video::Canvas& canvas) override {
        drawn().push_back("mesh " + of(mesh)->definition + " at " + placeOf(canvas));
    }
    // Meshes created minus meshes deleted; TearDown expects zero.
    static inline int live = 0;
};

struct FakeSkeleton {
    std::string name;
};

class FakeSkeletons : public game::SkeletonServices {
public:
    animation::Skeleton* skeleton(Database*, Symbol name) override {
        const std::string key = scene_test::text(name);
        auto found = kept.find(key);
        // Keeps one record per name, so the same name always gives the same pointer. This is why
        // reread and cloned skeleton components compare equal to the original's skeleton.
        if (found == kept.end()) found = kept.emplace(key, std::make_unique<FakeSkeleton>(FakeSkeleton{key})).first;
        return reinterpret_cast<animation::Skeleton*>(found->second.get());
    }
    Symbol name(const animation::Skeleton& skeleton) override {
        return Symbol(string::fromUtf8(of(skeleton)->name).text());
    }
    void render(animation::Skeleton& skeleton, float time, video::Canvas& canvas) override {
        // The log line carries the name, the time passed in, whether a depth-test override is on
        // and where (1, 0, 0) lands, whose x reveals the world translation's x.
        const Vector3D x = canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D(1.0f, 0.0f, 0.0f));
        char text[96];
        std::snprintf(text, sizeof(text), "skeleton %s t=%g depthTest=%d x=%g", of(skeleton)->name.c_str(), time,
                      canvas.hasDepthTestOverride() && canvas.depthTestOverride() ? 1 : 0, x.x);
        drawn().push_back(text);
    }
    static FakeSkeleton* of(const animation::Skeleton& skeleton) {
        return reinterpret_cast<FakeSkeleton*>(const_cast<animation::Skeleton*>(&skeleton));
    }
    // The service owns the records, and it has no delete call.
    std::map<std::string, std::unique_ptr<FakeSkeleton>> kept;
};

struct FakeSystem {
    std::string definition;
    // Grows by every step passed to update, which shows whether the system was updated at all.
    float age = 0.0f;
};

class FakeSystems : public game::ParticleSystemServices {
public:
    static FakeSystem* of(const ParticleSystem& system) {
        return reinterpret_cast<FakeSystem*>(const_cast<ParticleSystem*>(&system));
    }
    static ParticleSystem* handle(FakeSystem* system) { return reinterpret_cast<ParticleSystem*>(system); }

    ParticleSystem* create(Database*, Symbol name) override {
        ++live;
        return handle(new FakeSystem{scene_test::text(name)});
    }
    ParticleSystem* createLike(const ParticleSystem& system) override {
        ++live;
        // Only the definition is copied, so the new system's age starts at zero.
        return handle(new FakeSystem{of(system)->definition});
    }
    void destroy(ParticleSystem* system) override {
        --live;
        delete of(*system);
    }
    Symbol definitionName(const ParticleSystem& system) override {
        return Symbol(string::fromUtf8(of(system)->definition).text());
    }
    void update(ParticleSystem& system, float step) override { of(system)->age += step; }
    void render(ParticleSystem& system, video::Canvas& canvas) override {
        drawn().push_back("particles " + of(system)->definition +
                          (canvas.hasDepthTestOverride() && canvas.depthTestOverride() ? " depthTest" : ""));
    }
    static inline int live = 0;
};

class ComponentTest : public scene_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Installed before anything is created, since components use the services while being
        // read: a missing mesh already fails during reading.
        game::installMeshServices(std::make_unique<FakeMeshes>());
        game::installSkeletonServices(std::make_unique<FakeSkeletons>());
        game::installParticleSystemServices(std::make_unique<FakeSystems>());
        drawn().clear();
        FakeMeshes::live = 0;
        FakeSystems::live = 0;
        // The world's graph takes the owner; the fixture keeps only a plain pointer to it.
        owner = new game::TreeObject(world);
        world->graph()->addChild(owner);
    }
    void TearDown() override {
        // The base TearDown runs first, so the world has deleted the owner and its components
        // before the live counts are checked.
        SceneTest::TearDown();   // the world deletes the tree and its components
        EXPECT_EQ(FakeMeshes::live, 0);
        EXPECT_EQ(FakeSystems::live, 0);
        game::installMeshServices(nullptr);
        game::installSkeletonServices(nullptr);
        game::installParticleSystemServices(nullptr);
    }

    game::Component* component(const char16_t* text) {
        // Reads with a null database. The owner is passed in but the component is not added to it,
        // so the caller owns the result.
        return game::ComponentFactory::instance().create(nullptr, owner, scene_test::scriptDictionary(text));
    }
    // A component of the text, kept by the owner.
    game::Component* added(const char16_t* text) {
        game::Component* made = component(text);
        // A null result is returned as it is, without being added.
        if (made) owner->addComponent(made);
        return made;
    }
    static std::string written(const game::Component& component) {
        bang::Dictionary out;
        component.write(out);
        return bang::Token(out).toDisplayString().toUtf8();
    }

    game::TreeObject* owner = nullptr;
};

// ---- reading and writing -------------------------------------------------------------------------

TEST_F(ComponentTest, WrittenFormsReadBackToTheSameComponent) {
    struct Case {
        const char16_t* text;
        const char* form;
    };
    // Settings equal to their defaults (normal blend, cull and depth test on) are left out of the
    // written form. Other values are written, with blend as an executable name without quotes.
    // Settings with no mesh to hold them are dropped, as with no meshName or the failing name
    // missing.
    const Case cases[] = {
        {u"( class: 'mesh' meshName: 'rock' )", "(class: 'mesh' meshName: 'rock')"},
        {u"( class: 'mesh' meshName: 'rock' blend: 'normal' cull: 'true' depthTest: 'true' )",
         "(class: 'mesh' meshName: 'rock')"},
        // Only "blend" is written as an executable name.
        {u"( class: 'mesh' meshName: 'rock' blend: 'additive' cull: 'false' depthTest: 'false' )",
         "(blend: additive class: 'mesh' cull: 'false' depthTest: 'false' meshName: 'rock')"},
        {u"( class: 'mesh' cull: 'false' )", "(class: 'mesh')"},   // no mesh to take the setting
        {u"( class: 'mesh' meshName: 'missing' )", "(class: 'mesh')"},
        {u"( class: 'skeleton' skeleton: 'monkey' )", "(class: 'skeleton' skeleton: 'monkey')"},
        {u"( class: 'particleSystem' particleSystem: 'smoke' )",
         "(class: 'particleSystem' particleSystem: 'smoke')"},
        {u"( class: 'worldGeometry' type: 'sphere' radius: 2 )",
         "(center: [0 0 0] class: 'worldGeometry' radius: 2 type: 'sphere')"},
        {u"( class: 'mesh' name: 'trunk' meshName: 'bark' transform: ( translation: [ 0 1 0 ] )"
         u"  children: [ ( class: 'particleSystem' particleSystem: 'leaves' ) ] )",
         "(children: [(class: 'particleSystem' particleSystem: 'leaves')] class: 'mesh' meshName: 'bark' "
         "name: 'trunk' transform: (axis: [0 1 0] translation: [0 1 0]))"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<game::Component> made(component(c.text));
        ASSERT_NE(made, nullptr) << scene_test::text(Symbol(c.text));
        const std::string form = written(*made);
        EXPECT_EQ(form, c.form);
        bang::Dictionary out;
        made->write(out);
        // Rereading the written dictionary must give a component that writes the same text again.
        std::unique_ptr<game::Component> again(game::ComponentFactory::instance().create(nullptr, owner, out));
        ASSERT_NE(again, nullptr) << form;
        EXPECT_EQ(written(*again), form);
    }
}

TEST_F(ComponentTest, ABillboardIsAlwaysWrittenAndFaceCameraOnlyWhenSet) {
    struct Case {
        const char16_t* text;
        bool faceCamera;
    };
    const Case cases[] = {
        {u"( class: 'billboard' )", false},
        {u"( class: 'billboard' faceCamera: 'false' billboard: ( size: [ 2 4 ] ) )", false},
        {u"( class: 'billboard' faceCamera: 'true' billboard: ( size: [ 2 4 ] ) )", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<game::Component> made;
        // logOf captures the log lines that reading produces; this test does not look at them.
        logOf([&] { made.reset(component(c.text)); });
        bang::Dictionary out;
        made->write(out);
        ASSERT_NE(out.lookup(Symbol(u"billboard")), nullptr);
        EXPECT_EQ(out.lookup(Symbol(u"billboard"))->type(), bang::TYPE_DICT);
        EXPECT_EQ(out.lookup(Symbol(u"faceCamera")) != nullptr, c.faceCamera);
        std::unique_ptr<game::Component> again;
        logOf([&] { again.reset(game::ComponentFactory::instance().create(nullptr, owner, out)); });
        auto& back = static_cast<game::BillboardComponent&>(*again);
        EXPECT_EQ(back.facesCamera(), c.faceCamera);
        ASSERT_NE(back.billboard(), nullptr);
        // The first case reads no billboard entry, so the original has no billboard, and its
        // reread copy has one of zero size; the other cases keep size (2, 4).
        EXPECT_EQ(back.billboard()->size(), static_cast<game::BillboardComponent&>(*made).billboard()
                                                 ? math::Vector2D(2.0f, 4.0f)
                                                 : math::Vector2D());
    }
}

TEST_F(ComponentTest, ASkeletonLosesItsScaleOnTheWayThroughItsWrittenForm) {
    std::unique_ptr<game::Component> made(component(u"( class: 'skeleton' skeleton: 'monkey' scale: [ 2 3 ] )"));
    auto& skeleton = static_cast<game::SkeletonComponent&>(*made);
    EXPECT_EQ(skeleton.scale(), math::Vector2D(2.0f, 3.0f));
    bang::Dictionary out;
    skeleton.write(out);
    EXPECT_EQ(out.lookup(Symbol(u"scale")), nullptr);
    std::unique_ptr<game::Component> again(game::ComponentFactory::instance().create(nullptr, owner, out));
    auto& back = static_cast<game::SkeletonComponent&>(*again);
    // The scale is absent from the written form, so the reread takes the default (1, 1); the
    // skeleton pointer still matches because the fake keeps one record per name.
    EXPECT_EQ(back.scale(), math::Vector2D(1.0f, 1.0f));
    EXPECT_EQ(back.skeleton(), skeleton.skeleton());
}

TEST_F(ComponentTest, ASecondWorldGeometryReadKeepsTheShapeKind) {
    std::unique_ptr<game::Component> made(component(u"( class: 'worldGeometry' type: 'sphere' radius: 2 )"));
    auto& geometry = static_cast<game::WorldGeometryComponent&>(*made);
    physics::WorldGeometry* shape = geometry.shape();
    // A second read updates the existing shape: the type in it is ignored, and the sphere stays
    // and takes radius 5.
    geometry.read(nullptr, scene_test::scriptDictionary(u"( type: 'box' radius: 5 )"));
    EXPECT_EQ(geometry.shape(), shape);
    EXPECT_EQ(shape->typeName(), Symbol(u"sphere"));
    EXPECT_FLOAT_EQ(static_cast<physics::Sphere*>(shape)->sphere.radius, 5.0f);
    EXPECT_FLOAT_EQ(geometry.boundingRadius(), 5.0f);

    std::unique_ptr<game::Component> shapeless;
    const std::string log = logOf([&] { shapeless.reset(component(u"( class: 'worldGeometry' radius: 5 )")); });
    ASSERT_NE(shapeless, nullptr);
    // Without a type no shape is made; the component still exists, and exactly one line is logged.
    EXPECT_EQ(static_cast<game::WorldGeometryComponent&>(*shapeless).shape(), nullptr);
    EXPECT_EQ(scene_test::countLines(log), 1) << log;
}

TEST_F(ComponentTest, TheFactorySkipsUnknownKinds) {
    // An unknown class or no class at all gives no component and one log line each.
    for (const char16_t* text : {u"( class: 'light' )", u"( name: 'x' )"}) {
        game::Component* made = nullptr;
        const std::string log = logOf([&] { made = component(text); });
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(scene_test::countLines(log), 1) << log;
    }
    // A bad child is left out, the rest of the component stays.
    std::unique_ptr<game::Component> made;
    logOf([&] {
        made.reset(component(u"( class: 'mesh' children: [ ( class: 'nonsense' ) 4 ( class: 'skeleton' ) ] )"));
    });
    ASSERT_NE(made, nullptr);
    // Of the three children, the unknown class and the bare number 4 are skipped, leaving only the
    // skeleton.
    EXPECT_EQ(made->childCount(), 1u);
}

TEST_F(ComponentTest, TreeObjectsReadAndWriteTheirComponents) {
    game::TreeObject tree(world);
    tree.readComponents(nullptr, scene_test::scriptDictionary(
                                     u"( components: [ ( class: 'mesh' meshName: 'rock' name: 'body' )"
                                     u"  ( class: 'skeleton' skeleton: 'crab' children: [ ( class: 'mesh' name: 'claw' ) ] )"
                                     u"  'notAComponent' ] )"));
    // The bare string entry is not a component and is skipped, leaving two.
    ASSERT_EQ(tree.componentCount(), 2u);
    EXPECT_EQ(tree.componentAt(0)->owner(), &tree);
    // Nested children get the tree as owner too, and findComponent finds names at any depth.
    EXPECT_EQ(tree.componentAt(1)->childAt(0)->owner(), &tree);
    EXPECT_EQ(tree.findComponent(Symbol(u"claw")), tree.componentAt(1)->childAt(0));
    EXPECT_EQ(tree.findComponent(Symbol(u"body")), tree.componentAt(0));
    EXPECT_EQ(tree.findComponent(Symbol(u"tail")), nullptr);

    bang::Dictionary out;
    tree.writeComponents(out);
    game::TreeObject copy(world);
    copy.readComponents(nullptr, out);
    bang::Dictionary again;
    copy.writeComponents(again);
    // Writing, rereading and writing again gives the same text.
    EXPECT_EQ(bang::Token(again).toDisplayString().toUtf8(), bang::Token(out).toDisplayString().toUtf8());

    game::TreeObject empty(world);
    bang::Dictionary none;
    empty.writeComponents(none);
    // A tree without components writes no key at all.
    EXPECT_TRUE(none.isEmpty());
}

// ---- the passes -------------------------------------------------------------------------------------

TEST_F(ComponentTest, TheOwnersPassesReachOnlyEnabledComponentsButEveryoneConnects) {
    auto* skeleton = static_cast<game::SkeletonComponent*>(added(u"( class: 'skeleton' skeleton: 'crab' )"));
    auto* particles =
        static_cast<game::ParticleSystemComponent*>(added(u"( class: 'particleSystem' particleSystem: 'smoke' )"));
    auto* shape = static_cast<game::WorldGeometryComponent*>(
        added(u"( class: 'worldGeometry' type: 'sphere' radius: 4 )"));
    auto* body = static_cast<game::MeshComponent*>(added(u"( class: 'mesh' meshName: 'rock' )"));
    particles->setEnabled(false);
    shape->setEnabled(false);

    // A disabled shape still joins the physics and still counts for the radius.
    owner->connect();
    EXPECT_TRUE(world->physics().containsGeometry(shape->shape()));
    EXPECT_FLOAT_EQ(owner->boundingRadius(), 4.0f);
    // Skeletons and particle systems are never opaque, disabled or not.
    EXPECT_FALSE(owner->isOpaque());

    // Update skips disabled components: the skeleton's time adds up to 0.75, while the disabled
    // particle system stays at age 0.
    owner->update(0.5f);
    owner->update(0.25f);
    EXPECT_FLOAT_EQ(skeleton->time(), 0.75f);
    EXPECT_FLOAT_EQ(FakeSystems::of(*particles->system())->age, 0.0f);
    particles->setEnabled(true);
    owner->update(0.5f);
    EXPECT_FLOAT_EQ(FakeSystems::of(*particles->system())->age, 0.5f);

    video_testing::RecordingCanvas canvas;
    owner->transform().setTranslation(Vector3D(5.0f, 0.0f, 0.0f));
    body->transform().setTranslation(Vector3D(0.0f, 1.0f, 0.0f));
    particles->setEnabled(false);
    // The graph's render draws only the enabled components, in the logged order. First the
    // skeleton at t = 1.25 (0.75 + 0.5), with depth test forced on and (1, 0, 0) carried to x = 6
    // by the owner's (5, 0, 0). Then the mesh at the owner's place plus its own (0, 1, 0). Nothing
    // is logged for the disabled particles.
    world->graph()->render(canvas);
    const std::vector<std::string> expected = {"skeleton crab t=1.25 depthTest=1 x=6", "mesh rock at 5 1 0"};
    EXPECT_EQ(drawn(), expected);
    // Both the depth-test override and the world matrix are back to their earlier state after the
    // pass.
    EXPECT_FALSE(canvas.hasDepthTestOverride());
    EXPECT_EQ(placeOf(canvas), "0 0 0");

    // Disconnecting the owner takes the shape out of the physics again.
    owner->disconnect();
    EXPECT_FALSE(world->physics().containsGeometry(shape->shape()));
}

TEST_F(ComponentTest, ShapesFollowTheirComponentBeforeEachPhysicsStep) {
    auto* arm = static_cast<game::WorldGeometryComponent*>(
        added(u"( class: 'worldGeometry' type: 'sphere' transform: ( translation: [ 0 0 -1 ] )"
              u"  children: [ ( class: 'worldGeometry' type: 'box' transform: ( translation: [ 0 2 0 ] ) ) ] )"));
    auto* hand = static_cast<game::WorldGeometryComponent*>(arm->childAt(0));
    owner->transform().setTranslation(Vector3D(10.0f, 0.0f, 0.0f));
    owner->connect();
    // Connecting places each shape at its world position: the arm at the owner's (10, 0, 0) plus
    // (0, 0, -1), and the hand a further (0, 2, 0) from the arm.
    EXPECT_EQ(arm->shape()->transform.translation, Vector3D(10.0f, 0.0f, -1.0f));
    EXPECT_EQ(hand->shape()->transform.translation, Vector3D(10.0f, 2.0f, -1.0f));
    EXPECT_EQ(world->physics().geometryCount(), 2u);

    // The owner's move along x should show up in the arm's shape once the world's update has run.
    owner->transform().setTranslation(Vector3D(20.0f, 0.0f, 0.0f));
    world->update(0.033f);   // before the physics step
    EXPECT_EQ(arm->shape()->transform.translation, Vector3D(20.0f, 0.0f, -1.0f));
    // A shape component does not pass the step on to its children.
    EXPECT_EQ(hand->shape()->transform.translation, Vector3D(10.0f, 2.0f, -1.0f));

    // Leaving the physics is also not passed on; removing the component from
    // its owner disconnects it.
    owner->removeComponent(arm);
    // The owner no longer holds the arm, and the test deletes it below.
    EXPECT_EQ(owner->componentCount(), 0u);
    EXPECT_FALSE(world->physics().containsGeometry(arm->shape()));
    EXPECT_TRUE(world->physics().containsGeometry(hand->shape()));
    // Deleting it anyway takes the child's shape out of the physics.
    delete arm;
    EXPECT_EQ(world->physics().geometryCount(), 0u);
}

TEST_F(ComponentTest, BillboardsMeasureOpacityAndRadiusAndDrawInPlace) {
    game::BillboardComponent* sign = nullptr;
    logOf([&] {   // the billboard has no texture to fit
        sign = static_cast<game::BillboardComponent*>(added(
            u"( class: 'billboard' faceCamera: 'true' billboard: ( size: [ 2 3 ] initialScale: [ 2 0.5 ] ) )"));
    });
    ASSERT_NE(sign->billboard(), nullptr);
    EXPECT_FLOAT_EQ(sign->boundingRadius(), 4.0f);   // 2 x 2 against 3 x 0.5

    struct Case {
        const char* what;
        Color color;
        video::RenderState::BlendStyle blend;
        bool opaque;
    };
    // A billboard is opaque only with full alpha and a normal or source-only blend. Half alpha, or
    // an additive or modulating blend, makes both the billboard and its owner not opaque.
    const Case cases[] = {
        {"plain", Color(1.0f, 1.0f, 1.0f, 1.0f), video::RenderState::BLEND_NORMAL, true},
        {"source only", Color(1.0f, 1.0f, 1.0f, 1.0f), video::RenderState::BLEND_SOURCE_ONLY, true},
        {"translucent", Color(1.0f, 1.0f, 1.0f, 0.5f), video::RenderState::BLEND_NORMAL, false},
        {"additive", Color(1.0f, 1.0f, 1.0f, 1.0f), video::RenderState::BLEND_ADDITIVE, false},
        {"modulate", Color(1.0f, 1.0f, 1.0f, 1.0f), video::RenderState::BLEND_MODULATE, false},
    };
    for (const Case& c : cases) {
        sign->billboard()->setInitialColor(c.color);
        sign->billboard()->setBlendStyle(c.blend);
        EXPECT_EQ(sign->isOpaque(), c.opaque) << c.what;
        EXPECT_EQ(owner->isOpaque(), c.opaque) << c.what;
    }
    // A disabled component still counts for the owner's opacity.
    sign->setEnabled(false);
    EXPECT_FALSE(owner->isOpaque());
    sign->setEnabled(true);

    // Queued in the canvas's batch at the owner's place; the matrix is restored.
    owner->transform().setTranslation(Vector3D(0.0f, 0.0f, -4.0f));
    video_testing::RecordingCanvas canvas;
    world->graph()->render(canvas);
    // Drawing adds vertices to the canvas's batch rather than logging through the fakes.
    EXPECT_GT(canvas.vertexBatch().vertexCount(), 0u);
    EXPECT_EQ(placeOf(canvas), "0 0 0");
    const unsigned queued = canvas.vertexBatch().vertexCount();
    sign->setEnabled(false);
    world->graph()->render(canvas);
    // A disabled billboard adds no vertices on the second pass.
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), queued);

    // The clone has its own billboard with the same settings.
    std::unique_ptr<game::Component> copy(sign->deepClone(owner));
    auto& cloned = static_cast<game::BillboardComponent&>(*copy);
    ASSERT_NE(cloned.billboard(), nullptr);
    EXPECT_NE(cloned.billboard(), sign->billboard());
    EXPECT_EQ(cloned.billboard()->size(), math::Vector2D(2.0f, 3.0f));
    EXPECT_EQ(cloned.billboard()->blendStyle(), sign->billboard()->blendStyle());
    EXPECT_TRUE(cloned.facesCamera());
}

TEST_F(ComponentTest, DeepCloneCopiesTheTreeButNotTheName) {
    std::unique_ptr<game::Component> original(component(
        u"( class: 'mesh' name: 'trunk' meshName: 'bark' blend: 'additive'"
        u"  transform: ( translation: [ 1 2 3 ] angle: 30 axis: [ 0 0 1 ] )"
        u"  children: [ ( class: 'worldGeometry' name: 'hit' type: 'box' extents: [ 1 1 1 ] )"
        u"              ( class: 'skeleton' skeleton: 'bird' scale: [ 2 2 ] ) ] )"));
    auto& skeleton = static_cast<game::SkeletonComponent&>(*original->childAt(1));
    // This time should carry over into the clone.
    skeleton.update(1.5f);
    game::TreeObject other(world);
    std::unique_ptr<game::Component> copy(original->deepClone(&other));
    // The clone and its children have no name, but they get the new owner, and the transform and
    // the tree's shape are copied.
    EXPECT_EQ(copy->name(), Symbol());
    EXPECT_EQ(copy->owner(), &other);
    EXPECT_EQ(copy->transform().translation(), Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(copy->transform().angle(), 30.0f);
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->childAt(0)->parent(), copy.get());
    EXPECT_EQ(copy->childAt(0)->owner(), &other);
    EXPECT_EQ(copy->childAt(0)->name(), Symbol());

    // Same assets and settings, separate objects.
    auto& mesh = static_cast<game::MeshComponent&>(*copy);
    auto& originalMesh = static_cast<game::MeshComponent&>(*original);
    // The mesh goes through copyMesh, so it is a separate record with the same additive blend. The
    // shape is likewise a separate box with the same extents. The skeleton pointer is shared
    // because the fake hands out one record per name.
    EXPECT_NE(mesh.mesh(), originalMesh.mesh());
    EXPECT_EQ(FakeMeshes::of(*mesh.mesh())->settings.blendStyle, video::RenderState::BLEND_ADDITIVE);
    auto& shape = static_cast<game::WorldGeometryComponent&>(*copy->childAt(0));
    auto& originalShape = static_cast<game::WorldGeometryComponent&>(*original->childAt(0));
    EXPECT_NE(shape.shape(), originalShape.shape());
    EXPECT_EQ(static_cast<physics::Box*>(shape.shape())->extents, Vector3D(1.0f, 1.0f, 1.0f));
    auto& bird = static_cast<game::SkeletonComponent&>(*copy->childAt(1));
    EXPECT_EQ(bird.skeleton(), skeleton.skeleton());
    EXPECT_FLOAT_EQ(bird.time(), 1.5f);
    EXPECT_EQ(bird.scale(), math::Vector2D(2.0f, 2.0f));

    // Written alike apart from the name.
    bang::Dictionary a, b;
    original->write(a);
    copy->write(b);
    // The two written forms are compared only after the names are removed.
    a.remove(Symbol(u"name"));
    bang::Dictionary hit = a.lookup(Symbol(u"children"))->array().get(0).dictionary();
    hit.remove(Symbol(u"name"));
    EXPECT_EQ(bang::Token(a).toDisplayString().toUtf8(), bang::Token(b).toDisplayString().toUtf8());
}

TEST_F(ComponentTest, SetParentMovesAComponentOutOfItsOldParentOnly) {
    std::unique_ptr<game::Component> first(component(u"( class: 'mesh' )"));
    std::unique_ptr<game::Component> second(component(u"( class: 'mesh' )"));
    game::Component* child = component(u"( class: 'skeleton' )");
    first->addChild(child);
    child->setParent(first.get());   // the current parent: nothing changes
    EXPECT_EQ(first->childCount(), 1u);
    child->setParent(second.get());
    EXPECT_EQ(first->childCount(), 0u);
    EXPECT_EQ(second->childCount(), 0u);   // adding is addChild's part
    EXPECT_EQ(child->parent(), second.get());
    second->addChild(child);
    EXPECT_EQ(second->childCount(), 1u);
    second->addChild(component(u"( class: 'mesh' name: 'spare' )"));
    // Unordered removal moves the last child into the freed slot, so spare ends up at index 0; the
    // removed child loses its parent but is not deleted.
    second->removeChildAtUnordered(0);
    ASSERT_EQ(second->childCount(), 1u);
    EXPECT_EQ(second->childAt(0)->name(), Symbol(u"spare"));
    EXPECT_EQ(child->parent(), nullptr);
    // Nothing owns the child after its removal, so the test deletes it.
    delete child;
}

TEST_F(ComponentTest, WithoutServicesNothingIsMadeOrWritten) {
    game::installMeshServices(nullptr);
    game::installSkeletonServices(nullptr);
    game::installParticleSystemServices(nullptr);
    // With no services installed, each component is still made but writes a single key. Render and
    // update are then called on it, and they only need to return.
    for (const char16_t* text : {u"( class: 'mesh' meshName: 'rock' cull: 'false' )",
                                 u"( class: 'skeleton' skeleton: 'crab' )",
                                 u"( class: 'particleSystem' particleSystem: 'smoke' )"}) {
        std::unique_ptr<game::Component> made(component(text));
        ASSERT_NE(made, nullptr);
        bang::Dictionary out;
        made->write(out);
        EXPECT_EQ(out.keyVector().size(), 1u) << bang::Token(out).toDisplayString().toUtf8();
        video_testing::RecordingCanvas canvas;
        made->render(canvas);
        made->update(0.1f);
    }
}

}  // namespace
