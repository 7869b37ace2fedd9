#pragma once
// waterWords::Level: the word game's level. A grid of letter bubbles
// (LetterGrid.h, Tile.h) under water; the player chains adjacent bubbles, by
// clicking them one after another or by dragging across them with the mouse
// button held, into a word of 3 to 20 letters and submits it (clicking its
// last letter again, or letting go after a drag). A word of the main word
// list is found; the engine's script "currentWordScore" gives its points.
// A normal level is complete once it has found its goal of different words;
// a challenge level (the last of its stage) once the key word hidden in its
// grid has been spelled into the treasure chest. The level never fails.
//
// States: 0 dealing (the tiles rise), 1 play (input taken), 2 goal reached
// (the tiles fall away; complete 2.5 s later), 3 complete, 4 challenge
// complete.
//
// Level file keys, besides the level base's: "cameraPosition" (three
// numbers), "cameraPitch" (degrees about (-1, 0, 0)), "scene3D" (the 3D
// scene), "background" (the page shown behind the level), "goalWordCount",
// "grid" (rows of numbers, the first row giving the width: non-zero is a
// bubble, zero, anything else or a short row's missing cells a hole; at most
// MAX_GRID_SIDE by MAX_GRID_SIDE), "waves" (an entry of the engine's wave
// definitions).
//
// Scripts it runs (the engine's procedures): "currentWordScore",
// "tileSelected" (at the chosen tile), "invalidWord", "wordCreated"
// (( word: points: alreadyFound: x: y: )), "bonusFound", "keyLetterCreated",
// "cancelSwap"; through its pieces "tileEntered", "bubblePopped",
// "matchEffect", "matchEffectBonus", "keyLetterEarned", "keyLetterInserted"
// (TreasureChest.h), "swaptopusExitBottle", "swapTileSelected", "tileSwapped"
// (Swaptopus.h) and "bonusTimeExpired" (BonusWord.h). Sound: "waterDrop2",
// higher for each letter of the word.
//
// The results it leaves for the level-complete page: the average found-word
// length, the best word and the bonus words; its bonus sand dollars are the
// average length times 50, rounded up.
//
// Drawing is WaterWordsLevelDrawing.cpp; input, choosing and submitting
// words WaterWordsLevelInput.cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "WaterWords/source/BonusWord.h"
#include "WaterWords/source/LetterGrid.h"
#include "WaterWords/source/Swaptopus.h"
#include "WaterWords/source/TreasureChest.h"
#include "WaterWords/source/WaterWordsTutorial.h"
#include "math/GridAddress.h"
#include "math/Vector2D.h"
#include "minigame/MinigameLevel.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/StarMeter.h"
#include "video/Camera.h"
#include "video/RenderGroup.h"
#include "video/RenderList.h"

namespace framework {
class Event;
}
namespace water {
class Waves;
}

namespace waterWords {

class FoundWord;
class Tile;
class WaterWords;
class WordMatch;

class Level : public minigame::MinigameLevel {
public:
    enum State : std::int32_t { DEALING = 0, PLAY = 1, GOAL_REACHED = 2, COMPLETE = 3, CHALLENGE_COMPLETE = 4 };
    static constexpr unsigned SWAPTOPUS_COUNT = 3;
    static constexpr std::uint32_t MAX_GRID_SIDE = 64;
    static constexpr float GOAL_TIME = 2.5f;

    explicit Level(WaterWords& engine);
    ~Level() override;

