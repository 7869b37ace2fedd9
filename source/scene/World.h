#pragma once
// World: one 3D place: its scene tree (rooted in a scene::Graph), the physics
// of the tree's shapes and structures, the tables of its named objects and
// camera controllers, and three lighting values. Each world is described by
// the script "world.!" in its folder of the data; WorldManager loads it on
// first request.
//
// World file (the script's result, a dictionary; every key optional):
//   "scene"         dictionary: the tree, read by a new scene::Graph
//   "sunDirection"  three numbers, default (0, -1, 0)
//   "sunLight"      four numbers (r, g, b, a), default opaque white
//   "ambientLight"  four numbers, default opaque black
// Writing stores each lighting value only when it differs from its default,
// and "scene" when the graph writes anything.
//
// Frame (update): the tree's update, its beforePhysics, the physics step (the
// framework's last frame step as the previous step) and its afterPhysics.
// Drawing draws the tree and then, while the geometry display is switched on
// (off at first), the physics' debug view of its atoms and collision shapes.
//
// The tables hold pointers the objects and controllers register themselves;
// the world deletes none of their entries. Look-ups of absent names answer
// null.

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "framework/EventHandler.h"
#include "math/Color.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "physics/StructureWorld.h"
#include "string/XString.h"
#include "video/Renderable.h"

class CameraController;
class Database;

namespace game {
class Object3D;
}
namespace scene {
class Graph;
}

class World : public video::Renderable, public framework::EventHandler {
public:
    using ObjectTable = container::HashTable<Symbol, game::Object3D*, bang::SymbolHash>;
    using CameraControllerTable = container::HashTable<Symbol, CameraController*, bang::SymbolHash>;

    // The database whose folder holds the world (not owned), the world's name
    // and its folder relative to the database folder. A new empty graph, empty
    // tables and physics, the default lighting.
    World(Database* database, Symbol name, const String& path);
    // Disconnects and deletes the graph; releases the tables and the physics
    // (their entries are not deleted).
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs <database folder>/<path>/world.! with the framework's script manager
    // and reads its result. A result that is no dictionary, or no framework to
    // run it, leaves the world as it is (one log line).
    void load();
    // "scene" replaces the tree (the old one is disconnected and deleted and the
    // physics emptied first); the lighting keys replace their values.
    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // ---- video::Renderable, framework::EventHandler -----------------------------------------
    void update(float step) override;
    void render(video::Canvas& canvas) override;
    // The graph's handlers, in order of registration.
    bool handleEvent(const framework::Event& event) override;

    // Empties the tree (the graph stays) and the physics; the lighting returns
    // to its defaults.
    void clear();

    // The object or controller registered under the name; null when none.
    game::Object3D* findObject(Symbol name) const;
    CameraController* findCameraController(Symbol name) const;

    scene::Graph* graph() const { return m_graph; }
    Symbol name() const { return m_name; }
    const String& path() const { return m_path; }
    Database* database() const { return m_database; }
    ObjectTable& objects() { return m_objects; }
    const ObjectTable& objects() const { return m_objects; }
    CameraControllerTable& cameraControllers() { return m_cameraControllers; }
    const CameraControllerTable& cameraControllers() const { return m_cameraControllers; }
    physics::StructureWorld& physics() { return m_physics; }
    bool showsGeometry() const { return m_showGeometry; }
    void setShowGeometry(bool on) { m_showGeometry = on; }

    const math::Vector3D& sunDirection() const { return m_sunDirection; }
    void setSunDirection(const math::Vector3D& direction) { m_sunDirection = direction; }
    const Color& sunLight() const { return m_sunLight; }
    void setSunLight(const Color& color) { m_sunLight = color; }
    const Color& ambientLight() const { return m_ambientLight; }
    void setAmbientLight(const Color& color) { m_ambientLight = color; }

private:
    void replaceGraph(scene::Graph* graph);

    Database* m_database;
    Symbol m_name;
    String m_path;
    ObjectTable m_objects;
    CameraControllerTable m_cameraControllers;
    scene::Graph* m_graph = nullptr;
    physics::StructureWorld m_physics;
    bool m_showGeometry = false;
    math::Vector3D m_sunDirection;
    Color m_sunLight;
    Color m_ambientLight;
};
