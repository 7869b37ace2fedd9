#pragma once
// item::ItemFruitTree: a tree that grows fruit at named nodes of its skeleton,
// one fruit a node. A fruit hangs (held, not on the island) while it grows and
// drops onto the island on the frame it is ripe. The tree grows no fruit while
// the island holds "maxFruitsPerTree" items of its fruit's kind or every node
// bears one; fruit already hanging still ripens and drops.
//
// Definition keys after the common ones: "fruit" (symbol: the definition of
// the fruit, a fruit kind), "maxFruitsPerTree" (integer, 1), "sproutNodes"
// (array of symbols: the nodes; reading the key replaces the list).
//
// Hanging fruit is not saved: a tree read from a profile starts bare.

#include <cstdint>
#include <memory>
#include <vector>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

class ItemFruit;

class ItemFruitTreeDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFruitTreeDefinition(); }

    Symbol fruit() const { return m_fruit; }
    std::int32_t maxFruitsPerTree() const { return m_maxFruitsPerTree; }
    const std::vector<Symbol>& sproutNodes() const { return m_sproutNodes; }

private:
    Symbol m_fruit = Symbol::empty();
    std::int32_t m_maxFruitsPerTree = 1;
    std::vector<Symbol> m_sproutNodes;
};

class ItemFruitTree : public Item {
public:
    // A fruit on its node (an index of "sproutNodes"); the tree owns it.
    struct HangingFruit {
        std::unique_ptr<ItemFruit> fruit;
        unsigned node = 0;
    };

    explicit ItemFruitTree(ItemFruitTreeDefinition* definition);
    // Deletes the hanging fruit.
    ~ItemFruitTree() override;

    // The tree, then (in the default pass only) its hanging fruit.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The grow timer and the hanging fruit; the tree itself does not move,
    // fall or run the common steps.
    void update(float dt) override;
    // The hanging fruit's shadows only.
    void renderShadow(video::Canvas& canvas) override;

    const std::vector<HangingFruit>& hangingFruit() const { return m_hanging; }
    float growTimer() const { return m_growTimer; }

private:
    // A node index without a fruit, drawn at random; false when every node bears one.
    bool chooseFreeNode(unsigned& node) const;
    void growFruit(unsigned node);

    ItemFruitTreeDefinition* m_treeDefinition;
    std::vector<HangingFruit> m_hanging;
    float m_growTimer = 0.0f;
    // The fruit's kind cannot be made (said once).
    bool m_fruitWarned = false;
};

}  // namespace item
