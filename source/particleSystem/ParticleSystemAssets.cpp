/*
 * Creates the database's particle-system factory on first request and registers it as the manager
 * of the asset list "particleSystems".
 */
#include "particleSystem/ParticleSystemAssets.h"

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "particleSystem/ParticleSystemFactory.h"

ParticleSystemFactory* KorveldDatabase::particleSystemFactory() {
    // The factory is made on the first call only, and later calls return that same factory.
    if (!m_particleSystemFactory) m_particleSystemFactory = new ParticleSystemFactory(this);
    return static_cast<ParticleSystemFactory*>(m_particleSystemFactory);
}

void registerParticleSystemAssets() {
    framework::registerAssetManager(u"particleSystems", [](KorveldDatabase& database) -> AssetManager* {
        return database.particleSystemFactory();
    });
}
