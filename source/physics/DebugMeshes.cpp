/*
 * Keeps one process-wide mesh maker in a function-local unique_ptr, and falls back to a static
 * base instance whose methods make nothing and do nothing. Installing a maker also registers
 * releaseStockMesh with the canvas. The canvas's stock meshes are therefore released through
 * whichever maker is installed when the release happens. stockDebugMesh caches each made mesh in
 * the canvas's slot for its kind, so a mesh is made once per canvas and kind.
 */
#include "physics/DebugMeshes.h"

#include "video/Canvas.h"

namespace physics {

namespace {

std::unique_ptr<DebugMeshMaker>& installedMaker() {
    static std::unique_ptr<DebugMeshMaker> maker;
    return maker;
}

// The canvas's release of its stock meshes.
void releaseStockMesh(mesh::Mesh* mesh) { debugMeshMaker().release(mesh); }

}  // namespace

DebugMeshMaker::~DebugMeshMaker() = default;

mesh::Mesh* DebugMeshMaker::make(DebugMesh, float) { return nullptr; }

void DebugMeshMaker::setCulling(mesh::Mesh&, bool) {}

void DebugMeshMaker::setDepthTest(mesh::Mesh&, bool) {}

void DebugMeshMaker::release(mesh::Mesh*) {}

DebugMeshMaker& debugMeshMaker() {
    static DebugMeshMaker base;
    DebugMeshMaker* maker = installedMaker().get();
    return maker ? *maker : base;
}

void installDebugMeshMaker(std::unique_ptr<DebugMeshMaker> maker) {
    installedMaker() = std::move(maker);
    // Registered on every install, a null one included; the callback always goes through
    // debugMeshMaker(), so it reaches the base instance when none is installed.
    video::Canvas::setStockMeshRelease(&releaseStockMesh);
}

mesh::Mesh* stockDebugMesh(video::Canvas& canvas, DebugMesh kind, float squareSize) {
    static_assert(DEBUG_MESH_COUNT == video::Canvas::STOCK_MESH_COUNT, "one canvas stock mesh per debug mesh");
    if (kind >= DEBUG_MESH_COUNT) return nullptr;
    mesh::Mesh*& slot = canvas.stockMesh(kind);
    if (slot) return slot;
    DebugMeshMaker& maker = debugMeshMaker();
    // A null result leaves the slot empty, so the maker is asked again on the next call for that
    // kind.
    slot = maker.make(kind, squareSize);
    // Only the circle, cylinder and square get culling and depth test switched off, once, when
    // they are made.
    if (slot && (kind == DEBUG_MESH_CIRCLE || kind == DEBUG_MESH_CYLINDER || kind == DEBUG_MESH_SQUARE)) {
        maker.setCulling(*slot, false);
        maker.setDepthTest(*slot, false);
    }
    return slot;
}

}  // namespace physics
