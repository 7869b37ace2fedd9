/*
 * Keeps the item type table as a function-local static vector of rows, each pairing a type symbol
 * with a definition maker, searched linearly by exact symbol match. Registering replaces the maker
 * of an existing row or appends a new row, so this path never adds a second row for a type.
 * makeItemDefinition calls the found row's maker.
 */
#include "item/ItemTypes.h"

#include <algorithm>
#include <vector>

namespace item {

namespace {

struct ItemTypeRow {
    Symbol type;
    ItemDefinitionMaker maker;
};

std::vector<ItemTypeRow>& itemTypeRows() {
    // A function-local static means the table exists before the first start-up registration
    // reaches it, whatever order static objects are initialised in.
    static std::vector<ItemTypeRow> rows;
    return rows;
}

std::vector<ItemTypeRow>::iterator rowOf(Symbol type) {
    std::vector<ItemTypeRow>& rows = itemTypeRows();
    return std::find_if(rows.begin(), rows.end(), [type](const ItemTypeRow& row) { return row.type == type; });
}

}  // namespace

void registerItemType(Symbol type, ItemDefinitionMaker maker) {
    // A null maker is ignored, so a stored row never holds one and makeItemDefinition calls it
    // unchecked.
    if (!maker) return;
    const auto found = rowOf(type);
    if (found != itemTypeRows().end())
        found->maker = maker;
    else
        itemTypeRows().push_back(ItemTypeRow{type, maker});
}

void unregisterItemType(Symbol type) {
    const auto found = rowOf(type);
    if (found != itemTypeRows().end()) itemTypeRows().erase(found);
}

void clearItemTypes() { itemTypeRows().clear(); }

ItemDefinition* makeItemDefinition(Symbol type) {
    const auto found = rowOf(type);
    return found != itemTypeRows().end() ? found->maker() : nullptr;
}

}  // namespace item
