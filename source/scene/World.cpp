/*
 * Builds a World from its script and drives its scene graph and physics each frame. load composes
 * the script path, runs the script through the framework's script manager and hands the resulting
 * dictionary to read. read rebuilds the graph only when "scene" is present. update calls the graph
 * and the physics in a fixed order, while render and handleEvent forward to the graph. The owned
 * graph is swapped only through replaceGraph, which disconnects the old graph before deleting it.
 */
#include "scene/World.h"

#include "bang/Database.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "scene/ChildEntries.h"
#include "scene/Graph.h"
#include "scene/SceneKeys.h"

namespace {

const char16_t* const WORLD_READER = u"World::read";

const math::Vector3D DEFAULT_SUN_DIRECTION(0.0f, -1.0f, 0.0f);
const Color DEFAULT_SUN_LIGHT(1.0f, 1.0f, 1.0f, 1.0f);
const Color DEFAULT_AMBIENT_LIGHT(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

World::World(Database* database, Symbol name, const String& path)
    : m_database(database),
      m_name(name),
      m_path(path),
      m_sunDirection(DEFAULT_SUN_DIRECTION),
      m_sunLight(DEFAULT_SUN_LIGHT),
      m_ambientLight(DEFAULT_AMBIENT_LIGHT) {
    // The world starts with an empty graph, so update, render and write have a tree from
    // construction onward.
    m_graph = new scene::Graph(this);
}

World::~World() {
    // The graph is disconnected and deleted before the physics is cleared. This lets components
    // such as WorldGeometryComponent remove their shapes from m_physics while it still holds them.
    replaceGraph(nullptr);
    m_physics.clear();
}

void World::replaceGraph(scene::Graph* graph) {
    // Disconnect comes before delete, so the tree's parts leave the world and its physics while
    // their objects still exist.
    if (m_graph) {
        m_graph->disconnect();
        delete m_graph;
    }
    m_graph = graph;
}

// ---- loading, reading, writing ---------------------------------------------------------------

void World::load() {
    String folder;
    // Without a database the folder is empty and the path begins with "/". With folder "data" and
    // path "harbour" the file is "data/harbour/world.!".
    if (m_database) folder.copy(m_database->path());
    const String file = folder + u"/" + m_path + u"/world.!";
    if (!Framework::exists()) {
        logReportf(u"World::load: no framework to run %s", file.text());
        return;
    }
    const bang::Token result = Framework::instance()->scriptManager().runFile(file);
    if (result.type() != bang::TYPE_DICT) {
        logReportf(u"World::load: %s gave a %s, not a world dictionary; the world stays empty", file.text(),
                   bang::typeName(result.type()).text());
        return;
    }
    // This object lives, holding the script's file name, only while read builds the tree from the
    // result.
    const scene::ChildEntriesFile reading(file);
    read(m_database, result.dictionary());
}

void World::read(Database* database, const bang::Dictionary& dictionary) {
    bang::Dictionary scene;
    if (bang::lookup(dictionary, scene::keys::scene(), bang::TYPE_DICT, scene, WORLD_READER)) {
        // Same order as the destructor: the old tree is disconnected and deleted, the physics is
        // emptied, and only then is the new graph made and filled.
        replaceGraph(nullptr);
        m_physics.clear();
        m_graph = new scene::Graph(this);
        m_graph->read(database, scene);
    }
    bang::lookup(dictionary, scene::keys::sunDirection(), bang::TYPE_ARRAY, m_sunDirection, WORLD_READER);
    bang::lookup(dictionary, scene::keys::sunLight(), bang::TYPE_ARRAY, m_sunLight, WORLD_READER);
    bang::lookup(dictionary, scene::keys::ambientLight(), bang::TYPE_ARRAY, m_ambientLight, WORLD_READER);
}

void World::write(bang::Dictionary& dictionary) const {
    if (m_sunDirection != DEFAULT_SUN_DIRECTION)
        dictionary.insert(scene::keys::sunDirection(), m_sunDirection.toArray());
    if (m_sunLight != DEFAULT_SUN_LIGHT) dictionary.insert(scene::keys::sunLight(), m_sunLight.toArray());
    if (m_ambientLight != DEFAULT_AMBIENT_LIGHT)
        dictionary.insert(scene::keys::ambientLight(), m_ambientLight.toArray());
    if (m_graph) {
        bang::Dictionary scene;
        m_graph->write(scene);
        if (!scene.isEmpty()) dictionary.insert(scene::keys::scene(), bang::Token(scene));
    }
}

// ---- the frame --------------------------------------------------------------------------------------

void World::update(float step) {
    if (!m_graph) return;
    m_graph->update(step);
    m_graph->beforePhysics();
    // The previous step comes from the framework when one exists; without a framework, the current
    // step serves as both values.
    const float previousStep = Framework::exists() ? Framework::instance()->frameStep() : step;
    m_physics.step(previousStep, step);
    m_graph->afterPhysics();
}

void World::render(video::Canvas& canvas) {
    if (m_graph) m_graph->render(canvas);
    // The physics debug view is drawn after the tree, so it lands over it in draw order.
    if (m_showGeometry) m_physics.render(canvas);
}

// With no graph the event is reported as not handled.
bool World::handleEvent(const framework::Event& event) { return m_graph && m_graph->handleEvent(event); }

void World::clear() {
    // Unlike read, this keeps the same graph object and only empties it.
    if (m_graph) m_graph->clear();
    m_physics.clear();
    m_sunDirection = DEFAULT_SUN_DIRECTION;
    m_sunLight = DEFAULT_SUN_LIGHT;
    m_ambientLight = DEFAULT_AMBIENT_LIGHT;
}

// ---- look-ups ------------------------------------------------------------------------------------------------

game::Object3D* World::findObject(Symbol name) const { return m_objects.find(name); }

CameraController* World::findCameraController(Symbol name) const { return m_cameraControllers.find(name); }
