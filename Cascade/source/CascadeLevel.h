#pragma once
// cascade::Level: one level of the match-three minigame. It reads the level's
// dictionary, holds the board and the level's cell grid, the camera, the
// backdrop scene and the tutorial coach, and runs the level frame by frame:
// the player's input, the turn cycle (matches, cascades, undone swaps, the end
// of a turn), the hint, and whether the level is complete or failed.
//
// States: 0 playing, 1 completing (every resting piece pops; complete 2 s
// later), 2 complete, 3 failed. Every level has one critter: a fruit catcher
// (the level completes when it celebrates at its flag, and fails when the
// board is stuck and it despairs) or, without one, a pirate tower (complete
// when it collapses, failed when the board is stuck). Every fruit that pops
// falls out as a falling piece toward the critter. Without either the level
// completes when the popped fruit reaches the goal.
//
// Level dictionary keys, read in this order after the base's (an absent key
// keeps its value; those marked * distribute the pieces again at the end of
// the read): "numColors"* (colours 0 to n - 1, at most 8), "colorSet"*
// (colour names), "goal" (300), "gridWidth" and "gridHeight"* (a new size
// makes every cell 0; at most 64), "zoom" (1), "center" (the board's origin),
// "grid"* (rows from the top down, each a row of [flags kind] cells),
// "scene" (the backdrop scene's "layers"), "background" (the background
// page, "backgroundDay"), "knownUseableSeed" (0), "fruitCatcherDefinition"
// ("gecko"), "fruitCatcherScale" (1), "fruitCatcherScreenY" (5),
// "fruitCatcherCatchOffset" ((0, 0)), "includeFruitCatcher" (true),
// "includeGoldSandDollars"* (false), "offset" ("odd" or "even"),
// "pickupTypes" (pickup kind name to weight), "pickupFrequency" (0),
// "maxPickups" (0), "pirateTowerNumCannons" (1), "pirateTowerDefinition"
// ("armoredTower").
//
// Script events: "levelCompleting" (the level starts completing), "cascade"
// ({"cascade": depth}, a search found matches), "invalidSwap" (a swap is
// undone, run at once), "activatePowerup" (a special piece is set off, at its
// place, {"type": its kind}), and the board's.

#include <cstdint>
#include <memory>
#include <vector>

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/Grid.h"
#include "Cascade/source/TutorialCoach.h"
#include "minigame/MinigameLevel.h"
#include "minigame/WeightedTable.h"
#include "sceneItems/Flash.h"
#include "sceneItems/Scene2D.h"
#include "video/Camera.h"

namespace framework {
class Event;
}
namespace video {
class RenderGroup;
}

namespace cascade {

class Cascade;
class FallingPiece;
class FruitCatcher;
class PirateTower;

class Level : public minigame::MinigameLevel, public BoardHost, public TutorialDisplays {
public:
    enum State { PLAYING = 0, COMPLETING = 1, COMPLETE = 2, FAILED = 3 };
    // The largest grid side a level may ask for.
    static constexpr int LARGEST_GRID = 64;

    explicit Level(Cascade& engine);
    ~Level() override;

    // ---- minigame::MinigameLevel ---------------------------------------------------------------
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    // Restarts the backdrop scene's items, then passes the background page's
    // preload down its widgets (a label's text animation starts over).
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return m_state == FAILED; }
    video::Camera* camera() override { return &m_camera; }
    // Passed to the coach while the level is played: a display that the
    // level's end takes away brings no other back.
    void onTutorialDisplayClosed(Symbol displayName) override {
        if (!isOver()) m_coach.displayClosed(displayName);
    }
    // 75 sand dollars for every wave of the best combo.
    std::uint32_t bonusSandDollars() const override;
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- BoardHost ------------------------------------------------------------------------------
    void startScript(Symbol procedure, const bang::Dictionary& arguments, bool runNow) override;
    math::Vector2D projectToScreen(const math::Vector3D& point) override;
    // Counts popped fruit (not sand dollars).
    void piecePopped(const Piece& piece) override;
    bool hasPirateTower() const override { return m_pirateTower != nullptr; }
    bool refillsPieces() const override;
    int randomColour(math::Random& generator) override;
    bool includesGoldSandDollars() const override { return m_includeGoldSandDollars; }
    bool hasPickupTable() const override { return !m_pickupTable.empty(); }
    int choosePickupType(bool big) override;
    float pickupFrequency() const override { return m_pickupFrequency; }
    int maxPickups() const override { return m_maxPickups; }
    // Sets off the special piece of the cell.
    void activatePowerup(int column, int row) override;
    void addScore(int points) override;
    void runScriptAtScreenPoint(Symbol procedure, const math::Vector3D& point) override;

