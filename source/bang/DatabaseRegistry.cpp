#include "bang/DatabaseRegistry.h"

#include "bang/Database.h"

namespace {

DatabaseRegistry* s_instance = nullptr;

}  // namespace

DatabaseRegistry& DatabaseRegistry::instance() {
    if (!s_instance) s_instance = new DatabaseRegistry();
    return *s_instance;
}

void DatabaseRegistry::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

DatabaseRegistry::~DatabaseRegistry() { m_databases.deleteAllValues(); }

void DatabaseRegistry::add(Database* database) {
    if (database) m_databases.insert(database->name(), database);
}

void DatabaseRegistry::remove(Database* database) {
    if (database) m_databases.remove(database->name());
}

Database* DatabaseRegistry::find(Symbol name) const { return m_databases.find(name); }
