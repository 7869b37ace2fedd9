/*
 * Reads a food kind's tint and amount, starts each food item with the kind's full amount, and
 * steps its look down each time consume is called. Update then removes the item once it is empty
 * and its last look has played.
 */
#include "item/ItemPetFood.h"

#include <algorithm>

#include "animation/Skeleton.h"
#include "bang/Lookup.h"

namespace item {

void ItemPetFoodDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const PET_FOOD_READER = u"item::ItemPetFoodDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"foodColor"), bang::TYPE_ARRAY, m_foodColor, PET_FOOD_READER);
    bang::lookup(dictionary, Symbol(u"foodValue"), bang::TYPE_NUM, m_foodValue, PET_FOOD_READER);
}

Item* ItemPetFoodDefinition::createItem() { return new ItemPetFood(this); }

ItemPetFood::ItemPetFood(ItemPetFoodDefinition* definition)
    : Item(definition), m_foodDefinition(definition), m_foodLeft(definition->foodValue()) {}

void ItemPetFood::consume(float amount) {
    m_foodLeft -= amount;
    // The negated test also turns a NaN amount into 0.
    if (!(m_foodLeft > 0.0f)) m_foodLeft = 0.0f;
    runScript(Symbol(u"bite"), bang::Dictionary());
    const float value = m_foodDefinition->foodValue();
    // Example: a value of 4 with 1.5 left gives 0.375, so the half look. A value of 0 or less
    // always shows the empty look.
    const float fraction = value > 0.0f ? std::clamp(m_foodLeft / value, 0.0f, 1.0f) : 0.0f;
    if (fraction > 0.5f)
        setSkeleton(Symbol(u"petFoodFull"));
    else if (fraction > 0.0f)
        setSkeleton(Symbol(u"petFoodHalf"));
    else
        setSkeleton(Symbol(u"petFoodEmpty"));
}

void ItemPetFood::update(float dt) {
    Item::update(dt);
    if (m_foodLeft > 0.0f) return;
    const animation::Skeleton* look = skeleton();
    // A missing skeleton counts as lasting 0, so an empty food without one is removed on the first
    // update whose animation time is above 0.
    if ((look ? look->duration() : 0.0f) < animationTime()) markForRemoval();
}

void ItemPetFood::screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint,
                                   math::Vector2D& scale, Color& color) {
    Item::screenProjection(worldPoint, screenPoint, scale, color);
    color *= m_foodDefinition->foodColor();
}

}  // namespace item
