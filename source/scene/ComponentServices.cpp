/*
 * Gives the three service interfaces their base behaviour and one installation slot each. A lookup
 * returns the installed object when its slot holds one, otherwise a static base instance, so
 * callers always get a usable object. The base methods make nothing, return empty names, zero or
 * false, and draw nothing except meshes, which go to the canvas.
 */
#include "scene/ComponentServices.h"

#include "bang/Database.h"
#include "video/Canvas.h"

namespace game {

namespace {

// One unique_ptr slot per interface type, created on first use and kept for the rest of the
// process.
template <class Services>
std::unique_ptr<Services>& installedServices() {
    static std::unique_ptr<Services> services;
    return services;
}

template <class Services>
Services& current() {
    // The fallback is built on the first call and used whenever the slot is empty. An install
    // deletes the previous object, so a reference obtained earlier must not be kept past the next
    // install.
    static Services fallback;
    Services* services = installedServices<Services>().get();
    return services ? *services : fallback;
}

}  // namespace

// ---- meshes ------------------------------------------------------------------------------------

MeshServices::~MeshServices() = default;

mesh::Mesh* MeshServices::createMesh(Database*, Symbol) { return nullptr; }

mesh::Mesh* MeshServices::copyMesh(const mesh::Mesh&) { return nullptr; }

void MeshServices::deleteMesh(mesh::Mesh*) {}

Symbol MeshServices::definitionName(const mesh::Mesh&) { return Symbol::empty(); }

MeshSettings MeshServices::settings(const mesh::Mesh&) { return MeshSettings(); }

void MeshServices::setSettings(mesh::Mesh&, const MeshSettings&) {}

float MeshServices::radius(const mesh::Mesh&) { return 0.0f; }

// The only base method here with an effect.
void MeshServices::render(mesh::Mesh& mesh, video::Canvas& canvas) { canvas.renderMesh(mesh); }

// ---- skeletons -------------------------------------------------------------------------------------

SkeletonServices::~SkeletonServices() = default;

animation::Skeleton* SkeletonServices::skeleton(Database*, Symbol) { return nullptr; }

Symbol SkeletonServices::name(const animation::Skeleton&) { return Symbol::empty(); }

void SkeletonServices::render(animation::Skeleton&, float, video::Canvas&) {}

float SkeletonServices::duration(animation::Skeleton&) { return 0.0f; }

bool SkeletonServices::setNodeOverride(animation::Skeleton&, Symbol, video::Renderable*) { return false; }

// ---- particle systems ---------------------------------------------------------------------------------

ParticleSystemServices::~ParticleSystemServices() = default;

ParticleSystem* ParticleSystemServices::create(Database*, Symbol) { return nullptr; }

ParticleSystem* ParticleSystemServices::createLike(const ParticleSystem&) { return nullptr; }

void ParticleSystemServices::destroy(ParticleSystem*) {}

Symbol ParticleSystemServices::definitionName(const ParticleSystem&) { return Symbol::empty(); }

void ParticleSystemServices::update(ParticleSystem&, float) {}

void ParticleSystemServices::render(ParticleSystem&, video::Canvas&) {}

// ---- installation -----------------------------------------------------------------------------------------

MeshServices& meshServices() { return current<MeshServices>(); }

SkeletonServices& skeletonServices() { return current<SkeletonServices>(); }

animation::Skeleton* skeletonNamed(Symbol name) {
    // A null or empty text returns before the services or the default database are asked for
    // anything.
    if (!name.text() || !name.text()[0]) return nullptr;
    return skeletonServices().skeleton(Database::defaultDatabase(), name);
}

ParticleSystemServices& particleSystemServices() { return current<ParticleSystemServices>(); }

void installMeshServices(std::unique_ptr<MeshServices> services) {
    // Move-assignment deletes whatever the slot held before; a null argument empties the slot, and
    // lookups fall back to the base class.
    installedServices<MeshServices>() = std::move(services);
}

void installSkeletonServices(std::unique_ptr<SkeletonServices> services) {
    installedServices<SkeletonServices>() = std::move(services);
}

void installParticleSystemServices(std::unique_ptr<ParticleSystemServices> services) {
    installedServices<ParticleSystemServices>() = std::move(services);
}

}  // namespace game
