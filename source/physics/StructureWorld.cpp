/*
 * Keeps two unowned lists, collision shapes and moving structures, and runs one physics step at a
 * time over them. It also offers lookup by index or pointer and a debug view. A step makes three
 * separate passes over the structures. Every structure has integrated before any shape tests it.
 * All collisions and constraint passes are done before any speed band is applied.
 */
#include "physics/StructureWorld.h"

#include "math/Structure3D.h"
#include "math/WorldGeometry.h"
#include "physics/PhysicsDebugDrawing.h"

namespace physics {

// There is no check for an entry already present, so a shape added twice is held, drawn and
// collided twice.
void StructureWorld::addGeometry(WorldGeometry* geometry) { m_geometries.put(geometry); }

void StructureWorld::addStructure(Structure3D* structure) { m_structures.put(structure); }

void StructureWorld::removeGeometry(WorldGeometry* geometry) { m_geometries.removeValue(geometry); }

void StructureWorld::removeStructure(Structure3D* structure) { m_structures.removeValue(structure); }

void StructureWorld::render(video::Canvas& canvas) const {
    for (const Structure3D* structure : m_structures) drawStructureAtoms(canvas, *structure);
    for (const WorldGeometry* geometry : m_geometries) drawCollisionShape(canvas, *geometry);
}

void StructureWorld::clear() {
    m_geometries.deallocate();
    m_structures.deallocate();
}

bool StructureWorld::containsGeometry(const WorldGeometry* geometry) const {
    for (const WorldGeometry* held : m_geometries)
        if (held == geometry) return true;
    return false;
}

bool StructureWorld::containsStructure(const Structure3D* structure) const {
    for (const Structure3D* held : m_structures)
        if (held == structure) return true;
    return false;
}

void StructureWorld::step(float previousStep, float step) {
    m_stepping = true;
    // The size is read on each pass of the loop rather than held, so a structure appended during
    // the step is still visited in this pass.
    for (unsigned i = 0; i < m_structures.size(); ++i) {
        Structure3D* structure = m_structures.get(i);
        structure->resetAtoms();
        structure->applyAccelerations(step);
        structure->applyDrag();
        structure->integrate(previousStep, step);
    }
    for (unsigned i = 0; i < m_structures.size(); ++i) {
        Structure3D* structure = m_structures.get(i);
        // A structure whose three masks are all 0 skips every shape but still gets its constraint
        // passes below.
        if ((structure->detectMask | structure->responseMask | structure->bounceMask) != 0) {
            for (unsigned g = 0; g < m_geometries.size(); ++g) m_geometries.get(g)->collideStructure(*structure);
        }
        structure->satisfyConstraints();
    }
    for (unsigned i = 0; i < m_structures.size(); ++i) m_structures.get(i)->applyAxisBand(step);
    m_stepping = false;
}

}  // namespace physics
