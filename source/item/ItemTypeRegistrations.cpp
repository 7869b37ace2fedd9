#include "item/ItemTypeRegistrations.h"

#include "item/ItemGeneticPlant.h"
#include "item/ItemTypes.h"

namespace item {

void registerItemTypes() {
    // One row per kind, in the order of the item type table.
    registerItemType(Symbol(u"geneticPlant"), &ItemGeneticPlantDefinition::make);
}

}  // namespace item
