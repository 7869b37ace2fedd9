// The minibar: its first drink comes after 2 s, later ones 4 to 20 s after the
// last was taken; the drink waits at the node "drink"; a hit on it is a hit on
// the minibar; a list that makes no drink keeps it empty and is reported once.

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/FoodItemTesting.h"
#include "item/ItemMinibar.h"
#include "item/ItemStandIns.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

using namespace food_item_testing;
using math::Vector3D;

// Both skeletons put the node 'drink' at (10, 25) from the base; 'bar' can make only 'juice' and
// records a call from its spawnDrink hook.
class MinibarTest : public FoodItemFixture {
protected:
    void SetUp() override {
        FoodItemFixture::SetUp();
        skeletonFrom(u"barEmpty",
                     u"( root: ( name: 'base' children: [ ( name: 'drink' animation: ( initialTranslation: [ 10 25 ] ) ) ] ) )");
        skeletonFrom(u"barServing",
                     u"( root: ( name: 'base' children: [ ( name: 'drink' animation: ( initialTranslation: [ 10 25 ] ) ) ] ) )");
        kindFrom(u"( name: 'juice' drinkable: 'true' pickUpable: 'true' billboard: ( texture: 'dot' size: [ 20 20 ] ) )");
        kindFrom(u"( name: 'bar' type: 'minibar' drinks: [ 'juice' ] skeletonNoDrink: 'barEmpty' "
                 u"skeletonSpawnDrink: 'barServing' scripts: ( spawnDrink: { 'spawnDrink' recordCall } ) )");
        // A fixed seed makes the drawn waits the same on every run.
        math::seedRandom(5);
    }
    item::ItemMinibar* placeMinibar(const char16_t* kind = u"bar") {
        item::Item* made = newItem(kind, Vector3D(-100, -40, -50));
        island->insertObject(made);
        return dynamic_cast<item::ItemMinibar*>(made);
    }
};

TEST_F(MinibarTest, TheFirstDrinkComesAfterTwoSecondsAndLaterOnesAfterTheDrawnTimeEmpty) {
    item::ItemMinibar* bar = placeMinibar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->skeletonName(), Symbol(u"barEmpty"));
    // Three steps of 0.5 s reach 1.5 s, short of 2 s; the fourth step reaches 2 s and makes the
    // drink.
    step(*bar, 3, 0.5f);
    EXPECT_EQ(bar->drink(), nullptr);
    bar->update(0.5f);
    item::Item* drink = bar->drink();
    ASSERT_NE(drink, nullptr);
    EXPECT_EQ(drink->definitionName(), Symbol(u"juice"));
    EXPECT_TRUE(drink->isHeld());
    EXPECT_EQ(island->itemCount(Symbol(u"juice")), 0) << "the drink is the minibar's";
    EXPECT_EQ(bar->skeletonName(), Symbol(u"barServing"));
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"spawnDrink"});
    // The hook is told where the drink stands.
    expectNear(g_recordedCalls[0].point(u"worldPosition"), drink->position());
    expectNear(drink->position(), bar->nodePosition(Symbol(u"drink")));
    const float drawn = bar->spawnTimer();
    EXPECT_GE(drawn, 4.0f);
    EXPECT_LE(drawn, 20.0f);

    // 60 steps of 0.5 s is 30 s, longer than any wait that can be drawn.
    step(*bar, 60, 0.5f);
    EXPECT_EQ(bar->drink(), drink);
    EXPECT_EQ(bar->spawnTimer(), drawn) << "no countdown while it holds a drink";
    // takeDrink gives the drink to the caller, who must delete it.
    std::unique_ptr<item::Item> taken(bar->takeDrink());
    EXPECT_EQ(taken.get(), drink);
    EXPECT_EQ(bar->drink(), nullptr);
    EXPECT_EQ(bar->skeletonName(), Symbol(u"barEmpty"));
    // With nothing on offer a take gives null.
    EXPECT_EQ(bar->takeDrink(), nullptr);
    int steps = 0;
    // Steps of 0.1 s, at most 1000 of them (100 s), until the next drink appears; the 0.11
    // tolerance allows one step plus rounding.
    while (!bar->drink() && steps < 1000) {
        bar->update(0.1f);
        ++steps;
    }
    EXPECT_NEAR(steps * 0.1f, drawn, 0.11f);
}

TEST_F(MinibarTest, AHitOnTheDrinkIsAHitOnTheMinibar) {
    item::ItemMinibar* bar = placeMinibar();
    // Before the first drink the node's point does not hit, as 'bar' has no billboard of its own.
    EXPECT_FALSE(bar->hitTest(island->camera().project(bar->nodePosition(Symbol(u"drink")))));
    // Four steps of 0.5 s reach the 2 s of the first drink.
    step(*bar, 4, 0.5f);
    ASSERT_NE(bar->drink(), nullptr);
    EXPECT_TRUE(bar->hitTest(island->camera().project(bar->drink()->position())));
}

TEST_F(MinibarTest, AListThatMakesNoDrinkKeepsTheMinibarEmptyAndIsReportedOnce) {
    const struct {
        const char16_t* kind;
        const char* said;
    } cases[] = {{u"( name: 'dryBar' type: 'minibar' )", "its list is empty"},
                 {u"( name: 'oddBar' type: 'minibar' drinks: [ 'nectar' ] )", "cannot make 'nectar'"}};
    for (const auto& c : cases) {
        // The name read from the kind is used both for the trace and to place it.
        const Symbol name = kindFrom(c.kind).name();
        SCOPED_TRACE(String(name.text()).toUtf8());
        item::ItemMinibar* bar = placeMinibar(name.text());
        testing_support::CaptureStream warnings;
        // 50 s covers many waits, yet each warning must appear once.
        step(*bar, 100, 0.5f);
        const std::string said = warnings.text();
        EXPECT_EQ(occurrences(said, c.said), 1) << said;
        EXPECT_EQ(bar->drink(), nullptr);
        // Removing the bar from the island ends it before the next case.
        island->removeObject(bar);
    }
}

TEST_F(MinibarTest, TheAnimalsItemSideAsksTheMinibar) {
    item::ItemMinibar* bar = placeMinibar();
    // A juice that is not a minibar, owned by the test.
    std::unique_ptr<item::Item> other(newItem(u"juice"));
    item::standin::ItemSide& side = item::standin::itemSide();
    EXPECT_TRUE(side.isKind(*bar, item::standin::ItemSide::MINIBAR));
    EXPECT_FALSE(side.isKind(*bar, item::standin::ItemSide::FOOD_DISPENSER));
    EXPECT_FALSE(side.isKind(*other, item::standin::ItemSide::MINIBAR));
    // After 2 s the bar holds its first drink.
    step(*bar, 4, 0.5f);
    item::Item* drink = bar->drink();
    ASSERT_NE(drink, nullptr);
    EXPECT_EQ(side.offeredDrink(*bar), drink);
    EXPECT_EQ(side.offeredDrink(*other), nullptr);
    // Handing over gives ownership of the drink to the caller and empties the bar.
    std::unique_ptr<item::Item> handed(side.handOverDrink(*bar));
    EXPECT_EQ(handed.get(), drink);
    EXPECT_EQ(bar->drink(), nullptr);
    EXPECT_EQ(side.handOverDrink(*other), nullptr);
}

}  // namespace
