#pragma once
// The game builtins of the application and its run mode:
//
//   frameworkMode          -> 'game, 'screensaver, 'configuration or 'smallPreview
//   isBetaBuild            -> false
//   isNUVShopBuild         -> false
//   enableScreensaver      the program becomes the user's screen saver
//   isScreensaverEnabled   -> whether it is
//   beginScreensaver       the selected player's profile loads; without a
//                          selected player the screen "screensaverNoProfile"
//   enable showFramerate   the frame-rate display on (any symbol but false) or off
//   isFramerateShown       -> whether it is on
//   URL setExitURL         the address opened when the program ends
//   dict defineGameData    a minigame's game data (replacing one of its name)
//   name registerGameEngine  the engine of the name becomes current (any
//                          unknown name gives the null engine)
//
// They keep the conventions of bang/BuiltinArguments.h. Those that act on the
// application object report its absence.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace game {

void builtin_frameworkMode(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isBetaBuild(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isNUVShopBuild(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_enableScreensaver(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isScreensaverEnabled(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_beginScreensaver(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_showFramerate(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isFramerateShown(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setExitURL(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_defineGameData(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_registerGameEngine(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
