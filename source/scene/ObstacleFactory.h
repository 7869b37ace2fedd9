#pragma once
// game::ObstacleFactory: the asset manager of obstacle definitions (the list
// "obstacles" of the asset database) and the maker of obstacles.
//
// Obstacle list (the script's result): an array of definition dictionaries,
// each with "name" (symbol) and "components" (an array of component
// dictionaries, game::ComponentFactory's form); other keys are kept but not
// read. A later definition of a name replaces the earlier one; an element that
// is no dictionary or has no "name" symbol is skipped with a log line.
//
// Obstacles made from a definition get their own components, built anew from
// the definition each time; replacing a definition changes only the obstacles
// made afterwards.

#include "bang/Dictionary.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Database;
class World;

namespace game {

class Object3D;
class Obstacle;

class ObstacleFactory : public AssetManager {
public:
    // The database (not owned) whose managers the components find their assets in.
    explicit ObstacleFactory(Database* database);
    ObstacleFactory(const ObstacleFactory&) = delete;
    ObstacleFactory& operator=(const ObstacleFactory&) = delete;

    // ---- AssetManager ------------------------------------------------------------------------
    // Runs the list script with the framework's script manager and records each
    // definition under its name. Definitions already held stay unless replaced.
    void loadDefinitions(const String& path) override;
    // True when a definition dictionary is held under the name.
    bool exists(Symbol name) const override;
    // The definition names that pass the word filter, sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // A new obstacle of the world with the components of the named definition
    // (read with this factory's database); not yet read from a scene entry.
    // Null, with one log line, when there is no such definition.
    Obstacle* createObstacle(World* world, Symbol name);
    // Records the dictionary (sharing its contents) under its "name" symbol;
    // nothing, with one log line, without one.
    void addDefinition(const bang::Dictionary& definition);
    // Nothing when the name is not held.
    void removeDefinition(Symbol name);

    // The object factory's maker for "obstacle" entries: createObstacle with the
    // entry's "definition" on the obstacle factory of the database's asset
    // database. Null, with one log line, without a "definition" symbol or an
    // asset database.
    static Object3D* makeFromSceneEntry(Database* database, World* world, const bang::Dictionary& entry);

    Database* database() const { return m_database; }
    // Name to definition dictionary.
    const bang::Dictionary& definitions() const { return m_definitions; }

private:
    Database* m_database;
    bang::Dictionary m_definitions;
};

}  // namespace game
