#pragma once
// item::ItemDatabase: every item definition of the game by its name. The
// database owns the definitions; live items point to them, so definitions are
// not replaced while items exist.

#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace item {

class ItemDefinition;

class ItemDatabase {
public:
    static ItemDatabase& instance();
    // Deletes the database and its definitions (tests and the end of the program).
    static void destroyInstance();

    // Null when there is none of that name.
    ItemDefinition* definition(Symbol name) const;
    // The database takes the definition and files it under its name; one of
    // the same name already there is deleted.
    void insertDefinition(ItemDefinition* definition);
    unsigned definitionCount() const { return m_definitions.count(); }

private:
    ItemDatabase() = default;
    ~ItemDatabase();
    ItemDatabase(const ItemDatabase&) = delete;
    ItemDatabase& operator=(const ItemDatabase&) = delete;

    container::HashTable<Symbol, ItemDefinition*, container::Hash<Symbol>> m_definitions;
};

}  // namespace item
