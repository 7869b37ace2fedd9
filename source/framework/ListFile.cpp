/*
 * Runs list and settings scripts through the chosen script manager and checks that a list file
 * leaves an array; forEachListedDictionary builds on runListFile to hand each dictionary element
 * to a callback.
 */
#include "framework/ListFile.h"

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "bang/ScriptManagerTable.h"

namespace framework {

// The framework's own manager wins. Without the application object, it falls back to the
// "framework" manager of the default database, and to null when there is no database.
bang::ScriptManager* listScriptManager() {
    if (Framework::exists()) return &Framework::instance()->scriptManager();
    Database* database = Database::defaultDatabase();
    return database ? database->scriptManagers()->find(Symbol(u"framework")) : nullptr;
}

bool runListFile(const String& path, bang::Array& result, const char16_t* reader) {
    bang::ScriptManager* scripts = listScriptManager();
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
    // result is assigned only here, so on failure the caller's array is left as it was.
    result = value.array();
    return true;
}

bool forEachListedDictionary(const char16_t* reader, const String& path,
                             const std::function<void(unsigned, const bang::Dictionary&)>& take,
                             const std::function<void()>& gotArray) {
    bang::Array elements;
    if (!runListFile(path, elements, reader)) return false;
    // Called even for an empty array, before any take. Skipped elements keep their index, so take
    // may see gaps such as 0, 2.
    if (gotArray) gotArray();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReport(String(reader) + u": element " + string::fromUInt(i) + u" of " + path +
                      u" is no dictionary; skipped");
            continue;
        }
        take(i, element.dictionary());
    }
    return true;
}

}  // namespace framework
