#include "item/ItemTypeRegistrations.h"

#include "item/ItemTypes.h"

namespace item {

void registerItemTypes() {
    // One row per kind, in the order of the item type table.
}

}  // namespace item
