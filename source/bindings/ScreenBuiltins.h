#pragma once
// The screen builtins: switch to a screen by name, ask which screen is
// current, send a screen a message with an argument dictionary, and run one of
// a screen's own scripts with a dictionary. The dictionary is the caller's own:
// whatever the screen or its script changes in it, the caller sees. A screen
// name that names no screen is reported under the handler's name and nothing
// happens; a method a screen does not answer, or a script it does not have,
// does nothing.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_screenSwitch(bang::Interpreter& interpreter, std::int32_t& failed);
// The current screen's name; the empty symbol while no screen is current.
void builtin_screen(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_screenCallMethod(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_screenCallScript(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
