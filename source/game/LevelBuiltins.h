#pragma once
// The game builtins of the running minigame and microgame, the background
// pages, the tasks, the debug switches, the cut-scene list and the rest:
//
//     25 earnSandDollars   sandDollarsEarned                 % the level's earnings
//     'splash' [ 0 0 0 ] ( volume: 0.5 ) levelPlaySound
//     'complete' levelDefaultPage                            % -> levelComplete
//     'hint' ( ) microgameCallMethod                         % -> its result
//
// Arguments are taken and checked as every game builtin takes them (last
// argument first, one type each). A builtin that needs something that is not
// there (a running minigame, its level, a microgame, a task, the application)
// or is given a position that is not three numbers, or a "volume" or
// "frequency" that is not a number, reports "builtin_<name>: <what>" and
// pushes nothing.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace game {

void builtin_buildLayoutTable(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_microgameCallMethod(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_hideBackgroundPages(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listBackgroundPages(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_earnSandDollars(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_sandDollarsEarned(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_addEffect(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelPlaySound(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelQueueSound(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelPage(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelDefaultPage(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_earnAllTaskItems(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_resetAndStartTask(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listTasks(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_marova2DebugOptionsReadDict(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_marova2DebugOptionsWriteDict(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_showAd(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listCutScenes(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
