/*
 * Implements the script builtins that list, preload and query assets. Most list and existence
 * builtins go through listAssetNames or testAssetExists, passing a capture-free lambda that picks
 * one kind of manager from the database. Soundscapes and pages use their own global managers
 * instead. Each builtin makes a BuiltinArguments named after its handler, pops its arguments in
 * order, and returns without pushing on the first failed pop or unknown database. The touch
 * builtins for the main database share popNamesToTouch and log one line for each name they skip.
 */
#include "bindings/AssetBuiltins.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "audio/Library.h"
#include "audio/SoundBuffer.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bindings/BuiltinLookups.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "scene/ObstacleFactory.h"
#include "scene/WorldManager.h"
#include "shape/ShapeManager.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The touch builtins: the names of the array in order, each a symbol, and the
// main asset database; false after a report.
bool popNamesToTouch(BuiltinArguments& arguments, container::Vector<Symbol>& names, KorveldDatabase*& assets) {
    // The array is popped before the database is looked up, so a bad argument is reported first;
    // names is filled only once the database is known.
    bang::Array list;
    if (!arguments.popArray(u"names", list)) return false;
    assets = requireMainAssets(arguments);
    if (!assets) return false;
    // Turns the array into symbols, so later loops see only symbol elements.
    names = symbolsOf(arguments, list);
    return true;
}

// Builds one log line such as "builtin_touchSounds: sound not found: ding; skipped".
void logSkipped(const char* handler, const char16_t* what, Symbol name) {
    String line = string::fromUtf8(handler);
    line.concat(u": ");
    line.concat(what);
    line.concat(u" not found: ");
    line.concat(name.toString());
    line.concat(u"; skipped");
    logReport(line);
}

}  // namespace

void listAssetNames(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler,
                    AssetManagerOf managerOf) {
    BuiltinArguments arguments(interpreter, failed, handler);
    String filter;
    Symbol databaseName;
    // The filter is popped first, so scripts push the database name and then the filter on top of
    // it.
    if (!arguments.popString(u"filter", filter) || !arguments.popSymbol(u"dbName", databaseName)) return;
    KorveldDatabase* assets = requireAssetDatabase(arguments, databaseName);
    if (!assets) return;
    container::Vector<Symbol> names;
    managerOf(*assets)->names(names, filter);
    pushNameList(interpreter, names);
}

void testAssetExists(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler,
                     const char16_t* nameArgument, AssetManagerOf managerOf) {
    BuiltinArguments arguments(interpreter, failed, handler);
    Symbol name, databaseName;
    // Pops the asset name first, then the database name, which must therefore sit below it.
    if (!arguments.popSymbol(nameArgument, name) || !arguments.popSymbol(u"dbName", databaseName)) return;
    if (KorveldDatabase* assets = requireAssetDatabase(arguments, databaseName))
        interpreter.push(Token::fromBool(managerOf(*assets)->exists(name)));
}

void builtin_listAllTextures(bang::Interpreter& interpreter, std::int32_t& failed) {
    // A capture-free lambda converts to the AssetManagerOf function pointer, which is why each
    // wrapper can pass one directly.
    listAssetNames(interpreter, failed, "builtin_listAllTextures",
               [](KorveldDatabase& database) -> AssetManager* { return database.textureManager(); });
}

void builtin_listAllShapes(bang::Interpreter& interpreter, std::int32_t& failed) {
    listAssetNames(interpreter, failed, "builtin_listAllShapes",
               [](KorveldDatabase& database) -> AssetManager* { return database.shapeManager(); });
}

void builtin_listAllParticleSystems(bang::Interpreter& interpreter, std::int32_t& failed) {
    listAssetNames(interpreter, failed, "builtin_listAllParticleSystems",
               [](KorveldDatabase& database) -> AssetManager* { return database.particleSystemFactory(); });
}

void builtin_listAllSounds(bang::Interpreter& interpreter, std::int32_t& failed) {
    listAssetNames(interpreter, failed, "builtin_listAllSounds",
               [](KorveldDatabase& database) -> AssetManager* { return database.soundLibrary(); });
}

void builtin_listAllObstacles(bang::Interpreter& interpreter, std::int32_t& failed) {
    listAssetNames(interpreter, failed, "builtin_listAllObstacles",
               [](KorveldDatabase& database) -> AssetManager* { return database.obstacleFactory(); });
}

void builtin_listAllWorlds(bang::Interpreter& interpreter, std::int32_t& failed) {
    listAssetNames(interpreter, failed, "builtin_listAllWorlds",
               [](KorveldDatabase& database) -> AssetManager* { return database.worldManager(); });
}

