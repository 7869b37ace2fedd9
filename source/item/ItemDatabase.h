#pragma once
// item::ItemDatabase: every item definition of the game by its name, and the
// script manager "itemManager" in which every item script runs. The database
// owns the definitions; live items point to them, so definitions are not
// rebuilt while items exist.
//
// The database is made on first use and kept for the rest of the run; the
// loader makes it, after the script libraries, when it defines the items. Its
// script manager is registered with the default database's script managers and
// starts with copies of the framework script manager's builtins and then its
// globals as they are at that moment.

#include <memory>
#include <vector>

#include "container/HashTable.h"
#include "misc/MissingNames.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
class ScriptManager;
}

namespace item {

class ItemDefinition;

class ItemDatabase {
public:
    static ItemDatabase& instance();
    // Deletes the database, its definitions and its script manager (tests and
    // the end of the program).
    static void destroyInstance();

    // Every definition anew: the old ones go; the item manager runs the global
    // procedure "defineItems" to completion and each dictionary of the array it
    // leaves becomes a definition (createDefinition). Anything else it leaves,
    // and any element that is no dictionary, is reported and skipped.
    void defineItems();
    // The definition of the class that the dictionary's "type" names (a plain
    // definition without "type"), read from the dictionary and filed under its
    // name; a "type" that names no kind is reported and nothing is filed.
    void createDefinition(const bang::Dictionary& dictionary);
    // The database takes the definition and files it under its name; one of
    // the same name already there is deleted.
    void insertDefinition(ItemDefinition* definition);

    // Null when there is none of that name.
    ItemDefinition* definition(Symbol name) const;
    // The same for a name that data or the game asks for and expects to
    // find: none of that name is reported once per name as asked for by
    // `asker`.
    ItemDefinition* requiredDefinition(Symbol name, const char16_t* asker);
    unsigned definitionCount() const { return m_definitions.count(); }
    // Every name, sorted by text.
    void definitionNames(std::vector<Symbol>& out) const;
    bang::ScriptManager& itemManager() { return *m_itemManager; }

private:
    ItemDatabase();
    ~ItemDatabase();
    ItemDatabase(const ItemDatabase&) = delete;
    ItemDatabase& operator=(const ItemDatabase&) = delete;

    void deleteDefinitions();

    container::HashTable<Symbol, ItemDefinition*, container::Hash<Symbol>> m_definitions;
    std::unique_ptr<bang::ScriptManager> m_itemManager;
    misc::MissingNames m_missing;
};

}  // namespace item
