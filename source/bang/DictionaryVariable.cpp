// ScriptManager::dictionaryVariable: a dictionary computed by a named
// procedure, for readers whose definitions are scripts rather than data.

#include "bang/ScriptManager.h"
#include "misc/Log.h"

namespace bang {

bool ScriptManager::dictionaryVariable(Dictionary& dictionary, ScriptManager& manager, Symbol name) {
    dictionary.clear();
    Interpreter* interpreter = manager.spawnByName(name);
    if (!interpreter) return false;
    interpreter->runToCompletion();
    if (interpreter->stackSize() == 0 || interpreter->operandAt(0)->type() != TYPE_DICT) {
        logReportf(u"ScriptManager %s: procedure %s left no dictionary on top of its stack", manager.name().text(),
                   name.text());
        return false;
    }
    dictionary = interpreter->operandAt(0)->dictionary();
    return true;
}

}  // namespace bang
