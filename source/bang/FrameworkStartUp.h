#pragma once
// bang::FrameworkStartUp: the script system's part of the application's
// start-up, in its order:
//   1. installs the game's assertion handler (when asked);
//   2. creates the asset database "framework" with the path ".", registers it
//      and makes "framework" the default database name;
//   3. constructs the framework's script manager "framework" on the default
//      database's table, which registers the core builtins.
// The Framework's constructor runs it (after its own assertion handler, timer
// and random seed); the script tools and tests, which have no application
// object, start the script system with it alone.
//
// The destructor deletes the manager and unregisters and deletes the database
// (when it is still the one registered under its name).

#include "bang/ScriptManager.h"

class KorveldDatabase;

namespace bang {

class FrameworkStartUp {
public:
    explicit FrameworkStartUp(bool installAssertHandler);
    ~FrameworkStartUp();
    FrameworkStartUp(const FrameworkStartUp&) = delete;
    FrameworkStartUp& operator=(const FrameworkStartUp&) = delete;

    KorveldDatabase& database() { return *m_database; }
    ScriptManager& scriptManager() { return *m_scriptManager; }

private:
    KorveldDatabase* m_database;
    ScriptManager* m_scriptManager;
};

}  // namespace bang
