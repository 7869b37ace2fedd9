// The food dispenser: its first food comes after 2 s, each later one after 4
// to 20 s spent closed again; the food waits at the node "food" until it is
// taken; a hit on the food is a hit on the dispenser; a list that cannot make
// a food keeps it closed and is reported once. The item side that the animals'
// behaviours ask answers through the dispenser.

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/FoodItemTesting.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemStandIns.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

using namespace food_item_testing;
using math::Vector2D;
using math::Vector3D;

class FoodDispenserTest : public FoodItemFixture {
protected:
    // Opening and closing take 1 s each; the food node lies 30 above the base.
    void SetUp() override {
        FoodItemFixture::SetUp();
        skeletonFrom(u"dispenser",
                     u"( root: ( name: 'base' children: [ ( name: 'food' animation: ( initialTranslation: [ 0 30 ] ) ) ] ) )");
        skeletonLasting(u"dispenserOpening", 1.0f);
        skeletonFrom(u"dispenserOpen", u"( root: ( name: 'base' ) )");
        skeletonLasting(u"dispenserClosing", 1.0f);
        kindFrom(u"( name: 'banana' edible: 'true' pickUpable: 'true' billboard: ( texture: 'dot' size: [ 20 20 ] ) )");
        kindFrom(u"( name: 'machine' type: 'foodDispenser' foods: [ 'banana' ] "
                 u"scripts: ( spawnFood: { 'spawnFood' recordCall } ) )");
        math::seedRandom(11);
    }
    item::ItemFoodDispenser* placeDispenser(const char16_t* kind = u"machine") {
        item::Item* made = newItem(kind, Vector3D(-100, -40, -50));
        island->insertObject(made);
        return dynamic_cast<item::ItemFoodDispenser*>(made);
    }
};

TEST_F(FoodDispenserTest, TheFirstFoodComesAfterTwoSecondsAndWaitsAtItsNode) {
    item::ItemFoodDispenser* dispenser = placeDispenser();
    ASSERT_NE(dispenser, nullptr);
    EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::CLOSED);
    EXPECT_EQ(dispenser->skeletonName(), Symbol(u"dispenser"));
    step(*dispenser, 3, 0.5f);
    EXPECT_EQ(dispenser->food(), nullptr);
    dispenser->update(0.5f);
    item::Item* food = dispenser->food();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->definitionName(), Symbol(u"banana"));
    EXPECT_TRUE(food->isHeld());
    EXPECT_EQ(island->itemCount(Symbol(u"banana")), 0) << "the food is the dispenser's";
    EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::OPENING);
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"spawnFood"});
    expectNear(g_recordedCalls[0].point(u"worldPosition"), food->position());
    expectNear(food->position(), dispenser->nodePosition(Symbol(u"food")));
    EXPECT_GE(dispenser->spawnTimer(), 4.0f);
    EXPECT_LE(dispenser->spawnTimer(), 20.0f);

    step(*dispenser, 5, 0.25f);
    EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::OPEN) << "once the opening has played";
    expectNear(food->position(), dispenser->nodePosition(Symbol(u"food")));
}

TEST_F(FoodDispenserTest, TheNextFoodComesAfterTheTimeDrawnSpentClosed) {
    item::ItemFoodDispenser* dispenser = placeDispenser();
    step(*dispenser, 4, 0.5f);
    ASSERT_NE(dispenser->food(), nullptr);
    const float drawn = dispenser->spawnTimer();
    step(*dispenser, 40, 0.5f);
    EXPECT_EQ(dispenser->spawnTimer(), drawn) << "the timer runs only while closed";
    EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::OPEN);

    std::unique_ptr<item::Item> taken(dispenser->takeFood());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(dispenser->food(), nullptr);
    EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::CLOSING);
    EXPECT_EQ(dispenser->takeFood(), nullptr);
    step(*dispenser, 5, 0.25f);
    EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::CLOSED);
    EXPECT_EQ(dispenser->spawnTimer(), drawn);

    int steps = 0;
    while (!dispenser->food() && steps < 1000) {
        dispenser->update(0.1f);
        ++steps;
    }
    EXPECT_NEAR(steps * 0.1f, drawn, 0.11f);
}

TEST_F(FoodDispenserTest, AHitOnTheFoodIsAHitOnTheDispenser) {
    item::ItemFoodDispenser* dispenser = placeDispenser();
    const Vector2D foodOnScreen = island->camera().project(dispenser->nodePosition(Symbol(u"food")));
    EXPECT_FALSE(dispenser->hitTest(foodOnScreen)) << "no food, and the dispenser has no picture";
    step(*dispenser, 4, 0.5f);
    ASSERT_NE(dispenser->food(), nullptr);
    EXPECT_TRUE(dispenser->hitTest(island->camera().project(dispenser->food()->position())));
}

TEST_F(FoodDispenserTest, AListThatMakesNoFoodKeepsTheDispenserClosedAndIsReportedOnce) {
    const struct {
        const char16_t* kind;
        const char* said;
    } cases[] = {{u"( name: 'emptyMachine' type: 'foodDispenser' foods: [ ] )", "its list is empty"},
                 {u"( name: 'wrongMachine' type: 'foodDispenser' foods: [ 'mango' ] )", "cannot make 'mango'"},
                 {u"( name: 'nestingMachine' type: 'foodDispenser' foods: [ 'machine' ] )", "it makes items itself"}};
    for (const auto& c : cases) {
        const Symbol name = kindFrom(c.kind).name();
        SCOPED_TRACE(String(name.text()).toUtf8());
        item::ItemFoodDispenser* dispenser = placeDispenser(name.text());
        testing_support::CaptureStream warnings;
        step(*dispenser, 100, 0.5f);
        const std::string said = warnings.text();
        EXPECT_EQ(occurrences(said, c.said), 1) << said;
        EXPECT_EQ(dispenser->food(), nullptr);
        EXPECT_EQ(dispenser->state(), item::ItemFoodDispenser::CLOSED);
        island->removeObject(dispenser);
    }
}

TEST_F(FoodDispenserTest, TheAnimalsItemSideAsksTheDispenser) {
    item::ItemFoodDispenser* dispenser = placeDispenser();
    std::unique_ptr<item::Item> other(newItem(u"banana"));
    item::standin::ItemSide& side = item::standin::itemSide();
    EXPECT_TRUE(side.isKind(*dispenser, item::standin::ItemSide::FOOD_DISPENSER));
    EXPECT_FALSE(side.isKind(*other, item::standin::ItemSide::FOOD_DISPENSER));
    EXPECT_FALSE(side.isKind(*dispenser, item::standin::ItemSide::BLENDER));
    EXPECT_EQ(side.offeredFood(*dispenser), nullptr);
    step(*dispenser, 4, 0.5f);
    item::Item* food = dispenser->food();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(side.offeredFood(*dispenser), food);
    EXPECT_EQ(side.offeredFood(*other), nullptr);
    std::unique_ptr<item::Item> handed(side.handOverFood(*dispenser));
    EXPECT_EQ(handed.get(), food);
    EXPECT_EQ(dispenser->food(), nullptr);
    EXPECT_EQ(side.handOverFood(*other), nullptr);
}

}  // namespace
