#pragma once
// The framework and game-engine builtins: the documents folder, the test for
// asset-database folders, settings and options dictionaries in and out, the
// engine's options file, its three level hooks, the loaded level's file name
// and the engine's screen centre. All but "gameEngineName" need a current game
// engine (or the application object) and report its absence.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_documentsPath(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isValidDatabase(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_frameworkRead(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameEngineRead(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameEngineWrite(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameEngineName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameEngineLoadOptions(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameEngineSaveOptions(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelInit(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelRestart(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelBegin(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_loadedLevelFilename(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setLoadedLevelFilename(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameCenter(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
