#pragma once
// physics::StructureWorld: the physics of one place, such as a scene world or a
// bowling level: the collision shapes and the structures that move among
// them, stepped together once per frame. It owns neither: the objects that add
// a shape or a structure remove it again before deleting it.
//
// A step integrates every structure first, then lets every shape collide with
// each structure that collides at all and satisfies that structure's
// constraints, then applies every structure's speed band:
//   1. for each structure: resetAtoms, applyAccelerations, applyDrag, integrate;
//   2. for each structure: when any of its detect, response or bounce masks is
//      not 0, every shape in order collides with it; then its constraint passes;
//   3. for each structure: applyAxisBand.
// (A lone structure's own update keeps its constraints before the collisions.)
//
// Shapes and structures may be added or removed while a step runs (a contact
// listener may do it): the step reads the lists' current sizes as it goes.

#include "container/Vector.h"

namespace video {
class Canvas;
}

namespace physics {

class Structure3D;
class WorldGeometry;

class StructureWorld {
public:
    StructureWorld() = default;
    StructureWorld(const StructureWorld&) = delete;
    StructureWorld& operator=(const StructureWorld&) = delete;
    // Releases both lists; nothing in them is deleted.
    ~StructureWorld() = default;

    // Append.
    void addGeometry(WorldGeometry* geometry);
    void addStructure(Structure3D* structure);
    // Remove the first equal entry, the last entry taking its place; nothing
    // when absent.
    void removeGeometry(WorldGeometry* geometry);
    void removeStructure(Structure3D* structure);
    // Releases both lists without deleting their elements.
    void clear();

    // One step of every structure; see above. The stepping flag is set for its
    // duration.
    void step(float previousStep, float step);
    bool isStepping() const { return m_stepping; }
    // The debug view: the atoms of every structure, then every shape
    // (physics/PhysicsDebugDrawing.h).
    void render(video::Canvas& canvas) const;

    unsigned geometryCount() const { return m_geometries.size(); }
    WorldGeometry* geometryAt(unsigned index) const { return m_geometries.get(index); }
    unsigned structureCount() const { return m_structures.size(); }
    Structure3D* structureAt(unsigned index) const { return m_structures.get(index); }
    bool containsGeometry(const WorldGeometry* geometry) const;
    bool containsStructure(const Structure3D* structure) const;

private:
    container::Vector<WorldGeometry*> m_geometries;
    container::Vector<Structure3D*> m_structures;
    bool m_stepping = false;
};

}  // namespace physics
