// The kinds that hold out an item they made (the food dispenser, the
// minibar): the first item after 2 s, later ones after a drawn 4 to 20 s spent
// empty (closed); the item waits at its node, held and off the island, until
// it is taken; a hit on it is a hit on the producer; a list that makes nothing
// is reported once; the animals' item side asks the producer itself.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "island/Island.h"
#include "item/FoodItemTesting.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "item/ItemSide.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

using namespace food_item_testing;
using item::ItemSide;
using math::Vector3D;

// One row per producer type, with readers that cast the item to that type, so one test body checks
// both.
struct ProducerCase {
    const char16_t* type;
    const char16_t* list;
    const char16_t* product;
    // The skeleton node where the made item waits.
    Symbol node;
    // The name recorded by the type's spawn hook.
    const char* hook;
    Symbol emptySkeleton;
    Symbol servingSkeleton;
    ItemSide::Kind kind;
    // Reads what the producer is offering now without taking it.
    std::function<item::Item*(item::Item&)> offered;
    std::function<item::Item*(item::Item&)> take;
    // Reads the drawn wait before the next item.
    std::function<float(item::Item&)> spawnTimer;
    std::function<item::Item*(item::Item&)> sideOffer;
    std::function<item::Item*(item::Item&)> sideHandOver;
};

// The rows are built once, on first use, and shared by every test.
const std::vector<ProducerCase>& producerCases() {
    static const std::vector<ProducerCase> cases = {
        {u"foodDispenser", u"foods", u"banana", Symbol(u"food"), "spawnFood", Symbol(u"dispenser"),
         Symbol(u"dispenserOpening"), ItemSide::FOOD_DISPENSER,
         [](item::Item& i) { return dynamic_cast<item::ItemFoodDispenser&>(i).food(); },
         [](item::Item& i) { return dynamic_cast<item::ItemFoodDispenser&>(i).takeFood(); },
         [](item::Item& i) { return dynamic_cast<item::ItemFoodDispenser&>(i).spawnTimer(); },
         [](item::Item& i) { return item::itemSide().offeredFood(i); },
         [](item::Item& i) { return item::itemSide().handOverFood(i); }},
        {u"minibar", u"drinks", u"juice", Symbol(u"drink"), "spawnDrink", Symbol(u"barEmpty"), Symbol(u"barServing"),
         ItemSide::MINIBAR, [](item::Item& i) { return dynamic_cast<item::ItemMinibar&>(i).drink(); },
         [](item::Item& i) { return dynamic_cast<item::ItemMinibar&>(i).takeDrink(); },
         [](item::Item& i) { return dynamic_cast<item::ItemMinibar&>(i).spawnTimer(); },
         [](item::Item& i) { return item::itemSide().offeredDrink(i); },
         [](item::Item& i) { return item::itemSide().handOverDrink(i); }},
    };
    return cases;
}

// Bananas and juices are plain kinds the lists can name, and the 'drink' node lies off the base.
class ProducerTest : public FoodItemFixture {
protected:
    // The dispenser opens and closes in 1 s; both producers' skeletons have
    // the node of their item.
    void SetUp() override {
        FoodItemFixture::SetUp();
        addDispenserSkeletons();
        // Both minibar skeletons come from the same helper with the node 'drink'; they differ only
        // in its second argument.
        skeletonFrom(u"barEmpty", producerSkeleton(u"drink", 0).c_str());
        skeletonFrom(u"barServing", producerSkeleton(u"drink", 1).c_str());
        kindFrom(u"( name: 'banana' edible: 'true' pickUpable: 'true' billboard: ( texture: 'dot' size: [ 20 20 ] ) )");
        kindFrom(u"( name: 'juice' drinkable: 'true' pickUpable: 'true' billboard: ( texture: 'dot' size: [ 20 20 ] ) )");
        // A fixed seed makes the drawn waits the same on every run.
        math::seedRandom(11);
    }
    // A producer of the case's type on the island whose list is the text.
    item::Item* place(const ProducerCase& c, const std::u16string& list) {
        // Each call files a new kind named after a counter that keeps going through the test, so
        // the first place of a food dispenser gives "foodDispenserOf1", the next call "...Of2".
        const std::string number = std::to_string(++m_kinds);
        const std::u16string name = std::u16string(c.type) + u"Of" + std::u16string(number.begin(), number.end());
        // The same text carries the minibar's skeleton keys and both hooks whatever the type, so
        // one builder serves both rows.
        const std::u16string script = u"( name: '" + name + u"' type: '" + c.type + u"' " + c.list + u": " + list +
                                      u" skeletonNoDrink: 'barEmpty' skeletonSpawnDrink: 'barServing' "
                                      u"scripts: ( spawnFood: { 'spawnFood' recordCall } "
                                      u"spawnDrink: { 'spawnDrink' recordCall } ) )";
        kindFrom(script.c_str());
        item::Item* made = newItem(name.c_str(), Vector3D(-100, -40, -50));
        island->insertObject(made);
        return made;
    }
    // The usual list names just the row's product, e.g. "[ 'banana' ]".
    item::Item* place(const ProducerCase& c) { return place(c, u"[ '" + std::u16string(c.product) + u"' ]"); }

private:
    int m_kinds = 0;
};

