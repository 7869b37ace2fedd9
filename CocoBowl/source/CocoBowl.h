#pragma once
// cocoBowl::CocoBowl: the engine of the bowling minigame, "cocoBowl". The
// engine switch makes it when a script asks for "cocoBowl"; its data lie in
// the data folder's "/CocoBowl/config". It keeps the minigame's process-wide
// options (EngineOptions.h) in its options file, the kinds of coconut its
// scripts define ("defineCoconuts": an array of definition dictionaries, a
// later one replacing an earlier one of its name), makes its one kind of
// level (a level entry of another type makes none), and adds the builtin
// "scoreboardWidget" (ScoreboardWidget.h).
//
// The hints of a player's first game: the first level a player ever starts
// in this minigame enables its level's hints, and the profile's
// "helpDisplayed" keeps them from any later one. When play begins the page
// "instructionBox" opens (unless "showInstructions" is off) and the level's
// first hint shows.
//
// A level that ends while the engine is inside one of its calls (a script it
// started asked for the next level) is kept until that call is over.

#include <memory>

#include "bang/Token.h"
#include "container/HashTable.h"
#include "minigame/MinigameEngine.h"

namespace cocoBowl {

class CoconutDefinition;
class Level;

class CocoBowl : public minigame::MinigameEngine {
public:
    CocoBowl();
    // Deletes the coconut definitions still held.
    ~CocoBowl() override;

    // ---- framework::GameEngine ----------------------------------------------------------------
    // Drops a level that ended, then the base's frame.
    void update(float step) override;
    // The base's, then defineCoconuts.
    void engineInit() override;
    // The base's, then the coconut definitions go.
    void engineShutdown() override;
    // The base's, the page "instructionBox", the level's "windUp" hint.
    void play() override;
    // The base's; the level goes.
    void end() override;
    String configPath() override;
    const minigame::OptionList* optionTable() const override;
    // The level's; true without a level.
    bool showsCursor() override;

    // ---- minigame::MinigameEngine -------------------------------------------------------------
    // None of its own.
    Symbol defaultSoundscape() override;
    minigame::MinigameLevel* currentLevel() const override;
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // The old level goes; the empty mode makes a new level (with its hints
    // when the player has never had them). Any other mode makes none.
    void createLevel(Symbol mode) override;
    // "tiki".
    void defineLevelCompleteCharacters() override;

    // ---- cocoBowl -----------------------------------------------------------------------------------
    Level* level() const { return m_level.get(); }
    // The definition of the name; null when the scripts defined none.
    CoconutDefinition* coconutDefinition(Symbol name) const;
    unsigned coconutDefinitionCount() const { return m_coconutDefinitions.count(); }
    // From the scripts' "defineCoconuts"; anything but an array of
    // dictionaries (or an element that is none) is left out with a log line.
    void defineCoconuts();
    void clearCoconutDefinitions();

    // Starts the procedure of the engine's scripts (it runs in the engine's
    // script slices).
    void startProcedure(Symbol name);

private:
    using CoconutTable = container::HashTable<Symbol, CoconutDefinition*, container::Hash<Symbol>>;

    std::unique_ptr<Level> m_level;
    // The level that ended while a call into it still ran.
    std::unique_ptr<Level> m_retired;
    CoconutTable m_coconutDefinitions;
};

// The current game engine when it is the bowling engine; null otherwise.
CocoBowl* currentEngine();

// Registers "cocoBowl" with the engine switch.
void registerEngine();

}  // namespace cocoBowl
