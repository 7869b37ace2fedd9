#pragma once
// cascade::Cascade: the engine of the match-three minigame, "cascade". The
// engine switch makes it when a script asks for "cascade"; its data lie in the
// data folder's "/Cascade/config". It keeps the board's process-wide options
// (EngineOptions.h) in its options file, makes its one kind of level (a level
// entry of any type makes none: the minigame has no challenge levels of its
// own), enables the tutorial coach on the minigame's first level, and adds the
// builtins "cascadeBestCombo" (pushes the level's best combo), "readOptions"
// (a dictionary of options, "opt") and "cameraShake" (seconds of screen shake,
// "duration").
//
// The critters' definitions come from the scripts' "defineFruitCatchers" (an
// array of dictionaries, each kept under its "type") and "definePirateTowers"
// (each kept under its "name"), which run when the engine starts; a later
// definition of a name replaces the earlier one. They stay until the engine
// goes, after its levels.
//
// A level that ends while the engine is inside one of its calls (a script it
// started asked for the next level) is kept until that call is over.

#include <memory>
#include <utility>
#include <vector>

#include "math/Vector2D.h"
#include "minigame/MinigameEngine.h"

namespace cascade {

class FruitCatcherDefinition;
class Level;
class PirateTowerDefinition;

class Cascade : public minigame::MinigameEngine {
public:
    Cascade();
    ~Cascade() override;

    // ---- framework::GameEngine ----------------------------------------------------------------
    // Drops a level that ended, then the base's frame.
    void update(float step) override;
    // The base's, then the critter definitions.
    void engineInit() override;
    // The base's, then the coach's opening prompt outside challenge levels.
    void play() override;
    // The base's; the level goes.
    void end() override;
    String configPath() override;
    const minigame::OptionList* optionTable() const override;

    // ---- minigame::MinigameEngine -------------------------------------------------------------
    // None: each level names its own.
    Symbol defaultSoundscape() override;
    minigame::MinigameLevel* currentLevel() const override;
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // The old level goes; the empty mode makes a new level, with the coach on
    // the minigame's first level. Any other mode makes none.
    void createLevel(Symbol mode) override;
    // "chameleon".
    void defineLevelCompleteCharacters() override;

    // ---- cascade ----------------------------------------------------------------------------------
    Level* level() const { return m_level.get(); }
    // The scripts' critter definitions.
    void defineFruitCatchers();
    void definePirateTowers();
    // Keeps a definition read from the dictionary (under its type, or its name).
    void addFruitCatcherDefinition(const bang::Dictionary& dictionary);
    void addPirateTowerDefinition(const bang::Dictionary& dictionary);
    // The definition of the name; null when there is none.
    const FruitCatcherDefinition* fruitCatcherDefinition(Symbol name) const;
    const PirateTowerDefinition* pirateTowerDefinition(Symbol name) const;
    std::size_t fruitCatcherDefinitionCount() const { return m_fruitCatchers.size(); }
    std::size_t pirateTowerDefinitionCount() const { return m_pirateTowers.size(); }
    // The board point under a window pixel, through the level's camera ((0, 0)
    // without a level).
    math::Vector2D screenToWorld(const math::Vector2D& screen);
    math::Vector2D screenToWorld(float x, float y) { return screenToWorld(math::Vector2D(x, y)); }

private:
    std::unique_ptr<Level> m_level;
    // The level that ended while a call into it still ran.
    std::unique_ptr<Level> m_retired;
    std::vector<std::pair<Symbol, std::unique_ptr<FruitCatcherDefinition>>> m_fruitCatchers;
    std::vector<std::pair<Symbol, std::unique_ptr<PirateTowerDefinition>>> m_pirateTowers;
};

// The current game engine when it is the cascade engine; null otherwise.
Cascade* currentEngine();

// Registers "cascade" with the engine switch.
void registerEngine();

}  // namespace cascade
