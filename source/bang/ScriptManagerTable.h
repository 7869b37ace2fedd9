#pragma once
// ScriptManagerTable: the script managers of one database, by name. The table
// does not own them: each manager adds itself when constructed and removes its
// name when destroyed. A later manager of the same name replaces an earlier one
// in the table.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

class Database;

namespace bang {
class ScriptManager;
}

class ScriptManagerTable {
public:
    explicit ScriptManagerTable(Database* owner) : m_owner(owner) {}
    ScriptManagerTable(const ScriptManagerTable&) = delete;
    ScriptManagerTable& operator=(const ScriptManagerTable&) = delete;

    Database* owner() const { return m_owner; }

    void add(bang::ScriptManager* manager);
    // Removes the entry of the manager's name.
    void remove(bang::ScriptManager* manager);
    // The manager of that name, or null.
    bang::ScriptManager* find(Symbol name) const;
    // The registered names, sorted by their text.
    container::Vector<Symbol> names() const;

private:
    Database* m_owner;
    container::HashTable<Symbol, bang::ScriptManager*, container::Hash<Symbol>> m_managers;
};
