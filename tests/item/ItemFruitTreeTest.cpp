// Fruit and fruit trees: a fruit made anywhere but on a tree is ripe; a tree
// grows fruit at its free sprout nodes while the island holds fewer than
// "maxFruitsPerTree" of the kind, and each fruit drops onto the island on the
// frame its growing animation ends; a tree whose fruit cannot be made grows
// nothing and says so once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "island/Island.h"
#include "item/FoodItemTesting.h"
#include "item/ItemFruit.h"
#include "item/ItemFruitTree.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

using namespace food_item_testing;
using math::Vector3D;

// The trunk's two children, 'left' at (-20, 50) and 'right' at (20, 60), are the sprout nodes that
// plantTree names, in that order.
const char16_t* const FRUIT_TREE_SKELETON =
    u"( root: ( name: 'trunk' children: [ ( name: 'left' animation: ( initialTranslation: [ -20 50 ] ) ) "
    u"( name: 'right' animation: ( initialTranslation: [ 20 60 ] ) ) ] ) )";

class FruitTreeTest : public FoodItemFixture {
protected:
    // Apples grow for 1 s, slow apples for 100 s.
    void SetUp() override {
        FoodItemFixture::SetUp();
        skeletonFrom(u"appleTree", FRUIT_TREE_SKELETON);
        skeletonLasting(u"appleRipe", 0.5f);
        skeletonLasting(u"appleGrow", 1.0f);
        skeletonLasting(u"slowGrow", 100.0f);
        kindFrom(u"( name: 'apple' type: 'fruit' edible: 'true' skeletonGrow: 'appleGrow' skeletonRipe: 'appleRipe' )");
        // A slow apple grows for 100 s, so in these tests it never drops and keeps its node taken.
        kindFrom(u"( name: 'slowApple' type: 'fruit' skeletonGrow: 'slowGrow' skeletonRipe: 'appleRipe' )");
        // With no type, a pebble serves as a kind that exists but is no fruit.
        kindFrom(u"( name: 'pebble' )");
        // A fixed seed makes the tree's random grow timers the same on every run.
        math::seedRandom(7);
    }
    // A tree of two sprout nodes on the island.
    item::ItemFruitTree* plantTree(int maxFruits = 1, const char16_t* fruit = u"apple") {
        // For example, plantTree(2, u"apple") builds "( name: 'tree' type: 'fruitTree' skeleton:
        // 'appleTree' fruit: 'apple' maxFruitsPerTree: 2 sproutNodes: [ 'left' 'right' ] )".
        const std::string script = "( name: 'tree' type: 'fruitTree' skeleton: 'appleTree' fruit: '" +
                                   String(fruit).toUtf8() + "' maxFruitsPerTree: " + std::to_string(maxFruits) +
                                   " sproutNodes: [ 'left' 'right' ] )";
        const String text = string::fromUtf8(script);
        item::Item* made = kindFrom(text.text()).createItem();
        made->setPosition(Vector3D(-100, -40, -50));
        // The island takes the tree, so tests remove it through the island instead of deleting it.
        island->insertObject(made);
        // Gives null if the kind did not make a fruit tree, which the first tree test asserts
        // against.
        return dynamic_cast<item::ItemFruitTree*>(made);
    }
    void dropAppleOnIsland() {
        item::Item* apple = newItem(u"apple", Vector3D(-50, -40, -50));
        island->insertObject(apple);
    }
    // Counts only items on the island; fruit still hanging on a tree is not counted.
    std::int32_t applesOnIsland() const { return island->itemCount(Symbol(u"apple")); }
};

TEST_F(FruitTreeTest, AFruitMadeAnywhereElseIsRipe) {
    std::unique_ptr<item::Item> apple(newItem(u"apple"));
    auto* fruit = dynamic_cast<item::ItemFruit*>(apple.get());
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->state(), item::ItemFruit::RIPE);
    EXPECT_EQ(fruit->skeletonName(), Symbol(u"appleRipe"));
    fruit->update(5.0f);
    EXPECT_EQ(fruit->state(), item::ItemFruit::RIPE);
}

TEST_F(FruitTreeTest, AFruitHangsAtAFreeNodeAndDropsOnTheFrameItsGrowingEnds) {
    item::ItemFruitTree* tree = plantTree();
    ASSERT_NE(tree, nullptr);
    tree->update(0.25f);
    ASSERT_EQ(tree->hangingFruit().size(), 1u) << "the timer starts run out";
    const item::ItemFruitTree::HangingFruit& hanging = tree->hangingFruit().front();
    item::ItemFruit* apple = hanging.fruit.get();
    EXPECT_EQ(apple->state(), item::ItemFruit::GROWING);
    EXPECT_EQ(apple->skeletonName(), Symbol(u"appleGrow"));
    EXPECT_TRUE(apple->isHeld());
    EXPECT_EQ(applesOnIsland(), 0) << "hanging fruit is not on the island";
    // Node index 0 is taken as 'left', the first name in sproutNodes.
    const Symbol node = hanging.node == 0 ? Symbol(u"left") : Symbol(u"right");
    // A hanging fruit sits at its node, 1 nearer in z.
    expectNear(apple->position(), tree->nodePosition(node) + Vector3D(0, 0, 1));
    // Once a fruit has sprouted, the timer is drawn again, somewhere between 0 and 10.
    EXPECT_GE(tree->growTimer(), 0.0f);
    EXPECT_LE(tree->growTimer(), 10.0f);

    step(*tree, 3, 0.25f);
    EXPECT_EQ(tree->hangingFruit().size(), 1u) << "1 s of growing is not over at 1 s";
    // One more update and the fruit leaves the tree for the island as the same object, now resting
    // like any other item.
    tree->update(0.25f);
    EXPECT_TRUE(tree->hangingFruit().empty());
    EXPECT_EQ(applesOnIsland(), 1);
    EXPECT_EQ(island->firstItemNamed(Symbol(u"apple")), apple);
    EXPECT_FALSE(apple->isHeld()) << "it falls and rests like any item";
    EXPECT_EQ(apple->state(), item::ItemFruit::RIPE);
}

