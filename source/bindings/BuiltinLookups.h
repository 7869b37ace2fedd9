#pragma once
// The look-ups every engine builtin family shares. A look-up that finds nothing
// reports "<handler name>: <what> not found: <name>" through the interpreter's
// error report, sets the failure flag and answers null; the handler then
// returns without pushing anything, and the script goes on.

#include "bang/BuiltinArguments.h"

class Framework;

namespace framework {
class GameEngine;
}

namespace bindings {

// Reports "<what> not found: <name>"; always false.
bool failNotFound(bang::BuiltinArguments& arguments, const char16_t* what, const String& name);

// The application object, or null after reporting "application not found: framework".
Framework* requireFramework(bang::BuiltinArguments& arguments);

// The current game engine, or null after reporting "game engine not found:
// current" (before the loader has made the null engine there is none).
framework::GameEngine* requireGameEngine(bang::BuiltinArguments& arguments);

}  // namespace bindings
