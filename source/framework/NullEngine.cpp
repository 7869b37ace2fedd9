/*
 * Implements the null engine: the fixed name "null", empty start-up and shutdown, and the default
 * database's folder as its path.
 */
#include "framework/NullEngine.h"

#include "bang/Database.h"

namespace framework {

Symbol nullEngineName() {
    static const Symbol NULL_ENGINE_NAME(u"null");
    return NULL_ENGINE_NAME;
}

NullEngine::NullEngine() : GameEngine(nullEngineName()) {}

void NullEngine::engineInit() {}

void NullEngine::engineShutdown() {}

String NullEngine::configPath() {
    Database* database = Database::defaultDatabase();
    // Falls back to the current folder when there is no default database.
    return database ? database->path() : String(u".");
}

}  // namespace framework
