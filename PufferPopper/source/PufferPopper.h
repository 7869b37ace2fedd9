#pragma once
// pufferPopper::PufferPopper: the game engine of the bubble-chain game, made
// by the engine switch under the name "pufferPopper". Puffer fish push chains
// of coloured bubbles along tracks to a castle, and the player shoots bubbles
// into them; on a challenge level a crab shoots bubbles at puffers that swim
// for sand castles.
//
// It owns the normal level or the challenge level (never both), the level
// objects' definitions its scripts make at start, by name (procedure
// "defineObjects", an array of definition dictionaries, ObjectDefinition.h),
// the waves' settings by name (variable "defineWaves"), and adds the builtin
// "surfaceEffect" (SurfaceEffect.h). Its tunables are PufferPopperOptions.h.
//
// Its data lie in the data folder's "/PufferPopper/config": scripts.!,
// pages.!, options.! and the level files.

#include <memory>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "minigame/MinigameEngine.h"

namespace bang {
class Interpreter;
}
namespace water {
class Waves;
}

namespace pufferPopper {

class ChallengeLevel;
class Level;
class Object;
class ObjectDefinition;

class PufferPopper : public minigame::MinigameEngine {
public:
    PufferPopper();
    ~PufferPopper() override;

    // ---- the engine --------------------------------------------------------------------------
    // The base's, then the level objects' definitions and the waves' settings.
    void engineInit() override;
    // The base's, then every level-object definition goes.
    void engineShutdown() override;
    // The base's; once it has ended the level (the engine is idle), both
    // levels go.
    void end() override;
    // The base's play, then the first level's "introCastle" hint.
    void play() override;
    String configPath() override;
    const minigame::OptionList* optionTable() const override;
    // The challenge level while the player is on a challenge level, the
    // normal level otherwise.
    minigame::MinigameLevel* currentLevel() const override;
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // Both levels go; the empty mode makes a normal level, "challenge" a
    // challenge level, any other mode none.
    void createLevel(Symbol mode) override;
    // "puffer".
    void defineLevelCompleteCharacters() override;

    // ---- levels --------------------------------------------------------------------------------
    // The normal level whatever level is current; null when there is none.
    Level* normalLevel() const { return m_level.get(); }
    ChallengeLevel* challengeLevel() const { return m_challengeLevel.get(); }

    // ---- level objects -------------------------------------------------------------------------
    // Runs "defineObjects" and files each definition under its name (a later
    // one of a name takes an earlier one's place). Not the base's
    // defineObjects, which reads the minigame objects (minigame/Object.h).
    void defineLevelObjects();
    // Every level-object definition goes (engineShutdown does this too).
    void deleteLevelObjectDefinitions();
    // Null when none has the name.
    const ObjectDefinition* levelObjectDefinition(Symbol name) const;
    unsigned levelObjectDefinitionCount() const { return m_objectDefinitions.count(); }
    // A new object (owned by the caller) of the definition the dictionary's
    // "definition" names, having read the dictionary; null (one log line)
    // when none has that name.
    Object* createObject(const bang::Dictionary& dictionary) const;

    // ---- waves and scripts ---------------------------------------------------------------------
    // The waves' settings by name: the scripts' variable "defineWaves".
    void defineWaveDefinitions();
    // New waves (owned by the caller) of the settings of the name.
    water::Waves* waveDefinition(Symbol name) const;
    const bang::Dictionary& waveDefinitions() const { return m_waveDefinitions; }
    // Starts the procedure of the name through the engine's world-position
    // hook, with "angle" and "velocity" beside the hook's "worldPosition" and
    // "screenPosition"; it runs in the engine's script slices. Nothing starts
    // without a level or such a procedure.
    void startMotionScript(Symbol procedure, const math::Vector3D& worldPosition, float angle,
                           const math::Vector3D& velocity);
    // The names of the level's drawing passes, in order.
    const container::Vector<Symbol>& layerNames() const { return m_layerNames; }

private:
    std::unique_ptr<Level> m_level;
    std::unique_ptr<ChallengeLevel> m_challengeLevel;
    container::HashTable<Symbol, ObjectDefinition*, container::Hash<Symbol>> m_objectDefinitions;
    container::Vector<Symbol> m_layerNames;
    bang::Dictionary m_waveDefinitions;
};

// A new engine, for the engine switch.
framework::GameEngine* makeEngine();
// Files the engine with the engine switch under "pufferPopper".
void registerEngine();
// The current game engine when it is the bubble-chain game's; null otherwise.
PufferPopper* currentEngine();

}  // namespace pufferPopper
