/*
 * Gives the island constraint for an owner's ball; it ignores the owner and returns null.
 */
#include "item/ItemLanternStandIns.h"

namespace item::standin {

physics::Constraint3D* makeIslandConstraint(Item& owner) {
    (void)owner;
    return nullptr;
}

}  // namespace item::standin
