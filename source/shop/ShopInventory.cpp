/*
 * Reads shop inventories from data dictionaries, maps category names to numbers, and keeps one
 * dock's entries in step with its inventory. fill lists entries from the inventory, the current
 * profile's unlocks and the current island's item counts. consume lowers stock in the inventory
 * itself, so later fills and hasStockFor see the change, and drops a spent entry.
 */
#include "shop/ShopInventory.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace shop {

namespace {

const char16_t* const SHOP_INVENTORY_READER = u"shop::ShopInventory::read";

// Numbers 0 to 2 give "food", "fun" and "comfort"; anything else, NONE (3) included, gives the
// empty symbol.
const Symbol& shopCategorySymbol(std::int32_t category) {
    static const Symbol names[] = {Symbol(u"food"), Symbol(u"fun"), Symbol(u"comfort")};
    static const Symbol none = Symbol::empty();
    return category >= 0 && category < 3 ? names[category] : none;
}

}  // namespace

void ShopInventoryElement::read(const bang::Dictionary& dictionary) {
    static const Symbol itemKey(u"item"), initialKey(u"initial"), stockKey(u"stock");
    bang::lookup(dictionary, itemKey, bang::TYPE_SYMBOL, item, SHOP_INVENTORY_READER);
    if (const bang::Token* value = bang::lookupValue(dictionary, initialKey, bang::TYPE_SYMBOL, SHOP_INVENTORY_READER))
        initial = value->asBool();
    // The stock is read into a copy of the current stock, so a missing or mistyped "stock" leaves
    // the element's stock unchanged.
    int count = stock;
    if (bang::lookup(dictionary, stockKey, bang::TYPE_NUM, count, SHOP_INVENTORY_READER)) stock = count;
}

Symbol ShopInventory::categoryName(std::int32_t category) { return shopCategorySymbol(category); }

std::int32_t ShopInventory::categoryFromName(Symbol name) {
    for (std::int32_t category = FOOD; category < NONE; ++category)
        if (shopCategorySymbol(category) == name) return category;
    return NONE;
}

// An array entry that is not a dictionary still gets an element with its defaults (empty item,
// initial, unlimited), so element indices match array positions.
void ShopInventory::read(const bang::Dictionary& dictionary) {
    static const Symbol categoryKey(u"category"), elementsKey(u"elements");
    Symbol category;
    if (bang::lookup(dictionary, categoryKey, bang::TYPE_SYMBOL, category, SHOP_INVENTORY_READER))
        m_category = categoryFromName(category);
    bang::Array elements;
    if (!bang::lookup(dictionary, elementsKey, bang::TYPE_ARRAY, elements, SHOP_INVENTORY_READER)) return;
    m_elements.clear();
    for (unsigned i = 0; i < elements.size(); ++i) {
        auto element = std::make_unique<ShopInventoryElement>();
        if (elements.get(i).type() == bang::TYPE_DICT) element->read(elements.get(i).dictionary());
        m_elements.push_back(std::move(element));
    }
}

void ItemDockContents::fill() {
    m_entries.clear();
    if (!m_inventory) return;
    const user::Profile* profile = user::UserManager::currentProfile();
    const island::Island* island = island::Islands::instance().currentIsland();
    for (unsigned i = 0; i < m_inventory->elementCount(); ++i) {
        const ShopInventoryElement& element = m_inventory->element(i);
        if (!element.initial && !(profile && profile->isItemUnlocked(element.item))) continue;
        if (element.stock < 0) {
            add(element.item);
            continue;
        }
        // Example: stock 3 with one such item on the island gives two entries (n = 1 and 2). Two
        // or more on the island, or stock 0, give none, and without a current island the full
        // stock is listed.
        const std::int32_t onIsland = island ? island->itemCount(element.item) : 0;
        for (std::int32_t n = onIsland; n < element.stock; ++n) add(element.item);
    }
}

bool ItemDockContents::hasStockFor(unsigned index) const {
    if (index >= m_entries.size()) return false;
    if (!m_inventory) return true;
    const Symbol item = m_entries[index].item;
    // Items are matched by name over every element, so any element of the item with stock left or
    // unlimited makes the entry buyable.
    for (unsigned i = 0; i < m_inventory->elementCount(); ++i) {
        const ShopInventoryElement& element = m_inventory->element(i);
        if (element.item == item && element.stock != 0) return true;
    }
    return false;
}

void ItemDockContents::consume(unsigned index) {
    if (index >= m_entries.size() || !m_inventory) return;
    const Symbol item = m_entries[index].item;
    for (unsigned i = 0; i < m_inventory->elementCount(); ++i) {
        ShopInventoryElement& element = m_inventory->element(i);
        if (element.item != item) continue;
        if (element.stock < 0) return;
        if (element.stock == 0) continue;
        // A unit is taken from every limited element of the item that still has some. Only
        // reaching 0 removes the entry, after which later entries shift down one index.
        if (--element.stock == 0) {
            removeEntry(index);
            return;
        }
    }
}

void ItemDockContents::removeEntry(unsigned index) {
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + index);
}

}  // namespace shop
