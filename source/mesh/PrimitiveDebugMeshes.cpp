/*
 * Builds each debug unit mesh from a primitive with vertex colours, then marks its definition as
 * drawn without a buffer and as transparent. release deletes the mesh together with its
 * definition, so each mesh must hold a definition of its own.
 */
#include "mesh/PrimitiveDebugMeshes.h"

#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Primitives.h"

namespace mesh {

namespace {

constexpr std::int32_t DEBUG_MESH_KIND = MeshDefinition::KIND_COLORS;
constexpr std::uint32_t DEBUG_SPHERE_SLICES = 12;
constexpr std::uint32_t DEBUG_SPHERE_STACKS = 6;
constexpr std::uint32_t DEBUG_ROUND_SEGMENTS = 24;

MeshDefinition* makeDebugDefinition(physics::DebugMesh kind, float squareSize) {
    const math::Vector3D unit(1.0f, 1.0f, 1.0f);
    switch (kind) {
    // Half extents of one, so the box spans -1 to 1 on each axis.
    case physics::DEBUG_MESH_BOX: return makeBox(DEBUG_MESH_KIND, unit, false);
    case physics::DEBUG_MESH_SPHERE: return makeSphere(DEBUG_MESH_KIND, DEBUG_SPHERE_SLICES, DEBUG_SPHERE_STACKS);
    case physics::DEBUG_MESH_CIRCLE: return makeCircle(DEBUG_MESH_KIND, DEBUG_ROUND_SEGMENTS);
    case physics::DEBUG_MESH_CYLINDER:
        // One ring and no caps; a u step of 1/24 over 24 segments takes u from 0 to 1.
        return makeCylinder(DEBUG_MESH_KIND, DEBUG_ROUND_SEGMENTS, 1, 0.0f, 1.0f / DEBUG_ROUND_SEGMENTS, 0.0f, 1.0f,
                            false);
    case physics::DEBUG_MESH_WEDGE: return makeWedge(DEBUG_MESH_KIND, unit);
    case physics::DEBUG_MESH_SQUARE: {
        // A two-column strip gives four vertices. Its positions are replaced by the square's
        // corners in the y = 0 plane, at plus or minus squareSize on x and z, and its strip order
        // and texture coordinates are kept.
        MeshDefinition* square = makeStrip(DEBUG_MESH_KIND, 2);
        if (!square) return nullptr;
        const float s = squareSize;
        square->position(0) = math::Vector3D(-s, 0.0f, -s);
        square->position(1) = math::Vector3D(-s, 0.0f, s);
        square->position(2) = math::Vector3D(s, 0.0f, -s);
        square->position(3) = math::Vector3D(s, 0.0f, s);
        return square;
    }
    default: return nullptr;
    }
}

}  // namespace

Mesh* PrimitiveDebugMeshes::make(physics::DebugMesh kind, float squareSize) {
    MeshDefinition* definition = makeDebugDefinition(kind, squareSize);
    // Unknown kinds, and primitives that refuse their counts, give null.
    if (!definition) return nullptr;
    definition->setUseVertexBuffer(false);
    definition->setTransparent(true);
    return Mesh::create(definition);
}

void PrimitiveDebugMeshes::setCulling(Mesh& mesh, bool on) { mesh.m_cull = on; }

void PrimitiveDebugMeshes::setDepthTest(Mesh& mesh, bool on) { mesh.m_depthTest = on; }

void PrimitiveDebugMeshes::release(Mesh* mesh) {
    if (!mesh) return;
    delete mesh->definition();
    delete mesh;
}

}  // namespace mesh