    // ---- TutorialDisplays: the engine's tutorial --------------------------------------------------
    void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) override;
    void hideTutorialDisplay() override;
    void tutorialEventAt(Symbol event, const math::Vector2D& focus, const math::Vector2D& position) override;
    // Where the coach's displays and the tutorial events go: the level itself
    // (the engine's tutorial) unless given others, which must outlive the level.
    void setTutorialDisplays(TutorialDisplays* displays);
    // Enables or disables the coach (the engine does, for the minigame's first level).
    void enableCoach(bool enabled) { m_coach.enable(enabled, m_displays); }

    // ---- the level --------------------------------------------------------------------------------
    Cascade& cascade() const { return m_cascade; }
    Board& board() { return m_board; }
    const Board& board() const { return m_board; }
    Grid& grid() { return m_grid; }
    GridCell& gridCell(int column, int row) { return m_grid.cell(column, row); }
    TutorialCoach& coach() { return m_coach; }
    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // A new state restarts the state time; completing runs "levelCompleting"
    // and pops every resting piece at once.
    void setState(int state);
    bool isOver() const { return m_state != PLAYING; }
    int goal() const { return m_goal; }
    int poppedFruit() const { return m_poppedFruit; }
    int bestCombo() const { return m_bestCombo; }
    // Popped fruit over the goal, 0 to 1.
    float progress() const;
    const std::vector<int>& colourSet() const { return m_colours; }
    bool hasPickupKind(int kind) const;
    // No hint, no usable special piece, no running pickup, and the board stable.
    bool isStuck() const;
    // The text "comboLabel" leaves for the number.
    String comboLabel(int number);
    float shakeTime() const { return m_shakeTime; }
    void setShakeTime(float seconds) { m_shakeTime = seconds; }
    void startFlashOver(float duration, const Color& from, const Color& to);
    void startFlashUnder(float duration, const Color& from, const Color& to);
    const video::Flash& flashOver() const { return m_flashOver; }
    const video::Flash& flashUnder() const { return m_flashUnder; }
    // Starts the procedure with {"x", "y": the piece's world position}.
    void runScriptAtPiece(const Piece& piece, Symbol procedure);
    float zoom() const { return m_zoom; }
    std::uint32_t knownUseableSeed() const { return m_knownUseableSeed; }
    Symbol backgroundPage() const { return m_backgroundPage; }
    Symbol fruitCatcherDefinition() const { return m_fruitCatcherDefinition; }
    bool includesFruitCatcher() const { return m_includeFruitCatcher; }
    FruitCatcher* fruitCatcher() const { return m_fruitCatcher.get(); }
    PirateTower* pirateTower() const { return m_pirateTower.get(); }
    std::size_t fallingPieceCount() const { return m_fallingPieces.size(); }
    FallingPiece& fallingPiece(std::size_t i) { return *m_fallingPieces[i]; }
    // The board y the falling fruit lands on (under window row 15).
    float catchLine();

    // Sets fire to the piece ("powerupFire" at it) and burns upward: each
    // resting up-left and up-right neighbour is set off when special, else
    // pops (cause 1, no delay) for "powerupPoints", and burns on in turn.
    void burnUpward(int column, int row);

    // ---- editing the grid (for level editors; the game does not) ------------------------------------
    // A new grid of the width (height), every cell 0.
    void setGridWidth(int width);
    void setGridHeight(int height);
    // Enlarges the grid (new cells are holes) so that the address, which may be
    // negative, lies inside; the old cells move by what the grid grew to the
    // left and down, and an odd number of rows added below flips the board's
    // offset. The shift; (0, 0), nothing changed, when the grid would grow past
    // LARGEST_GRID a side.
    Address growGridToInclude(int column, int row);
    // Shrinks the grid to the smallest rectangle of every cell that is not a
    // hole (an odd number of rows removed below flips the offset); the
    // columns and rows removed on the left and below.
    Address cropGrid();

    // ---- turns and input ---------------------------------------------------------------------------
    // The level waits for input, the coach allows the cell, and its piece rests,
    // is below "fullFreeze", not encased and not in a hole.
    bool canSelect(const Address& cell) const;
    // Swaps the selected piece with the cell's when both may move and they are
    // neighbours: the move the next search resolves.
    bool trySwap(const Address& cell);
    // The turn cycle, every frame: a search for matches once the board has
    // settled, the undoing of a swap that matched nothing, the end of a turn.
    void resolveTurn();
    // The first pieces: the coach's seed on the first level, else seeds from
    // the clock (twenty tries), else the known usable seed.
    void distributeFruit();
    // One distribution from the seed; true when it leaves a possible move.
    bool distributeWithSeed(std::uint32_t seed);
    // The board direction of a drag (world units): by its angle clockwise from
    // straight up, 60 degrees each from up-right.
    static int dragDirection(const math::Vector2D& drag);

    Address selected() const { return m_selected; }
    Address hintCell() const { return m_hint; }
    bool isWaitingForInput() const { return m_waitingForInput; }
    bool distributionFailed() const { return m_distributionFailed; }

