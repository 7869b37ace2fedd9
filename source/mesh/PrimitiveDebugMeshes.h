#pragma once
// mesh::PrimitiveDebugMeshes: the maker of the debug drawing's unit meshes
// (physics::DebugMeshMaker) on the mesh primitives. Each mesh has a
// definition of its own with vertex colours (so the canvas's colour tints it),
// drawn without a vertex buffer and always blended.

#include "physics/DebugMeshes.h"

namespace mesh {

class PrimitiveDebugMeshes : public physics::DebugMeshMaker {
public:
    mesh::Mesh* make(physics::DebugMesh kind, float squareSize) override;
    void setCulling(mesh::Mesh& mesh, bool on) override;
    void setDepthTest(mesh::Mesh& mesh, bool on) override;
    void release(mesh::Mesh* mesh) override;
};

}  // namespace mesh
