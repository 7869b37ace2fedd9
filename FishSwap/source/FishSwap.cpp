/*
 * Runs the fish swap as a minigame engine: it makes one level at a time by mode, runs the
 * definition procedures of its scripts at start, and keeps their border sets, gem cases, wave
 * settings and floor settings by name for the levels to look up. Border sets and gem cases are
 * objects the engine owns and deletes; waves and floors stay as raw dictionaries that are turned
 * into new objects on request. Two script builtins read the challenge level's sand dollar count
 * and goal through the current engine.
 */
#include "FishSwap/source/FishSwap.h"

#include "FishSwap/source/BorderSet.h"
#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/ChallengeObstacles.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/GemCase.h"
#include "FishSwap/source/Floor.h"
#include "bang/Array.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "platform/FileSystem.h"
#include "sceneItems/LevelWater.h"
#include "water/Waves.h"

namespace fishSwap {

namespace {

// The reader name that definition reading passes on for its log lines.
const char16_t* const FISH_SWAP_READER = u"fishSwap::FishSwap";

// A function-local static, built on first use, so the name exists before the constructor hands it
// to the base.
const Symbol& engineName() {
    static const Symbol NAME(u"fishSwap");
    return NAME;
}

// The dictionary a definition procedure left; false, with a log line, for
// anything else.
bool settingsOf(const bang::Token& result, const char16_t* procedure, bang::Dictionary& out) {
    // Only a dictionary is copied out; any other type leaves out untouched and returns false.
    if (result.type() == bang::TYPE_DICT) {
        out = result.dictionary();
        return true;
    }
    logReport(String(u"fishSwap::FishSwap: ") + procedure + u" leaves type '" + bang::typeName(result.type()) +
              u"', should leave a dictionary; nothing is defined");
    return false;
}

void builtin_sandDollarsCollected(bang::Interpreter& interpreter, std::int32_t&) {
    // The engine is found at call time, so the builtin pushes 0 when another engine runs or no
    // challenge level exists.
    const FishSwap* engine = currentEngine();
    const ChallengeLevel* level = engine ? engine->challengeLevel() : nullptr;
    interpreter.push(bang::Token(level ? static_cast<float>(level->sandDollarsCollected()) : 0.0f));
}

void builtin_sandDollarGoal(bang::Interpreter& interpreter, std::int32_t&) {
    const FishSwap* engine = currentEngine();
    const ChallengeLevel* level = engine ? engine->challengeLevel() : nullptr;
    interpreter.push(bang::Token(level ? static_cast<float>(level->sandDollarGoal()) : 0.0f));
}

}  // namespace

FishSwap::FishSwap() : MinigameEngine(engineName()) {}

FishSwap::~FishSwap() {
    // The levels go before the definitions, which a level looks up through the engine.
    m_level.reset();
    m_challengeLevel.reset();
    deleteDefinitions();
}

framework::GameEngine* makeEngine() { return new FishSwap(); }

// dynamic_cast gives null when the current engine is not this class.
FishSwap* currentEngine() { return dynamic_cast<FishSwap*>(framework::currentGameEngine()); }

// ---- the engine ------------------------------------------------------------------------------

void FishSwap::engineInit() {
    // The base runs first; the definitions follow in the order border sets, waves, floors, gem
    // cases.
    MinigameEngine::engineInit();
    defineBorderSets();
    defineWaves();
    defineFloors();
    defineGemCases();
}

void FishSwap::engineShutdown() {
    MinigameEngine::engineShutdown();
    deleteDefinitions();
}

void FishSwap::deleteDefinitions() {
    m_borderSets.deleteAllValues();
    m_gemCaseDefinitions.deleteAllValues();
    m_waves.clear();
    m_floors.clear();
}

void FishSwap::play() {
    MinigameEngine::play();
    // Only the swap level has the intro mermaid; a challenge level skips it.
    if (!isChallengeLevel() && m_level) m_level->tutorial().showIntroMermaid();
}

void FishSwap::end() {
    MinigameEngine::end();
    // The base puts off an end asked for while it calls into the level (and
    // refuses one while a level file runs), leaving the state as it was: the
    // levels stay until the end really happens.
    if (state() != STATE_IDLE) return;
    // Reached only when the base left the engine idle.
    m_level.reset();
    m_challengeLevel.reset();
}

String FishSwap::configPath() { return dataFolder(u"/FishSwap/config"); }

const minigame::OptionList* FishSwap::optionTable() const { return &fishSwap::optionTable(); }

Symbol FishSwap::defaultSoundscape() {
    static const Symbol UNDERWATER(u"underwater");
    return UNDERWATER;
}

minigame::MinigameLevel* FishSwap::currentLevel() const {
    // The engine makes one level at a time, of the kind its level entry names.
    if (m_challengeLevel) return m_challengeLevel.get();
    return m_level.get();
}

void FishSwap::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    // The same two names are removed that the other branch defines.
    if (remove) {
        bang::undefineBuiltin(builtins, u"sandDollarsCollected");
        bang::undefineBuiltin(builtins, u"sandDollarGoal");
    } else {
        bang::defineBuiltin(builtins, u"sandDollarsCollected", builtin_sandDollarsCollected);
        bang::defineBuiltin(builtins, u"sandDollarGoal", builtin_sandDollarGoal);
    }
}

