#pragma once
// The engine builtins: the named operations through which scripts reach the
// engine, kept beside the core builtins in a script manager's system
// dictionary. The table below holds every name, in registration order, with
// the name of its handler (which begins every report the builtin makes) and the
// handler itself.
//
// Each family of handlers lives in a file of its own (FrameworkBuiltins.h,
// ClockBuiltins.h, CoordinateBuiltins.h, ...) and keeps the conventions of
// bang/BuiltinArguments.h. A name whose family is not built yet has no handler
// in the table: it is registered all the same, with a stand-in that reports
// "<handler name>: not implemented", sets the failure flag and leaves the stack
// as it is. A family that is built fills its handlers into its rows.
//
// Two script managers receive the engine builtins: the framework's (the
// Framework registers them at construction through the hook that
// installEngineBuiltins sets) and each animal's.

#include "bang/Token.h"

namespace bang {
class Dictionary;
}

namespace bindings {

struct EngineBuiltin {
    const char16_t* name;            // the script name
    const char* handlerName;         // "builtin_" and a word
    bang::BuiltinFunction handler;   // null while the family is not built, and for the widget makers
};

constexpr unsigned ENGINE_BUILTIN_COUNT = 153;

// Row `index` (from 0) of the table; the first row for an index past the end.
const EngineBuiltin& engineBuiltin(unsigned index);

// The handler of a row: the table's own, or for a widget maker the maker
// table's (bindings/WidgetMakerBuiltins.h); null while the row has none.
bang::BuiltinFunction builtHandler(unsigned index);

// What the dictionary holds for a row: its handler, or the stand-in that
// reports the row's handler name.
bang::BuiltinFunction registeredHandler(unsigned index);

// With remove false adds every name of the table, in table order, replacing
// what a name held; with remove true removes each name (absent ones are
// skipped).
void registerEngineBuiltins(bang::Dictionary& system, bool remove);

// Installs registerEngineBuiltins as the framework's engine-builtin
// registration (framework/EngineBuiltins.h). The program calls it at start-up,
// before it makes the application object.
void installEngineBuiltins();

}  // namespace bindings
