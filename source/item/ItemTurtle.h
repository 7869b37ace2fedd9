#pragma once
// item::ItemTurtle: a pet (item/ItemPet.h) that differs from the others only in
// its class; its definition reads the pet's keys.

#include "item/ItemPet.h"

namespace item {

class ItemTurtle : public ItemPet {
public:
    using ItemPet::ItemPet;
};

class ItemTurtleDefinition : public ItemPetDefinition {
public:
    Item* createItem() override { return new ItemTurtle(this); }
    static ItemDefinition* make() { return new ItemTurtleDefinition(); }
};

}  // namespace item
