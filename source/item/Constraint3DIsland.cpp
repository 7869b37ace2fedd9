/*
 * Pushes a body's atoms out of the current island. First it pushes them out of each other item's
 * collision shapes, in the island's item order. Then it pushes them out of each land mass of the
 * island's definition, and last out of an upward-facing terrain plane at the sea-floor height.
 */
#include "item/Constraint3DIsland.h"

#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/LandMass.h"
#include "item/Item.h"
#include "math/WorldGeometry.h"

namespace item {

Constraint3DIsland::Constraint3DIsland(const Item* owner) : m_owner(owner) {
    m_seaFloor.category = physics::WorldGeometry::CATEGORY_TERRAIN;
}

Symbol Constraint3DIsland::name() const {
    static const Symbol NAME(u"island");
    return NAME;
}

void Constraint3DIsland::apply(physics::Structure3D& structure) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return;
    for (Item* other = island->firstItem(); other; other = island->nextItem(other)) {
        // The owner's own shapes are skipped, or the body would be pushed out of itself.
        if (other == m_owner) continue;
        for (unsigned i = 0; i < other->collisionShapeCount(); ++i)
            if (physics::WorldGeometry* shape = other->collisionShape(i)) shape->collideStructure(structure);
    }
    const island::IslandDefinition* definition = island->definition();
    if (!definition) return;
    for (unsigned i = 0; i < definition->landMassCount(); ++i) definition->landMassAt(i)->pushOut(structure);
    // The plane is rebuilt on every pass because the current island, and so its sea-floor height,
    // can change between passes.
    m_seaFloor.plane = math::Plane(math::Vector3D(0.0f, definition->seaFloor(), 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f));
    m_seaFloor.collideStructure(structure);
}

}  // namespace item
