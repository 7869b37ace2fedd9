#pragma once
// Builtins: functions of the program that scripts call by name. A dictionary
// binding of a name to a builtin token makes the name callable; every script
// manager registers the core builtins in its system dictionary, which sits at
// the bottom of each of its processes' dictionary stacks.
//
// A handler is a bang::BuiltinFunction (bang/Token.h). Its conventions, and the
// helpers that keep them, are in bang/BuiltinArguments.h; the core handlers are
// declared in bang/Builtins.h.

#include "bang/Token.h"

namespace bang {

// Binds the name to a builtin token for the function, replacing an existing binding.
void defineBuiltin(Dictionary& dictionary, const char16_t* name, BuiltinFunction function);
// Removes the name's binding; nothing when there is none.
void undefineBuiltin(Dictionary& dictionary, const char16_t* name);
// The token bound to the name, or null.
Token* lookupBuiltin(Dictionary& dictionary, const char16_t* name);

// The core builtins, in registration order.
struct CoreBuiltin {
    const char16_t* name;
    BuiltinFunction function;
};
constexpr unsigned CORE_BUILTIN_COUNT = 125;
const CoreBuiltin& coreBuiltin(unsigned index);

// With false defines every core builtin in order; with true removes each of
// their names, in the same order.
void registerBuiltins(Dictionary& dictionary, bool remove);

}  // namespace bang
