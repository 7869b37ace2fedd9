#pragma once
// WorldManager: the asset manager of worlds. It learns the name and folder of
// every world from the worlds list, loads a world the first time it is asked
// for, and keeps the current world (the one scripts select and the scene
// widget draws). Selecting a world does not unload the one selected before.
//
// Worlds list (the script's result): an array of dictionaries with "name"
// (symbol) and "path" (string: the folder relative to the database folder).
// An element without both is skipped with a log line.

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Database;
class World;

class WorldManager : public AssetManager {
public:
    // The database whose folder holds the worlds (not owned).
    explicit WorldManager(Database* database);
    // unloadAll.
    ~WorldManager() override;
    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    // ---- AssetManager ---------------------------------------------------------------------
    // unloadAll, then runs the list script with the framework's script manager
    // and records each world's folder under its name (a later entry of a name
    // replaces an earlier one). No world is loaded here.
    void loadDefinitions(const String& path) override;
    // Whether the list names the world.
    bool exists(Symbol name) const override;
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // The loaded world of that name; else, when the list names it, a new world
    // that is loaded (its script run) and kept; else null.
    World* loadWorld(Symbol name);
    // Nothing when the current world has that name; otherwise the current world
    // becomes loadWorld (null for a name the list does not hold).
    void selectWorld(Symbol name);
    World* currentWorld() const { return m_currentWorld; }
    // Deletes the loaded world of that name and forgets its folder; no current
    // world afterwards when it was the current one.
    void unloadWorld(Symbol name);
    // Records the world's folder under its name and keeps the world (owned from
    // then on). A different world loaded before under that name is deleted.
    void addWorld(World* world);
    // Deletes every loaded world, forgets every folder, no current world.
    void unloadAll();

    Database* database() const { return m_database; }
    unsigned loadedCount() const { return m_worlds.count(); }
    bool isLoaded(Symbol name) const { return m_worlds.find(name) != nullptr; }

private:
    void deleteWorld(World* world);

    Database* m_database;
    container::HashTable<Symbol, World*, bang::SymbolHash> m_worlds;
    container::HashTable<Symbol, String, bang::SymbolHash> m_folders;
    World* m_currentWorld = nullptr;
};
