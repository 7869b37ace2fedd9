/*
 * Finds the script manager "framework" through the default database's script-manager table,
 * returning null with one log line naming the caller when the database, table or manager is
 * missing.
 */
#include "gui/FrameworkScripts.h"

#include "bang/Database.h"
#include "bang/ScriptManagerTable.h"
#include "misc/Log.h"

namespace GUI {

bang::ScriptManager* frameworkScriptManager(const char16_t* user) {
    static const Symbol FRAMEWORK(u"framework");
    Database* database = Database::defaultDatabase();
    ScriptManagerTable* table = database ? database->scriptManagers() : nullptr;
    bang::ScriptManager* manager = table ? table->find(FRAMEWORK) : nullptr;
    if (!manager) logReportf(u"%s: there is no script manager \"framework\"; no script runs", user);
    return manager;
}

}  // namespace GUI
