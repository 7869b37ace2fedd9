// The item type table as the start-up call enters it: every type name makes
// a definition of its kind's own class, and that definition makes an item of
// the kind's own item class.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "item/ItemAnemone.h"
#include "item/ItemBall.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemBlender.h"
#include "item/ItemBottle.h"
#include "item/ItemCampfire.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemCastle.h"
#include "item/ItemCauldron.h"
#include "item/ItemChameleon.h"
#include "item/ItemCreatures.h"
#include "item/ItemFirefly.h"
#include "item/ItemFirework.h"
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
#include "item/ItemJellyfish.h"
#include "item/ItemKite.h"
#include "item/ItemKiwi.h"
#include "item/ItemLantern.h"
#include "item/ItemMinibar.h"
#include "item/ItemMoai.h"
#include "item/ItemPalacePiece.h"
#include "item/ItemPetFood.h"
#include "item/ItemPickups.h"
#include "item/ItemQuestScenery.h"
#include "item/ItemRaft.h"
#include "item/ItemRocket.h"
#include "item/ItemScenery.h"
#include "item/ItemSeaTurtle.h"
#include "item/ItemSpider.h"
#include "item/ItemTortoise.h"
#include "item/ItemTurtle.h"
#include "item/ItemTypeRegistrations.h"
#include "item/ItemTypes.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace item_type_registrations_testing {

// One expected entry: a type name as a UTF-16 literal, plus the exact classes its definition and
// its item must have. The references can be held because typeid yields objects of static storage
// duration.
struct ItemTypeRow {
    // The name as registered. It is wrapped in Symbol for the lookup and in String for the trace
    // label.
    const char16_t* type;
    // Compared by equality with the dynamic type of the definition made for this name.
    const std::type_info& definitionClass;
    // Compared with the dynamic type of the item that definition creates.
    const std::type_info& itemClass;
};

