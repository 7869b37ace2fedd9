#pragma once
// item::ItemGecko: a pet (item/ItemPet.h) that differs from the others only in
// its class; its definition reads the pet's keys.

#include "item/ItemPet.h"

namespace item {

class ItemGecko : public ItemPet {
public:
    using ItemPet::ItemPet;
};

class ItemGeckoDefinition : public ItemPetDefinition {
public:
    Item* createItem() override { return new ItemGecko(this); }
    static ItemDefinition* make() { return new ItemGeckoDefinition(); }
};

}  // namespace item
