/*
 * Script builtins that let the interpreter reach the application object and the current game
 * engine. Each handler builds a BuiltinArguments under its own name, pops its arguments from the
 * top of the stack down, then asks requireFramework or requireGameEngine for the target and either
 * calls it or pushes a result. When a pop fails or the lookup gives null, the handler returns
 * early and pushes nothing. gameEngineName is the one handler that neither builds BuiltinArguments
 * nor uses the failure flag.
 */
#include "bindings/FrameworkBuiltins.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bindings/BuiltinLookups.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "string/XString.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

// Takes no arguments; pushes the documents folder's path, or nothing when requireFramework gives
// null.
void builtin_documentsPath(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_documentsPath");
    if (Framework* application = requireFramework(arguments)) interpreter.push(Token(application->documentsFolder()));
}

// Two arguments: the name on the bottom and the path on top. The path is popped first, so a
// non-string path fails the call before the name is read.
void builtin_isValidDatabase(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isValidDatabase");
    // The path must be a string; only the name is looked at.
    String path;
    Symbol name;
    if (!arguments.popString(u"path", path) || !arguments.popSymbol(u"name", name)) return;
    String folder, base, extension;
    // Only the extension that splitPath gives is compared. A name whose extension is "xdb" pushes
    // true; any other extension, or none, pushes false.
    string::splitPath(name.toString(), folder, base, extension);
    interpreter.push(Token::fromBool(extension == String(u"xdb")));
}

// The dictionary is popped before the framework is looked up, so it is consumed even when no
// framework is there.
void builtin_frameworkRead(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_frameworkRead");
    bang::Dictionary config;
    if (!arguments.popDictionary(u"config", config)) return;
    if (Framework* application = requireFramework(arguments)) application->readSettings(config);
}

// As for the framework: the dictionary is consumed first, and the engine reads its options from it
// only when one is current.
void builtin_gameEngineRead(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameEngineRead");
    bang::Dictionary config;
    if (!arguments.popDictionary(u"config", config)) return;
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->optionsFromDictionary(config);
}

// Takes no arguments. It fills a fresh dictionary with the engine's options and pushes it, so the
// script gets a new copy each time.
void builtin_gameEngineWrite(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameEngineWrite");
    framework::GameEngine* engine = requireGameEngine(arguments);
    if (!engine) return;
    bang::Dictionary options;
    engine->optionsToDictionary(options);
    interpreter.push(Token(options));
}

// Takes no arguments and never sets the failure flag. Without a current engine it pushes the empty
// symbol, so the script always gets exactly one result.
void builtin_gameEngineName(bang::Interpreter& interpreter, std::int32_t&) {
    // The one builtin of the family that copes without an engine.
    framework::GameEngine* engine = framework::currentGameEngine();
    interpreter.push(Token(engine ? engine->name() : Symbol::empty()));
}

void builtin_gameEngineLoadOptions(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameEngineLoadOptions");
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->readOptions();
}

void builtin_gameEngineSaveOptions(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameEngineSaveOptions");
    // A file that cannot be written is reported by the engine.
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->writeOptions();
}

// The script's "init" maps to the engine's begin.
void builtin_levelInit(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_levelInit");
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->begin();
}

// The script's "restart" maps to beginLevel.
void builtin_levelRestart(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_levelRestart");
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->beginLevel();
}

// The script's "begin" maps to play, not to begin.
void builtin_levelBegin(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_levelBegin");
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->play();
}

void builtin_loadedLevelFilename(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_loadedLevelFilename");
    if (framework::GameEngine* engine = requireGameEngine(arguments))
        interpreter.push(Token(engine->loadedLevelFilename()));
}

// The filename is popped and checked to be a string before the engine is asked for.
void builtin_setLoadedLevelFilename(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setLoadedLevelFilename");
    String filename;
    if (!arguments.popString(u"filename", filename)) return;
    if (framework::GameEngine* engine = requireGameEngine(arguments)) engine->setLoadedLevelFilename(filename);
}

// Pushes x and then y, so y ends on top and a script pops y first. With no engine, nothing is
// pushed.
void builtin_gameCenter(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameCenter");
    framework::GameEngine* engine = requireGameEngine(arguments);
    if (!engine) return;
    const math::Vector2D center = engine->screenCenter();
    interpreter.push(Token(center.x));
    interpreter.push(Token(center.y));
}

}  // namespace bindings
