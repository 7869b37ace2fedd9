/*
 * Creates the drop factory lazily on the database's first request and keeps it there. The loader
 * gets this accessor for the list "drops".
 */
#include "particleSystem/DropAssets.h"

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "particleSystem/DropFactory.h"

DropFactory* KorveldDatabase::dropFactory() {
    if (!m_dropFactory) m_dropFactory = new DropFactory(this);
    return static_cast<DropFactory*>(m_dropFactory);
}

void registerDropAssets() {
    framework::registerAssetManager(
        u"drops", [](KorveldDatabase& database) -> AssetManager* { return database.dropFactory(); });
}
