#include "item/ItemTypeRegistrations.h"

#include "item/ItemBottle.h"
#include "item/ItemCampfire.h"
#include "item/ItemCastle.h"
#include "item/ItemChameleon.h"
#include "item/ItemFirework.h"
#include "item/ItemGecko.h"
#include "item/ItemKite.h"
#include "item/ItemKiwi.h"
#include "item/ItemPetFood.h"
#include "item/ItemQuestScenery.h"
#include "item/ItemSpider.h"
#include "item/ItemTortoise.h"
#include "item/ItemTurtle.h"
#include "item/ItemTypes.h"

namespace item {

void registerItemTypes() {
    // One row per kind, in the order of the item type table.
    registerItemType(Symbol(u"bottle"), &ItemBottleDefinition::make);
    registerItemType(Symbol(u"campfire"), &ItemCampfireDefinition::make);
    registerItemType(Symbol(u"candle"), &ItemCandleDefinition::make);
    registerItemType(Symbol(u"castle"), &ItemCastleDefinition::make);
    registerItemType(Symbol(u"castleAmmo"), &ItemCastleAmmoDefinition::make);
    registerItemType(Symbol(u"caveWaterfall"), &ItemCaveWaterfallDefinition::make);
    registerItemType(Symbol(u"chameleon"), &ItemChameleonDefinition::make);
    registerItemType(Symbol(u"crystal"), &ItemCrystalDefinition::make);
    registerItemType(Symbol(u"crystalBoulder"), &ItemCrystalBoulderDefinition::make);
    registerItemType(Symbol(u"doorElements"), &ItemDoorElementsDefinition::make);
    registerItemType(Symbol(u"doorFoliage"), &ItemDoorFoliageDefinition::make);
    registerItemType(Symbol(u"firework"), &ItemFireworkDefinition::make);
    registerItemType(Symbol(u"gecko"), &ItemGeckoDefinition::make);
    registerItemType(Symbol(u"kite"), &ItemKiteDefinition::make);
    registerItemType(Symbol(u"kiwi"), &ItemKiwiDefinition::make);
    registerItemType(Symbol(u"petFood"), &ItemPetFoodDefinition::make);
    registerItemType(Symbol(u"spider"), &ItemSpiderDefinition::make);
    registerItemType(Symbol(u"tortoise"), &ItemTortoiseDefinition::make);
    registerItemType(Symbol(u"turtle"), &ItemTurtleDefinition::make);
}

}  // namespace item
