/*
 * Provides script builtins for the running minigame engine and its level, the running microgame,
 * the application's background pages, the progression's tasks, the debug options and the cut-scene
 * list. Each builtin builds a BuiltinArguments from the interpreter and the failure counter. It
 * pops its arguments in the reverse of the order the script wrote them, then fetches what it needs
 * through the require helpers. Those helpers report a failure and return null, so the builtin
 * returns without pushing. Playing and queuing a level sound share runLevelSound, which takes the
 * final call as a lambda.
 */
#include "game/LevelBuiltins.h"

#include <cmath>

#include "Marova2/Marova2.h"
#include "bang/Array.h"
#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "container/Vector.h"
#include "cutScene/CutScene.h"
#include "game/MinigameStandIns.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "screen/ScreenManager.h"
#include "video/Effect3D.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The running minigame engine; null after reporting that none runs.
minigame::MinigameEngine* requireMinigameEngine(BuiltinArguments& arguments) {
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    // fail only records the report; the caller must still test for null.
    if (!engine) arguments.fail(u"no minigame is running");
    return engine;
}

// The running minigame's level; null after reporting that there is none.
minigame::MinigameLevel* requireMinigameLevel(BuiltinArguments& arguments) {
    minigame::MinigameEngine* engine = requireMinigameEngine(arguments);
    if (!engine) return nullptr;
    // currentLevel is returned even after the failure, and it is null in that case.
    if (!engine->currentLevel()) arguments.fail(u"the minigame has no level");
    return engine->currentLevel();
}

// The application that holds the background pages; null after reporting that
// there is none.
Marova2* requirePagesApplication(BuiltinArguments& arguments) {
    Marova2* application = Marova2::instance();
    if (!application) arguments.fail(u"there is no game application");
    return application;
}

// A number of the dictionary, `fallback` when absent; false after reporting a
// value of another type.
bool levelSoundNumber(BuiltinArguments& arguments, const bang::Dictionary& args, const char16_t* key, float& out) {
    const Token* value = args.lookup(Symbol(key));
    // A missing key leaves out untouched, so the caller's default of 1.0 stays.
    if (!value) return true;
    if (value->type() != bang::TYPE_NUM) return arguments.fail(String(u"'") + key + u"' is not a number");
    out = value->number();
    return true;
}

// levelPlaySound and levelQueueSound: name, position, args.
template <class Play>
void runLevelSound(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName, Play play) {
    BuiltinArguments arguments(interpreter, failed, handlerName);
    bang::Dictionary args;
    Token position;
    Symbol name;
    // The dictionary is popped first because it is on top. For 'splash' [ 0 0 0 ] ( volume: 0.5 )
    // levelPlaySound, the pops are the dictionary, then the array, then the symbol.
    if (!arguments.popDictionary(u"args", args) || !arguments.pop(position) || !arguments.popSymbol(u"name", name))
        return;
    minigame::MinigameLevel* level = requireMinigameLevel(arguments);
    if (!level) return;
    math::Vector3D at;
    // The size test runs before fromArray. Non-arrays, arrays shorter than three, and arrays that
    // fromArray rejects are all reported the same way.
    if (position.type() != bang::TYPE_ARRAY || position.array().size() < 3 || !at.fromArray(position)) {
        arguments.fail(u"the position is not an array of three numbers");
        return;
    }
    float volume = 1.0f;
    float frequency = 1.0f;
    if (!levelSoundNumber(arguments, args, u"volume", volume) ||
        !levelSoundNumber(arguments, args, u"frequency", frequency))
        return;
    // In the example above, volume is 0.5 and frequency keeps 1.0.
    play(*level, name, at, volume, frequency);
}

// The symbols as executable symbols in a new literal array.
bang::Array executableSymbols(const std::vector<Symbol>& names) {
    bang::Array result;
    // The true flag makes each token an executable symbol rather than a literal one.
    for (Symbol name : names) result.append(Token(name, true));
    return result;
}

}  // namespace

void builtin_buildLayoutTable(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_buildLayoutTable");
    bang::Dictionary table;
    arguments.popDictionary(u"table", table);
}

void builtin_microgameCallMethod(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_microgameCallMethod");
    bang::Dictionary arg;
    Symbol method;
    if (!arguments.popDictionary(u"arg", arg) || !arguments.popSymbol(u"method", method)) return;
    microgame::Microgame* running = microgame::MicrogameManager::instance()->current();
    if (!running) {
        arguments.fail(u"no microgame is running");
        return;
    }
    // Starts as an empty-symbol token; whatever callMethod leaves in it is pushed.
    Token result{Symbol()};
    running->callMethod(method, arg, result);
    interpreter.push(result);
}

void builtin_hideBackgroundPages(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_hideBackgroundPages");
    if (Marova2* application = requirePagesApplication(arguments)) application->resetBackgroundPages();
}

void builtin_listBackgroundPages(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_listBackgroundPages");
    if (Marova2* application = requirePagesApplication(arguments))
        interpreter.push(Token(application->backgroundPageNames()));
}

