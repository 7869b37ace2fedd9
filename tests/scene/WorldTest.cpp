/*
 * Tests the world manager and its worlds against the scene fixture folder. It covers reading the
 * worlds list, loading a world's object tree, a frame's update and render, ground queries,
 * selecting and unloading, the per-read object limit, and writing a world and reading it back.
 * SetUp builds a Database on the fixture folder and a WorldManager on that database, then reads
 * config/worlds.! and keeps its log in listLog. TearDown deletes the manager before the database.
 * Order checks use the events() list, where fixture objects record lines such as "loaded:tent" or
 * "connect:camp", and compare the positions of two such lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "bang/Token.h"
#include "math/Atom3D.h"
#include "math/Segment.h"
#include "math/Structure3D.h"
#include "physics/Sphere.h"
#include "scene/ChildEntries.h"
#include "scene/Graph.h"
#include "scene/SceneTesting.h"
#include "scene/World.h"
#include "scene/WorldAssets.h"
#include "scene/WorldManager.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;
using scene_test::countEvents;
using scene_test::events;
using scene_test::hasEvent;
using scene_test::logOf;

// The worlds of tests/fixtures/scene, listed by its "config/worlds.!".
class WorldTest : public scene_test::SceneTest {
protected:
    // The database must exist before the manager, which is built on it. The list is loaded here so
    // that each test starts with the listed worlds known and none loaded.
    void SetUp() override {
        SceneTest::SetUp();
        database = new Database(Symbol(u"sceneFixtures"),
                                string::fromUtf8(testing_support::fixturePath("scene")));
        manager = new WorldManager(database);
        listLog = logOf([&] { manager->loadDefinitions(path("config/worlds.!")); });
    }
    void TearDown() override {
        // Deleted in reverse order of creation: the manager goes before the database it was given.
        delete manager;
        delete database;
        SceneTest::TearDown();
    }

    // Joins the database's root folder and a relative path with a single slash, so
    // "config/worlds.!" becomes the root followed by /config/worlds.!.
    String path(const char* relative) const { return database->path() + u"/" + string::fromUtf8(relative); }

    // Loads the island through the manager and keeps its log in islandLog for counting skipped
    // entries. It returns null if the manager cannot load it.
    World* island() {
        World* loaded = nullptr;
        islandLog = logOf([&] { loaded = manager->loadWorld(Symbol(u"island")); });
        return loaded;
    }

    // The log lines that report a skipped entry.
    static int skipped(const std::string& log) {
        int count = 0;
        // Counts occurrences of "skipped", not lines. Each search restarts one character past the
        // last hit, so a line holding two reports counts twice.
        for (std::size_t at = log.find("skipped"); at != std::string::npos; at = log.find("skipped", at + 1)) ++count;
        return count;
    }

    static std::string names(const container::Vector<Symbol>& symbols) {
        std::string text;
        // Joins symbol names with single spaces and no leading one, so broken and cove give
        // "broken cove".
        for (Symbol s : symbols) text += (text.empty() ? "" : " ") + scene_test::text(s);
        return text;
    }

    // Owned by the fixture: created in SetUp and deleted in TearDown.
    Database* database = nullptr;
    WorldManager* manager = nullptr;
    // The log of loading the worlds list in SetUp.
    std::string listLog;
    std::string islandLog;
};

// ---- the worlds list -----------------------------------------------------------------------------------

TEST_F(WorldTest, TheListNamesEveryWorldWithAFolder) {
    // Four entries with a folder are known. The three skipped entries are counted from the list's
    // log, and the only application message is the one from running the list file.
    for (const char16_t* name : {u"island", u"cove", u"broken", u"lost"}) EXPECT_TRUE(manager->exists(Symbol(name)));
    EXPECT_FALSE(manager->exists(Symbol(u"nameless")));
    EXPECT_EQ(manager->loadedCount(), 0u);   // nothing is loaded yet
    EXPECT_EQ(skipped(listLog), 3) << listLog;
    EXPECT_EQ(application->messages, std::vector<std::string>{"Executed world file"});

    container::Vector<Symbol> found;
    // An empty filter returns every name in alphabetical order. The parts of a filter, split by
    // commas or spaces, must all appear in a name, ignoring case: "O,e" keeps broken and cove,
    // which hold both an o and an e, and drops island and lost.
    manager->names(found, String(u""));
    EXPECT_EQ(names(found), "broken cove island lost");
    manager->names(found, String(u"O,e"));
    EXPECT_EQ(names(found), "broken cove");
    manager->names(found, String(u"land is"));
    EXPECT_EQ(names(found), "island");

    // Loading the list again starts afresh.
    manager->loadWorld(Symbol(u"cove"));
    // cove/world.! is not an array, so the fresh list is empty. island is no longer known, and the
    // cove loaded just before is dropped too.
    logOf([&] { manager->loadDefinitions(path("cove/world.!")); });   // not an array
    EXPECT_FALSE(manager->exists(Symbol(u"island")));
    EXPECT_EQ(manager->loadedCount(), 0u);
}

TEST_F(WorldTest, TheAssetDatabaseLoadsTheWorldsListIntoItsWorldManager) {
    // Registers the world assets so the asset database has a worlds step. The inner block destroys
    // that database before the "worlds" registration is cleared at the end.
    registerWorldAssets();
    {
        KorveldDatabase assets(Symbol(u"sceneAssets"), database->path());
        // The mask 1 << STEP_WORLDS asks loadAll for the worlds step only.
        logOf([&] { assets.loadAll(1u << KorveldDatabase::STEP_WORLDS); });
        WorldManager* worlds = assets.worldManager();
        // The manager behind the worlds step is the one the database hands out, and it is built on
        // that database, so selecting the island reads it from the fixture folder.
        EXPECT_EQ(assets.listManager(KorveldDatabase::STEP_WORLDS), worlds);
        EXPECT_EQ(worlds->database(), &assets);
        EXPECT_TRUE(worlds->exists(Symbol(u"island")));
        logOf([&] { worlds->selectWorld(Symbol(u"island")); });
        ASSERT_NE(worlds->currentWorld(), nullptr);
        EXPECT_NE(worlds->currentWorld()->findObject(Symbol(u"tent")), nullptr);
    }
    framework::registerAssetManager(u"worlds", nullptr);
}

// ---- a loaded world --------------------------------------------------------------------------------------

TEST_F(WorldTest, ALoadedWorldRegistersItsNamedObjects) {
    World* world = island();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->name(), Symbol(u"island"));
    EXPECT_EQ(world->database(), database);
    for (const char16_t* name : {u"root", u"camp", u"tent", u"cave", u"bat", u"spark", u"lookout", u"palm",
                                 u"ground", u"sea"})
        EXPECT_NE(world->findObject(Symbol(name)), nullptr) << scene_test::text(Symbol(name));
    // The name "root" refers to the graph itself, not to a child of it.
    EXPECT_EQ(world->findObject(Symbol(u"root")), world->graph());
    EXPECT_EQ(world->findObject(Symbol(u"ghost")), nullptr);
    EXPECT_EQ(world->findCameraController(Symbol(u"camera")), nullptr);
    // Counts only direct children; nested objects such as tent are found by name above but not
    // counted here.
    EXPECT_EQ(world->graph()->childCount(), 7u);
    EXPECT_EQ(skipped(islandLog), 2) << islandLog;   // the unknown class and the missing one

    // The tree is read completely, then loaded, then connected.
    EXPECT_EQ(countEvents("loaded:tent"), 1u);
    EXPECT_EQ(countEvents("connect:tent"), 1u);
    const auto& log = events();
    // lookout is loaded before camp is connected, which shows that loading finishes before
    // connecting begins.
    EXPECT_LT(std::find(log.begin(), log.end(), "loaded:lookout") - log.begin(),
              std::find(log.begin(), log.end(), "connect:camp") - log.begin());

    // The sun and light values come from the island's world file.
    EXPECT_EQ(world->sunDirection(), Vector3D(0.0f, -1.0f, 1.0f));
    EXPECT_EQ(world->ambientLight(), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(world->sunLight(), Color(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(WorldTest, AFrameUpdatesAroundThePhysicsAndRemovesFinishedObjects) {
    World* world = island();
    ASSERT_NE(world, nullptr);
    // A ball resting on nothing falls during the physics step of the frame.
    physics::Structure3D ball;
    ball.appendAtoms(1);
    ball.pendingAcceleration = Vector3D(0.0f, -10.0f, 0.0f);
    world->physics().addStructure(&ball);

    events().clear();
    // The spark finishes during this frame: it is deleted and dropped from the name table, leaving
    // six of the seven children.
    world->update(0.033f);
    EXPECT_EQ(world->findObject(Symbol(u"spark")), nullptr);
    EXPECT_TRUE(hasEvent("delete:spark"));
    EXPECT_TRUE(hasEvent("update:lookout"));   // after the finished one, in the same pass
    EXPECT_TRUE(hasEvent("update:bat"));       // disabled objects are updated
    EXPECT_EQ(world->graph()->childCount(), 6u);
    const auto& log = events();
    const auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    // Checked on two objects: lookout's update comes before camp's before-physics call, and
    // lookout's before-physics call comes before camp's after-physics call. The passes therefore
    // run in turn rather than object by object.
    EXPECT_LT(at("update:lookout"), at("before:camp"));
    EXPECT_LT(at("before:lookout"), at("after:camp"));
    EXPECT_LT(ball.atom(0)->position.y, 0.0f);
    world->physics().removeStructure(&ball);
}

TEST_F(WorldTest, ADisabledSubtreeIsNotDrawn) {
    World* world = island();
    ASSERT_NE(world, nullptr);
    video_testing::RecordingCanvas canvas;
    events().clear();
    // Camp and tent are prepared and finished with tent nested inside camp. The disabled cave and
    // its child bat are never prepared.
    world->render(canvas);
    for (const char* drawn : {"prepare:camp", "prepare:tent", "finish:tent", "finish:camp", "prepare:spark",
                              "prepare:lookout"})
        EXPECT_TRUE(hasEvent(drawn)) << drawn;
    EXPECT_FALSE(hasEvent("prepare:cave"));
    EXPECT_FALSE(hasEvent("prepare:bat"));
    // Enabled again, it is drawn with its child.
    world->findObject(Symbol(u"cave"))->setEnabled(true);
    events().clear();
    world->render(canvas);
    EXPECT_TRUE(hasEvent("prepare:bat"));
}

TEST_F(WorldTest, GroundQueriesSeeTheTerrainAboveTheSea) {
    World* world = island();
    ASSERT_NE(world, nullptr);
    float height = 0.0f;
    // Looking down from high above (3, 3) finds the terrain at 2, and the vertical segment through
    // (1, 1) hits it at the same height.
    EXPECT_TRUE(world->graph()->groundHeight(Vector3D(3.0f, 50.0f, 3.0f), height));
    EXPECT_FLOAT_EQ(height, 2.0f);
    Vector3D hit;
    EXPECT_TRUE(world->graph()->intersectGround(
        math::Segment(Vector3D(1.0f, 10.0f, 1.0f), Vector3D(1.0f, -10.0f, 1.0f)), hit));
    EXPECT_FLOAT_EQ(hit.y, 2.0f);
    // Without the terrain the sea is the ground.
    game::Object3D* ground = world->findObject(Symbol(u"ground"));
    // The test deletes the terrain itself after taking it out of the graph. The sea's level of 1
    // then serves as the ground.
    world->graph()->removeChild(ground);
    delete ground;
    EXPECT_TRUE(world->graph()->groundHeight(Vector3D(), height));
    EXPECT_FLOAT_EQ(height, 1.0f);
}

// ---- selecting and unloading ----------------------------------------------------------------------------------

TEST_F(WorldTest, SelectingLoadsOnceAndUnloadingForgets) {
    EXPECT_EQ(manager->currentWorld(), nullptr);
    // logOf keeps the first load's log out of the test output.
    logOf([&] { manager->selectWorld(Symbol(u"island")); });
    World* first = manager->currentWorld();
    ASSERT_NE(first, nullptr);
    manager->selectWorld(Symbol(u"island"));
    EXPECT_EQ(manager->currentWorld(), first);
    // The camp's load event appears once, even though the island was selected twice.
    EXPECT_EQ(countEvents("loaded:camp"), 1u);   // not loaded again

    // Another world becomes current; the first stays loaded.
    manager->selectWorld(Symbol(u"cove"));
    World* cove = manager->currentWorld();
    ASSERT_NE(cove, nullptr);
    EXPECT_NE(cove, first);
    EXPECT_EQ(cove->graph()->childCount(), 0u);   // no "scene": the empty graph stays
    EXPECT_EQ(cove->sunLight(), Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(manager->loadedCount(), 2u);
    manager->selectWorld(Symbol(u"island"));
    EXPECT_EQ(manager->currentWorld(), first);

    // A name the list does not hold leaves no current world.
    manager->selectWorld(Symbol(u"atlantis"));
    EXPECT_EQ(manager->currentWorld(), nullptr);
    EXPECT_EQ(manager->loadWorld(Symbol(u"atlantis")), nullptr);

    // Unloading deletes the world's tree (disconnected first) and forgets its folder.
    manager->selectWorld(Symbol(u"island"));
    events().clear();
    // events() was cleared, so the disconnect and delete lines come from this unload alone. tent
    // is disconnected before camp is deleted.
    manager->unloadWorld(Symbol(u"island"));
    EXPECT_EQ(manager->currentWorld(), nullptr);
    EXPECT_FALSE(manager->exists(Symbol(u"island")));
    EXPECT_FALSE(manager->isLoaded(Symbol(u"island")));
    // With its folder forgotten, the world cannot be loaded again by name.
    EXPECT_EQ(manager->loadWorld(Symbol(u"island")), nullptr);
    const auto& log = events();
    const auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    ASSERT_TRUE(hasEvent("delete:tent"));
    EXPECT_LT(at("disconnect:tent"), at("delete:camp"));
    EXPECT_TRUE(manager->isLoaded(Symbol(u"cove")));

    // Unloading all also forgets every folder, so cove is no longer known.
    manager->unloadAll();
    EXPECT_EQ(manager->loadedCount(), 0u);
    EXPECT_FALSE(manager->exists(Symbol(u"cove")));
}

TEST_F(WorldTest, WorldsWhoseFileFailsStayEmpty) {
    // Both names are in the list, but their world files fail. A world object is still returned,
    // with an empty graph, and the failure is logged.
    for (const char16_t* name : {u"broken", u"lost"}) {
        World* world = nullptr;
        const std::string log = logOf([&] { world = manager->loadWorld(Symbol(name)); });
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->graph()->childCount(), 0u);
        EXPECT_GE(scene_test::countLines(log), 1) << log;
    }
}

// A world file whose levels each list the level below twice asks for 2^27
// objects: one read makes the first 65,536 and skips the rest with one report
// that names the file.
TEST_F(WorldTest, OneReadMakesAtMost65536Objects) {
    // Built directly rather than through the manager, from the doubling folder of the same
    // database.
    World doubling(database, Symbol(u"doubling"), String(u"doubling"));
    const std::string log = logOf([&] { doubling.load(); });
    unsigned objects = 0;
    // Walks the tree with an explicit stack, counting the graph and each descendant once.
    std::vector<const game::Object3D*> open{doubling.graph()};
    while (!open.empty()) {
        const game::Object3D* object = open.back();
        open.pop_back();
        for (unsigned i = 0; i < object->childCount(); ++i) open.push_back(object->childAt(i));
        ++objects;
    }
    // The graph itself is not one of the limited children, hence the added 1.
    EXPECT_EQ(objects, 1u + scene::MAX_CHILDREN_PER_READ);
    EXPECT_EQ(scene::MAX_CHILDREN_PER_READ, 65536u);
    const std::string report = "game::Object3D::read: " + path("doubling/world.!").toUtf8() +
                               " makes more than 65536 children in one read; the rest are skipped";
    EXPECT_EQ(testing_support::countOf(log, report), 1u) << log;
    // The single report is also the only "skipped" in the log.
    EXPECT_EQ(testing_support::countOf(log, "skipped"), 1u) << log;

    // The next read counts afresh.
    World again(database, Symbol(u"doubling"), String(u"doubling"));
    EXPECT_EQ(testing_support::countOf(logOf([&] { again.load(); }), report), 1u);
}

TEST_F(WorldTest, AddingAWorldReplacesOneOfTheSameName) {
    // A second world named cove, in another folder. The manager takes it over once it is added.
    auto* made = new World(database, Symbol(u"cove"), String(u"elsewhere"));
    manager->selectWorld(Symbol(u"cove"));
    World* loaded = manager->currentWorld();
    ASSERT_NE(loaded, nullptr);
    manager->addWorld(made);
    // loadWorld returns the added world by name, and the replaced world stops being current.
    EXPECT_EQ(manager->loadWorld(Symbol(u"cove")), made);
    EXPECT_EQ(manager->currentWorld(), nullptr);   // the current world was the one replaced
    manager->addWorld(made);                       // adding it again changes nothing
    // The replaced cove is gone, and the same pointer added twice counts once.
    EXPECT_EQ(manager->loadedCount(), 1u);
}

// ---- reading and writing worlds ---------------------------------------------------------------------------------

TEST_F(WorldTest, ADefaultWorldWritesOnlyItsScene) {
    bang::Dictionary out;
    // A world that has read nothing writes only a scene holding an empty graph; its lighting does
    // not appear in the output.
    world->write(out);
    EXPECT_EQ(bang::Token(out).toDisplayString().toUtf8(), "(scene: (class: 'graph'))");
}

TEST_F(WorldTest, AWrittenWorldReadsBackIntoTheSameTree) {
    World* loaded = island();
    ASSERT_NE(loaded, nullptr);
    // The stand-ins for terrain and water write their real class names, which
    // nothing here makes: leave them out.
    for (const char16_t* name : {u"ground", u"sea"}) {
        game::Object3D* object = loaded->findObject(Symbol(name));
        loaded->graph()->removeChild(object);
        delete object;
    }
    bang::Dictionary out;
    // The world is written, read into the fixture's world, then written again. The two texts must
    // match, so nothing is lost or added on the way.
    loaded->write(out);
    world->read(database, out);
    bang::Dictionary again;
    world->write(again);
    EXPECT_EQ(bang::Token(again).toDisplayString().toUtf8(), bang::Token(out).toDisplayString().toUtf8());
    EXPECT_NE(world->findObject(Symbol(u"tent")), nullptr);
    EXPECT_EQ(world->ambientLight(), Color(0.25f, 0.25f, 0.25f, 1.0f));
}

TEST_F(WorldTest, ASecondSceneReplacesTheTreeAndItsNames) {
    // The first scene gives two named probes.
    world->read(database, scene_test::scriptDictionary(
                              u"( scene: ( children: [ ( class: 'probe' name: 'hut' )"
                              u"  ( class: 'probe' name: 'well' ) ] ) )"));
    game::Object3D* oldHut = world->findObject(Symbol(u"hut"));
    ASSERT_NE(oldHut, nullptr);
    physics::Sphere rock;
    // The rock is a local added to the world's physics. The second read clears it, as the geometry
    // count of 0 shows.
    world->physics().addGeometry(&rock);
    // Marks the old graph (its address would not tell: the allocator may give the
    // new graph the same place).
    world->graph()->transform().setTranslation(Vector3D(7.0f, 0.0f, 0.0f));

    events().clear();
    // Replacing the scene disconnects the old hut before the new hut is loaded, and deletes the
    // old well before the new hut is connected. The old names go with the old tree.
    world->read(database, scene_test::scriptDictionary(
                              u"( scene: ( children: [ ( class: 'probe' name: 'hut' ) ] ) sunDirection: [ 1 0 0 ] )"));
    EXPECT_EQ(world->graph()->transform().translation(), Vector3D());   // a new graph
    EXPECT_NE(world->findObject(Symbol(u"hut")), nullptr);
    EXPECT_EQ(world->findObject(Symbol(u"well")), nullptr);
    EXPECT_EQ(world->physics().geometryCount(), 0u);
    EXPECT_EQ(world->sunDirection(), Vector3D(1.0f, 0.0f, 0.0f));
    const auto& log = events();
    const auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_LT(at("disconnect:hut"), at("loaded:hut"));
    EXPECT_LT(at("delete:well"), at("connect:hut"));

    // A dictionary without "scene" keeps the tree.
    world->read(database, scene_test::scriptDictionary(u"( ambientLight: [ 0 0 1 1 ] )"));
    EXPECT_NE(world->findObject(Symbol(u"hut")), nullptr);
    EXPECT_EQ(world->ambientLight(), Color(0.0f, 0.0f, 1.0f, 1.0f));

    // clear() empties the tree and the names. It returns the lighting to an opaque black ambient
    // and a sun pointing straight down.
    world->clear();
    EXPECT_EQ(world->findObject(Symbol(u"hut")), nullptr);
    EXPECT_EQ(world->graph()->childCount(), 0u);
    EXPECT_EQ(world->ambientLight(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(world->sunDirection(), Vector3D(0.0f, -1.0f, 0.0f));
}

}  // namespace