void builtin_particleSystemExists(bang::Interpreter& interpreter, std::int32_t& failed) {
    testAssetExists(interpreter, failed, "builtin_particleSystemExists", u"particleSystem",
                [](KorveldDatabase& database) -> AssetManager* { return database.particleSystemFactory(); });
}

void builtin_listAllSoundscapes(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_listAllSoundscapes");
    String filter;
    if (!arguments.popString(u"filter", filter)) return;
    container::Vector<Symbol> names;
    // Soundscapes come from a global manager rather than a database, so this builtin takes only
    // the filter.
    audio::SoundscapeManager::instance()->names(names, filter);
    pushNameList(interpreter, names);
}

void builtin_listAllPages(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_listAllPages");
    String filter;
    if (!arguments.popString(u"filter", filter)) return;
    // The filter works on a copy of the page order and is not sorted again: a
    // name it drops takes the last name in its place.
    container::Vector<Symbol> names;
    // Without a page manager the list stays empty, and an empty list is pushed.
    if (GUI::PageManager::exists()) names = GUI::PageManager::instance()->pageOrder();
    bang::filterSymbolsByWords(names, filter);
    pushNameList(interpreter, names);
}

void builtin_touchTextures(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_touchTextures");
    container::Vector<Symbol> names;
    KorveldDatabase* assets = nullptr;
    if (!popNamesToTouch(arguments, names, assets)) return;
    // A name the manager does not hold gets its placeholder, which it reports;
    // a texture that has its device texture stays as it is.
    TextureManager* textures = assets->textureManager();
    for (Symbol name : names) textures->texture(name)->createDeviceObjects();
}

void builtin_touchSounds(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_touchSounds");
    container::Vector<Symbol> names;
    KorveldDatabase* assets = nullptr;
    if (!popNamesToTouch(arguments, names, assets)) return;
    audio::Library* library = assets->soundLibrary();
    for (Symbol name : names) {
        // find gives null for an unknown name, so unlike textures and skeletons, a missing sound
        // is logged and skipped rather than replaced by a placeholder.
        if (audio::SoundBuffer* sound = library->find(name))
            sound->buffer();   // loads it unless it is loaded
        else
            logSkipped(arguments.namestring(), u"sound", name);
    }
}

void builtin_touchPages(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_touchPages");
    bang::Array list;
    if (!arguments.popArray(u"names", list)) return;
    for (Symbol name : symbolsOf(arguments, list)) {
        // The page manager is checked for each name, so when none exists, every name is logged as
        // skipped.
        GUI::Page* page = GUI::PageManager::exists() ? GUI::PageManager::instance()->page(name) : nullptr;
        if (page)
            page->preload();
        else
            logSkipped(arguments.namestring(), u"page", name);
    }
}

void builtin_touchSkeletons(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_touchSkeletons");
    container::Vector<Symbol> names;
    KorveldDatabase* assets = nullptr;
    if (!popNamesToTouch(arguments, names, assets)) return;
    // The manager loads each skeleton on first use (a missing one becomes its
    // placeholder, which it reports); the skeleton then preloads what it draws.
    animation::SkeletonManager* skeletons = assets->skeletonManager();
    for (Symbol name : names) skeletons->skeleton(name)->preload(assets);
}

void builtin_skeletonTotalAnimationTime(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_skeletonTotalAnimationTime");
    Symbol databaseName, name;
    // Here the database name is popped first, so it lies on top of the stack, unlike
    // testAssetExists, which pops the asset name first.
    if (!arguments.popSymbol(u"database", databaseName) || !arguments.popSymbol(u"skeleton", name)) return;
    if (KorveldDatabase* assets = requireAssetDatabase(arguments, databaseName))
        interpreter.push(Token(assets->skeletonManager()->skeleton(name)->duration()));
}

void builtin_listAllSkeletons(bang::Interpreter& interpreter, std::int32_t& failed) {
    listAssetNames(interpreter, failed, "builtin_listAllSkeletons",
                   [](KorveldDatabase& database) -> AssetManager* { return database.skeletonManager(); });
}

void builtin_skeletonExists(bang::Interpreter& interpreter, std::int32_t& failed) {
    testAssetExists(interpreter, failed, "builtin_skeletonExists", u"skeletonName",
                    [](KorveldDatabase& database) -> AssetManager* { return database.skeletonManager(); });
}

void builtin_refreshSkeletons(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_refreshSkeletons");
    Symbol databaseName;
    if (!arguments.popSymbol(u"dbName", databaseName)) return;
    // Only the skeletons of the named database are refreshed; an unknown database name ends the
    // builtin with nothing refreshed.
    if (KorveldDatabase* assets = requireAssetDatabase(arguments, databaseName))
        assets->skeletonManager()->refreshSkeletons();
}

}  // namespace bindings
