#pragma once
// item::ItemChameleon: a pet that changes colour. Out of its egg it picks a
// new colour every 3 to 10 seconds (and on every click) and blends to it over
// 2 seconds: while idle or asleep the colour of the ground under it, else
// its natural green or, as often, a bright colour of random hue. It is drawn
// node by node in that colour, except in its egg or hatching and except its
// "chameleonBumps", "eye" and "tongue", which keep their own colours.

#include "item/ItemPet.h"
#include "math/Color.h"

namespace item {

class ItemChameleon : public ItemPet {
public:
    static const Color NATURAL_COLOR;

    explicit ItemChameleon(ItemPetDefinition* definition);

    void update(float dt) override;
    bool onClick(const math::Vector2D& screenPoint) override;
    void draw2D(video::Canvas& canvas) override;

    const Color& currentColor() const { return m_currentColor; }
    const Color& targetColor() const { return m_targetColor; }
    float changeTimer() const { return m_changeTimer; }

private:
    void chooseColor();

    Color m_currentColor;
    Color m_fromColor;
    Color m_targetColor;
    float m_blendTime = 0.0f;
    float m_changeTimer = 0.0f;
};

class ItemChameleonDefinition : public ItemPetDefinition {
public:
    Item* createItem() override { return new ItemChameleon(this); }
    static ItemDefinition* make() { return new ItemChameleonDefinition(); }
};

}  // namespace item
