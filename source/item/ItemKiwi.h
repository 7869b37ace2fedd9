#pragma once
// item::ItemKiwi: a pet (item/ItemPet.h) that differs from the others only in
// its class; its definition reads the pet's keys.

#include "item/ItemPet.h"

namespace item {

class ItemKiwi : public ItemPet {
public:
    using ItemPet::ItemPet;
};

class ItemKiwiDefinition : public ItemPetDefinition {
public:
    Item* createItem() override { return new ItemKiwi(this); }
    static ItemDefinition* make() { return new ItemKiwiDefinition(); }
};

}  // namespace item
