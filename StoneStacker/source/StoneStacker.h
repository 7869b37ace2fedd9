#pragma once
// stoneStacker::StoneStacker: the game engine of the stone stacker, made by
// the engine switch under the name "stoneStacker". It owns the current level,
// the character definitions its script "defineCharacters" makes and the
// climb-structure definitions of "defineClimbStructures" (each an array of
// dictionaries, stored by "name"; a later one of a name replaces an earlier
// one), and adds the builtin "levelIsUnderwater" (true while a stacking level
// says "underwater"; false without one).
//
// Its data lie in the data folder's "/StoneStacker/config": scripts.!,
// pages.!, options.! (the tunables of StoneStackerOptions.h) and the level
// files. The first level of a game path shows the stacking hints.

#include <memory>
#include <vector>

#include "container/HashTable.h"
#include "minigame/MinigameEngine.h"

namespace stoneStacker {

class ChallengeLevel;
class CharacterDefinition;
class ClimbStructureDefinition;
class Level;

class StoneStacker : public minigame::MinigameEngine {
public:
    StoneStacker();
    ~StoneStacker() override;

    // ---- the engine --------------------------------------------------------------------------
    // The base's, then the character and climb-structure definitions.
    void engineInit() override;
    // The base's, then every definition goes.
    void engineShutdown() override;
    // The base's; on a stacking level the hints' "clickStone".
    void play() override;
    // The base's; once it has ended the level (the engine is idle), the level goes.
    void end() override;
    String configPath() override;
    const minigame::OptionList* optionTable() const override;
    // Opaque white.
    Color clearColor() override;
    // "underwater" on a stacking level that says so (never on a challenge
    // stage); "default" otherwise.
    Symbol defaultSoundscape() override;
    // The challenge level on a challenge stage; the stacking level otherwise.
    minigame::MinigameLevel* currentLevel() const override;
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // Nothing to refresh.
    void updateHUD() override {}
    // The level goes; the empty mode makes a stacking level (its hints on for
    // the path's first level only), "challenge" the stream challenge; any
    // other mode none.
    void createLevel(Symbol mode) override;
    // "tortoise".
    void defineLevelCompleteCharacters() override;

    // ---- levels and definitions ---------------------------------------------------------------
    Level* stackingLevel() const { return m_level.get(); }
    ChallengeLevel* challengeLevel() const { return m_challengeLevel.get(); }
    // Null when none has the name.
    const CharacterDefinition* characterDefinition(Symbol name) const;
    const ClimbStructureDefinition* climbStructureDefinition(Symbol name) const;
    // The definition of the name, or null with one log line per name (until
    // the definitions are made again).
    const CharacterDefinition* requireCharacterDefinition(Symbol name);

    // The definition procedures, run by engineInit.
    void defineCharacters();
    void defineClimbStructures();


private:
    void deleteDefinitions();

    std::unique_ptr<Level> m_level;
    std::unique_ptr<ChallengeLevel> m_challengeLevel;
    container::HashTable<Symbol, CharacterDefinition*, container::Hash<Symbol>> m_characterDefinitions;
    container::HashTable<Symbol, ClimbStructureDefinition*, container::Hash<Symbol>>
        m_climbStructureDefinitions;
    std::vector<Symbol> m_missingCharacters;
};

// A new engine, for the engine switch.
framework::GameEngine* makeEngine();
// Registers "stoneStacker" with the engine switch.
void registerEngine();
// The current game engine when it is the stone stacker's; null otherwise.
StoneStacker* currentEngine();
// The current engine's stacking level; null without either.
Level* currentStackingLevel();

}  // namespace stoneStacker
