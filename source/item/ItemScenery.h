#pragma once
// Small scenery items that change only a few operations of item::Item:
// - the pearl ("pearl"): never ordinary, so an animal holding one always holds
//   something out of the ordinary;
// - the rock arch of the glow-worm cave ("rockArch"): stands at its
//   "fixedPosition" (three numbers) and draws its lit skeleton
//   "glowwormCaveRockArchLit" over its own by the cave's glow;
// - the rug ("rug"): a flat picture on the ground, the billboard "pattern"
//   (symbol) made "size" (number, 256) wide, hit only inside its outline on the
//   screen;
// - the stepping stone ("steppingStone"): a click plays "skeletonActivate"
//   (symbol) from its start and runs the hook "activate"; the click is consumed;
// - the tiki torch ("torch") and the water fountain ("waterFountain"): a click
//   switches them on or off. On, the torch plays "tikiTorchLit", runs "light"
//   at its node "fire", draws "tikiTorchGlow" over itself and is not tinted by
//   the island's light; the fountain runs "start" at its node "water". Both
//   restart their particles when switched on and let them die out when
//   switched off.
// None of them saves anything beyond the item's own saved form.

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

// Draws with the current island's camera set on the canvas; afterwards the
// camera is unset, the matrices are reset and the 2D projection for the
// window's size is restored. Nothing without an island.
template <typename Drawing>
void drawWithIslandCamera(video::Canvas& canvas, Drawing&& drawing);
// The two halves of drawWithIslandCamera (false: no island, nothing set).
bool beginIslandCamera(video::Canvas& canvas);
void endIslandCamera(video::Canvas& canvas);

template <typename Drawing>
void drawWithIslandCamera(video::Canvas& canvas, Drawing&& drawing) {
    if (!beginIslandCamera(canvas)) return;
    drawing();
    endIslandCamera(canvas);
}

// ---- pearl ----------------------------------------------------------------------------------------------

class ItemPearl : public Item {
public:
    using Item::Item;
    bool isOrdinary() const override { return false; }
};

class ItemPearlDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemPearl(this); }
    static ItemDefinition* make() { return new ItemPearlDefinition(); }
};

// ---- rock arch ----------------------------------------------------------------------------------------

class ItemRockArchDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemRockArchDefinition(); }

    const math::Vector3D& fixedPosition() const { return m_fixedPosition; }

private:
    math::Vector3D m_fixedPosition;
};

class ItemRockArch : public Item {
public:
    explicit ItemRockArch(ItemRockArchDefinition* definition) : Item(definition), m_kind(definition) {}
    // Goes to the fixed position.
    void onAdd() override;
    // Below full glow its skeleton; above none the lit skeleton over it,
    // as opaque as the glow.
    void draw2D(video::Canvas& canvas) override;

private:
    ItemRockArchDefinition* m_kind;
};

// ---- rug ------------------------------------------------------------------------------------------------------

class ItemRugDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemRugDefinition(); }

    float size() const { return m_size; }
    Symbol pattern() const { return m_pattern; }

private:
    float m_size = 256.0f;
    Symbol m_pattern = Symbol::empty();
};

class ItemRug : public Item {
public:
    explicit ItemRug(ItemRugDefinition* definition) : Item(definition), m_kind(definition) {}
    // Named passes as any item; the main pass draws the pattern lying flat at
    // the item, tinted, under the island's camera.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // Inside the screen outline of the pattern's four ground corners.
    bool hitTest(const math::Vector2D& screenPoint) override;

private:
    ItemRugDefinition* m_kind;
};

// ---- stepping stone ------------------------------------------------------------------------------------------

class ItemSteppingStoneDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemSteppingStoneDefinition(); }

    Symbol skeletonActivate() const { return m_skeletonActivate; }

private:
    Symbol m_skeletonActivate = Symbol::empty();
};

class ItemSteppingStone : public Item {
public:
    explicit ItemSteppingStone(ItemSteppingStoneDefinition* definition) : Item(definition), m_kind(definition) {}
    bool onClick(const math::Vector2D& screenPoint) override;

private:
    ItemSteppingStoneDefinition* m_kind;
};

// ---- torch and water fountain ------------------------------------------------------------------------

// An item switched on and off by clicks; its particles are reset and stopped
// when it is made.
class ItemSwitched : public Item {
public:
    explicit ItemSwitched(ItemDefinition* definition);
    // Switches, then the item's click (its answer is reported).
    bool onClick(const math::Vector2D& screenPoint) override;
    bool isOn() const { return m_on; }

protected:
    virtual void switchOn();
    virtual void switchOff();
    // Runs the hook at the node's position, when the kind has it.
    void runHookAtNode(Symbol hook, Symbol node);

private:
    bool m_on = false;
};

class ItemTorch : public ItemSwitched {
public:
    using ItemSwitched::ItemSwitched;
    void draw2D(video::Canvas& canvas) override;
    bool isTinted() const override { return !isOn(); }

protected:
    void switchOn() override;
    void switchOff() override;
};

class ItemTorchDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemTorch(this); }
    static ItemDefinition* make() { return new ItemTorchDefinition(); }
};

class ItemWaterFountain : public ItemSwitched {
public:
    using ItemSwitched::ItemSwitched;

protected:
    void switchOn() override;
};

class ItemWaterFountainDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemWaterFountain(this); }
    static ItemDefinition* make() { return new ItemWaterFountainDefinition(); }
};

}  // namespace item
