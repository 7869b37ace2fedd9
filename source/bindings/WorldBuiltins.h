#pragma once
// The world, scene object and text metric builtins: the current world of the
// main asset database, the scene objects of the current world of the running
// script's database read from and written to their dictionary form, and the
// width and height of text in a font of the main asset database.
//
// Reading or writing an object with no current world, or one the world does
// not hold, is reported and changes or pushes nothing. Selecting a world of a
// name that no world has is not reported: no world is current afterwards.
//
// The text metric builtins take the font name on top (the string below it).
// "stringWidth" pushes the string's width with proportional advances,
// "stringHeight" the font's height whatever the string. A font the main asset
// database does not hold is reported and 0 is pushed.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_selectWorld(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_objectReadDict(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_objectWriteDict(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_stringWidth(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_stringHeight(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
