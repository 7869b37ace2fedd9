/*
 * Keeps one lazily made registry behind a file-static pointer; destroyInstance deletes it and
 * resets the pointer so that instance() can make a fresh one.
 */
#include "bang/DatabaseRegistry.h"

#include "bang/Database.h"

namespace {

DatabaseRegistry* s_registry = nullptr;

}  // namespace

DatabaseRegistry& DatabaseRegistry::instance() {
    if (!s_registry) s_registry = new DatabaseRegistry();
    return *s_registry;
}

void DatabaseRegistry::destroyInstance() {
    delete s_registry;
    s_registry = nullptr;
}

// Deletes every database still registered; one unregistered through remove() beforehand is spared.
DatabaseRegistry::~DatabaseRegistry() { m_databases.deleteAllValues(); }

void DatabaseRegistry::add(Database* database) {
    if (database) m_databases.insert(database->name(), database);
}

void DatabaseRegistry::remove(Database* database) {
    if (database) m_databases.remove(database->name());
}

Database* DatabaseRegistry::find(Symbol name) const { return m_databases.find(name); }