void FishSwap::createLevel(Symbol mode) {
    static const Symbol CHALLENGE(u"challenge");
    // Both levels are dropped first, so a mode that is neither empty nor "challenge" leaves the
    // engine with no level.
    m_level.reset();
    m_challengeLevel.reset();
    if (mode == Symbol::empty()) {
        m_level = std::make_unique<Level>(*this);
        // Tutorial hints only for the level at index 0.
        m_level->tutorial().setEnabled(levelIndex() == 0);
    } else if (mode == CHALLENGE) {
        m_challengeLevel = std::make_unique<ChallengeLevel>(*this);
    }
}

minigame::ObjectController* FishSwap::createObjectController(minigame::Object& object, Symbol controllerName) {
    return createObstacleController(object, controllerName);
}

void FishSwap::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"mermaid")); }

// ---- definitions ------------------------------------------------------------------------------

void FishSwap::defineBorderSets() {
    static const Symbol PROCEDURE(u"defineBorderSets");
    // Each dictionary the procedure leaves becomes a new BorderSet, stored under the name it read
    // through replaceDefinition.
    minigame::forEachDefinition(runProcedureWith(PROCEDURE), FISH_SWAP_READER, PROCEDURE, [&](const bang::Dictionary& read) {
        auto* set = new BorderSet();
        set->read(read);
        minigame::replaceDefinition(m_borderSets, set->name(), set);
    });
}

void FishSwap::defineWaves() {
    static const Symbol PROCEDURE(u"defineWaves");
    // Waves are cleared before reading, so a procedure that leaves no dictionary leaves no waves.
    m_waves.clear();
    bang::Dictionary settings;
    // defineFloors below does not clear first, so a failed run there keeps the floors already
    // held.
    if (settingsOf(scriptManager().runProcedure(PROCEDURE), PROCEDURE.text(), settings)) m_waves = settings;
}

void FishSwap::defineFloors() {
    static const Symbol PROCEDURE(u"defineFloors");
    bang::Dictionary settings;
    if (settingsOf(scriptManager().runProcedure(PROCEDURE), PROCEDURE.text(), settings)) m_floors = settings;
}

void FishSwap::defineGemCases() {
    static const Symbol PROCEDURE(u"defineGemCases");
    minigame::forEachDefinition(runProcedureWith(PROCEDURE), FISH_SWAP_READER, PROCEDURE, [&](const bang::Dictionary& read) {
        auto* definition = new GemCaseDefinition();
        definition->read(read);
        minigame::replaceDefinition(m_gemCaseDefinitions, definition->name(), definition);
    });
}

const BorderSet* FishSwap::borderSet(Symbol name) const { return m_borderSets.findPointer(name); }

const GemCaseDefinition* FishSwap::gemCaseDefinition(Symbol name) const {
    return m_gemCaseDefinitions.findPointer(name);
}

// The whole wave dictionary goes to the maker along with the name; the lookup happens there.
water::Waves* FishSwap::createWaves(Symbol name) const { return video::makeWaves(m_waves, name); }

Floor* FishSwap::createFloor(Symbol name) const {
    bang::Dictionary settings;
    const bang::Token* found = m_floors.lookup(name);
    // A missing name and a name whose entry is not a dictionary both give null.
    if (!found || found->type() != bang::TYPE_DICT) {
        logReport(String(u"fishSwap::FishSwap::createFloor: no floor '") + name.toNonNullString() +
                  u"' is defined; the level has no floor");
        return nullptr;
    }
    // The floor is new and the caller owns it.
    auto* floor = new Floor();
    floor->read(found->dictionary());
    return floor;
}

}  // namespace fishSwap
