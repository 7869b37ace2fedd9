/*
 * Starts the script system in a fixed order: an optional assertion handler, a database registered
 * as the default, then a script manager on that database's table. The destructor undoes this,
 * deleting the manager before the database.
 */
#include "bang/FrameworkStartUp.h"

#include "bang/DatabaseRegistry.h"
#include "bang/KorveldDatabase.h"
#include "error/XAssert.h"

namespace bang {

FrameworkStartUp::FrameworkStartUp(bool installAssertHandler) {
    if (installAssertHandler) error::setAssertHandler(new error::KorveldAssertHandler());
    const Symbol name(u"framework");
    m_database = new KorveldDatabase(name, String(u"."));
    DatabaseRegistry& registry = DatabaseRegistry::instance();
    registry.add(m_database);
    registry.setDefaultName(name);
    m_scriptManager = new ScriptManager(Database::defaultDatabase()->scriptManagers(), name);
}

FrameworkStartUp::~FrameworkStartUp() {
    // The manager is deleted first because it was built on the database's table, reversing the
    // order of construction.
    delete m_scriptManager;
    DatabaseRegistry& registry = DatabaseRegistry::instance();
    // If another database has since been registered under this name, that one is left alone: this
    // one is neither removed nor deleted.
    if (registry.find(m_database->name()) == m_database) {
        registry.remove(m_database);
        delete m_database;
    }
}

}  // namespace bang
