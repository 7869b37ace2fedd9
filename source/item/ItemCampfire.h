#pragma once
// The campfire and the candle: items that the player lights and puts out
// again with every click. Lit, they play their lit look, burn their particle
// system (fire, smoke), draw a glow over themselves and are drawn without the
// island's lighting tint, so they stay bright at night; put out, their
// particles fade away by themselves. Nothing burns before the first click.
// A kind without a particle system simply has no fire to start or stop.
//
// The campfire's looks are "campfire", "campfireLit" and "campfireGlow"; the
// candle's come from its kind: "skeletonLit", "skeletonUnlit" and
// "skeletonGlow" (symbols). Lighting runs the hook "light" (at the item, the
// candle at its skeleton node "flame"). Whether they burn is not saved: one
// read back is put out.

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

// What the campfire and the candle share.
class ItemLightable : public Item {
public:
    // The toggle, then the item's click (the click is not consumed).
    bool onClick(const math::Vector2D& screenPoint) override;
    // The item, then the glow while lit.
    void draw2D(video::Canvas& canvas) override;
    // Only while put out.
    bool isTinted() const override { return !m_lit; }

    bool isLit() const { return m_lit; }
    // Lights it when out, puts it out when lit.
    void toggle();

protected:
    explicit ItemLightable(ItemDefinition* definition);

    virtual Symbol litLook() const = 0;
    virtual Symbol unlitLook() const = 0;
    virtual Symbol glowLook() const = 0;
    // Runs "light" where the flame is, before (campfire) or after (candle)
    // the lit look is set.
    virtual bool lightsBeforeLook() const = 0;
    virtual math::Vector3D flamePoint() = 0;

private:
    bool m_lit = false;
};

class ItemCampfireDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCampfireDefinition(); }
};

class ItemCampfire : public ItemLightable {
public:
    explicit ItemCampfire(ItemCampfireDefinition* definition) : ItemLightable(definition) {}

protected:
    Symbol litLook() const override;
    Symbol unlitLook() const override;
    Symbol glowLook() const override;
    bool lightsBeforeLook() const override { return true; }
    math::Vector3D flamePoint() override { return position(); }
};

class ItemCandleDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCandleDefinition(); }

    Symbol skeletonLit() const { return m_skeletonLit; }
    Symbol skeletonUnlit() const { return m_skeletonUnlit; }
    Symbol skeletonGlow() const { return m_skeletonGlow; }

private:
    Symbol m_skeletonLit = Symbol::empty();
    Symbol m_skeletonUnlit = Symbol::empty();
    Symbol m_skeletonGlow = Symbol::empty();
};

class ItemCandle : public ItemLightable {
public:
    explicit ItemCandle(ItemCandleDefinition* definition)
        : ItemLightable(definition), m_candleDefinition(definition) {}

protected:
    Symbol litLook() const override { return m_candleDefinition->skeletonLit(); }
    Symbol unlitLook() const override { return m_candleDefinition->skeletonUnlit(); }
    Symbol glowLook() const override { return m_candleDefinition->skeletonGlow(); }
    bool lightsBeforeLook() const override { return false; }
    math::Vector3D flamePoint() override;

private:
    ItemCandleDefinition* m_candleDefinition;
};

}  // namespace item
