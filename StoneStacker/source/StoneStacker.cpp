/*
 * Runs the stone stacker engine: it builds itself under the engine name, registers a factory with
 * the engine switch, and finds itself again through the current game engine. On init it runs the
 * two definition procedures, turning each dictionary they return into a heap-owned definition
 * keyed by name; both tables are emptied by deleteDefinitions on shutdown and destruction.
 * createLevel holds at most one of the two level kinds at a time, and end drops it only once the
 * base engine is idle. Missing character names are remembered so each is logged once per round of
 * definitions.
 */
#include "StoneStacker/source/StoneStacker.h"

#include <algorithm>

#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/CharacterDefinition.h"
#include "StoneStacker/source/ClimbStructureDefinition.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "bang/Array.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "platform/FileSystem.h"

namespace stoneStacker {

namespace {

// Reader name passed with each definition read, so its reports name the engine.
const char16_t* const STACKER_READER = u"stoneStacker::StoneStacker";

// A function-local static, so the constructor and registerEngine share one Symbol built on first
// use.
const Symbol& stackerEngineName() {
    static const Symbol NAME(u"stoneStacker");
    return NAME;
}

// Pushes false when the current engine is another kind or has no stacking level (a challenge stage
// or no level at all), since currentStackingLevel then gives null.
void builtin_levelIsUnderwater(bang::Interpreter& interpreter, std::int32_t&) {
    const Level* level = currentStackingLevel();
    interpreter.push(bang::Token::fromBool(level && level->isUnderwater()));
}

}  // namespace

StoneStacker::StoneStacker() : MinigameEngine(stackerEngineName()) {}

// The levels go before the definitions, while the definition pointers they were handed still
// exist.
StoneStacker::~StoneStacker() {
    m_level.reset();
    m_challengeLevel.reset();
    deleteDefinitions();
}

framework::GameEngine* makeEngine() { return new StoneStacker(); }

void registerEngine() { game::registerGameEngine(stackerEngineName(), &makeEngine); }

// dynamic_cast gives null when another kind of engine is current, which every caller here checks.
StoneStacker* currentEngine() { return dynamic_cast<StoneStacker*>(framework::currentGameEngine()); }

Level* currentStackingLevel() {
    StoneStacker* engine = currentEngine();
    return engine ? engine->stackingLevel() : nullptr;
}

// ---- the engine ------------------------------------------------------------------------------

void StoneStacker::engineInit() {
    MinigameEngine::engineInit();
    defineCharacters();
    defineClimbStructures();
}

void StoneStacker::engineShutdown() {
    MinigameEngine::engineShutdown();
    deleteDefinitions();
}

// deleteAllValues deletes the owned definitions. Clearing the missing names lets
// requireCharacterDefinition log them again after new definitions.
void StoneStacker::deleteDefinitions() {
    m_characterDefinitions.deleteAllValues();
    m_climbStructureDefinitions.deleteAllValues();
    m_missingCharacters.clear();
}

void StoneStacker::play() {
    MinigameEngine::play();
    // A challenge stage has no stacking level, so only a stacking level's hints hear of play.
    if (!isChallengeLevel() && m_level) m_level->hints().onPlay();
}

void StoneStacker::end() {
    MinigameEngine::end();
    // The base puts off an end asked for while it calls into the level (and
    // refuses one while a level file runs), leaving the state as it was: the
    // level stays until the end really happens.
    if (state() != STATE_IDLE) return;
    m_level.reset();
    m_challengeLevel.reset();
}

String StoneStacker::configPath() { return dataFolder(u"/StoneStacker/config"); }

const minigame::OptionList* StoneStacker::optionTable() const { return &stoneStacker::optionTable(); }

Color StoneStacker::clearColor() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }

Symbol StoneStacker::defaultSoundscape() {
    static const Symbol UNDERWATER(u"underwater");
    static const Symbol DEFAULT(u"default");
    return !isChallengeLevel() && m_level && m_level->isUnderwater() ? UNDERWATER : DEFAULT;
}

minigame::MinigameLevel* StoneStacker::currentLevel() const {
    // Only one of the two exists at a time (createLevel makes the one the
    // stage asks for).
    return m_level ? static_cast<minigame::MinigameLevel*>(m_level.get()) : m_challengeLevel.get();
}

void StoneStacker::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    if (remove)
        bang::undefineBuiltin(builtins, u"levelIsUnderwater");
    else
        bang::defineBuiltin(builtins, u"levelIsUnderwater", builtin_levelIsUnderwater);
}

// Both are reset first, so at most one level exists afterwards. An unrecognised mode leaves
// neither, and currentLevel then returns null.
void StoneStacker::createLevel(Symbol mode) {
    static const Symbol CHALLENGE(u"challenge");
    m_level.reset();
    m_challengeLevel.reset();
    if (mode == Symbol::empty()) {
        m_level = std::make_unique<Level>(*this);
        // Hints are enabled only when levelIndex is 0 and disabled otherwise.
        m_level->hints().setEnabled(levelIndex() == 0);
    } else if (mode == CHALLENGE) {
        m_challengeLevel = std::make_unique<ChallengeLevel>(*this);
    }
}

void StoneStacker::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"tortoise")); }

// ---- definitions ------------------------------------------------------------------------------

void StoneStacker::defineCharacters() {
    static const Symbol PROCEDURE(u"defineCharacters");
    // The set of defined characters is about to change, so earlier "missing" reports are
    // forgotten.
    m_missingCharacters.clear();
    minigame::forEachDefinition(runProcedureWith(PROCEDURE), STACKER_READER, PROCEDURE,
                             [&](const bang::Dictionary& read) {
                                 auto* definition = new CharacterDefinition();
                                 definition->read(read);
                                 minigame::replaceDefinition(m_characterDefinitions, definition->name(), definition);
                             });
}

void StoneStacker::defineClimbStructures() {
    static const Symbol PROCEDURE(u"defineClimbStructures");
    // Unlike defineCharacters, nothing is cleared here, since no missing-name list is kept for
    // climb structures.
    minigame::forEachDefinition(runProcedureWith(PROCEDURE), STACKER_READER, PROCEDURE,
                             [&](const bang::Dictionary& read) {
                                 auto* definition = new ClimbStructureDefinition();
                                 definition->read(read);
                                 minigame::replaceDefinition(m_climbStructureDefinitions, definition->name(), definition);
                             });
}

const CharacterDefinition* StoneStacker::characterDefinition(Symbol name) const {
    return m_characterDefinitions.findPointer(name);
}

const ClimbStructureDefinition* StoneStacker::climbStructureDefinition(Symbol name) const {
    return m_climbStructureDefinitions.findPointer(name);
}

const CharacterDefinition* StoneStacker::requireCharacterDefinition(Symbol name) {
    if (const CharacterDefinition* found = characterDefinition(name)) return found;
    // A linear search over the names already reported, so each missing name logs once; the lookup
    // is retried every call, so a later definition is found.
    if (std::find(m_missingCharacters.begin(), m_missingCharacters.end(), name) == m_missingCharacters.end()) {
        m_missingCharacters.push_back(name);
        logReport(String(u"stoneStacker::StoneStacker: no character '") + name.toNonNullString() +
                  u"' is defined; it draws nothing and is never hit");
    }
    return nullptr;
}

}  // namespace stoneStacker
