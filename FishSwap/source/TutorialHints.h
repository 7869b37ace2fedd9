#pragma once
// fishSwap::TutorialHints: on the first level of the game path the swap level
// teaches with the minigame's tutorial displays. This record decides when
// each hint shows (each at most once, but the pearl's), and holds the player
// to the suggested first swap: nothing is dropped before that hint shows,
// then only on the hinted cell until the first match has played. When no
// cell qualifies for the hint (the held fish swaps with no uncaged fish of
// another kind), the hint shows nothing and holds the player to no cell.
//
// Displays (texts and arrows are the tutorial's data): "introMermaid",
// "swapThisFish", "fishPickedUp", "gemNibble", "doorOpened", "pearlSighted".
// Positions are window pixels, y up.

#include <cstdint>

#include "math/GridAddress.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace fishSwap {

class Gem;
class Level;

class TutorialHints {
public:
    explicit TutorialHints(Level& level) : m_level(level) {}

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    // The level begins (not on a challenge level).
    void showIntroMermaid();
    // The mermaid offers a fish: the hint points at a cell it may swap with.
    void showSwapHint();
    // A match plays at the screen point; the first one is pointed at.
    void fishPickedUp(const math::Vector2D& screenPoint);
    // A school nibbles the gem's case; shown once two matches have played.
    void gemNibble(const Gem& gem);
    void doorOpened();
    // The level starts playing; shown in room 1 on every such start.
    void pearlSighted();
    // A display closed; true when it was the introduction, which lets play start.
    bool notify(Symbol displayName);
    bool isIntroDone() const { return !m_enabled || m_introDone; }
    // Whether the player may drop the held fish where the hand is.
    bool allowsSwap() const;
    // The first uncaged cell, searching from (5, 4) and wrapping, the held
    // fish may swap with; unchanged when there is none.
    void findHintCell();

    const math::GridAddress& hintCell() const { return m_hintCell; }
    // The last search found a cell.
    bool hasHintCell() const { return m_hintFound; }
    std::uint32_t matchCount() const { return m_matchCount; }
    bool swapHintShown() const { return m_swapHintShown; }

private:
    void show(Symbol name, const math::Vector2D& focus, const math::Vector2D& box);

    Level& m_level;
    bool m_enabled = false;
    bool m_introDone = false;
    bool m_swapHintShown = false;
    std::uint32_t m_matchCount = 0;
    std::int32_t m_gemNibbleShown = 0;
    bool m_doorOpenedShown = false;
    math::GridAddress m_hintCell;
    bool m_hintFound = false;
};

}  // namespace fishSwap
