#pragma once
// The start-up connections of the meshes to the lower libraries: the scene's
// mesh component finds its meshes through mesh::SceneMeshServices, and the
// debug drawing of the physics makes its unit meshes with
// mesh::PrimitiveDebugMeshes. The program calls it once, before drawing.

namespace mesh {

void installMeshHooks();

}  // namespace mesh
