/*
 * Finds the script manager that the default database registers under the framework symbol, runs
 * the file through it and copies out the array the file leaves. On either failure it logs one
 * line, prefixed with the caller's reader name, and returns false with result untouched.
 */
#include "audio/ListScript.h"

#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace audio {

bool runListScript(const String& path, bang::Array& result, const char16_t* reader) {
    Database* database = Database::defaultDatabase();
    bang::ScriptManager* scripts =
        database ? database->scriptManagers()->find(Symbol(u"framework")) : nullptr;
    if (!scripts) {
        logReport(String(reader) + u": no framework script manager to run " + path);
        return false;
    }
    const bang::Token value = scripts->runFile(path);
    if (value.type() != bang::TYPE_ARRAY) {
        logReport(String(reader) + u": " + path + u" leaves " + bang::typeName(value.type()) +
                  u", should leave an array");
        return false;
    }
    result = value.array();
    return true;
}

}  // namespace audio
