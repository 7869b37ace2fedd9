#pragma once
// The particle-system factory as the asset database's manager of the list
// "particleSystems": the database's accessor (KorveldDatabase::
// particleSystemFactory) is defined here, with the factory's library, and
// registerParticleSystemAssets tells the database's loader about it. The
// program calls it once at start-up.

void registerParticleSystemAssets();