void builtin_earnSandDollars(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_earnSandDollars");
    float amount = 0.0f;
    if (!arguments.popNumber(u"sandDollars", amount)) return;
    minigame::MinigameEngine* engine = requireMinigameEngine(arguments);
    if (!engine) return;
    // Truncated; what is not a count of sand dollars earns nothing.
    if (!(amount >= 1.0f)) return;
    // Amounts at or above the 32-bit maximum are clamped before the cast, because converting an
    // out-of-range float to an unsigned integer is undefined.
    engine->addScore(amount >= 4294967295.0f ? 4294967295u : static_cast<std::uint32_t>(amount));
}

void builtin_sandDollarsEarned(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sandDollarsEarned");
    if (minigame::MinigameEngine* engine = requireMinigameEngine(arguments))
        interpreter.push(Token(static_cast<float>(engine->score())));
}

void builtin_addEffect(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_addEffect");
    bang::Dictionary args;
    Symbol list;
    Symbol system;
    if (!arguments.popDictionary(u"args", args) || !arguments.popSymbol(u"list", list) ||
        !arguments.popSymbol(u"system", system))
        return;
    minigame::MinigameLevel* level = requireMinigameLevel(arguments);
    if (!level) return;
    auto* effect = new video::Effect3D(system, -1.0f);
    // The effect's settings come from args after construction, and the effect is then handed to
    // the named layer of the level.
    effect->read(args);
    level->addToLayer(list, effect);
}

void builtin_levelPlaySound(bang::Interpreter& interpreter, std::int32_t& failed) {
    runLevelSound(interpreter, failed, "builtin_levelPlaySound",
                  [](minigame::MinigameLevel& level, Symbol name, const math::Vector3D& at, float volume, float frequency) {
                      level.playSound(name, at, volume, frequency);
                  });
}

void builtin_levelQueueSound(bang::Interpreter& interpreter, std::int32_t& failed) {
    runLevelSound(interpreter, failed, "builtin_levelQueueSound",
                  [](minigame::MinigameLevel& level, Symbol name, const math::Vector3D& at, float volume, float frequency) {
                      level.queueSound(name, at, volume, frequency);
                  });
}

void builtin_levelPage(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_levelPage");
    Symbol key;
    if (!arguments.popSymbol(u"key", key)) return;
    minigame::MinigameLevel* level = requireMinigameLevel(arguments);
    if (!level) return;
    // Three outcomes: no entry pushes the level's default page, a non-symbol entry is reported,
    // and a symbol entry is pushed.
    const Token* page = level->pages().lookup(key);
    if (!page) {
        interpreter.push(Token(level->defaultPage(key)));
    } else if (page->type() != bang::TYPE_SYMBOL) {
        arguments.fail(String(u"the level's page for '") + key.text() + u"' is not a symbol");
    } else {
        interpreter.push(Token(page->symbol()));
    }
}

void builtin_levelDefaultPage(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_levelDefaultPage");
    Symbol key;
    if (!arguments.popSymbol(u"key", key)) return;
    if (minigame::MinigameLevel* level = requireMinigameLevel(arguments)) interpreter.push(Token(level->defaultPage(key)));
}

void builtin_earnAllTaskItems(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_earnAllTaskItems");
    metagame::Task* task = metagame::Progression::instance()->currentTask();
    if (!task) {
        arguments.fail(u"there is no current task");
        return;
    }
    // Tasks already at AWAITING_INTERACTION or a later state, and infinite tasks, are left as they
    // are without a report.
    if (task->state() >= metagame::Task::AWAITING_INTERACTION || task->infinite()) return;
    task->fillMeter();
    // The screen changes only after the meter is filled.
    screen::ScreenManager::instance()->switchTo(Symbol(u"taskStart"));
}

void builtin_resetAndStartTask(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_resetAndStartTask");
    Symbol task;
    // A failed pop has already been reported, so nothing else happens.
    if (arguments.popSymbol(u"task", task)) metagame::Progression::instance()->resetAndStartTask(task);
}

// This builtin takes no arguments, so no BuiltinArguments is built and failed stays untouched.
void builtin_listTasks(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(executableSymbols(metagame::Progression::instance()->taskNames())));
}

void builtin_marova2DebugOptionsReadDict(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_marova2DebugOptionsReadDict");
    bang::Dictionary options;
    if (arguments.popDictionary(u"dict", options)) Marova2::readDebugOptions(options);
}

void builtin_marova2DebugOptionsWriteDict(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Dictionary options;
    Marova2::writeDebugOptions(options);
    interpreter.push(Token(options));
}

void builtin_showAd(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_showAd");
    Symbol dummy;
    // The popped symbol is not used; every successful call pushes the executable symbol false.
    if (arguments.popSymbol(u"dummy", dummy)) interpreter.push(Token(Symbol(u"false"), true));
}

void builtin_listCutScenes(bang::Interpreter& interpreter, std::int32_t&) {
    container::Vector<Symbol> files;
    cutScene::listCutSceneFiles(files);
    std::vector<Symbol> names;
    // Copied into a std::vector because executableSymbols takes that type.
    for (unsigned i = 0; i < files.size(); ++i) names.push_back(files.get(i));
    interpreter.push(Token(executableSymbols(names)));
}

}  // namespace game
