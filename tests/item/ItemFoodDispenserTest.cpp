// The food dispenser's states: closed until its timer runs out, opening with
// the food, open until the food is taken, closing, closed again; the timer
// runs only while closed. (What it shares with the minibar is tested in
// ItemProducerTest.cpp.)

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/FoodItemTesting.h"
#include "item/ItemFoodDispenser.h"
#include "math/Random.h"

namespace {

using namespace food_item_testing;
using math::Vector3D;

class FoodDispenserTest : public FoodItemFixture {};

TEST_F(FoodDispenserTest, ItOpensWithTheFoodAndClosesOnceTheFoodIsTaken) {
    addDispenserSkeletons();
    kindFrom(u"( name: 'banana' edible: 'true' )");
    kindFrom(u"( name: 'machine' type: 'foodDispenser' foods: [ 'banana' ] )");
    math::seedRandom(3);
    std::unique_ptr<item::Item> made(newItem(u"machine", Vector3D(-100, -40, -50)));
    auto& dispenser = dynamic_cast<item::ItemFoodDispenser&>(*made);
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::CLOSED);
    EXPECT_EQ(dispenser.skeletonName(), Symbol(u"dispenser"));
    step(dispenser, 4, 0.5f);
    ASSERT_NE(dispenser.food(), nullptr);
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::OPENING);
    const float drawn = dispenser.spawnTimer();
    step(dispenser, 4, 0.25f);
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::OPENING) << "1 s of opening is not over at 1 s";
    dispenser.update(0.25f);
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::OPEN);
    EXPECT_EQ(dispenser.skeletonName(), Symbol(u"dispenserOpen"));
    step(dispenser, 40, 0.5f);
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::OPEN) << "open until the food is taken";

    std::unique_ptr<item::Item> food(dispenser.takeFood());
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::CLOSING);
    EXPECT_EQ(dispenser.skeletonName(), Symbol(u"dispenserClosing"));
    step(dispenser, 5, 0.25f);
    EXPECT_EQ(dispenser.state(), item::ItemFoodDispenser::CLOSED);
    EXPECT_EQ(dispenser.spawnTimer(), drawn) << "the timer stood still while the dispenser was not closed";
    dispenser.update(0.5f);
    EXPECT_EQ(dispenser.spawnTimer(), drawn - 0.5f);
}

}  // namespace
