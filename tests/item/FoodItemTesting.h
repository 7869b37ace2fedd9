#pragma once
// What the tests of the producing item kinds share (the fruit tree, the food
// dispenser, the minibar; the lantern and the moai): the item fixture with
// those kinds in the type table, kinds read from script text, updates in
// fixed steps and counts of a warning's lines.

#include <gtest/gtest.h>

#include <string>

#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemFruit.h"
#include "item/ItemFruitTree.h"
#include "item/ItemLantern.h"
#include "item/ItemMinibar.h"
#include "item/ItemMoai.h"
#include "item/ItemTypes.h"

namespace food_item_testing {

using namespace island_testing;

// A skeleton of a root that moves for the seconds and a node of the name 30
// above it.
inline std::u16string producerSkeleton(const char16_t* node, float seconds) {
    const std::string form =
        "( root: ( name: 'base' animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) ( time: " +
        std::to_string(seconds) + " value: 0 ) ] ) ) ) children: [ ( name: '" + String(node).toUtf8() +
        "' animation: ( initialTranslation: [ 5 30 ] ) ) ] ) )";
    const String text = string::fromUtf8(form);
    return std::u16string(text.text());
}

struct FoodItemType {
    const char16_t* type;
    item::ItemDefinitionMaker maker;
};

inline const std::vector<FoodItemType>& foodItemTypes() {
    static const std::vector<FoodItemType> rows = {
        {u"foodDispenser", &item::ItemFoodDispenserDefinition::make},
        {u"fruit", &item::ItemFruitDefinition::make},
        {u"fruitTree", &item::ItemFruitTreeDefinition::make},
        {u"lantern", &item::ItemLanternDefinition::make},
        {u"minibar", &item::ItemMinibarDefinition::make},
        {u"moai", &item::ItemMoaiDefinition::make},
    };
    return rows;
}

class FoodItemFixture : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        for (const FoodItemType& row : foodItemTypes()) item::registerItemType(Symbol(row.type), row.maker);
    }
    void TearDown() override {
        for (const FoodItemType& row : foodItemTypes()) item::unregisterItemType(Symbol(row.type));
        ItemFixture::TearDown();
    }
    // The kind read from the script text, filed in the database.
    item::ItemDefinition& kindFrom(const char16_t* script) {
        const bang::Token read = value(script);
        EXPECT_EQ(read.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(read.dictionary());
        item::ItemDefinition* made =
            item::ItemDatabase::instance().definition(read.dictionary().lookup(Symbol(u"name"))->symbol());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // The food dispenser's four skeletons, each with its node "food" 30 above
    // the base; opening and closing last 1 s.
    void addDispenserSkeletons() {
        skeletonFrom(u"dispenser", producerSkeleton(u"food", 0).c_str());
        skeletonFrom(u"dispenserOpening", producerSkeleton(u"food", 1).c_str());
        skeletonFrom(u"dispenserOpen", producerSkeleton(u"food", 0).c_str());
        skeletonFrom(u"dispenserClosing", producerSkeleton(u"food", 1).c_str());
    }
    // Updates the object in `count` steps of `step` seconds.
    static void step(island::Object& object, int count, float step) {
        for (int i = 0; i < count; ++i) object.update(step);
    }
};

// How often the text holds the piece.
inline int occurrences(const std::string& text, const std::string& piece) {
    int found = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
    return found;
}

}  // namespace food_item_testing
