#pragma once
// DatabaseRegistry: the process-wide table of databases by name, which owns
// them, and the name of the default database. Made on first use; it lives until
// destroyInstance, which deletes every registered database.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

class Database;

class DatabaseRegistry {
public:
    static DatabaseRegistry& instance();
    // Deletes the registry and its databases; the next instance() makes a new one.
    static void destroyInstance();

    DatabaseRegistry(const DatabaseRegistry&) = delete;
    DatabaseRegistry& operator=(const DatabaseRegistry&) = delete;

    // Registers the database under its name; the registry owns it from now on.
    void add(Database* database);
    // Unregisters the database's name; the database is not deleted.
    void remove(Database* database);
    Database* find(Symbol name) const;
    bool contains(Symbol name) const { return find(name) != nullptr; }

    void setDefaultName(Symbol name) { m_defaultName = name; }
    Symbol defaultName() const { return m_defaultName; }
    // The database registered under the default name, or null.
    Database* defaultDatabase() const { return find(m_defaultName); }

    // The registered names in the table's own order.
    container::Vector<Symbol> names() const { return m_databases.keys(); }

private:
    DatabaseRegistry() = default;
    ~DatabaseRegistry();

    container::HashTable<Symbol, Database*, container::Hash<Symbol>> m_databases;
    Symbol m_defaultName;
};
