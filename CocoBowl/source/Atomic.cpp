/*
 * Reaches a body's atoms by their offset from its first index in the level's structure and raises
 * its script events through the engine at its position. The water and lava reports run their
 * procedure at once, but only on the first entry after reset clears the flags.
 */
#include "CocoBowl/source/Atomic.h"

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace cocoBowl {

math::Vector3D Atomic::position() const {
    const physics::Atom3D* first = atom(0);
    // The origin when the structure has no atom at the body's index.
    return first ? first->position : math::Vector3D();
}

void Atomic::reset() {
    m_active = true;
    m_inWater = false;
    m_inLava = false;
}

void Atomic::setPosition(const math::Vector3D& point) {
    if (physics::Atom3D* first = atom(0)) first->placeAt(point);
}

void Atomic::reportWater(Symbol procedureName) {
    // The flag is tested before the event and set after it, so a repeated report raises nothing.
    if (m_inWater) return;
    raiseEvent(procedureName, true);
    m_inWater = true;
}

void Atomic::reportLava(Symbol procedureName) {
    if (m_inLava) return;
    raiseEvent(procedureName, true);
    m_inLava = true;
}

void Atomic::raiseEvent(Symbol procedureName, bool now) { raiseEventAt(procedureName, position(), now); }

void Atomic::raiseEventAt(Symbol procedureName, const math::Vector3D& point, bool now) {
    m_level.cocoBowl().callScriptAtWorldPosition(procedureName, point, now);
}

physics::Atom3D* Atomic::atom(unsigned k) const {
    const physics::Structure3D& structure = m_level.structure();
    // Example: a pin whose m_atomIndex is 5 has its base at atom(0) = 5 and its top at atom(1) =
    // 6. Any index at or past numAtoms gives null.
    const unsigned index = m_atomIndex + k;
    return index < structure.numAtoms() ? structure.atom(index) : nullptr;
}

}  // namespace cocoBowl
