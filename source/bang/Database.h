#pragma once
// Database: a named data set rooted in a folder. Its path prefixes the names of
// its script and data files (callers append names that begin with "/"); its
// table of script managers is where the managers that belong to it register.
//
// The application's asset database is a subclass (KorveldDatabase) that answers
// asKorveldDatabase with itself; a plain Database answers null.

#include "misc/Symbol.h"
#include "string/XString.h"

class KorveldDatabase;
class ScriptManagerTable;

class Database {
public:
    Database(Symbol name, const String& path);
    // Deletes the table of script managers (not the managers).
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual KorveldDatabase* asKorveldDatabase() { return nullptr; }

    Symbol name() const { return m_name; }
    // The folder, without a trailing separator.
    const String& path() const { return m_path; }
    void setPath(const String& path) { m_path.copy(path); }

    // The table of script managers, made on the first call.
    ScriptManagerTable* scriptManagers();

    // The registry's default database; null while none of the default name is
    // registered.
    static Database* defaultDatabase();

private:
    Symbol m_name;
    String m_path;
    ScriptManagerTable* m_scriptManagers = nullptr;
};
