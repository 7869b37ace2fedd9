/*
 * Holds the animal code's shared warning writer and the walk over definition data. Warnings go
 * through the error reporter. The walk runs a named procedure on the framework's script manager
 * for a given user. It then hands each dictionary of the resulting array, with its index, to a
 * callback. Anything unexpected along the way is logged and passed over rather than raised.
 */
#include "animal/AnimalText.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "gui/FrameworkScripts.h"
#include "misc/Log.h"

namespace animal {

void animalWarning(const char16_t* file, int line, const char* function, const String& message) {
    // The trailing false is what keeps the warning out of a message box, as the header promises.
    error::warning(file, line, function, message, false);
}

void forEachDefinition(Symbol procedure, const char16_t* user, const char16_t* what,
                       const std::function<void(unsigned index, const bang::Dictionary& element)>& each) {
    // No script manager for this user means no definitions at all: nothing is run and nothing is
    // logged.
    bang::ScriptManager* manager = GUI::frameworkScriptManager(user);
    if (!manager) return;
    const bang::Token result = manager->runProcedure(procedure);
    // A procedure that leaves anything but an array yields no definitions; the log line names the
    // user, the procedure and the plural of what was wanted.
    if (result.type() != bang::TYPE_ARRAY) {
        logReportf(u"%s: %s left no array; there are no %ss", user, nameText(procedure).text(), what);
        return;
    }
    const bang::Array& elements = result.array();
    // Indexes follow the array itself, so a skipped element leaves a gap: with elements dict,
    // number, dict, `each` sees indexes 0 and 2.
    for (unsigned i = 0; i < elements.size(); ++i) {
        if (elements.get(i).type() != bang::TYPE_DICT) {
            logReportf(u"%s: %s %u is not a dictionary; skipped", user, what, i);
            continue;
        }
        each(i, elements.get(i).dictionary());
    }
}

}  // namespace animal
