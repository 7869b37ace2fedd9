#pragma once
// The asset list, touch and query builtins.
//
// The list builtins push the names of the assets of one kind that pass a word
// filter, as a literal array of executable symbols: those with a database
// argument ask the asset manager of the named asset database (sorted by text),
// "listAllSoundscapes" the soundscapes (sorted by text) and "listAllPages" the
// page manager (page order, as the filter leaves it). A database name that
// names no asset database is reported and pushes nothing.
//
// The touch builtins make the named assets of the main asset database ready
// ahead of use; an element that is no symbol, and a sound or page of a name
// that is not held, is skipped with one log line. A texture or skeleton of a
// name its manager lacks gets the manager's placeholder (and its warning),
// which is made ready like any other.
//
// The existence tests push `true` or `false` and load nothing.
//
// "skeletonTotalAnimationTime" takes the database name on top (the skeleton
// name below it) and pushes the skeleton's duration, loading the skeleton on
// demand. "refreshSkeletons" reads the skeleton index of the named database
// again and the loaded skeletons from their files, in place.

#include <cstdint>

class AssetManager;
class KorveldDatabase;

namespace bang {
class Interpreter;
}

namespace bindings {

// The asset manager of one kind of an asset database (made on first use).
using AssetManagerOf = AssetManager* (*)(KorveldDatabase& database);

// A list builtin with a database: pops the filter, then the database name, and
// pushes the names that the manager of the kind lists.
void listAssetNames(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler,
                    AssetManagerOf managerOf);
// An existence test: pops the asset name (argument `nameArgument`), then the
// database name, and pushes whether the manager of the kind holds the name.
void testAssetExists(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler,
                     const char16_t* nameArgument, AssetManagerOf managerOf);

void builtin_listAllTextures(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllSoundscapes(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllPages(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllShapes(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_touchTextures(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_touchSounds(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_touchPages(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_particleSystemExists(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllParticleSystems(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllSounds(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllObstacles(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllWorlds(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_touchSkeletons(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_skeletonTotalAnimationTime(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllSkeletons(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_skeletonExists(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_refreshSkeletons(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
