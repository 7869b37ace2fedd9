/*
 * Shows each tutorial display through the minigame engine, only while hints are enabled and mostly
 * once, guarded by flags on this record. The swap hint searches the grid for a cell the held fish
 * can swap with. allowsSwap then uses that result and the match count to restrict where the first
 * drop may land.
 */
#include "FishSwap/source/TutorialHints.h"

#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Selector.h"
#include "FishSwap/source/Slot.h"
#include "minigame/MinigameEngine.h"

namespace fishSwap {

void TutorialHints::show(Symbol name, const math::Vector2D& focus, const math::Vector2D& box) {
    m_level.engine().showTutorialDisplay(name, focus, box);
}

void TutorialHints::showIntroMermaid() {
    static const Symbol INTRO(u"introMermaid");
    if (m_enabled) show(INTRO, math::Vector2D(180.0f, 440.0f), math::Vector2D(400.0f, 250.0f));
}

void TutorialHints::showSwapHint() {
    static const Symbol SWAP_THIS(u"swapThisFish");
    if (!m_enabled || m_swapHintShown) return;
    // The flag is set before the search, so the hint is tried once even when no cell qualifies.
    m_swapHintShown = true;
    findHintCell();
    // No cell to point at: the first swap is the player's own.
    if (!m_hintFound) return;
    const Grid* grid = m_level.grid();
    const math::Vector2D focus =
        grid ? m_level.engine().projectToScreen(grid->cellPosition(m_hintCell)) : math::Vector2D(0.0f, 0.0f);
    show(SWAP_THIS, focus, focus + math::Vector2D(-100.0f, 200.0f));
}

void TutorialHints::fishPickedUp(const math::Vector2D& screenPoint) {
    static const Symbol PICKED_UP(u"fishPickedUp");
    if (!m_enabled) return;
    // The counter grows on every match, but only the first one shows the display; gemNibble and
    // allowsSwap read the count.
    if (++m_matchCount == 1) show(PICKED_UP, screenPoint, screenPoint + math::Vector2D(0.0f, -200.0f));
}

void TutorialHints::gemNibble(const Gem& gem) {
    static const Symbol NIBBLE(u"gemNibble");
    if (!m_enabled || m_matchCount < 2 || m_gemNibbleShown) return;
    const math::Vector2D focus = m_level.engine().projectToScreen(gem.position());
    show(NIBBLE, focus, focus + math::Vector2D(0.0f, 200.0f));
    m_gemNibbleShown = 1;
}

void TutorialHints::doorOpened() {
    static const Symbol DOOR_OPENED(u"doorOpened");
    if (!m_enabled || m_doorOpenedShown) return;
    show(DOOR_OPENED, math::Vector2D(748.0f, 300.0f), math::Vector2D(548.0f, 540.0f));
    m_doorOpenedShown = true;
}

void TutorialHints::pearlSighted() {
    static const Symbol PEARL_SIGHTED(u"pearlSighted");
    // No shown flag here: every call made in room 1 shows the display again.
    if (!m_enabled || m_level.currentRoomIndex() != 1) return;
    const math::Vector2D focus = m_level.engine().projectToScreen(m_level.description().pearlPosition());
    show(PEARL_SIGHTED, focus, focus + math::Vector2D(0.0f, 200.0f));
}

bool TutorialHints::notify(Symbol displayName) {
    static const Symbol INTRO(u"introMermaid");
    if (displayName != INTRO) return false;
    m_introDone = true;
    return true;
}

bool TutorialHints::allowsSwap() const {
    // Checked in order: disabled or after the first match, anything goes; before the swap hint,
    // nothing; with no hinted cell or the hand off the grid, anything; otherwise only the hinted
    // cell.
    if (!m_enabled || m_matchCount != 0) return true;
    if (!m_swapHintShown) return false;
    if (!m_hintFound) return true;
    const Grid* grid = m_level.grid();
    math::GridAddress under;
    if (!grid || !grid->cellAtPoint(m_level.selectorPosition(), under)) return true;
    return under == m_hintCell;
}

void TutorialHints::findHintCell() {
    m_hintFound = false;
    const Grid* grid = m_level.grid();
    // An empty grid leaves no hint cell and keeps the modulo below from dividing by zero.
    if (!grid || grid->width() == 0 || grid->height() == 0) return;
    const unsigned width = grid->width(), height = grid->height();
    for (unsigned i = 0; i < height; ++i) {
        for (unsigned j = 0; j < width; ++j) {
            // Rows start at 4 and columns at 5 and both wrap: on an 8 by 6 grid the order runs
            // (5,4), (6,4), (7,4), (0,4) up to (4,4), then (5,5), and row 0 comes after row 5.
            const math::GridAddress cell((j + 5) % width, (i + 4) % height);
            // A cage refuses a species fish: no cell to hold the player to.
            const Slot* slot = grid->slot(cell);
            if (slot && slot->isCaged()) continue;
            if (m_level.canSwapWith(cell)) {
                m_hintCell = cell;
                m_hintFound = true;
                return;
            }
        }
    }
}

}  // namespace fishSwap
