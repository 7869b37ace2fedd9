#pragma once
// The clock, display and input builtins: the local date and time, the
// frame-rate cap, the mouse position, the window's size, centre and full-screen
// flag, and ending the program. Only "capFramerate" takes an argument.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_localTime(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_capFramerate(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isFramerateCapped(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_mouseX(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_mouseY(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_resolutionX(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_resolutionY(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_resolution(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_screenCenterX(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_screenCenterY(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_screenCenter(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_quit(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_fullScreenEnabled(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
