#pragma once
// The six unit meshes that the debug drawing of collision shapes and atoms
// draws with (physics/PhysicsDebugDrawing.h). The canvas keeps them
// (video::Canvas::stockMesh, by the indices below) from their first use to its
// destruction.
//
// Meshes and their primitive builders belong to the shapes library, which sits
// above this one, so the meshes are made through physics::DebugMeshMaker: the
// shapes library implements it and installs it at start-up, before anything is
// drawn. Without an installed maker no mesh is ever made and the mesh parts of
// the debug drawing draw nothing (their lines and triangles still do).

#include <memory>

namespace mesh {
class Mesh;
}
namespace video {
class Canvas;
}

namespace physics {

// Stock mesh indices of the canvas.
enum DebugMesh : unsigned {
    DEBUG_MESH_BOX = 0,        // "box" primitive, half extents (1, 1, 1)
    DEBUG_MESH_SPHERE = 1,     // "sphere" primitive, 12 slices and 6 stacks, radius 1
    DEBUG_MESH_CIRCLE = 2,     // "circle" primitive, 24 segments, radius 1
    DEBUG_MESH_CYLINDER = 3,   // "cylinder" primitive, 24 sides, radius 1, from y = 0 to y = 1
    DEBUG_MESH_WEDGE = 4,      // "wedge" primitive, half extents (1, 1, 1)
    DEBUG_MESH_SQUARE = 5,     // "strip" of 2 x 2 vertices (-s, 0, -s), (-s, 0, s), (s, 0, -s), (s, 0, s)
    DEBUG_MESH_COUNT = 6,
};

class DebugMeshMaker {
public:
    DebugMeshMaker() = default;
    DebugMeshMaker(const DebugMeshMaker&) = delete;
    DebugMeshMaker& operator=(const DebugMeshMaker&) = delete;
    virtual ~DebugMeshMaker();

    // A new mesh of that kind (see DebugMesh) on new primitive data, drawn
    // without a vertex buffer and always with blending; `squareSize` is s for
    // the square and unused otherwise. The canvas keeps the mesh and hands it
    // back to release. Null in the base.
    virtual mesh::Mesh* make(DebugMesh kind, float squareSize);
    // The mesh's render flags. Nothing in the base.
    virtual void setCulling(mesh::Mesh& mesh, bool on);
    virtual void setDepthTest(mesh::Mesh& mesh, bool on);
    // Deletes the mesh's data and then the mesh. Nothing in the base.
    virtual void release(mesh::Mesh* mesh);
};

// The installed maker, or the base class while none is installed.
DebugMeshMaker& debugMeshMaker();
// Installs for the rest of the process (null goes back to the base class); the
// previous maker is deleted. Meshes are released by the maker installed when
// their canvas is destroyed, so install once, before any drawing.
void installDebugMeshMaker(std::unique_ptr<DebugMeshMaker> maker);

// The canvas's stock mesh of that kind, made on first use (the circle, the
// cylinder and the square with culling and depth test off); null when the
// maker makes none. The square keeps the size of the call that made it.
mesh::Mesh* stockDebugMesh(video::Canvas& canvas, DebugMesh kind, float squareSize = 0.0f);

}  // namespace physics