private:
    // The world point under a window pixel (the near end of its ray).
    math::Vector2D worldPoint(const math::Vector2D& screen);
    void clearSelection();
    // Tells the engine's tutorial of every special piece at rest.
    void announceSpecialPieces();
    // Makes the level's critter from the engine's definitions.
    void makeCritter();
    // The fruit catcher goes; the falling pieces forget it first.
    void removeFruitCatcher();
    void removePirateTower();
    void readGrid(const bang::Array& rows);
    void setBestCombo(int combo);
    // The hint's shake after a while without input.
    void updateHint(float step);
    // The level file's name for warnings.
    String levelFileName() const;

    Cascade& m_cascade;
    int m_state = PLAYING;
    float m_stateTime = 0.0f;
    bool m_distributionFailed = false;
    TutorialCoach m_coach;
    math::Vector2D m_pressPosition;
    std::vector<int> m_colours;
    int m_goal = 300;
    Grid m_grid;
    Board m_board;
    video::Scene2D m_scene;
    Symbol m_backgroundPage;
    std::uint32_t m_knownUseableSeed = 0;
    bool m_includeFruitCatcher = true;
    bool m_includeGoldSandDollars = false;
    minigame::WeightedTable<int> m_pickupTable;
    float m_pickupFrequency = 0.0f;
    int m_maxPickups = 0;
    video::Camera m_camera;
    float m_zoom = 1.0f;
    std::unique_ptr<video::RenderGroup> m_effects;
    Address m_selected;
    bool m_dragging = false;
    float m_hintIdle = 0.0f;
    float m_hintCountdown = 0.0f;
    Address m_hint;
    Address m_pendingSwap[2];
    bool m_waitingForInput = true;
    int m_bestCombo = 0;
    int m_poppedFruit = 0;
    float m_shakeTime = 0.0f;
    Symbol m_fruitCatcherDefinition;
    float m_fruitCatcherScale = 1.0f;
    float m_fruitCatcherScreenY = 5.0f;
    math::Vector2D m_fruitCatcherCatchOffset;
    int m_pirateTowerCannons = 1;
    Symbol m_pirateTowerDefinition;
    std::unique_ptr<FruitCatcher> m_fruitCatcher;
    std::unique_ptr<PirateTower> m_pirateTower;
    std::vector<std::unique_ptr<FallingPiece>> m_fallingPieces;
    video::Flash m_flashOver;
    video::Flash m_flashUnder;
    TutorialDisplays* m_displays = this;
    // Why the level cannot be played (a warning when its read ends); empty when it can.
    String m_unplayable;
};

}  // namespace cascade
