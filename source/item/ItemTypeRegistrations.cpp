#include "item/ItemTypeRegistrations.h"

#include "item/ItemFoodDispenser.h"
#include "item/ItemFruit.h"
#include "item/ItemFruitTree.h"
#include "item/ItemLantern.h"
#include "item/ItemMinibar.h"
#include "item/ItemMoai.h"
#include "item/ItemTypes.h"

namespace item {

void registerItemTypes() {
    // One row per kind, in the order of the item type table.
    registerItemType(Symbol(u"foodDispenser"), &ItemFoodDispenserDefinition::make);
    registerItemType(Symbol(u"fruit"), &ItemFruitDefinition::make);
    registerItemType(Symbol(u"fruitTree"), &ItemFruitTreeDefinition::make);
    registerItemType(Symbol(u"lantern"), &ItemLanternDefinition::make);
    registerItemType(Symbol(u"minibar"), &ItemMinibarDefinition::make);
    registerItemType(Symbol(u"moai"), &ItemMoaiDefinition::make);
}

}  // namespace item
