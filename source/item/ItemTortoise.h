#pragma once
// item::ItemTortoise: a pet with one of five shell colours, chosen at random
// when it is made and saved under "carapace" (a 2D billboard name) after the
// pet's keys. Out of its egg its skeleton's node "carapace" shows that
// billboard.

#include "item/ItemPet.h"

namespace item {

class ItemTortoise : public ItemPet {
public:
    explicit ItemTortoise(ItemPetDefinition* definition);

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void draw2D(video::Canvas& canvas) override;

    Symbol carapace() const { return m_carapace; }

private:
    Symbol m_carapace;
};

class ItemTortoiseDefinition : public ItemPetDefinition {
public:
    Item* createItem() override { return new ItemTortoise(this); }
    static ItemDefinition* make() { return new ItemTortoiseDefinition(); }
};

}  // namespace item