// Only this one test covers the whole table. Each row checks one name, its definition class and
// its item class, in that order.
TEST(ItemTypeRegistrationsTest, EveryTypeMakesItsKindsDefinitionAndItemClasses) {
    // The lookups below read the type table that this call fills, so it must run before any
    // makeItemDefinition call.
    item::registerItemTypes();
    // Rows follow the type names in rough alphabetical order. Adding a registered type means
    // adding a row here and raising the count below.
    const ItemTypeRow rows[] = {
        {u"anemone", typeid(item::ItemAnemoneDefinition), typeid(item::ItemAnemone)},
        {u"ball", typeid(item::ItemBallDefinition), typeid(item::ItemBall)},
        {u"bananaBoatWrecked", typeid(item::ItemBananaBoatWreckedDefinition), typeid(item::ItemBananaBoatWrecked)},
        {u"blendedDrink", typeid(item::ItemBlendedDrinkDefinition), typeid(item::ItemBlendedDrink)},
        {u"blender", typeid(item::ItemBlenderDefinition), typeid(item::ItemBlender)},
        {u"bottle", typeid(item::ItemBottleDefinition), typeid(item::ItemBottle)},
        {u"campfire", typeid(item::ItemCampfireDefinition), typeid(item::ItemCampfire)},
        {u"candle", typeid(item::ItemCandleDefinition), typeid(item::ItemCandle)},
        {u"cannonFlower", typeid(item::ItemCannonFlowerDefinition), typeid(item::ItemCannonFlower)},
        {u"castle", typeid(item::ItemCastleDefinition), typeid(item::ItemCastle)},
        {u"castleAmmo", typeid(item::ItemCastleAmmoDefinition), typeid(item::ItemCastleAmmo)},
        {u"cauldron", typeid(item::ItemCauldronDefinition), typeid(item::ItemCauldron)},
        {u"caveWaterfall", typeid(item::ItemCaveWaterfallDefinition), typeid(item::ItemCaveWaterfall)},
        {u"chameleon", typeid(item::ItemChameleonDefinition), typeid(item::ItemChameleon)},
        {u"crystal", typeid(item::ItemCrystalDefinition), typeid(item::ItemCrystal)},
        {u"crystalBoulder", typeid(item::ItemCrystalBoulderDefinition), typeid(item::ItemCrystalBoulder)},
        {u"doorElements", typeid(item::ItemDoorElementsDefinition), typeid(item::ItemDoorElements)},
        {u"doorFoliage", typeid(item::ItemDoorFoliageDefinition), typeid(item::ItemDoorFoliage)},
        {u"firefly", typeid(item::ItemFireflyDefinition), typeid(item::ItemFirefly)},
        {u"firework", typeid(item::ItemFireworkDefinition), typeid(item::ItemFirework)},
        {u"fish", typeid(item::ItemFishDefinition), typeid(item::ItemFish)},
        {u"fishingPole", typeid(item::ItemFishingPoleDefinition), typeid(item::ItemFishingPole)},
        {u"foodDispenser", typeid(item::ItemFoodDispenserDefinition), typeid(item::ItemFoodDispenser)},
        {u"fruit", typeid(item::ItemFruitDefinition), typeid(item::ItemFruit)},
        {u"fruitTree", typeid(item::ItemFruitTreeDefinition), typeid(item::ItemFruitTree)},
        {u"geneticPlant", typeid(item::ItemGeneticPlantDefinition), typeid(item::ItemGeneticPlant)},
        {u"gecko", typeid(item::ItemGeckoDefinition), typeid(item::ItemGecko)},
        {u"gull", typeid(item::ItemGullDefinition), typeid(item::ItemGull)},
        {u"hammock", typeid(item::ItemHammockDefinition), typeid(item::ItemHammock)},
        {u"hermitCrab", typeid(item::ItemHermitCrabDefinition), typeid(item::ItemHermitCrab)},
        {u"jellyfish", typeid(item::ItemJellyfishDefinition), typeid(item::ItemJellyfish)},
        {u"kite", typeid(item::ItemKiteDefinition), typeid(item::ItemKite)},
        {u"kiwi", typeid(item::ItemKiwiDefinition), typeid(item::ItemKiwi)},
        {u"lantern", typeid(item::ItemLanternDefinition), typeid(item::ItemLantern)},
        {u"minibar", typeid(item::ItemMinibarDefinition), typeid(item::ItemMinibar)},
        {u"moai", typeid(item::ItemMoaiDefinition), typeid(item::ItemMoai)},
        {u"palacePiece", typeid(item::ItemPalacePieceDefinition), typeid(item::ItemPalacePiece)},
        {u"pearl", typeid(item::ItemPearlDefinition), typeid(item::ItemPearl)},
        {u"petFood", typeid(item::ItemPetFoodDefinition), typeid(item::ItemPetFood)},
        {u"pollen", typeid(item::ItemPollenDefinition), typeid(item::ItemPollen)},
        {u"raft", typeid(item::ItemRaftDefinition), typeid(item::ItemRaft)},
        {u"rockArch", typeid(item::ItemRockArchDefinition), typeid(item::ItemRockArch)},
        {u"rocket", typeid(item::ItemRocketDefinition), typeid(item::ItemRocket)},
        {u"rocketLauncher", typeid(item::ItemRocketLauncherDefinition), typeid(item::ItemRocketLauncher)},
        {u"rug", typeid(item::ItemRugDefinition), typeid(item::ItemRug)},
        {u"sandDollars", typeid(item::ItemSandDollarsDefinition), typeid(item::ItemSandDollars)},
        {u"school", typeid(item::ItemSchoolDefinition), typeid(item::ItemSchool)},
        {u"seaTurtle", typeid(item::ItemSeaTurtleDefinition), typeid(item::ItemSeaTurtle)},
        {u"snake", typeid(item::ItemSnakeDefinition), typeid(item::ItemSnake)},
        {u"spider", typeid(item::ItemSpiderDefinition), typeid(item::ItemSpider)},
        {u"steppingStone", typeid(item::ItemSteppingStoneDefinition), typeid(item::ItemSteppingStone)},
        {u"torch", typeid(item::ItemTorchDefinition), typeid(item::ItemTorch)},
        {u"tortoise", typeid(item::ItemTortoiseDefinition), typeid(item::ItemTortoise)},
        {u"turtle", typeid(item::ItemTurtleDefinition), typeid(item::ItemTurtle)},
        {u"waterFountain", typeid(item::ItemWaterFountainDefinition), typeid(item::ItemWaterFountain)},
    };
    // Counts the rows in the array, not the entries in the registry. This check catches a row
    // removed by mistake, but not a registered type that has no row.
    EXPECT_EQ(std::size(rows), 55u);
    // Each row runs on its own. A failed EXPECT reports and moves on to the next check.
    for (const ItemTypeRow& row : rows) {
        // Every failure inside this iteration is tagged with the type name, converted to UTF-8, so
        // a mismatch names the row that caused it.
        SCOPED_TRACE(String(row.type).toUtf8());
        // The test takes ownership of the returned definition, so it is deleted when the iteration
        // ends. The symbol is the only input; no item data is read.
        std::unique_ptr<item::ItemDefinition> definition(item::makeItemDefinition(Symbol(row.type)));
        // ASSERT ends the whole test, not just this row, so later rows go unchecked after an
        // unknown name. It also keeps the dereference below from seeing null.
        ASSERT_NE(definition, nullptr);
        // When ItemDefinition is polymorphic, typeid on the dereferenced object gives its exact
        // dynamic class. A subclass of the expected class therefore fails as well.
        EXPECT_EQ(typeid(*definition), row.definitionClass);
        // A genetic plant grows from its definition's DNA: one read from no
        // data has none and makes no plant (with a warning).
        if (row.definitionClass == typeid(item::ItemGeneticPlantDefinition)) continue;
        // The item is built only from a definition that was read from no data, so this row checks
        // the factory's class and not any item settings.
        std::unique_ptr<item::Item> made(definition->createItem());
        // ASSERT here also stops every remaining row, and it protects the typeid dereference on
        // the next line.
        ASSERT_NE(made, nullptr);
        // An exact class match, so an item made as a base or sibling class fails even if it
        // behaves the same.
        EXPECT_EQ(typeid(*made), row.itemClass);
    }
}

}  // namespace item_type_registrations_testing
