#include "item/ItemTypeRegistrations.h"

#include "item/ItemAnemone.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemChameleon.h"
#include "item/ItemFirefly.h"
#include "item/ItemGecko.h"
#include "item/ItemJellyfish.h"
#include "item/ItemKiwi.h"
#include "item/ItemPalacePiece.h"
#include "item/ItemPetFood.h"
#include "item/ItemRocket.h"
#include "item/ItemTortoise.h"
#include "item/ItemTurtle.h"
#include "item/ItemTypes.h"

namespace item {

void registerItemTypes() {
    // One row per kind, in the order of the item type table.
    registerItemType(Symbol(u"anemone"), &ItemAnemoneDefinition::make);
    registerItemType(Symbol(u"bananaBoatWrecked"), &ItemBananaBoatWreckedDefinition::make);
    registerItemType(Symbol(u"cannonFlower"), &ItemCannonFlowerDefinition::make);
    registerItemType(Symbol(u"chameleon"), &ItemChameleonDefinition::make);
    registerItemType(Symbol(u"firefly"), &ItemFireflyDefinition::make);
    registerItemType(Symbol(u"gecko"), &ItemGeckoDefinition::make);
    registerItemType(Symbol(u"jellyfish"), &ItemJellyfishDefinition::make);
    registerItemType(Symbol(u"kiwi"), &ItemKiwiDefinition::make);
    registerItemType(Symbol(u"palacePiece"), &ItemPalacePieceDefinition::make);
    registerItemType(Symbol(u"petFood"), &ItemPetFoodDefinition::make);
    registerItemType(Symbol(u"rocket"), &ItemRocketDefinition::make);
    registerItemType(Symbol(u"rocketLauncher"), &ItemRocketLauncherDefinition::make);
    registerItemType(Symbol(u"tortoise"), &ItemTortoiseDefinition::make);
    registerItemType(Symbol(u"turtle"), &ItemTurtleDefinition::make);
}

}  // namespace item
