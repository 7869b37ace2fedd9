#pragma once
// item::ItemFoodDispenser: a machine that opens from time to time and offers
// one food from its list, held at its skeleton node "food", until an animal
// takes it out. The first food comes 2 seconds after the dispenser is made;
// each later one after 4 to 20 seconds spent closed again.
//
// States and their skeletons: 0 closed ("dispenser"), 1 opening
// ("dispenserOpening", to 2 when played), 2 open ("dispenserOpen", to 3 when
// the food is taken), 3 closing ("dispenserClosing", to 0 when played).
//
// Definition keys after the common ones: "foods" (array of symbols: the
// definitions of the foods; reading the key replaces the list). An empty list
// or a name without a definition makes no food (said once); the dispenser
// stays closed. The food on offer is not saved.

#include <cstdint>

#include "item/ItemDefinition.h"
#include "item/ItemProducer.h"
#include "item/ItemSpawnList.h"

namespace item {

class ItemFoodDispenserDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFoodDispenserDefinition(); }

    const ItemSpawnList& foods() const { return m_foods; }

private:
    ItemSpawnList m_foods;
};

class ItemFoodDispenser : public ItemProducer {
public:
    enum State : std::int32_t { CLOSED = 0, OPENING = 1, OPEN = 2, CLOSING = 3, NO_STATE = 4 };

    explicit ItemFoodDispenser(ItemFoodDispenserDefinition* definition);

    // The common update, the food at its node, the states.
    void update(float dt) override;

    // The food on offer (still the dispenser's); null when none.
    Item* food() const { return product(); }
    // The food, now the caller's; the dispenser closes. Null when none.
    Item* takeFood();

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    float spawnTimer() const { return m_spawnTimer; }

private:
    void makeFood();
    // Whether the skeleton of the state has played to its end.
    bool skeletonPlayed() const;

    ItemFoodDispenserDefinition* m_dispenserDefinition;
    std::int32_t m_state = NO_STATE;
    float m_timeInState = 0.0f;
    float m_spawnTimer = 2.0f;
};

}  // namespace item
