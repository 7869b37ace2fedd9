#pragma once
// The game builtins of the island set, the player's keys and island access,
// and the postcard name:
//
//   dict island                 a new island read from the dictionary joins the set
//   islandIndex                 -> the current island's index
//   islandName                  -> the current island's own name
//   name travelToIsland         the first island of that definition (else the
//                               first island) becomes current; the screen "home"
//   defName islandIndexByDefinition  -> the first island of that definition, else 0
//   key userHasKey              -> whether the player's profile holds the key
//   key giveKeyToUser           the profile holds the key (once)
//   name userHasAccessToIsland  -> whether the profile may visit the island
//   name giveUserAccessToIsland the profile may visit it (once)
//   userPostcardName            -> the profile's postcard name
//   name setIslandName          the current island's own name becomes the text
//   index islandNameByIndex     -> the own name of the island at the index (truncated)
//   defName islandNameByDefinitionName  -> the own name of the first island of
//                               that definition, else of the first island
//   islandDefinitionName        -> the name of the current island's definition
//   name setUserPostcardName    the profile's postcard name becomes the text
//
// They keep the conventions of bang/BuiltinArguments.h. Without a loaded
// profile the profile's builtins, without islands those of the islands, and
// "islandNameByIndex" with an index past the last island report so (after
// taking their argument) and push nothing.

#include <cstdint>

namespace bang {
class BuiltinArguments;
class Interpreter;
}  // namespace bang

namespace island {
class Island;
}

namespace game {

// The island set's current island; null after reporting "there are no islands".
island::Island* requireCurrentIsland(bang::BuiltinArguments& arguments);

void builtin_island(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandIndex(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_travelToIsland(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandIndexByDefinition(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_userHasKey(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_giveKeyToUser(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_userHasAccessToIsland(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_giveUserAccessToIsland(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_userPostcardName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setUserPostcardName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setIslandName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandNameByIndex(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandNameByDefinitionName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandDefinitionName(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
