#pragma once
// The engine builtins: the script builtins through which scripts reach the
// engine (the framework and the current game engine, the clock and the display,
// sound, pages and widgets, assets, drawing). Their handlers live in the engine
// bindings, above this library; the program installs the bindings' registration
// here at start-up, before the application object is made, and the Framework
// registers them into its script manager's system dictionary at construction.

namespace bang {
class Dictionary;
}

namespace framework {

// Adds every engine builtin to the dictionary (remove false) or removes each of
// their names (remove true).
using EngineBuiltinRegistration = void (*)(bang::Dictionary& system, bool remove);

// Installs the registration for the rest of the process; null uninstalls it.
void installEngineBuiltins(EngineBuiltinRegistration registration);

// flag 0 inserts the builtins into the dictionary, 1 removes them. Nothing
// while no registration is installed.
void registerEngineBuiltins(bang::Dictionary& system, int flag);

}  // namespace framework
