#pragma once
// Where the interface's scripts run: the script manager "framework" of the
// default database.

#include "misc/Symbol.h"

namespace bang {
class ScriptManager;
}

namespace GUI {

// The manager, or null (with one log line naming `user`) when there is none.
bang::ScriptManager* frameworkScriptManager(const char16_t* user);

}  // namespace GUI
