/*
 * Tests the obstacle factory's list of definitions and the obstacles the object factory builds
 * from it. Each test starts from a database over the scene fixtures whose obstacle factory has
 * loaded "config/obstacles.!", with the log of that load kept in listLog. Tests query or change
 * the list through the factory, place obstacles from script entries with place(), and check their
 * components, shapes, physics registration, written form and read-back. The checks rely on the
 * fixture list holding bollard, boulder, marker and post, with boulder giving two components whose
 * first shape is a sphere of radius 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "framework/AssetLists.h"
#include "math/WorldGeometry.h"
#include "physics/Sphere.h"
#include "scene/Component.h"
#include "scene/Graph.h"
#include "scene/Obstacle.h"
#include "scene/ObstacleAssets.h"
#include "scene/ObstacleFactory.h"
#include "scene/SceneTesting.h"
#include "scene/WorldGeometryComponent.h"

namespace {

using scene_test::countReportLines;
using scene_test::logOf;

// The asset database over tests/fixtures/scene, its obstacle factory loaded
// with "config/obstacles.!".
class ObstacleTest : public scene_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        assets =
            new KorveldDatabase(Symbol(u"obstacleAssets"), string::fromUtf8(testing_support::fixturePath("scene")));
        factory = assets->obstacleFactory();
        // The load runs inside logOf, so its report lines are captured in listLog instead of being
        // printed; the first list test counts them.
        listLog = logOf([&] { factory->loadDefinitions(path("config/obstacles.!")); });
    }
    void TearDown() override {
        SceneTest::TearDown();  // the world's tree goes before the database
        // factory is taken from assets and is not deleted on its own.
        delete assets;
    }

    // Joins a UTF-8 relative path to the database root with a slash, so "config/obstacles.!"
    // becomes root + "/config/obstacles.!".
    String path(const char* relative) const { return assets->path() + u"/" + string::fromUtf8(relative); }

    // An obstacle made by the object factory from a scene entry (read).
    game::Object3D* place(const char16_t* text) {
        // The caller owns the result, which may be null; tests either wrap it in unique_ptr or
        // delete it themselves.
        return game::ObjectFactory::instance().create(assets, world, scene_test::scriptDictionary(text));
    }

    static physics::WorldGeometry* shapeOf(const game::Component* component) {
        // Gives null for any component that is not a WorldGeometryComponent.
        auto* geometry = dynamic_cast<const game::WorldGeometryComponent*>(component);
        return geometry ? geometry->shape() : nullptr;
    }

    static std::string names(const container::Vector<Symbol>& symbols) {
        std::string text;
        // Joins the symbols' text with single spaces and no leading space; an empty vector gives
        // an empty string.
        for (Symbol s : symbols) text += (text.empty() ? "" : " ") + scene_test::text(s);
        return text;
    }

    KorveldDatabase* assets = nullptr;
    game::ObstacleFactory* factory = nullptr;
    std::string listLog;
};

// ---- the list -------------------------------------------------------------------------------------

TEST_F(ObstacleTest, TheListRecordsEveryNamedDefinition) {
    // The element without a name and the one that is no dictionary are skipped.
    EXPECT_EQ(countReportLines(listLog), 2) << listLog;
    // The same vector is passed to every names() call, and each expectation shows only the latest
    // result, sorted by name, so each call replaces the contents instead of appending.
    container::Vector<Symbol> held;
    factory->names(held, String());
    EXPECT_EQ(names(held), "bollard boulder marker post");
    factory->names(held, String(u"bo"));
    EXPECT_EQ(names(held), "bollard boulder");
    // A filter with a comma, a space and upper case still yields the same two names as "bo".
    factory->names(held, String(u"l, O"));
    EXPECT_EQ(names(held), "bollard boulder");
    EXPECT_TRUE(factory->exists(Symbol(u"marker")));
    EXPECT_FALSE(factory->exists(Symbol(u"wall")));

    // Keys the factory does not read stay in the stored definition.
    const bang::Token* boulder = factory->definitions().lookup(Symbol(u"boulder"));
    ASSERT_NE(boulder, nullptr);
    EXPECT_NE(boulder->dictionary().lookup(Symbol(u"note")), nullptr);

    factory->removeDefinition(Symbol(u"marker"));
    // The second removal finds nothing to remove and is expected to do no harm.
    factory->removeDefinition(Symbol(u"marker"));
    EXPECT_FALSE(factory->exists(Symbol(u"marker")));

    // A list that is not an array changes nothing.
    const std::string log = logOf([&] { factory->loadDefinitions(path("cove/world.!")); });
    // One report line for the rejected file; the names that follow still lack marker and gain
    // nothing from that file.
    EXPECT_EQ(countReportLines(log), 1) << log;
    factory->names(held, String());
    EXPECT_EQ(names(held), "bollard boulder post");
}

TEST_F(ObstacleTest, AddedDefinitionsShareTheirContents) {
    bang::Dictionary definition = scene_test::scriptDictionary(u"( name: 'crate' )");
    factory->addDefinition(definition);
    ASSERT_TRUE(factory->exists(Symbol(u"crate")));
    // The stored definition compares equal to the dictionary that was passed in.
    EXPECT_EQ(factory->definitions().lookup(Symbol(u"crate"))->dictionary(), definition);

    // A definition without a name gives exactly one report line.
    const std::string log = logOf([&] { factory->addDefinition(scene_test::scriptDictionary(u"( size: 3 )")); });
    EXPECT_EQ(countReportLines(log), 1) << log;
}

TEST_F(ObstacleTest, TheAssetDatabaseLoadsTheObstacleListIntoItsFactory) {
    // Makes the obstacle list manager known to the framework for loadAll; registering null under
    // "obstacles" at the end undoes this for later tests.
    registerObstacleAssets();
    {
        // A second database over the same root, scoped to the block so it is gone before the
        // registration is undone.
        KorveldDatabase loaded(Symbol(u"loaded"), assets->path());
        // The mask sets only the obstacle step's bit.
        logOf([&] { loaded.loadAll(1u << KorveldDatabase::STEP_OBSTACLES); });
        game::ObstacleFactory* obstacles = loaded.obstacleFactory();
        EXPECT_EQ(loaded.listManager(KorveldDatabase::STEP_OBSTACLES), obstacles);
        EXPECT_EQ(obstacles->database(), &loaded);
        EXPECT_TRUE(obstacles->exists(Symbol(u"boulder")));
    }
    framework::registerAssetManager(u"obstacles", nullptr);
}

// ---- making obstacles -------------------------------------------------------------------------------

TEST_F(ObstacleTest, ObstaclesShareADefinitionButNotItsComponents) {
    game::Object3D* first = place(u"( class: 'obstacle' definition: 'boulder' name: 'left' )");
    game::Object3D* second = place(u"( class: 'obstacle' definition: 'boulder' name: 'right' )");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* left = static_cast<game::Obstacle*>(first);
    auto* right = static_cast<game::Obstacle*>(second);
    EXPECT_EQ(left->className(), Symbol(u"obstacle"));
    EXPECT_EQ(left->definition(), Symbol(u"boulder"));
    // Both obstacles get two components from boulder; the loop checks that each one has its own
    // component objects, owned by itself, with distinct shapes.
    ASSERT_EQ(left->componentCount(), 2u);
    ASSERT_EQ(right->componentCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_NE(left->componentAt(i), right->componentAt(i));
        EXPECT_EQ(left->componentAt(i)->owner(), left);
        EXPECT_EQ(right->componentAt(i)->owner(), right);
        EXPECT_NE(shapeOf(left->componentAt(i)), shapeOf(right->componentAt(i)));
    }
    EXPECT_EQ(left->findComponent(Symbol(u"hull")), left->componentAt(0));

    world->graph()->addChild(left);
    world->graph()->addChild(right);
    world->graph()->connect();
    // Two obstacles with two shapes each gives 4 geometries once the graph is connected.
    EXPECT_EQ(world->physics().geometryCount(), 4u);

    // Changing one obstacle's shape leaves the other's and the definition alone.
    static_cast<physics::Sphere*>(shapeOf(left->componentAt(0)))->sphere.radius = 11.0f;
    EXPECT_FLOAT_EQ(static_cast<physics::Sphere*>(shapeOf(right->componentAt(0)))->sphere.radius, 2.0f);
    // The third obstacle is never added to the graph, so it adds nothing to the physics count.
    std::unique_ptr<game::Object3D> third(place(u"( class: 'obstacle' definition: 'boulder' )"));
    EXPECT_FLOAT_EQ(
        static_cast<physics::Sphere*>(shapeOf(static_cast<game::Obstacle&>(*third).componentAt(0)))->sphere.radius,
        2.0f);

    // Disconnecting one takes only its own shapes out of the physics.
    world->graph()->removeChild(left);
    // Removing left takes out its two shapes, leaving right's 2 of the 4.
    EXPECT_EQ(world->physics().geometryCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_FALSE(world->physics().containsGeometry(shapeOf(left->componentAt(i))));
        EXPECT_TRUE(world->physics().containsGeometry(shapeOf(right->componentAt(i))));
    }
    // Removal also takes left's name out of the world's lookup while right's stays.
    EXPECT_EQ(world->findObject(Symbol(u"left")), nullptr);
    EXPECT_EQ(world->findObject(Symbol(u"right")), right);
    // left has left the graph, so the test deletes it.
    delete left;
}

TEST_F(ObstacleTest, AWrittenObstacleReadsBackAsTheSameObstacle) {
    std::unique_ptr<game::Object3D> made(
        place(u"( class: 'obstacle' definition: 'post' name: 'gatePost'"
              u"  transform: ( translation: [ 1 2 3 ] angle: 90 axis: [ 0 0 1 ] )"
              u"  children: [ ( class: 'obstacle' definition: 'bollard' name: 'foot' ) ( class: 'tree' ) ] )"));
    ASSERT_NE(made, nullptr);
    bang::Dictionary written;
    made->write(written);
    EXPECT_EQ(written.lookup(Symbol(u"components")), nullptr);  // they are the definition's
    const bang::Token* definition = written.lookup(Symbol(u"definition"));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->type(), bang::TYPE_SYMBOL);
    EXPECT_FALSE(definition->isExecutable());

    made->disconnect();  // its names leave the table
    made.reset();
    // Read back with the same database and world, the components are rebuilt from the post and
    // bollard definitions, one each.
    std::unique_ptr<game::Object3D> again(game::ObjectFactory::instance().create(assets, world, written));
    ASSERT_NE(again, nullptr);
    auto& back = static_cast<game::Obstacle&>(*again);
    EXPECT_EQ(back.definition(), Symbol(u"post"));
    EXPECT_EQ(back.name(), Symbol(u"gatePost"));
    EXPECT_EQ(back.transform().translation(), math::Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(back.transform().angle(), 90.0f);
    EXPECT_EQ(back.componentCount(), 1u);
    ASSERT_EQ(back.childCount(), 2u);
    EXPECT_EQ(static_cast<game::Obstacle*>(back.childAt(0))->definition(), Symbol(u"bollard"));
    EXPECT_EQ(static_cast<game::Obstacle*>(back.childAt(0))->componentCount(), 1u);
    EXPECT_EQ(back.childAt(1)->className(), Symbol(u"tree"));
    bang::Dictionary rewritten;
    back.write(rewritten);
    // Comparing display strings checks that writing the read-back obstacle gives the same form,
    // children and their order included.
    EXPECT_EQ(bang::Token(rewritten).toDisplayString().toUtf8(), bang::Token(written).toDisplayString().toUtf8());
}

TEST_F(ObstacleTest, AReplacedDefinitionCountsOnlyForLaterObstacles) {
    std::unique_ptr<game::Object3D> before(place(u"( class: 'obstacle' definition: 'boulder' )"));
    // The replacement list loads while the first obstacle exists; it keeps its two components and
    // radius 2, while the later one gets one component of radius 7.
    logOf([&] { factory->loadDefinitions(path("obstacles/replaced.!")); });
    std::unique_ptr<game::Object3D> after(place(u"( class: 'obstacle' definition: 'boulder' )"));
    auto& old = static_cast<game::Obstacle&>(*before);
    auto& fresh = static_cast<game::Obstacle&>(*after);
    ASSERT_EQ(old.componentCount(), 2u);
    EXPECT_FLOAT_EQ(static_cast<physics::Sphere*>(shapeOf(old.componentAt(0)))->sphere.radius, 2.0f);
    ASSERT_EQ(fresh.componentCount(), 1u);
    EXPECT_FLOAT_EQ(static_cast<physics::Sphere*>(shapeOf(fresh.componentAt(0)))->sphere.radius, 7.0f);
    // The entries of the first list stay beside the second list's.
    container::Vector<Symbol> held;
    factory->names(held, String());
    // wall comes from the replacement list; the first list's entries stay.
    EXPECT_EQ(names(held), "bollard boulder marker post wall");
}

TEST_F(ObstacleTest, EntriesThatMakeNoObstacleAreSkipped) {
    struct Case {
        const char16_t* entry;
        bool withAssets;
    };
    // Every entry here must make no object, log at least one report line and leave the world's
    // object table empty.
    const Case cases[] = {
        {u"( class: 'obstacle' definition: 'nothingLikeThis' )", true},
        {u"( class: 'obstacle' name: 'noDefinition' )", true},
        {u"( class: 'obstacle' definition: \"boulder\" )", true},  // a string, not a symbol
        {u"( class: 'obstacle' definition: 'boulder' )", false},   // no asset database
    };
    for (const Case& c : cases) {
        game::Object3D* made = nullptr;
        const bang::Dictionary entry = scene_test::scriptDictionary(c.entry);
        // plain is the database used when withAssets is false.
        Database plain(Symbol(u"plain"), String(u"."));
        const std::string log =
            logOf([&] { made = game::ObjectFactory::instance().create(c.withAssets ? assets : &plain, world, entry); });
        EXPECT_EQ(made, nullptr) << scene_test::text(Symbol(c.entry));
        EXPECT_GE(countReportLines(log), 1) << log;
        EXPECT_TRUE(world->objects().isEmpty());
    }
    // A definition without components makes an obstacle without components.
    std::unique_ptr<game::Object3D> bare(place(u"( class: 'obstacle' definition: 'marker' )"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(static_cast<game::Obstacle&>(*bare).componentCount(), 0u);
}

}  // namespace
