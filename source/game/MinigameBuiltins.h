#pragma once
// The game builtins through which a minigame's pages read and move the player's
// place in the running minigame (the game is the current engine's name):
//
//   course cocoBowlRecord        -> the bowling record of the course (100 without one)
//   prevLevel / nextLevel        the running minigame ends its level; the stored
//                                level steps back / on
//   levelIndex / n setLevelIndex the stored level (truncated)
//   levelFilename                -> the engine's configuration path, "/", the level's file
//   isOnTreasureChallengeLevel   -> the level ends a stage of two levels or more
//   name setPath / pathName      the stored path ("main" without one)
//   pathTitle / stageLabel       -> the stored path's title, the label of the level's stage
//   stageIndex / subLevelIndex   -> the level's stage and its place there
//   isOnFinalLevel               -> the level is the path's last (or beyond)
//   flag setTreasureCollected    the treasure of the level's stage is kept / dropped
//   treasureCollected            -> whether it is kept
//   clearCutSceneRecords         forgets the cut scenes shown in the game
//   gameMusicStart               the game's music starts with a fade of 1 second
//   game gameHasLevels           -> whether the named game's data have a level on
//                                the player's path of it (false without a player,
//                                data or path; no report)
//
// They keep the conventions of bang/BuiltinArguments.h. Without a loaded
// profile, without game data for the running engine (the null engine has
// none) or with a stored path those data lack, they report so (after taking
// their argument) and push nothing.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace game {

void builtin_cocoBowlRecord(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_prevLevel(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_nextLevel(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelIndex(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setLevelIndex(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_levelFilename(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isOnTreasureChallengeLevel(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setPath(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pathName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pathTitle(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_stageLabel(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_stageIndex(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_subLevelIndex(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isOnFinalLevel(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setTreasureCollected(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_treasureCollected(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_clearCutSceneRecords(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameMusicStart(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameHasLevels(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
