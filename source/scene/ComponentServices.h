#pragma once
// What the components of scene objects need of the code that holds meshes,
// skeletons and running particle systems. Those live in libraries above the
// scene's (meshes with the shapes, skeletons with the animation) or are made by
// the particle-system run time, so the components reach them through these
// three interfaces: each owner implements its interface and installs it at
// start-up.
//
// Without an installed implementation the base classes answer: no mesh, no
// skeleton and no particle system is ever made, so nothing is drawn or
// written for them; a mesh is drawn through the canvas's renderMesh.

#include <memory>

#include "misc/Symbol.h"
#include "video/RenderState.h"

class Database;
class ParticleSystem;

namespace animation {
class Skeleton;
}
namespace mesh {
class Mesh;
}
namespace video {
class Canvas;
class Renderable;
}  // namespace video

namespace game {

// The drawing flags of a mesh that its component reads and writes.
struct MeshSettings {
    bool culling = true;
    bool depthTest = true;
    video::RenderState::BlendStyle blendStyle = video::RenderState::BLEND_NORMAL;
};

class MeshServices {
public:
    MeshServices() = default;
    MeshServices(const MeshServices&) = delete;
    MeshServices& operator=(const MeshServices&) = delete;
    virtual ~MeshServices();

    // A new mesh on the database's mesh definition of that name, owned by the
    // caller; null when there is none (null in the base).
    virtual mesh::Mesh* createMesh(Database* database, Symbol definitionName);
    // A new mesh on the same definition with the same flags.
    virtual mesh::Mesh* copyMesh(const mesh::Mesh& mesh);
    virtual void deleteMesh(mesh::Mesh* mesh);
    // The name of the mesh's definition.
    virtual Symbol definitionName(const mesh::Mesh& mesh);
    virtual MeshSettings settings(const mesh::Mesh& mesh);
    virtual void setSettings(mesh::Mesh& mesh, const MeshSettings& settings);
    // The square root of the largest squared length of the definition's vertex
    // positions (2D positions for a two-dimensional definition); 0 without
    // vertices.
    virtual float radius(const mesh::Mesh& mesh);
    // Draws the mesh; the base hands it to the canvas's renderMesh.
    virtual void render(mesh::Mesh& mesh, video::Canvas& canvas);
};

class SkeletonServices {
public:
    SkeletonServices() = default;
    SkeletonServices(const SkeletonServices&) = delete;
    SkeletonServices& operator=(const SkeletonServices&) = delete;
    virtual ~SkeletonServices();

    // The skeleton of that name from the database's skeleton manager (loaded
    // on demand, a placeholder with a warning when missing); the manager keeps
    // it. Null in the base.
    virtual animation::Skeleton* skeleton(Database* database, Symbol name);
    virtual Symbol name(const animation::Skeleton& skeleton);
    // Poses the skeleton at the time (seconds) and draws it.
    virtual void render(animation::Skeleton& skeleton, float time, video::Canvas& canvas);
    // The end of the skeleton's longest channel, in seconds. 0 in the base.
    virtual float duration(animation::Skeleton& skeleton);
    // Has the skeleton's node of that name draw the renderable in place of its
    // own content (null: its own content again); the caller keeps the
    // renderable and clears the override before it goes. False when there is
    // no such node (always in the base).
    virtual bool setNodeOverride(animation::Skeleton& skeleton, Symbol node, video::Renderable* renderable);
};

class ParticleSystemServices {
public:
    ParticleSystemServices() = default;
    ParticleSystemServices(const ParticleSystemServices&) = delete;
    ParticleSystemServices& operator=(const ParticleSystemServices&) = delete;
    virtual ~ParticleSystemServices();

    // A new system, owned by the caller, from the definition of that name in
    // the database's particle-system factory (a placeholder with a warning when
    // missing), at (0, 0, 0) with parameter 0. Null in the base.
    virtual ParticleSystem* create(Database* database, Symbol definitionName);
    // A new system from the same definition, at (0, 0, 0) with parameter 0.
    virtual ParticleSystem* createLike(const ParticleSystem& system);
    virtual void destroy(ParticleSystem* system);
    // The name of the system's definition.
    virtual Symbol definitionName(const ParticleSystem& system);
    virtual void update(ParticleSystem& system, float step);
    virtual void render(ParticleSystem& system, video::Canvas& canvas);
};

// The installed implementations, or the base classes while none is installed.
MeshServices& meshServices();
SkeletonServices& skeletonServices();
// The skeleton of that name from the default database through the skeleton
// services; null for the empty name (nothing is asked for).
animation::Skeleton* skeletonNamed(Symbol name);
ParticleSystemServices& particleSystemServices();
// Install for the rest of the process (null goes back to the base class); the
// previous implementation is deleted.
void installMeshServices(std::unique_ptr<MeshServices> services);
void installSkeletonServices(std::unique_ptr<SkeletonServices> services);
void installParticleSystemServices(std::unique_ptr<ParticleSystemServices> services);

}  // namespace game
