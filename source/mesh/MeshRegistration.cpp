/*
 * Hands one new SceneMeshServices to the game library and one new PrimitiveDebugMeshes to the
 * physics library.
 */
#include "mesh/MeshRegistration.h"

#include <memory>

#include "mesh/PrimitiveDebugMeshes.h"
#include "mesh/SceneMeshServices.h"

namespace mesh {

void installMeshHooks() {
    game::installMeshServices(std::make_unique<SceneMeshServices>());
    physics::installDebugMeshMaker(std::make_unique<PrimitiveDebugMeshes>());
}

}  // namespace mesh
