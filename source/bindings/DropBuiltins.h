#pragma once
// The drop builtins: a drop of the running script's database started at a
// position in the game display, with the definition's defaults ("drop") or with
// options ("dropV": destination, screen pixels of the engine's world, text,
// colour and the display to add it to). A name that the database does not hold
// is reported and makes no drop.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_drop(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_dropV(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
