#pragma once
// The tutorial coach of the first cascade level: it fixes the first board (a
// known seed and start cell), keeps the first selection to the start cell and
// its neighbours until the first match, and shows tutorial displays when play
// begins, after wrong swaps and clicks, and when the critter first eats. On
// every other level it is disabled: it shows nothing and allows everything.
//
// The displays: "swapFruit" (the opening prompt, again when "swapAdjacent"
// closes before the first match), "swapAdjacent" (every fifth wrong click),
// "firstPieceSwappedWrong" (the first undone swap before the first match),
// "laterPieceSwappedWrong" (every fourth undone swap after it), "critterFed".
// Points are window pixels, y up.

#include "Cascade/source/Grid.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace cascade {

class Board;

// Where the coach shows and hides its displays, and where the level reports
// the tutorial's events.
class TutorialDisplays {
public:
    virtual ~TutorialDisplays() = default;
    // Shows the display pointing at the focus with its box at the position.
    virtual void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) = 0;
    virtual void hideTutorialDisplay() = 0;
    // The event happened, about the focus; its display, if it shows, at the position.
    virtual void tutorialEventAt(Symbol event, const math::Vector2D& focus, const math::Vector2D& position) = 0;
};

class TutorialCoach {
public:
    static constexpr int TUTORIAL_SEED = 4;
    static constexpr Address START_CELL{3, 2};

    // Enables or disables the coach for the level; the displays must outlive it.
    void enable(bool enabled, TutorialDisplays* displays);
    bool isEnabled() const { return m_enabled; }

    int tutorialSeed() const { return TUTORIAL_SEED; }
    Address startCell() const { return START_CELL; }

    // Disabled, after the first match, or on the start cell and its neighbours.
    bool canSelect(const Address& cell, const Board& board) const;
    void openingPrompt();
    void pieceSelected();
    void wrongClick();
    void wrongSwap();
    void matchMade();
    void displayClosed(Symbol name);
    void critterFed();

    bool selectedOnce() const { return m_selectedOnce; }
    bool hasMatchBeenMade() const { return m_matchMade; }

private:
    void show(const char16_t* name, const math::Vector2D& focus, const math::Vector2D& position);

    TutorialDisplays* m_displays = nullptr;
    bool m_enabled = false;
    bool m_selectedOnce = false;
    bool m_firstWrongSwapShown = false;
    int m_wrongSwaps = 0;
    int m_wrongClicks = 0;
    bool m_matchMade = false;
    bool m_critterFedShown = false;
};

}  // namespace cascade
