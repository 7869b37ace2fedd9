/*
 * Creates the database's WorldManager on first request and registers that accessor as the manager
 * of the "worlds" asset list.
 */
#include "scene/WorldAssets.h"

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "scene/WorldManager.h"

WorldManager* KorveldDatabase::worldManager() {
    if (!m_worldManager) m_worldManager = new WorldManager(this);
    return static_cast<WorldManager*>(m_worldManager);
}

void registerWorldAssets() {
    framework::registerAssetManager(
        u"worlds", [](KorveldDatabase& database) -> AssetManager* { return database.worldManager(); });
}
