#pragma once
// item::ItemFruit: an edible item with a growing and a ripe look. A fruit is
// made ripe (bought, dug up or made by a script); a fruit tree starts the ones
// it grows in their growing state, and they ripen when the growing animation
// is over.
//
// Definition keys after the common ones: "skeletonGrow" and "skeletonRipe"
// (symbols), the skeletons of the two states.

#include <cstdint>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

class ItemFruitDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFruitDefinition(); }

    Symbol skeletonGrow() const { return m_skeletonGrow; }
    Symbol skeletonRipe() const { return m_skeletonRipe; }

private:
    Symbol m_skeletonGrow = Symbol::empty();
    Symbol m_skeletonRipe = Symbol::empty();
};

class ItemFruit : public Item {
public:
    enum State : std::int32_t { GROWING = 0, RIPE = 1, NO_STATE = 2 };

    // Ripe at once.
    explicit ItemFruit(ItemFruitDefinition* definition);

    // The common update; then, while growing, ripe once the growing skeleton
    // has played to its end.
    void update(float dt) override;

    // Entering a state plays its skeleton and restarts the time in it; the
    // same state again changes nothing.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }

private:
    ItemFruitDefinition* m_fruitDefinition;
    std::int32_t m_state = NO_STATE;
    float m_timeInState = 0.0f;
};

}  // namespace item
