#pragma once
// mesh::SceneMeshServices: what the scene's "mesh" component needs of meshes
// (game::MeshServices), on the asset database's mesh definition table: a mesh
// is made on the definition registered under the name, and the component owns
// the mesh, not the definition.

#include "scene/ComponentServices.h"

namespace mesh {

class SceneMeshServices : public game::MeshServices {
public:
    // Null, with one log line, when the database has no definition of that
    // name or is no asset database.
    mesh::Mesh* createMesh(Database* database, Symbol definitionName) override;
    mesh::Mesh* copyMesh(const mesh::Mesh& mesh) override;
    void deleteMesh(mesh::Mesh* mesh) override;
    // The empty name for a mesh without a definition.
    Symbol definitionName(const mesh::Mesh& mesh) override;
    game::MeshSettings settings(const mesh::Mesh& mesh) override;
    void setSettings(mesh::Mesh& mesh, const game::MeshSettings& settings) override;
    float radius(const mesh::Mesh& mesh) override;
};

}  // namespace mesh
