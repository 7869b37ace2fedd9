#pragma once
// The event-log and effect builtins: named events with or without a value for
// the event log, particle systems started in the game display (the current game
// engine's render group) or in a display named by the script, and the clearing
// of a display.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_reportEvent(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_reportData(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_particleSystem(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_particleSystemV(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_clearGameEffects(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_clearFrameworkEffects(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_clearEffects(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