    // ---- minigame::MinigameLevel ---------------------------------------------------------------------
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& levelDictionary) override;
    // The backdrop page's widgets get the pass-down `preload` (its labels
    // start their text animations over); then the scene's items start again.
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE || m_state == CHALLENGE_COMPLETE; }
    bool isFailed() override { return false; }
    video::Camera* camera() override { return &m_camera; }
    void onTutorialDisplayClosed(Symbol displayName) override;
    std::uint32_t bonusSandDollars() const override;
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- play ----------------------------------------------------------------------------------------
    // Called by the engine's play: the swaptopuses, a letter for every tile,
    // the seed word, the challenge or the first bonus round, the tiles rise.
    void beginPlay();
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // The last level of its stage (the engine's challenge level).
    bool isChallenge() const;
    bool isGoalReached() const;

    // ---- the grid --------------------------------------------------------------------------------------
    LetterGrid& grid() { return m_grid; }
    const LetterGrid& grid() const { return m_grid; }
    const math::GridAddress& gridSize() const { return m_grid.size(); }
    bool hasTile(const math::GridAddress& address) const { return m_grid.hasTile(address); }
    Tile* tileAt(const math::GridAddress& address) const { return m_grid.tileAt(address); }
    static math::Vector2D cellPosition(const math::GridAddress& address) { return LetterGrid::cellPosition(address); }
    bool addressAt(const math::Vector2D& point, math::GridAddress& address) const {
        return m_grid.addressAt(point, address);
    }
    bool neighbour(const math::GridAddress& address, int direction, math::GridAddress& result) const {
        return m_grid.neighbour(address, direction, result);
    }
    // Placement never writes over the tutorial's seed word.
    bool insertWord(const String& word, std::vector<math::GridAddress>& path);
    bool insertSubWordAt(const String& word, unsigned index, const math::GridAddress& address,
                         std::vector<math::GridAddress>& path);
    // Every word of the main list the grid spells.
    void findAllWords(std::vector<String>& result);

    // ---- the word --------------------------------------------------------------------------------------
    const std::vector<math::GridAddress>& selection() const { return m_selection; }
    bool hasSelection() const { return !m_selection.empty(); }
    // The letters of the chosen tiles, in the order chosen.
    String currentWord() const;
    // The main word list holds the current word.
    bool isCurrentWordValid() const;
    // "currentWordScore" run to its end: its number, 0 when it leaves none.
    std::uint32_t currentWordScore();
    // The tile joins the word (true), or (false): refused (the tutorial, a tile
    // not ready, a 21st letter); an earlier tile of the word ends it there; the
    // last tile again submits a word of 3 letters or more and drops a shorter one.
    bool selectTile(const math::GridAddress& address);
    // The sound and the script "tileSelected" of a tile the player added.
    void tileSelected();
    void submitWord();
    void clearSelection();
    bool isHovering() const { return m_hovering; }
    const math::GridAddress& hoveredAddress() const { return m_hoveredAddress; }
    bool isDragging() const { return m_dragging; }

    // ---- found words -----------------------------------------------------------------------------------
    unsigned foundWordCount() const { return static_cast<unsigned>(m_foundWords.size()); }
    // Null outside the list.
    FoundWord* foundWord(int index) const;
    // -1 when the word has not been found.
    int indexOfFoundWord(const String& word) const;
    int lastFoundIndex() const { return m_lastFoundIndex; }
    static math::Vector2D foundWordPosition(int index);
    unsigned goalWordCount() const { return m_goalWordCount; }
    float averageWordLength() const;
    unsigned bonusWordCount() const;
    const String& bestWord() const { return m_bestWord; }
    std::uint32_t bestWordScore() const { return m_bestWordScore; }
    unsigned wordMatchCount() const { return static_cast<unsigned>(m_wordMatches.size()); }
    const WordMatch* wordMatch(unsigned index) const {
        return index < m_wordMatches.size() ? m_wordMatches[index].get() : nullptr;
    }

    // ---- pieces ----------------------------------------------------------------------------------------
    Tutorial& tutorial() { return m_tutorial; }
    TreasureChest& treasureChest() { return m_treasureChest; }
    BonusWord& bonusWord() { return m_bonusWord; }
    Swaptopus& swaptopus(unsigned index) { return *m_swaptopuses[index]; }
    Swaptopus* selectedSwaptopus() const { return m_selectedSwaptopus; }
    bool isSwapActive() const { return m_selectedSwaptopus != nullptr; }
    // The fullest bottled swaptopus (the first of equals) gets the amount.
    void fillSwaptopus(float amount);
    bool clickSwaptopus(const math::Vector2D& point);
    void selectSwaptopus(unsigned index);
    void swapTileClicked(const math::GridAddress& address);
    void cancelSwap();

    Symbol background() const { return m_background; }
    Symbol wavesName() const { return m_wavesName; }
    water::Waves* waves() const { return m_waves.get(); }
    video::Scene3D& scene() { return m_scene; }
    video::StarMeter& starMeter() { return m_starMeter; }
    video::RenderGroup& effects() { return m_effects; }
    float cameraPitch() const { return m_cameraPitch; }

private:
    WaterWords& words() const;
    void readGrid(const bang::Dictionary& levelDictionary);
    void setUpChallenge();
    // The key letters of the word's tiles go to the chest; the tiles get new letters.
    void earnKeyLetters(const std::vector<math::GridAddress>& path);
    void reportWordCreated(const String& word, bool repeated, bool bonus);
    // A new letter of the pool for the tile; the tile keeps its letter when the pool is empty.
    void dealLetter(Tile& tile);
    void updateSwaptopuses(float step);
    void updateState();
    void keepResults();
    void hoverAt(const math::Vector2D& screenPoint);
    // Drawing (WaterWordsLevelDrawing.cpp).
    void renderScene(video::Canvas& canvas);
    void draw2D(video::Canvas& canvas);
    void drawFoundWords(video::Canvas& canvas);
    void drawCurrentWord(video::Canvas& canvas);

    std::int32_t m_state = DEALING;
    float m_stateTime = 0.0f;
    Tutorial m_tutorial;
    video::Camera m_camera;
    float m_cameraPitch = 0.0f;
    video::StarMeter m_starMeter;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    LetterGrid m_grid;
    std::vector<math::GridAddress> m_selection;
    bool m_hovering = false;
    math::GridAddress m_hoveredAddress;
    bool m_dragging = false;
    std::uint32_t m_goalWordCount = 0;
    Symbol m_background;
    int m_lastFoundIndex = -1;
    std::vector<std::unique_ptr<FoundWord>> m_foundWords;
    String m_bestWord;
    std::uint32_t m_bestWordScore = 0;
    BonusWord m_bonusWord;
    std::vector<std::unique_ptr<Swaptopus>> m_swaptopuses;
    Swaptopus* m_selectedSwaptopus = nullptr;
    TreasureChest m_treasureChest;
    std::vector<std::unique_ptr<WordMatch>> m_wordMatches;
    video::RenderGroup m_effects;
    Symbol m_wavesName;
    std::unique_ptr<water::Waves> m_waves;
    bool m_submitting = false;
};

}  // namespace waterWords
