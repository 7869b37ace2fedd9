/*
 * Keeps a fruit in a growing or a ripe state. Each state shows the skeleton its definition names
 * for it. Update adds to the time in the state and turns a growing fruit ripe once that time
 * passes the growing skeleton's duration.
 */
#include "item/ItemFruit.h"

#include "animation/Skeleton.h"
#include "bang/Lookup.h"

namespace item {

void ItemFruitDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"item::ItemFruitDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"skeletonGrow"), bang::TYPE_SYMBOL, m_skeletonGrow, reader);
    bang::lookup(dictionary, Symbol(u"skeletonRipe"), bang::TYPE_SYMBOL, m_skeletonRipe, reader);
}

Item* ItemFruitDefinition::createItem() { return new ItemFruit(this); }

ItemFruit::ItemFruit(ItemFruitDefinition* definition) : Item(definition), m_fruitDefinition(definition) {
    // m_state starts at NO_STATE, so this always sets the ripe skeleton.
    setState(RIPE);
}

void ItemFruit::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    if (state == GROWING) setSkeleton(m_fruitDefinition->skeletonGrow());
    if (state == RIPE) setSkeleton(m_fruitDefinition->skeletonRipe());
}

void ItemFruit::update(float dt) {
    Item::update(dt);
    m_timeInState += dt;
    if (m_state == GROWING) {
        const animation::Skeleton* growing = skeleton();
        // A missing growing skeleton counts as zero long, so the fruit ripens on its first update
        // with a positive dt.
        const float duration = growing ? growing->duration() : 0.0f;
        if (duration < m_timeInState) setState(RIPE);
    }
}

}  // namespace item
