#pragma once
// Stand-ins for the game builtins whose handlers are not built yet (the rows
// of game/GameBuiltins.h without a handler): each reports
// "builtin_<name>: not implemented", sets the failure flag, takes nothing from
// the stack and pushes nothing. The work that builds a handler puts it into its
// row, and the stand-in of that row is no longer used.

#include "bang/Token.h"

namespace game::standin {

// The stand-in of the game builtin table's row `index` (below GAME_BUILTIN_COUNT).
bang::BuiltinFunction notImplementedHandler(unsigned index);

}  // namespace game::standin
