/*
 * Creates the database's obstacle factory lazily and hands it to the asset loader under the list
 * name "obstacles".
 */
#include "scene/ObstacleAssets.h"

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "scene/ObstacleFactory.h"

game::ObstacleFactory* KorveldDatabase::obstacleFactory() {
    // Made on the first call and kept by the database, so every caller gets the same factory.
    if (!m_obstacleFactory) m_obstacleFactory = new game::ObstacleFactory(this);
    return static_cast<game::ObstacleFactory*>(m_obstacleFactory);
}

void registerObstacleAssets() {
    framework::registerAssetManager(
        u"obstacles", [](KorveldDatabase& database) -> AssetManager* { return database.obstacleFactory(); });
}
