#include "item/ItemDatabase.h"

#include "item/ItemDefinition.h"

namespace item {

namespace {

ItemDatabase* g_itemDatabase = nullptr;

}  // namespace

ItemDatabase& ItemDatabase::instance() {
    if (!g_itemDatabase) g_itemDatabase = new ItemDatabase();
    return *g_itemDatabase;
}

void ItemDatabase::destroyInstance() {
    delete g_itemDatabase;
    g_itemDatabase = nullptr;
}

ItemDatabase::~ItemDatabase() {
    for (auto& entry : m_definitions) delete entry.m_value;
}

ItemDefinition* ItemDatabase::definition(Symbol name) const {
    ItemDefinition* const* found = m_definitions.findValue(name);
    return found ? *found : nullptr;
}

void ItemDatabase::insertDefinition(ItemDefinition* definition) {
    if (!definition) return;
    if (ItemDefinition** old = m_definitions.findValue(definition->name())) {
        if (*old == definition) return;
        delete *old;
    }
    m_definitions.insert(definition->name(), definition);
}

}  // namespace item