TEST_F(FruitTreeTest, HangingFruitIsDrawnInTheDefaultPassAndOnlyItsShadowsAreCast) {
    kindFrom(u"( name: 'shownApple' type: 'fruit' skeletonGrow: 'slowGrow' "
             u"billboard: ( texture: 'dot' size: [ 10 10 ] ) shadow: ( texture: 'dot' size: [ 30 10 ] ) )");
    item::ItemFruitTree* tree = plantTree(1, u"shownApple");
    tree->update(0.1f);
    ASSERT_EQ(tree->hangingFruit().size(), 1u);
    const auto quadsDrawn = [&](const std::function<void(video::Canvas&)>& draw) {
        QuadRecorder canvas;
        draw(canvas);
        return canvas.drawnQuads().size();
    };
    // The fruit's growing skeleton shows one 10 by 10 quad; the tree shows nothing.
    EXPECT_EQ(quadsDrawn([&](video::Canvas& c) { tree->render3D(c, Symbol()); }), 1u);
    // A null symbol and the empty symbol both draw the hanging fruit, while the "foreground" pass
    // draws nothing; the shadow pass draws just the fruit's shadow.
    EXPECT_EQ(quadsDrawn([&](video::Canvas& c) { tree->render3D(c, Symbol::empty()); }), 1u);
    EXPECT_EQ(quadsDrawn([&](video::Canvas& c) { tree->render3D(c, Symbol(u"foreground")); }), 0u);
    EXPECT_EQ(quadsDrawn([&](video::Canvas& c) { tree->renderShadow(c); }), 1u);
}

TEST_F(FruitTreeTest, NothingGrowsWhileTheIslandHoldsEnoughFruitOfTheKind) {
    for (int maxFruits : {1, 2}) {
        SCOPED_TRACE(maxFruits);
        // The island is filled up to the limit before the tree is planted.
        for (int i = 0; i < maxFruits; ++i) dropAppleOnIsland();
        item::ItemFruitTree* tree = plantTree(maxFruits);
        // 40 steps of 0.5 s make 20 s, twice the largest grow timer seen, and still nothing
        // sprouts.
        step(*tree, 40, 0.5f);
        EXPECT_TRUE(tree->hangingFruit().empty());
        EXPECT_LE(tree->growTimer(), 0.0f) << "the test repeats every frame";

        island->removeObject(island->firstItemNamed(Symbol(u"apple")));
        tree->update(0.1f);
        EXPECT_EQ(tree->hangingFruit().size(), 1u) << "one fruit fewer: it grows at once";
        // The tree and every apple are cleared away, so the second pass starts from an empty
        // island.
        island->removeObject(tree);
        while (item::Item* apple = island->firstItemNamed(Symbol(u"apple"))) island->removeObject(apple);
    }
}

TEST_F(FruitTreeTest, ATreeWithEveryNodeTakenGrowsNothing) {
    item::ItemFruitTree* tree = plantTree(5, u"slowApple");
    // Up to 25 s are allowed for both nodes to fill; slow apples never drop, so neither node frees
    // up.
    for (int i = 0; i < 50 && tree->hangingFruit().size() < 2; ++i) tree->update(0.5f);
    ASSERT_EQ(tree->hangingFruit().size(), 2u);
    EXPECT_NE(tree->hangingFruit()[0].node, tree->hangingFruit()[1].node);
    // A further 15 s adds no third fruit, although the limit of 5 is far off, because no node is
    // free.
    step(*tree, 30, 0.5f);
    EXPECT_EQ(tree->hangingFruit().size(), 2u);
    EXPECT_LE(tree->growTimer(), 0.0f);
}

TEST_F(FruitTreeTest, HangingFruitStillDropsSoTheIslandMayHoldMore) {
    item::ItemFruitTree* tree = plantTree();
    tree->update(0.1f);
    ASSERT_EQ(tree->hangingFruit().size(), 1u);
    // The island is now full, yet the fruit already hanging still drops within 2 s, making two
    // apples against a limit of one.
    dropAppleOnIsland();
    step(*tree, 20, 0.1f);
    EXPECT_TRUE(tree->hangingFruit().empty());
    EXPECT_EQ(applesOnIsland(), 2);
}

TEST_F(FruitTreeTest, ATreeWhoseFruitCannotBeMadeGrowsNothingAndSaysSoOnce) {
    const struct {
        const char16_t* fruit;
        const char* said;
    } cases[] = {{u"pear", "no item definition"}, {u"pebble", "it is no fruit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.fruit).toUtf8());
        item::ItemFruitTree* tree = plantTree(1, c.fruit);
        testing_support::CaptureStream warnings;
        step(*tree, 20, 0.5f);
        const std::string said = warnings.text();
        // Over 10 s of updates the warning is written exactly once, not once per update.
        EXPECT_EQ(occurrences(said, c.said), 1) << said;
        EXPECT_TRUE(tree->hangingFruit().empty());
        EXPECT_EQ(island->itemCount(Symbol(c.fruit)), 0);
        island->removeObject(tree);
    }
}

}  // namespace
