/*
 * Keeps the catalogue of world names and folders, and owns the worlds loaded from it. m_folders is
 * filled by loadDefinitions and addWorld, and m_worlds caches loaded worlds by name.
 * m_currentWorld points into m_worlds and is cleared by deleteWorld whenever its world is deleted,
 * so it never outlives its world.
 */
#include "scene/WorldManager.h"

#include "bang/Array.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "scene/SceneKeys.h"
#include "scene/World.h"

WorldManager::WorldManager(Database* database) : m_database(database) {}

WorldManager::~WorldManager() { unloadAll(); }

void WorldManager::loadDefinitions(const String& path) {
    const char16_t* const reader = u"WorldManager::loadDefinitions";
    // The previous catalogue and every loaded world go first, so worlds from an older list do not
    // survive a reload.
    unloadAll();
    framework::forEachListedDictionary(
        reader, path,
        [&](unsigned i, const bang::Dictionary& world) {
            Symbol name;
            String folder;
            if (!bang::lookup(world, scene::keys::name(), bang::TYPE_SYMBOL, name, reader) ||
                !bang::lookup(world, scene::keys::path(), bang::TYPE_STRING, folder, reader)) {
                logReportf(u"%s: element %u of %s lacks a \"name\" symbol or a \"path\" string; skipped", reader, i,
                           path.text());
                return;
            }
            m_folders.insert(name, folder);
        },
        [] { Framework::instance()->logMessage(String(u"Executed world file"), true); });
}

bool WorldManager::exists(Symbol name) const { return m_folders.containsKey(name); }

void WorldManager::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_folders.keys();
    // The result is filtered first and then sorted.
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

World* WorldManager::loadWorld(Symbol name) {
    // The cache is checked first, so a world's script runs at most once per load.
    if (World* loaded = m_worlds.find(name)) return loaded;
    const String* folder = m_folders.findValue(name);
    if (!folder) return nullptr;
    auto* world = new World(m_database, name, *folder);
    // The world is kept even when its script failed and it stayed empty, so later requests return
    // it without running the script again.
    world->load();
    m_worlds.insert(name, world);
    return world;
}

void WorldManager::selectWorld(Symbol name) {
    // An unknown name leaves no current world.
    if (m_currentWorld && m_currentWorld->name() == name) return;
    m_currentWorld = loadWorld(name);
}

void WorldManager::unloadWorld(Symbol name) {
    if (World* world = m_worlds.find(name)) {
        // The entry leaves the table before the world is deleted.
        m_worlds.remove(name);
        deleteWorld(world);
    }
    // The folder is forgotten even when the world was never loaded, so exists answers false
    // afterwards.
    m_folders.remove(name);
}

void WorldManager::addWorld(World* world) {
    if (!world) return;
    World* earlier = m_worlds.find(world->name());
    // Passing the same pointer again deletes nothing, and the insert just re-records it.
    if (earlier && earlier != world) deleteWorld(earlier);
    m_folders.insert(world->name(), world->path());
    m_worlds.insert(world->name(), world);
}

void WorldManager::unloadAll() {
    // deleteWorld also clears m_currentWorld when it matches, before the tables are emptied.
    for (auto& node : m_worlds) deleteWorld(node.m_value);
    m_worlds.clear();
    m_folders.clear();
    m_currentWorld = nullptr;
}

void WorldManager::deleteWorld(World* world) {
    if (world == m_currentWorld) m_currentWorld = nullptr;
    delete world;
}
