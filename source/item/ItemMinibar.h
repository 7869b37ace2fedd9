#pragma once
// item::ItemMinibar: a bar that, while empty, produces one drink from its list
// every few seconds (the first 2 seconds after it is made, later ones 4 to 20
// seconds after the last was taken) and holds it at its skeleton node "drink"
// until an animal takes it.
//
// Definition keys after the common ones: "drinks" (array of symbols: the
// definitions of the drinks), "skeletonNoDrink", "skeletonSpawnDrink"
// (symbols). An empty list or a name without a definition produces nothing
// (said once): the minibar stays empty. A minibar always starts empty.

#include "item/ItemDefinition.h"
#include "item/ItemProducer.h"
#include "item/ItemSpawnList.h"

namespace item {

class ItemMinibarDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemMinibarDefinition(); }

    const ItemSpawnList& drinks() const { return m_drinks; }
    Symbol skeletonNoDrink() const { return m_skeletonNoDrink; }
    Symbol skeletonSpawnDrink() const { return m_skeletonSpawnDrink; }

private:
    ItemSpawnList m_drinks;
    Symbol m_skeletonNoDrink = Symbol::empty();
    Symbol m_skeletonSpawnDrink = Symbol::empty();
};

class ItemMinibar : public ItemProducer {
public:
    explicit ItemMinibar(ItemMinibarDefinition* definition);

    // The common update; the drink at its node, or the countdown to the next.
    void update(float dt) override;

    // The drink it holds (still the minibar's); null when empty.
    Item* drink() const { return product(); }
    // The drink, now the caller's; the minibar is empty. Null when it was.
    Item* takeDrink();
    // Produces a drink now (the countdown's end).
    void spawnDrink();

    float spawnTimer() const { return m_spawnTimer; }

private:
    ItemMinibarDefinition* m_minibarDefinition;
    float m_spawnTimer = 2.0f;
};

}  // namespace item
