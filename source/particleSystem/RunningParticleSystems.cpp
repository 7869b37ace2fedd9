/*
 * Connects the renderer's 3D effects and the scene component services to particle systems through
 * two adapter classes installed at start-up. Both adapters make their systems through
 * createParticleSystem. That function finds the asset database's factory and asks it for the named
 * definition.
 */
#include "particleSystem/RunningParticleSystems.h"

#include <memory>

#include "bang/KorveldDatabase.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "scene/ComponentServices.h"
#include "video/Effect3D.h"

namespace {

// The adapter for renderer effects makes its systems from the default database. setEmitting
// expects an object that this adapter's create made, since it casts it straight to ParticleSystem.
class EffectParticles : public video::Effect3DParticles {
public:
    video::RenderableObject* create(Symbol definitionName) override {
        return createParticleSystem(Database::defaultDatabase(), definitionName);
    }
    void setEmitting(video::RenderableObject& system, bool emitting) override {
        static_cast<ParticleSystem&>(system).setEmitterFlag(emitting);
    }
};

class ComponentParticles : public game::ParticleSystemServices {
public:
    ParticleSystem* create(Database* database, Symbol definitionName) override {
        return createParticleSystem(database, definitionName);
    }
    // A new system of the same definition, at the origin with base angle 0; none of the original's
    // particles or its position carry over.
    ParticleSystem* createLike(const ParticleSystem& system) override { return system.definition()->create(); }
    void destroy(ParticleSystem* system) override { delete system; }
    Symbol definitionName(const ParticleSystem& system) override { return system.definition()->name(); }
    void update(ParticleSystem& system, float step) override { system.update(step); }
    void render(ParticleSystem& system, video::Canvas& canvas) override { system.render(canvas); }
};

}  // namespace

ParticleSystem* createParticleSystem(Database* database, Symbol definitionName) {
    // Only an asset database has the factory, so any other database, or none at all, gives null.
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    if (!assets) {
        logReportf(u"createParticleSystem: no asset database holds the particle system '%s'", definitionName.text());
        return nullptr;
    }
    return assets->particleSystemFactory()->particleSystemDefinition(definitionName)->create();
}

void installRunningParticleSystems() {
    video::installEffect3DParticles(std::make_unique<EffectParticles>());
    game::installParticleSystemServices(std::make_unique<ComponentParticles>());
}
