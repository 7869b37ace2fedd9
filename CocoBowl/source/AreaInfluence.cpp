/*
 * Ties a physics shape to an effect on each atom that touches it. The constructor makes the area
 * the shape's contact listener and adds the shape to the level's world, and the destructor removes
 * it. On each contact, contact looks up the atom and, for the level's own structure only, its
 * body, then hands both to the subclass's influence. Kill and lava act only on bodies, so they
 * leave atoms of other structures alone.
 */
#include "CocoBowl/source/AreaInfluence.h"

#include "CocoBowl/source/Atomic.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "math/Atom3D.h"
#include "math/Structure3D.h"
#include "math/WorldGeometry.h"
#include "physics/StructureWorld.h"

namespace cocoBowl {

AreaInfluence::AreaInfluence(Level& level, physics::WorldGeometry* geometry) : m_level(level), m_geometry(geometry) {
    m_geometry->addListener(this);
    m_geometry->category = AREA_CATEGORY;
    m_level.world().addGeometry(m_geometry.get());
}

AreaInfluence::~AreaInfluence() { m_level.world().removeGeometry(m_geometry.get()); }

void AreaInfluence::contact(physics::WorldGeometry&, physics::Structure3D& structure, unsigned atomIndex) {
    // An atom index past the structure's end is ignored rather than looked up.
    if (!m_enabled || atomIndex >= structure.numAtoms()) return;
    // Only the level's own structure has bodies; another one's atoms are moved alone.
    Atomic* body = &structure == &m_level.structure() ? m_level.atomicOfAtom(atomIndex) : nullptr;
    influence(*structure.atom(atomIndex), body);
}

void AreaInfluence::scaleStep(physics::Atom3D& atom, float factor) {
    // The step is the distance from previousPosition to position. Moving previousPosition closer
    // scales that step. Example: position 10, previous 8, factor 0.5 gives previous 9, so the step
    // drops from 2 to 1.
    atom.previousPosition = atom.position - math::scaled(atom.position - atom.previousPosition, factor);
}

void WaterAreaInfluence::influence(physics::Atom3D& atom, Atomic* body) {
    scaleStep(atom, m_drag);
    // The current is added after the drag, so the drag does not shrink it in the same step.
    atom.position = atom.position + m_current;
    if (body) body->contactWater();
}

void WindAreaInfluence::influence(physics::Atom3D& atom, Atomic*) { atom.position = atom.position + m_wind; }

void DragAreaInfluence::influence(physics::Atom3D& atom, Atomic*) { scaleStep(atom, m_drag); }

void KillAreaInfluence::influence(physics::Atom3D&, Atomic* body) {
    if (body) body->setActive(false);
}

void LavaAreaInfluence::influence(physics::Atom3D&, Atomic* body) {
    if (!body) return;
    // The body hears about the lava before it is deactivated.
    body->contactLava();
    body->setActive(false);
}

}  // namespace cocoBowl
