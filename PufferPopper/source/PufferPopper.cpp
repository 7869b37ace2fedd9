/*
 * Engine of the bubble-chain minigame. A factory filed under its name symbol makes it. engineInit
 * reads the level-object definitions from a script procedure and the wave settings from a script
 * variable, and createLevel holds either a normal or a challenge level, replacing whichever was
 * there. Levels call back into createObject and waveDefinition while they read, so engineInit has
 * to run first; with an empty definition table every object is logged and left out. end and the
 * destructor drop the levels before the definitions go.
 */
#include "PufferPopper/source/PufferPopper.h"

#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "bang/Array.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "platform/FileSystem.h"
#include "sceneItems/LevelWater.h"
#include "string/XString.h"
#include "water/Waves.h"

namespace pufferPopper {

namespace {

// A function-local static, built on first call, so the constructor and registerEngine share one
// name whatever order static initialisers run in.
const Symbol& engineName() {
    static const Symbol NAME(u"pufferPopper");
    return NAME;
}

// Each call allocates a fresh engine with new.
framework::GameEngine* makePufferPopper() { return new PufferPopper(); }

}  // namespace

PufferPopper::PufferPopper() : MinigameEngine(engineName()) {
    // The Vector keeps insertion order, which layerNames() reports as the drawing-pass order;
    // these are also the tags Level::fillPasses sorts objects and scene items by.
    for (const char16_t* layer : {u"underwater", u"reflection", u"surface", u"waterIntersect", u"default", u"ceiling"})
        m_layerNames.put(Symbol(layer));
}

PufferPopper::~PufferPopper() {
    // The levels, and the objects they hold, go before the definitions they were made from.
    m_level.reset();
    m_challengeLevel.reset();
    deleteLevelObjectDefinitions();
}

framework::GameEngine* makeEngine() { return makePufferPopper(); }

void registerEngine() { game::registerGameEngine(engineName(), &makePufferPopper); }

PufferPopper* currentEngine() { return dynamic_cast<PufferPopper*>(framework::currentGameEngine()); }

// ---- the engine ------------------------------------------------------------------------------

void PufferPopper::engineInit() {
    // The definitions and the wave settings both come from the script manager, so they follow the
    // base's initialisation.
    MinigameEngine::engineInit();
    defineLevelObjects();
    defineWaveDefinitions();
}

void PufferPopper::defineWaveDefinitions() {
    static const Symbol WAVES(u"defineWaves");
    // Fills m_waveDefinitions from the scripts' variable; waveDefinition and Level::readWaves look
    // names up there, so a level read before this finds no waves.
    bang::ScriptManager::dictionaryVariable(m_waveDefinitions, scriptManager(), WAVES);
}

void PufferPopper::engineShutdown() {
    MinigameEngine::engineShutdown();
    deleteLevelObjectDefinitions();
}

void PufferPopper::deleteLevelObjectDefinitions() { m_objectDefinitions.deleteAllValues(); }

void PufferPopper::end() {
    MinigameEngine::end();
    // The base puts off an end asked for while it calls into the level (and
    // refuses one while a level file runs), leaving the state as it was: the
    // levels stay until the end really happens.
    if (state() != STATE_IDLE) return;
    m_level.reset();
    m_challengeLevel.reset();
}

String PufferPopper::configPath() { return dataFolder(u"/PufferPopper/config"); }

const minigame::OptionList* PufferPopper::optionTable() const { return &pufferPopper::optionTable(); }

minigame::MinigameLevel* PufferPopper::currentLevel() const {
    // isChallengeLevel comes from the base; if it is true while no challenge level was made, this
    // returns null rather than the normal level.
    if (isChallengeLevel()) return m_challengeLevel.get();
    return m_level.get();
}

void PufferPopper::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    if (remove) {
        bang::undefineBuiltin(builtins, u"surfaceEffect");
    } else {
        bang::defineBuiltin(builtins, u"surfaceEffect", builtin_surfaceEffect);
    }
}

void PufferPopper::createLevel(Symbol mode) {
    static const Symbol CHALLENGE(u"challenge");
    // Resetting both first keeps at most one level alive; an unknown mode leaves both null, so
    // currentLevel returns null.
    m_level.reset();
    m_challengeLevel.reset();
    if (mode == Symbol::empty()) {
        m_level = std::make_unique<Level>(*this);
        // Hints are on only for level index 0.
        m_level->setHintsEnabled(levelIndex() == 0);
    } else if (mode == CHALLENGE) {
        m_challengeLevel = std::make_unique<ChallengeLevel>(*this);
    }
}

void PufferPopper::play() {
    MinigameEngine::play();
    // Only a normal level shows the castle intro; on a challenge level m_level is null.
    if (m_level) m_level->showIntroCastle();
}

void PufferPopper::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"puffer")); }

// ---- level objects ----------------------------------------------------------------------------

void PufferPopper::defineLevelObjects() {
    static const Symbol PROCEDURE(u"defineObjects");
    static const char16_t* const READER = u"pufferPopper::PufferPopper::defineLevelObjects";
    minigame::forEachDefinition(scriptManager().runProcedure(PROCEDURE), READER, PROCEDURE,
                                [&](const bang::Dictionary& element) {
                                    ObjectDefinition* definition = createObjectDefinition(element);
                                    // A null definition is skipped, leaving any earlier one of
                                    // that name in place.
                                    if (definition)
                                        minigame::replaceDefinition(m_objectDefinitions, definition->name(), definition);
                                });
}

const ObjectDefinition* PufferPopper::levelObjectDefinition(Symbol name) const {
    return m_objectDefinitions.findPointer(name);
}

Object* PufferPopper::createObject(const bang::Dictionary& dictionary) const {
    static const Symbol DEFINITION(u"definition");
    Symbol name;
    // A missing or non-symbol key leaves name default-constructed; the lookup below then decides,
    // logging when nothing matches.
    bang::lookup(dictionary, DEFINITION, bang::TYPE_SYMBOL, name, u"pufferPopper::PufferPopper::createObject");
    const ObjectDefinition* definition = levelObjectDefinition(name);
    if (!definition) {
        logReport(String(u"pufferPopper::PufferPopper::createObject: no object definition '") + name.toNonNullString() +
                  u"'; the object is left out");
        return nullptr;
    }
    Object* object = definition->createObject();
    // The new object reads the same dictionary its definition was chosen by.
    object->read(dictionary);
    return object;
}

// ---- waves and scripts ------------------------------------------------------------------------

water::Waves* PufferPopper::waveDefinition(Symbol name) const { return video::makeWaves(m_waveDefinitions, name); }

void PufferPopper::startMotionScript(Symbol procedure, const math::Vector3D& worldPosition, float angle,
                                     const math::Vector3D& velocity) {
    static const Symbol ANGLE(u"angle");
    static const Symbol VELOCITY(u"velocity");
    bang::Dictionary arguments;
    // Angle goes as a number token and velocity in the vector's array form, beside the arguments
    // the world-position call adds.
    arguments.insert(ANGLE, bang::Token(angle));
    arguments.insert(VELOCITY, velocity.toArray());
    callScriptAtWorldPositionWith(procedure, worldPosition, false, arguments);
}

}  // namespace pufferPopper
