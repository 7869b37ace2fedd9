/*
 * Keeps the script managers of one database in a name-keyed table that does not own them; null
 * managers are ignored, and names returns the keys sorted.
 */
#include "bang/ScriptManagerTable.h"

#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"

void ScriptManagerTable::add(bang::ScriptManager* manager) {
    if (manager) m_managers.insert(manager->name(), manager);
}

void ScriptManagerTable::remove(bang::ScriptManager* manager) {
    if (manager) m_managers.remove(manager->name());
}

bang::ScriptManager* ScriptManagerTable::find(Symbol name) const { return m_managers.find(name); }

container::Vector<Symbol> ScriptManagerTable::names() const {
    container::Vector<Symbol> names = m_managers.keys();
    bang::sortSymbols(names);
    return names;
}
