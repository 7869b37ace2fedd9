/*
 * Creates meshes from the asset database's mesh definitions for the scene's mesh component.
 * createMesh looks the definition up by name and passes it to Mesh::create, while copyMesh and
 * deleteMesh handle the mesh objects the component owns. The settings calls copy the cull,
 * depth-test and blend fields between a mesh and game::MeshSettings.
 */
#include "mesh/SceneMeshServices.h"

#include <algorithm>
#include <cmath>

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "misc/Log.h"

namespace mesh {

Mesh* SceneMeshServices::createMesh(Database* database, Symbol definitionName) {
    // Any of three lookups can come up empty: a null database, a database that is no asset
    // database, or a missing definition. Each leaves definition null, so the one check below
    // covers all three.
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    MeshDefinition* definition = assets ? assets->meshDefinition(definitionName) : nullptr;
    if (!definition) {
        logReportf(u"mesh::SceneMeshServices::createMesh: no mesh definition '%s'; no mesh made",
                   definitionName.text() ? definitionName.text() : u"");
        return nullptr;
    }
    return Mesh::create(definition);
}

Mesh* SceneMeshServices::copyMesh(const Mesh& mesh) { return new Mesh(mesh); }

void SceneMeshServices::deleteMesh(Mesh* mesh) { delete mesh; }

Symbol SceneMeshServices::definitionName(const Mesh& mesh) {
    return mesh.definition() ? mesh.definition()->name() : Symbol::empty();
}

game::MeshSettings SceneMeshServices::settings(const Mesh& mesh) {
    game::MeshSettings settings;
    settings.culling = mesh.m_cull;
    settings.depthTest = mesh.m_depthTest;
    settings.blendStyle = mesh.m_blendStyle;
    return settings;
}

void SceneMeshServices::setSettings(Mesh& mesh, const game::MeshSettings& settings) {
    mesh.m_cull = settings.culling;
    mesh.m_depthTest = settings.depthTest;
    mesh.m_blendStyle = settings.blendStyle;
}

// Keeps the largest squared distance from the origin and takes one square root at the end. For
// vertices (1, 0, 0) and (3, 4, 0) the largest is 25, so the radius is 5. A 2D definition is
// measured in its plane, and a definition with no vertices gives 0.
float SceneMeshServices::radius(const Mesh& mesh) {
    const MeshDefinition* definition = mesh.definition();
    if (!definition) return 0.0f;
    float largest = 0.0f;
    for (std::uint32_t i = 0; i < definition->vertexCount(); ++i)
        largest = std::max(largest, definition->is2D() ? definition->position2D(i).lengthSquared()
                                                       : definition->position(i).lengthSquared());
    return std::sqrt(largest);
}

}  // namespace mesh
