#pragma once
// pirates::TutorialHints: the hints of the first level. The level keeps one;
// the engine, the level, the raft, the ship sets and the raft builder ask it
// at fixed moments whether to show a display of the engine's tutorial and
// whether to hold something back until the player has seen one. Off (every
// level but the path's first) it shows nothing and lets everything pass.
//
// On: no ship group starts before "introRaft" is closed; the player cannot
// fire before a pirate has broken a barrel block; shots hit only the "chick"
// until "shipHit" has shown; the tray holds the three tutorial pieces and
// only the first can be taken until one piece is placed. The once-only
// displays ("shipHit", "shipSunk", "endBattle", "piecePlaced") show at most
// once a level; "introRaft" and "beginBuild" whenever their moment comes.

#include <cstdint>

#include "misc/Symbol.h"

namespace pirates {

class Piece;
class Ship;

class TutorialHints {
public:
    static constexpr unsigned TUTORIAL_PIECE_COUNT = 3;

    // Every field false or 0.
    void clear();
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // "introRaft".
    void showIntro();
    // "introRaft" closed: the ships may come.
    void displayHidden(Symbol name);
    bool introDone() const { return !m_enabled || m_introDone; }
    bool mayFire() const { return !m_enabled || m_blocksBroken != 0; }
    // A block of the raft broke; the first shows "beginBattle".
    void blockBroken();
    bool mayHitShip(const Ship* ship) const;
    void shipHit(Ship* ship);
    void shipSunk(Ship* ship);
    void endBattle();
    void beginBuild();

    unsigned tutorialPieceCount() const { return TUTORIAL_PIECE_COUNT; }
    // A new piece (the caller owns it) of "fourStraight", "fourZFlipped" or
    // "fourT" in its first orientation; null for another index or a layout
    // the engine lacks.
    Piece* tutorialPiece(unsigned index) const;
    bool firstPieceOnly() const { return m_enabled && !m_piecePlacedShown; }
    bool pieceTutorialDone() const { return !m_enabled || m_piecePlacedShown; }
    void pieceGrabbed(const Piece& piece);
    void pieceRotated(const Piece& piece);
    void piecePlaced(const Piece& piece);
    void hideForCounting();

    bool introSeen() const { return m_introDone; }
    bool shipHitShown() const { return m_shipHitShown; }
    bool shipSunkShown() const { return m_shipSunkShown; }
    std::int32_t blocksBroken() const { return m_blocksBroken; }
    bool endBattleShown() const { return m_endBattleShown; }
    bool piecePlacedShown() const { return m_piecePlacedShown; }

private:
    bool m_enabled = false;
    bool m_introDone = false;
    bool m_shipHitShown = false;
    bool m_shipSunkShown = false;
    std::int32_t m_blocksBroken = 0;
    bool m_endBattleShown = false;
    bool m_piecePlacedShown = false;
};

}  // namespace pirates
