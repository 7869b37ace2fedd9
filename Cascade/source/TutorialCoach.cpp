/*
 * Counts the player's tutorial mistakes and sends named displays to the TutorialDisplays given by
 * enable. Every entry point returns at once while the coach is disabled, and show does nothing
 * without displays. The first match sets m_matchMade. That lifts the limit in canSelect, stops
 * "swapFruit" from coming back, and moves wrong swaps from the one-time first-swap display to the
 * every-fourth counter. Counters and once-only flags persist across calls to enable, since enable
 * sets only the two fields.
 */
#include "Cascade/source/TutorialCoach.h"

#include "Cascade/source/Board.h"

namespace cascade {

namespace {

const math::Vector2D ANCHOR(444.0f, 246.0f);
const math::Vector2D MIDDLE(400.0f, 300.0f);

constexpr int CLICKS_BEFORE_HELP = 5;
constexpr int SWAPS_BEFORE_HELP = 4;

}  // namespace

void TutorialCoach::enable(bool enabled, TutorialDisplays* displays) {
    m_enabled = enabled;
    m_displays = displays;
}

void TutorialCoach::show(const char16_t* name, const math::Vector2D& focus, const math::Vector2D& position) {
    if (m_displays) m_displays->showTutorialDisplay(Symbol(name), focus, position);
}

// Example: before the first match, a cell two steps from START_CELL is neither the start cell nor
// adjacent to it, so it cannot be selected.
bool TutorialCoach::canSelect(const Address& cell, const Board& board) const {
    if (!m_enabled || m_matchMade || cell == START_CELL) return true;
    return board.areAdjacent(cell, START_CELL);
}

void TutorialCoach::openingPrompt() {
    if (m_enabled) show(u"swapFruit", ANCHOR, ANCHOR + math::Vector2D(-50.0f, 250.0f));
}

void TutorialCoach::pieceSelected() {
    if (m_enabled) m_selectedOnce = true;
}

void TutorialCoach::wrongClick() {
    if (!m_enabled) return;
    // The counter is incremented before the test, so clicks one to four show nothing and the fifth
    // shows "swapAdjacent" and starts the count again at 0.
    if (++m_wrongClicks < CLICKS_BEFORE_HELP) return;
    show(u"swapAdjacent", MIDDLE, MIDDLE);
    m_wrongClicks = 0;
}

void TutorialCoach::wrongSwap() {
    if (!m_enabled) return;
    // Before the first match only one display ever shows, and m_wrongSwaps is left untouched, so
    // it counts only swaps made after the match.
    if (!m_matchMade) {
        if (m_firstWrongSwapShown) return;
        m_firstWrongSwapShown = true;
        show(u"firstPieceSwappedWrong", ANCHOR, ANCHOR + math::Vector2D(0.0f, 200.0f));
        return;
    }
    if (++m_wrongSwaps < SWAPS_BEFORE_HELP) return;
    show(u"laterPieceSwappedWrong", MIDDLE, MIDDLE);
    m_wrongSwaps = 0;
}

void TutorialCoach::matchMade() {
    if (!m_enabled || m_matchMade) return;
    // Set first: hiding "swapAdjacent" must not bring "swapFruit" back.
    m_matchMade = true;
    if (m_displays) m_displays->hideTutorialDisplay();
}

void TutorialCoach::displayClosed(Symbol name) {
    static const Symbol SWAP_ADJACENT(u"swapAdjacent");
    // Only "swapAdjacent" closing brings the prompt back, and only until the first match.
    if (!m_enabled || m_matchMade || name != SWAP_ADJACENT) return;
    show(u"swapFruit", ANCHOR, ANCHOR + math::Vector2D(-50.0f, 250.0f));
}

void TutorialCoach::critterFed() {
    // Shown once for the coach's lifetime.
    if (!m_enabled || m_critterFedShown) return;
    m_critterFedShown = true;
    show(u"critterFed", math::Vector2D(200.0f, 100.0f), MIDDLE);
}

}  // namespace cascade
