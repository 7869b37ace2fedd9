/*
 * Fills the item type registry at start-up. Each call pairs a type name symbol with the static
 * make function of one definition class. That function returns a new, empty definition for the
 * registry to use when it creates a definition of that type. registerItemTypes must run before any
 * definition of these types is made, and a kind missing here has no factory.
 */
#include "item/ItemTypeRegistrations.h"

#include "item/ItemBall.h"
#include "item/ItemBlender.h"
#include "item/ItemCauldron.h"
#include "item/ItemChameleon.h"
#include "item/ItemCreatures.h"
#include "item/ItemFish.h"
#include "item/ItemFishingPole.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemFruit.h"
#include "item/ItemFruitTree.h"
#include "item/ItemGecko.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemGull.h"
#include "item/ItemHammock.h"
#include "item/ItemHermitCrab.h"
#include "item/ItemKiwi.h"
#include "item/ItemLantern.h"
#include "item/ItemMinibar.h"
#include "item/ItemMoai.h"
#include "item/ItemPetFood.h"
#include "item/ItemPickups.h"
#include "item/ItemRaft.h"
#include "item/ItemScenery.h"
#include "item/ItemSeaTurtle.h"
#include "item/ItemTortoise.h"
#include "item/ItemTurtle.h"
#include "item/ItemTypes.h"

namespace item {

// Thirty-four kinds are registered. Several definition classes here, such as the pearl, pollen and
// torch, come from the grouped headers ItemCreatures, ItemPickups and ItemScenery rather than from
// headers of their own.
void registerItemTypes() {
    // One row per kind, in the order of the item type table.
    registerItemType(Symbol(u"ball"), &ItemBallDefinition::make);
    registerItemType(Symbol(u"blendedDrink"), &ItemBlendedDrinkDefinition::make);
    registerItemType(Symbol(u"blender"), &ItemBlenderDefinition::make);
    registerItemType(Symbol(u"cauldron"), &ItemCauldronDefinition::make);
    registerItemType(Symbol(u"chameleon"), &ItemChameleonDefinition::make);
    registerItemType(Symbol(u"fish"), &ItemFishDefinition::make);
    registerItemType(Symbol(u"fishingPole"), &ItemFishingPoleDefinition::make);
    registerItemType(Symbol(u"foodDispenser"), &ItemFoodDispenserDefinition::make);
    registerItemType(Symbol(u"fruit"), &ItemFruitDefinition::make);
    registerItemType(Symbol(u"fruitTree"), &ItemFruitTreeDefinition::make);
    registerItemType(Symbol(u"geneticPlant"), &ItemGeneticPlantDefinition::make);
    registerItemType(Symbol(u"gecko"), &ItemGeckoDefinition::make);
    registerItemType(Symbol(u"gull"), &ItemGullDefinition::make);
    registerItemType(Symbol(u"hammock"), &ItemHammockDefinition::make);
    registerItemType(Symbol(u"hermitCrab"), &ItemHermitCrabDefinition::make);
    registerItemType(Symbol(u"kiwi"), &ItemKiwiDefinition::make);
    registerItemType(Symbol(u"lantern"), &ItemLanternDefinition::make);
    registerItemType(Symbol(u"minibar"), &ItemMinibarDefinition::make);
    registerItemType(Symbol(u"moai"), &ItemMoaiDefinition::make);
    registerItemType(Symbol(u"pearl"), &ItemPearlDefinition::make);
    registerItemType(Symbol(u"petFood"), &ItemPetFoodDefinition::make);
    registerItemType(Symbol(u"pollen"), &ItemPollenDefinition::make);
    registerItemType(Symbol(u"raft"), &ItemRaftDefinition::make);
    registerItemType(Symbol(u"rockArch"), &ItemRockArchDefinition::make);
    registerItemType(Symbol(u"rug"), &ItemRugDefinition::make);
    registerItemType(Symbol(u"sandDollars"), &ItemSandDollarsDefinition::make);
    registerItemType(Symbol(u"school"), &ItemSchoolDefinition::make);
    // The sea turtle is its own kind, separate from "turtle" below; ItemSide answers its riding
    // queries.
    registerItemType(Symbol(u"seaTurtle"), &ItemSeaTurtleDefinition::make);
    registerItemType(Symbol(u"snake"), &ItemSnakeDefinition::make);
    registerItemType(Symbol(u"steppingStone"), &ItemSteppingStoneDefinition::make);
    registerItemType(Symbol(u"torch"), &ItemTorchDefinition::make);
    // The tortoise and turtle definitions both derive from the pet definition, so they read the
    // pet's keys.
    registerItemType(Symbol(u"tortoise"), &ItemTortoiseDefinition::make);
    // "turtle" makes an ItemTurtle, which differs from other pets only in its class.
    registerItemType(Symbol(u"turtle"), &ItemTurtleDefinition::make);
    // The last registration; a new kind is added as one more line with its own definition's make.
    registerItemType(Symbol(u"waterFountain"), &ItemWaterFountainDefinition::make);
}

}  // namespace item
