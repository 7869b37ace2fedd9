/*
 * Runs a minibar as a producer of one drink at a time. update either tends the held drink or
 * counts down to the next one, spawnDrink makes a drink and offers it, and takeDrink hands it over
 * and shows the empty skeleton.
 */
#include "item/ItemMinibar.h"

#include "bang/Lookup.h"
#include "math/Range.h"

namespace item {

void ItemMinibarDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"item::ItemMinibarDefinition::read";
    ItemDefinition::read(dictionary);
    m_drinks.read(dictionary, Symbol(u"drinks"), reader);
    bang::lookup(dictionary, Symbol(u"skeletonNoDrink"), bang::TYPE_SYMBOL, m_skeletonNoDrink, reader);
    bang::lookup(dictionary, Symbol(u"skeletonSpawnDrink"), bang::TYPE_SYMBOL, m_skeletonSpawnDrink, reader);
}

Item* ItemMinibarDefinition::createItem() { return new ItemMinibar(this); }

ItemMinibar::ItemMinibar(ItemMinibarDefinition* definition)
    : ItemProducer(definition, Symbol(u"drink")), m_minibarDefinition(definition) {
    setSkeleton(definition->skeletonNoDrink());
}

void ItemMinibar::update(float dt) {
    Item::update(dt);
    // While a drink is held the countdown stands still, so the next wait runs only once the drink
    // has been taken.
    if (product()) {
        updateProduct(dt);
        return;
    }
    m_spawnTimer -= dt;
    if (m_spawnTimer <= 0.0f) {
        spawnDrink();
        // The next wait is drawn from 4 to 20 seconds even when spawnDrink produced nothing, so a
        // list that yields nothing is retried at that pace.
        m_spawnTimer = math::FloatRange(4.0f, 20.0f).random();
    }
}

void ItemMinibar::spawnDrink() {
    Item* made = makeFrom(m_minibarDefinition->drinks());
    // When nothing is made, the skeleton stays as it was.
    if (!made) return;
    // The drink goes to the node of the serving skeleton.
    setSkeleton(m_minibarDefinition->skeletonSpawnDrink());
    offer(made, Symbol(u"spawnDrink"));
}

Item* ItemMinibar::takeDrink() {
    if (!product()) return nullptr;
    setSkeleton(m_minibarDefinition->skeletonNoDrink());
    return releaseProduct();
}

}  // namespace item
