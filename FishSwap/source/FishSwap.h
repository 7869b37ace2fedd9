#pragma once
// fishSwap::FishSwap: the game engine of the fish swap, made by the engine
// switch under the name "fishSwap". It owns the current level (the swap level
// or the challenge level, never both), the definitions its scripts make at
// start (border sets, gem cases, waves and floors, each by name), and adds
// the builtins "sandDollarsCollected" and "sandDollarGoal" (the challenge
// level's count and goal; 0 without a challenge level).
//
// Its data lie in the data folder's "/FishSwap/config": scripts.!, pages.!,
// options.! (the tunables of FishSwapOptions.h) and the level files. Its
// scripts define, besides the procedures every minigame runs,
// "defineBorderSets" and "defineGemCases" (each an array of dictionaries)
// and "defineWaves" and "defineFloors" (each a dictionary of settings by name).

#include <initializer_list>
#include <memory>

#include "container/HashTable.h"
#include "minigame/MinigameEngine.h"

namespace water {
class Waves;
}

namespace fishSwap {

class BorderSet;
class ChallengeLevel;
class Floor;
class GemCaseDefinition;
class Level;

class FishSwap : public minigame::MinigameEngine {
public:
    FishSwap();
    ~FishSwap() override;

    // ---- the engine --------------------------------------------------------------------------
    // The base's, then the border sets, the waves, the floors and the gem cases.
    void engineInit() override;
    // The base's, then every definition goes.
    void engineShutdown() override;
    // The base's; on a swap level the tutorial hints begin their introduction.
    void play() override;
    // The base's; once it has ended the level (the engine is idle), both
    // levels go.
    void end() override;
    String configPath() override;
    const minigame::OptionList* optionTable() const override;
    // "underwater".
    Symbol defaultSoundscape() override;
    // The level the engine made (the challenge level or the swap level); null without one.
    minigame::MinigameLevel* currentLevel() const override;
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // Both levels go; the empty mode makes a swap level (its hints on for the
    // path's first level only), "challenge" a challenge level, any other
    // mode none.
    void createLevel(Symbol mode) override;
    // "mermaid".
    void defineLevelCompleteCharacters() override;
    // The challenge level's obstacles: "boulder", "puffer" and "shark".
    minigame::ObjectController* createObjectController(minigame::Object& object, Symbol controllerName) override;

    // ---- levels and definitions ---------------------------------------------------------------
    Level* swapLevel() const { return m_level.get(); }
    ChallengeLevel* challengeLevel() const { return m_challengeLevel.get(); }
    // Null when none has the name.
    const BorderSet* borderSet(Symbol name) const;
    const GemCaseDefinition* gemCaseDefinition(Symbol name) const;
    // New waves (owned by the caller) from the settings of the name; a name
    // without settings is reported by the waves' maker and draws nothing.
    water::Waves* createWaves(Symbol name) const;
    // A new floor (owned by the caller) from the settings of the name; null,
    // with a log line, when there are none.
    Floor* createFloor(Symbol name) const;
    const bang::Dictionary& waves() const { return m_waves; }
    const bang::Dictionary& floors() const { return m_floors; }

    // The definition procedures, run by engineInit.
    void defineBorderSets();
    void defineWaves();
    void defineFloors();
    void defineGemCases();

private:
    void deleteDefinitions();

    std::unique_ptr<Level> m_level;
    std::unique_ptr<ChallengeLevel> m_challengeLevel;
    container::HashTable<Symbol, BorderSet*, container::Hash<Symbol>> m_borderSets;
    container::HashTable<Symbol, GemCaseDefinition*, container::Hash<Symbol>> m_gemCaseDefinitions;
    bang::Dictionary m_waves;
    bang::Dictionary m_floors;
};

// A new engine, for the engine switch.
framework::GameEngine* makeEngine();
// The current game engine when it is the fish swap's; null otherwise.
FishSwap* currentEngine();

}  // namespace fishSwap
