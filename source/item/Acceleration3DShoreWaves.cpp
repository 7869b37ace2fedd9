/*
 * Pushes every atom of a floating body that straddles the sea surface outside a named region
 * horizontally toward the region's outline. An atom already drifting shoreward only gets the part
 * of the strength it still lacks.
 */
#include "item/Acceleration3DShoreWaves.h"

#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/Constraint3DRegion.h"
#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace item {

void Acceleration3DShoreWaves::apply(physics::Structure3D& structure) {
    // Without a region nothing is pushed; m_warned lets the lookup limit its warning.
    const island::Region* region = bodyRegion(m_regionName, m_warned, "item::Acceleration3DShoreWaves::apply");
    if (!region) return;
    const float seaLevel = island::Islands::instance().currentIsland()->definition()->seaLevel();
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        physics::Atom3D& atom = *structure.atom(i);
        const math::Vector3D& p = atom.position;
        // An atom straddles the surface when the sea level lies in (y - radius, y + radius]; for
        // example y 10, radius 1 and sea level 10.5 qualifies.
        const bool throughSurface = seaLevel > p.y - atom.radius && seaLevel <= p.y + atom.radius;
        if (!throughSurface || region->lineMask.contains(p)) continue;
        math::Vector3D shoreward = region->lineMask.closestPoint(p) - p;
        shoreward.y = 0.0f;
        // A zero vector is left unnormalised, so the push below stays zero.
        if (shoreward.lengthSquared() > 0.0f) shoreward.normalize();
        // The last step's horizontal motion toward the shore.
        const float drift = shoreward.dot(atom.position - atom.previousPosition);
        // With strength 2, a drift of 0.5 gives 1.5; a drift of 0, a negative drift or a drift of
        // 3 gives the full 2.
        const float push = drift > 0.0f && drift < m_strength ? m_strength - drift : m_strength;
        shoreward *= push;
        atom.acceleration += shoreward;
    }
}

}  // namespace item