TEST_F(ProducerTest, TheFirstItemComesAfterTwoSecondsAndLaterOnesAfterTheDrawnTimeEmpty) {
    for (const ProducerCase& c : producerCases()) {
        SCOPED_TRACE(String(c.type).toUtf8());
        // Clearing the record lets the hook check see only this row's call.
        g_recordedCalls.clear();
        item::Item* producer = place(c);
        EXPECT_EQ(producer->skeletonName(), c.emptySkeleton);
        // 1.5 s is short of the first item; the next 0.5 s step reaches 2 s.
        step(*producer, 3, 0.5f);
        EXPECT_EQ(c.offered(*producer), nullptr);
        producer->update(0.5f);
        item::Item* made = c.offered(*producer);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->definitionName(), Symbol(c.product));
        EXPECT_TRUE(made->isHeld());
        EXPECT_EQ(island->itemCount(Symbol(c.product)), 0) << "the item is the producer's";
        EXPECT_EQ(producer->skeletonName(), c.servingSkeleton);
        ASSERT_EQ(recordedNames(), std::vector<std::string>{c.hook});
        expectNear(g_recordedCalls[0].point(u"worldPosition"), made->position());
        expectNear(made->position(), producer->nodePosition(c.node));
        // The item must stand at its node and not at the producer's base.
        EXPECT_NE(made->position(), producer->position()) << "the node lies off the base";
        const float drawn = c.spawnTimer(*producer);
        EXPECT_GE(drawn, 4.0f);
        EXPECT_LE(drawn, 20.0f);

        // 30 s, longer than any wait that can be drawn, with the item left untaken.
        step(*producer, 60, 0.5f);
        EXPECT_EQ(c.offered(*producer), made);
        EXPECT_EQ(c.spawnTimer(*producer), drawn) << "no countdown while it holds an item";
        expectNear(made->position(), producer->nodePosition(c.node));
        // Taking hands ownership to the caller; the unique_ptr deletes it.
        std::unique_ptr<item::Item> taken(c.take(*producer));
        EXPECT_EQ(taken.get(), made);
        EXPECT_EQ(c.offered(*producer), nullptr);
        EXPECT_EQ(c.take(*producer), nullptr);
        int steps = 0;
        // Polls in 0.1 s steps for at most 100 s until the next item is on offer.
        while (!c.offered(*producer) && steps < 1000) {
            producer->update(0.1f);
            ++steps;
        }
        // The dispenser's closing (1 s) counts: the timer runs while closed.
        EXPECT_NEAR(steps * 0.1f, drawn + (c.kind == ItemSide::FOOD_DISPENSER ? 1.0f : 0.0f), 0.21f);
    }
}

TEST_F(ProducerTest, AHitOnTheItemIsAHitOnTheProducer) {
    for (const ProducerCase& c : producerCases()) {
        SCOPED_TRACE(String(c.type).toUtf8());
        item::Item* producer = place(c);
        // Before 2 s nothing is offered, so the node's point misses.
        EXPECT_FALSE(producer->hitTest(island->camera().project(producer->nodePosition(c.node))))
            << "nothing on offer, and the producer has no picture";
        // Four steps of 0.5 s reach the 2 s of the first item.
        step(*producer, 4, 0.5f);
        ASSERT_NE(c.offered(*producer), nullptr);
        EXPECT_TRUE(producer->hitTest(island->camera().project(c.offered(*producer)->position())));
    }
}

TEST_F(ProducerTest, AListThatMakesNothingKeepsTheProducerEmptyAndIsReportedOnce) {
    const struct {
        const char16_t* list;
        const char* said;
    } lists[] = {{u"[ ]", "its list is empty"},
                 {u"[ 'mango' ]", "cannot make 'mango'"},
                 {u"[ 'foodDispenserOf1' ]", "it makes items itself"}};
    for (const ProducerCase& c : producerCases()) {
        // The counter keeps running, so for the minibar row this places "foodDispenserOf5";
        // "foodDispenserOf1" from the first row is still filed in the database.
        place(producerCases().front());  // "foodDispenserOf1", a producer to name
        for (const auto& bad : lists) {
            SCOPED_TRACE(String(c.type).toUtf8() + " " + bad.said);
            item::Item* producer = place(c, bad.list);
            testing_support::CaptureStream warnings;
            // 50 s covers many would-be waits, yet each warning must appear once.
            step(*producer, 100, 0.5f);
            const std::string said = warnings.text();
            EXPECT_EQ(occurrences(said, bad.said), 1) << said;
            EXPECT_EQ(c.offered(*producer), nullptr);
            // With nothing made it keeps its empty skeleton.
            EXPECT_EQ(producer->skeletonName(), c.emptySkeleton);
            // Removing the producer ends it before the next list.
            island->removeObject(producer);
        }
    }
}

TEST_F(ProducerTest, TheAnimalsItemSideAsksTheProducer) {
    // A banana off the island, which produces nothing, owned by the test.
    std::unique_ptr<item::Item> other(newItem(u"banana"));
    for (const ProducerCase& c : producerCases()) {
        SCOPED_TRACE(String(c.type).toUtf8());
        item::Item* producer = place(c);
        ItemSide& side = item::itemSide();
        EXPECT_TRUE(side.isKind(*producer, c.kind));
        EXPECT_FALSE(side.isKind(*other, c.kind));
        // Neither producer counts as a blender.
        EXPECT_FALSE(side.isKind(*producer, ItemSide::BLENDER));
        // Nothing is offered before the first 2 s.
        EXPECT_EQ(c.sideOffer(*producer), nullptr);
        step(*producer, 4, 0.5f);
        item::Item* made = c.offered(*producer);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(c.sideOffer(*producer), made);
        EXPECT_EQ(c.sideOffer(*other), nullptr);
        // Handing over gives ownership to the caller and leaves the producer empty.
        std::unique_ptr<item::Item> handed(c.sideHandOver(*producer));
        EXPECT_EQ(handed.get(), made);
        EXPECT_EQ(c.offered(*producer), nullptr);
        EXPECT_EQ(c.sideHandOver(*other), nullptr);
    }
}

}  // namespace
