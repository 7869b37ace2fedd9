#pragma once
// item::ItemDefinition: one kind of item, read from a dictionary of the game's
// data; every live item of the kind points to it. So far it reads the kind's
// name and display name, its price and the keys that the animals ask about
// (what they may do with it, the actions it changes when they carry it, where
// they wear it), and makes plain items; the kinds with classes of their own
// derive from it and make their own items.

#include <cstdint>
#include <vector>

#include "bang/Dictionary.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace video {
class Canvas;
}

namespace item {

class Item;

class ItemDefinition {
public:
    ItemDefinition() = default;
    virtual ~ItemDefinition() = default;
    ItemDefinition(const ItemDefinition&) = delete;
    ItemDefinition& operator=(const ItemDefinition&) = delete;

    // Draws the kind as a 2D picture fitted to the size at the position; the
    // base has no picture yet and draws nothing.
    virtual void drawPreview(video::Canvas& canvas, const math::Vector2D& position, float size, bool growToFit,
                             float scale, bool dropShadow, bool highlight);
    // "name", "displayName", "cost", "edible", "drinkable", "sleepable",
    // "pickUpable", "heldActions", "wornActions", "playAction",
    // "playRestAction", "dropBeforeAttachLines" and "accessoryAttachment"
    // when present.
    virtual void read(const bang::Dictionary& dictionary);
    // A new live item of this kind; the caller owns it.
    virtual Item* createItem();

    Symbol name() const { return m_name; }
    const String& displayName() const { return m_displayName; }
    // The price in sand dollars.
    std::int32_t cost() const { return m_cost; }
    bool isEdible() const { return m_edible; }
    bool isDrinkable() const { return m_drinkable; }
    bool isSleepable() const { return m_sleepable; }
    bool isPickUpable() const { return m_pickUpable; }
    // The actions an animal plays with the item as an instrument.
    Symbol playAction() const { return m_playAction; }
    Symbol playRestAction() const { return m_playRestAction; }
    // Animals put the item down before they walk onto attach lines.
    bool dropBeforeAttachLines() const { return m_dropBeforeAttachLines; }
    // The entry of the animals' accessory attachments where the item is worn
    // or fixed; empty for none.
    Symbol accessoryAttachment() const { return m_accessoryAttachment; }
    // The attachment is set and the animals' table makes it a worn one.
    bool isWearable() const;

    // The action that an animal holding (wearing) the item plays in place of
    // the action; empty when the item changes nothing there.
    Symbol heldAction(Symbol action) const;
    Symbol wornAction(Symbol action) const;
    // The distinct replacement actions of either map.
    void heldActionNames(std::vector<Symbol>& names) const;
    void wornActionNames(std::vector<Symbol>& names) const;
    // Whether this item can be worn while the other is held (this "wornActions"
    // and its "heldActions"), or together with the other worn (both
    // "wornActions"): two maps go together unless they replace one action by
    // different ones.
    bool canWearWhileHolding(const ItemDefinition& other) const;
    bool canWearWith(const ItemDefinition& other) const;

    // How far the kind reaches above its position (the walking grid stacks
    // items by it); 0 until the kind knows its picture.
    float visualHeight() const { return m_visualHeight; }

protected:
    void setVisualHeight(float height) { m_visualHeight = height; }

private:
    Symbol m_name;
    String m_displayName;
    std::int32_t m_cost = 0;
    bool m_edible = false;
    bool m_drinkable = false;
    bool m_sleepable = false;
    bool m_pickUpable = false;
    bang::Dictionary m_heldActions;
    bang::Dictionary m_wornActions;
    Symbol m_playAction;
    Symbol m_playRestAction;
    bool m_dropBeforeAttachLines = true;
    Symbol m_accessoryAttachment;
    float m_visualHeight = 0.0f;
};

}  // namespace item
