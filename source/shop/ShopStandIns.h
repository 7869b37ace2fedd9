#pragma once
// Stand-ins for the shop, which is not built yet: the contents of one item
// dock (the units the shop offers in it) and the purchase an item dock asks
// for. The issue that builds the shop makes the dock contents from the
// island's inventories, deletes this file and lets GUI::ItemDock call
// shop::Shop::attemptPurchase in place of standin::attemptPurchase.

#include <vector>

#include "misc/Symbol.h"

namespace shop {

// One unit on offer: the item definition's name and whether it can be bought
// (an unavailable unit is shown ticked off).
struct ItemDockEntry {
    Symbol item;
    bool available = true;
};

// The entries of one dock, in order. The shop owns it; a dock only points to it.
class ItemDockContents {
public:
    void add(Symbol item, bool available = true) { m_entries.push_back(ItemDockEntry{item, available}); }
    unsigned entryCount() const { return static_cast<unsigned>(m_entries.size()); }
    // The index must be below entryCount.
    const ItemDockEntry& entry(unsigned index) const { return m_entries[index]; }

private:
    std::vector<ItemDockEntry> m_entries;
};

namespace standin {

// What a dock last asked the shop to buy, and how many times it asked.
struct PurchaseRequests {
    const ItemDockContents* dock = nullptr;
    unsigned index = 0;
    unsigned count = 0;
};

// The player buys the entry at the index of the dock's contents. Until the
// shop exists nothing is bought: the request is kept (one log line).
void attemptPurchase(const ItemDockContents& dock, unsigned index);
const PurchaseRequests& purchaseRequests();
void forgetPurchaseRequests();

}  // namespace standin

}  // namespace shop
