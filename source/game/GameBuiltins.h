#pragma once
// The game builtins: the named operations through which the game's scripts
// reach the application, the island set, the player's profile, the
// progression and the game's widgets. They live beside the core and the engine
// builtins in a script manager's system dictionary; the three sets of names
// are disjoint, so registering one never replaces an entry of another.
//
// The table holds every name in registration order with its handler name
// (which begins every report the builtin makes) and its handler.
//
// Each family of handlers lives in a file of its own (ApplicationBuiltins.h,
// IslandBuiltins.h, ProfileBuiltins.h, ShopBuiltins.h, WidgetFactoryBuiltins.h
// and the others) and keeps the conventions of bang/BuiltinArguments.h.
//
// The application registers the game builtins into the framework's script
// manager when it begins, before it loads the top-level script libraries.

#include "bang/Token.h"

namespace bang {
class Dictionary;
}

namespace game {

struct GameBuiltin {
    const char16_t* name;            // the script name
    const char* handlerName;         // "builtin_" and the name
    bang::BuiltinFunction handler;
};

constexpr unsigned GAME_BUILTIN_COUNT = 124;

// Row `index` (from 0) of the table; the first row for an index past the end.
const GameBuiltin& gameBuiltin(unsigned index);

// The function the dictionary holds under row `index`'s name.
bang::BuiltinFunction gameBuiltinHandler(unsigned index);

// With remove false binds every name of the table, in table order, replacing
// what a name held; with remove true removes each name (absent ones are
// skipped), in the same order.
void registerGameBuiltins(bang::Dictionary& system, bool remove);

}  // namespace game
