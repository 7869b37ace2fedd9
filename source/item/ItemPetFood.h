#pragma once
// item::ItemPetFood: what pets eat. It holds an amount of food ("foodValue" of
// its kind, 1 by default), shows "petFoodFull", "petFoodHalf" and
// "petFoodEmpty" while it is eaten, and leaves the island once it is empty and
// that look has played. Drawn tinted by its kind's "foodColor" (four numbers,
// opaque white by default). The food left is not saved: a food item read
// back from a saved island is full again.

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Color.h"

namespace item {

class ItemPetFoodDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemPetFoodDefinition(); }

    const Color& foodColor() const { return m_foodColor; }
    float foodValue() const { return m_foodValue; }

private:
    Color m_foodColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_foodValue = 1.0f;
};

class ItemPetFood : public Item {
public:
    explicit ItemPetFood(ItemPetFoodDefinition* definition);

    // The item's update; an empty food whose look has played to its end is
    // marked for removal.
    void update(float dt) override;
    // The item's, the colour times "foodColor".
    void screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                          Color& color) override;

    // Eats the amount (never below nothing left), runs "bite" and shows the
    // look of what is left.
    void consume(float amount);
    float foodLeft() const { return m_foodLeft; }

private:
    ItemPetFoodDefinition* m_foodDefinition;
    float m_foodLeft;
};

}  // namespace item
