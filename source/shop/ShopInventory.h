#pragma once
// What the shop sells on an island: the island definition's
// "shopInventories", one inventory per dock category (food, fun, comfort), and
// the contents of one item dock, the units of an inventory that the current
// player can buy now on the current island.
//
// Inventory form: "category" (symbol "food", "fun" or "comfort"; any other
// symbol gives none), "elements" (array of element dictionaries; when absent
// the elements stay as they are). Element form: "item" (symbol), "initial"
// (bool: offered from the start, else only once the player has unlocked the
// item), "stock" (number: negative for unlimited, else how many of the item
// may stand on the island). A stock never goes below 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace shop {

class ShopInventoryElement {
public:
    // "item", "initial" and "stock", each only when present.
    void read(const bang::Dictionary& dictionary);

    Symbol item = Symbol::empty();
    bool initial = true;
    std::int32_t stock = -1;
};

class ShopInventory {
public:
    enum Category : std::int32_t { FOOD = 0, FUN = 1, COMFORT = 2, NONE = 3 };

    static Symbol categoryName(std::int32_t category);
    static std::int32_t categoryFromName(Symbol name);

    void read(const bang::Dictionary& dictionary);

    std::int32_t category() const { return m_category; }
    unsigned elementCount() const { return static_cast<unsigned>(m_elements.size()); }
    // The index must be below elementCount.
    ShopInventoryElement& element(unsigned index) const { return *m_elements[index]; }

private:
    std::int32_t m_category = NONE;
    std::vector<std::unique_ptr<ShopInventoryElement>> m_elements;
};

// One unit on offer: the item definition's name and whether it can be bought
// (an unavailable unit is shown ticked off).
struct ItemDockEntry {
    Symbol item;
    bool available = true;
};

// The entries of one dock, in order, built from an inventory (not owned). The
// shop owns the contents; a dock only points to them.
class ItemDockContents {
public:
    explicit ItemDockContents(ShopInventory* inventory = nullptr) : m_inventory(inventory) {}

    // The entries anew from the inventory: an element is listed when it is
    // initial or the current player has unlocked its item; an unlimited one
    // once, a limited one once for each unit of its stock beyond the items of
    // its name on the current island. Without an inventory there are none.
    void fill();
    // After a purchase of the entry: the first element of its item with an
    // unlimited stock ends the search; each limited one with stock left loses
    // a unit, and the one that runs out takes the entry with it.
    void consume(unsigned index);
    // Whether the entry can still be bought: its item has an element with an
    // unlimited stock or with stock left (always, without an inventory).
    bool hasStockFor(unsigned index) const;
    // Takes the entry out (nothing for an index past the end).
    void removeEntry(unsigned index);

    void add(Symbol item, bool available = true) { m_entries.push_back(ItemDockEntry{item, available}); }
    unsigned entryCount() const { return static_cast<unsigned>(m_entries.size()); }
    // The index must be below entryCount.
    const ItemDockEntry& entry(unsigned index) const { return m_entries[index]; }
    ShopInventory* inventory() const { return m_inventory; }

private:
    ShopInventory* m_inventory;
    std::vector<ItemDockEntry> m_entries;
};

}  // namespace shop
