#pragma once
// item::ItemMoai: a stone head that a click wakes: it plays its activation
// animation from the beginning and runs its "activate" hook.
//
// Definition keys after the common ones: "skeletonActivate" (symbol).

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

class ItemMoaiDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemMoaiDefinition(); }

    Symbol skeletonActivate() const { return m_skeletonActivate; }

private:
    Symbol m_skeletonActivate = Symbol::empty();
};

class ItemMoai : public Item {
public:
    explicit ItemMoai(ItemMoaiDefinition* definition) : Item(definition), m_moaiDefinition(definition) {}

    // Every click restarts the activation.
    bool onClick(const math::Vector2D& screenPoint) override;

private:
    ItemMoaiDefinition* m_moaiDefinition;
};

}  // namespace item
