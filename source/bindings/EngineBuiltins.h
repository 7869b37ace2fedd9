#pragma once
// The engine builtins: the named operations through which scripts reach the
// engine, kept beside the core builtins in a script manager's system
// dictionary. The table below holds every name, in registration order, with
// the name of its handler (which begins every report the builtin makes) and the
// handler itself.
//
// Each family of handlers lives in a file of its own (FrameworkBuiltins.h,
// ClockBuiltins.h, CoordinateBuiltins.h, ...) and keeps the conventions of
// bang/BuiltinArguments.h and fills its handlers into its rows; the widget
// makers' rows take theirs from the maker table (WidgetMakerBuiltins.h).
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
    bang::BuiltinFunction handler;   // null for the widget makers
};

constexpr unsigned ENGINE_BUILTIN_COUNT = 153;

// Row `index` (from 0) of the table; the first row for an index past the end.
const EngineBuiltin& engineBuiltin(unsigned index);

// The handler of a row, which the dictionary holds under the row's name: the
// table's own, or for a widget maker the maker table's
// (bindings/WidgetMakerBuiltins.h).
bang::BuiltinFunction builtHandler(unsigned index);

// With remove false adds every name of the table, in table order, replacing
// what a name held; with remove true removes each name (absent ones are
// skipped).
void registerEngineBuiltins(bang::Dictionary& system, bool remove);

// Installs registerEngineBuiltins as the framework's engine-builtin
// registration (framework/EngineBuiltins.h). The program calls it at start-up,
// before it makes the application object.
void installEngineBuiltins();

}  // namespace bindings
