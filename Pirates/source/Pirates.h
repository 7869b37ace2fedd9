#pragma once
// pirates::Pirates: the engine of the raft and cannon minigame. It owns what
// all its levels share: the definition tables read once from the minigame's
// scripts (ammunition, animals, ships, ship sets, water waves, raft piece
// layouts) and the current level. Every other class of the minigame reaches
// it through currentEngine().

#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameEngine.h"
#include "misc/Symbol.h"

class Billboard3D;

namespace bang {
class Array;
}

namespace water {
class Waves;
}

namespace pirates {

class AmmoDefinition;
class AnimalDefinition;
class Level;
class PieceLayout;
class ShipDefinition;

class Pirates : public minigame::MinigameEngine {
public:
    Pirates();
    ~Pirates() override;

    // ---- the engine ------------------------------------------------------------------
    // The base's, then the two floor meshes and the tables, in the order
    // ammunition, animals, ships, ship sets, waves, piece layouts.
    void engineInit() override;
    // The base's, then every table emptied.
    void engineShutdown() override;
    // The base's, then the level deleted.
    void end() override;
    // The data folder's "/Pirates/config".
    String configPath() override;
    const minigame::OptionList* optionTable() const override;
    // "underwater" while the level builds, "default" otherwise and without a level.
    Symbol defaultSoundscape() override;
    minigame::MinigameLevel* currentLevel() const override;
    // The HUD's five builtins (PiratesHud.h), bound or removed.
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // A normal level (the empty mode); any other mode leaves no level. The
    // level's tutorial hints are on for the path's first level.
    void createLevel(Symbol mode) override;
    // The base's; then, off challenge levels, the raft's introduction of the
    // level's tutorial hints.
    void play() override;
    // "captain", "buzzard", "chick", "rooster", "duck".
    void defineLevelCompleteCharacters() override;

    Level* level() const { return m_level.get(); }

    // ---- the tables (none of these create anything) ----------------------------------
    bool hasShipDefinition(Symbol name) const { return m_shipDefinitions.containsKey(name); }
    ShipDefinition* shipDefinition(Symbol name) const { return m_shipDefinitions.findPointer(name); }
    bool hasShipSet(Symbol name) const;
    // Empty when the sets hold no dictionary of the name.
    bang::Dictionary shipSet(Symbol name) const;
    bool hasAnimalDefinition(Symbol name) const { return m_animalDefinitions.containsKey(name); }
    AnimalDefinition* animalDefinition(Symbol name) const { return m_animalDefinitions.findPointer(name); }
    bool hasAmmoDefinition(Symbol name) const { return m_ammoDefinitions.containsKey(name); }
    AmmoDefinition* ammoDefinition(Symbol name) const { return m_ammoDefinitions.findPointer(name); }
    unsigned pieceLayoutCount() const { return static_cast<unsigned>(m_pieceLayouts.size()); }
    // Null past the last layout.
    PieceLayout* pieceLayout(unsigned index) const;
    // The first layout of the name; null when none.
    PieceLayout* findPieceLayout(Symbol name) const;
    // One of the layouts of minTiles to maxTiles tiles, chosen uniformly;
    // null when no layout has such a count.
    PieceLayout* randomPieceLayout(int minTiles, int maxTiles) const;
    // New waves from the settings of the name; the caller owns them.
    water::Waves* createWaves(Symbol name) const;
    const bang::Dictionary& waveSettings() const { return m_waveSettings; }
    const bang::Dictionary& shipSets() const { return m_shipSets; }

    // ---- the steps of engineInit, in its order ---------------------------------------
    static void addTileMeshes();
    void defineAmmo();
    void defineAnimals();
    void defineShips();
    void defineShipSets();
    void defineWaves();
    void definePieceLayouts();

private:
    void clearTables();

    std::unique_ptr<Level> m_level;
    container::HashTable<Symbol, ShipDefinition*> m_shipDefinitions;
    bang::Dictionary m_shipSets;
    container::HashTable<Symbol, AnimalDefinition*> m_animalDefinitions;
    bang::Dictionary m_waveSettings;
    container::HashTable<Symbol, AmmoDefinition*> m_ammoDefinitions;
    std::vector<std::unique_ptr<PieceLayout>> m_pieceLayouts;
};

// Registers the engine under "pirates" with the application's engine switch.
void registerEngine();

// The current game engine when it is this minigame's; null otherwise.
Pirates* currentEngine();
// The current engine's level; null without either.
Level* currentLevel();
// The current level's gravity; zero without a level.
math::Vector3D levelGravity();

// Runs the engine script procedure to its end, without arguments; nothing
// without the engine.
void runEngineScript(Symbol procedure);
// Runs the engine script procedure to its end with the position (and its
// screen point); nothing without the engine.
void callEngineScriptAt(Symbol procedure, const math::Vector3D& worldPosition);

// Runs the procedure given (a script of the data) to its end in a process of
// the name, with the position (and its screen point) as its argument;
// nothing without the engine or for an empty procedure.
void runEngineScriptOfAt(Symbol processName, const bang::Array& procedure, const math::Vector3D& worldPosition);
// The window point of the world point through the level's camera; (0, 0)
// without the engine or a level.
math::Vector2D screenPositionOf(const math::Vector3D& worldPosition);

// The settings of pictures drawn in the world (barrels on the raft, floating
// ammunition barrels): depth test and writes on, alpha test on, drawn where
// alpha is greater than 0.
void applyWorldBillboardSettings(Billboard3D& billboard);

}  // namespace pirates
