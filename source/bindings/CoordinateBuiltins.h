#pragma once
// The coordinate builtins: window pixels to the world of the current game
// engine's 2D view and back, and whether a pixel position lies inside the
// window (which needs no engine). Positions are two numbers, x below y; the
// results are pushed x first.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

// The pixel is the position cut toward zero to whole numbers.
void builtin_toWorld(bang::Interpreter& interpreter, std::int32_t& failed);
// Fractional pixels stay.
void builtin_toScreen(bang::Interpreter& interpreter, std::int32_t& failed);
// Both edges of the window count as inside.
void builtin_isOnScreen(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
