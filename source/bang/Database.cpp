/*
 * Stores a database's name and path, builds its script manager table on the first request, and
 * deletes that table when the database is destroyed.
 */
#include "bang/Database.h"

#include "bang/DatabaseRegistry.h"
#include "bang/ScriptManagerTable.h"

Database::Database(Symbol name, const String& path) : m_name(name), m_path(path) {}

Database::~Database() { delete m_scriptManagers; }

ScriptManagerTable* Database::scriptManagers() {
    if (!m_scriptManagers) m_scriptManagers = new ScriptManagerTable(this);
    return m_scriptManagers;
}

Database* Database::defaultDatabase() { return DatabaseRegistry::instance().defaultDatabase(); }
