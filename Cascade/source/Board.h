#pragma once
// cascade::Board: the playing field of the match-three minigame: a grid of
// hexagonal cells, each holding one piece, and the rules of the game: which
// pieces match (three or more of one colour in a line along one of the three
// hex axes), how emptied cells fill again (pieces slide diagonally down, new
// ones enter at source cells), freezing, and which move the hint shows.
//
// Cells are (column, row), rows counting upward from 0; every other row is
// shifted right by half a cell (the odd rows with the offset "odd", the
// default; the even rows with "even"). A cell is 2 units wide and rows lie
// 1.732 units apart; the board's position is the centre of cell (0, 0).
// Directions are numbered clockwise from up-right: 0 up-right, 1 right,
// 2 down-right, 3 down-left, 4 left, 5 up-left; d and (d + 3) mod 6 are
// opposite, and the pairs 0/3, 1/4, 2/5 are the board's three axes.
//
// The level owns the board and its cell grid (holes, sources, freeze slots),
// which the board consults, and answers for the board's scripts, colours and
// pickups (BoardHost). Script events: "match" when a match pops, "piecePop"
// when a popping piece finishes (run at once), "freezePiece" and
// "unfreezePiece".

#include <memory>
#include <vector>

#include "Cascade/source/Grid.h"
#include "Cascade/source/Piece.h"
#include "math/Spatial2D.h"

namespace video {
class Canvas;
}

namespace cascade {

class BoardHost;
class FireTrail;
class Pickup;

class Board : public math::Spatial2D {
public:
    enum Offset { EVEN_ROWS_SHIFTED = 0, ODD_ROWS_SHIFTED = 1 };
    static constexpr int DIRECTIONS = 6;
    // Pieces a line search collects in one direction at most.
    static constexpr int LONGEST_SEARCH = 20;

    // A board of no cells, stable.
    Board(BoardHost& host, Grid& grid);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // ---- geometry ---------------------------------------------------------------------------
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool inBounds(int column, int row) const { return column >= 0 && row >= 0 && column < m_width && row < m_height; }
    int offset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }
    bool isShiftedRow(int row) const { return (row & 1) == (m_offset == ODD_ROWS_SHIFTED ? 1 : 0); }
    // The centre of the cell in world units (z 0); any address, also outside the board.
    math::Vector3D cellCentre(int column, int row) const;
    // The neighbour in the direction; none when it lies outside the board.
    Address neighbour(int column, int row, int direction) const;
    // Rows differing by at most 1: the same row with columns 1 apart, or the
    // next row up or down in a's column or (a's row shifted) a's column + 1,
    // (not shifted) a's column - 1.
    bool areAdjacent(const Address& a, const Address& b) const;
    // The first cell (columns, then rows from 0) whose piece lies less than 1
    // unit from the point.
    Address pieceAt(const math::Vector2D& point) const;
    // The cell nearest the point (always some address, maybe off the board).
    Address cellNearest(const math::Vector2D& point) const;

    // ---- pieces ------------------------------------------------------------------------------
    // The piece of a cell inside the board.
    Piece& piece(int column, int row) { return m_pieces[index(column, row)]; }
    const Piece& piece(int column, int row) const { return m_pieces[index(column, row)]; }
    Piece& piece(const Address& cell) { return piece(cell.x, cell.y); }
    // New reset pieces at every cell's centre.
    void rebuild(int width, int height);
    // Every piece empty; every active pickup deleted.
    void clearAll();

    // ---- the rules ----------------------------------------------------------------------------
    // Pieces, active pickups, the falling step every 0.1 s and the stable flag.
    void update(float step);
    // Every piece that is not empty, then the active pickups.
    void render(video::Canvas& canvas) const;
    // Finds every line of three or more; with `pop`, pops and reports them and
    // turns a long line of the player's move into a special piece. The number
    // of lines.
    int findMatches(bool pop);
    // A piece of the colour at the cell would complete a line of three.
    bool wouldMatch(int colour, int column, int row) const;
    // The cell of a piece that, moved into a neighbouring cell, makes a line;
    // none when no swap does.
    Address findMove();
    // Every freeze slot below "fullFreeze" gains a level ("freezePiece").
    void freezeStep();
    // Cascade depth 0, one more turn since the last pickup.
    void endTurn();
    // Unfreezes and frees every resting neighbour of the cell.
    void unfreezeNeighbours(int column, int row);
    // Empty source cells get new pieces (none while the host refills nothing).
    void refill();
    // One row of falling: empty cells take the piece of an upper neighbour.
    void fall();

    // ---- questions -----------------------------------------------------------------------------
    // Some special piece rests, below "fullFreeze" and not encased.
    bool hasUsablePickup() const;
    // Some resting piece is away from its target.
    bool anyMoving() const;
    // Some piece is empty or popping, or away from its target.
    bool anyUnsettled() const;
    // Pieces that are not empty and carry a pickup kind.
    int countPickups() const;
    // A cell of the last update's resting pieces, drawn with the run-time
    // generator; none when no piece rested.
    Address randomRestingCell() const;

    // ---- pickups ---------------------------------------------------------------------------------
    // Appends and activates the pickup.
    void addActivePickup(std::unique_ptr<Pickup> pickup);
    bool hasActivePickups() const { return !m_activePickups.empty(); }
    // No active pickup is busy.
    bool pickupsIdle() const;
    // The board updates the trail every frame until it is done; no refill
    // while any trail burns.
    void addFireTrail(std::unique_ptr<FireTrail> trail);
    std::size_t fireTrailCount() const { return m_fireTrails.size(); }
    std::size_t activePickupCount() const { return m_activePickups.size(); }
    Pickup& activePickup(std::size_t i) { return *m_activePickups[i]; }

    // ---- the turn's counters -------------------------------------------------------------------
    bool isStable() const { return m_stable; }
    // Clearing it makes the board wait for a falling step that fills nothing
    // before it is stable again.
    void setStable(bool stable) {
        m_stable = stable;
        if (!stable) m_fillPending = true;
    }
    int cascadeDepth() const { return m_cascadeDepth; }
    void setCascadeDepth(int depth) { m_cascadeDepth = depth; }
    int turnsSincePickup() const { return m_turnsSincePickup; }
    void setTurnsSincePickup(int turns) { m_turnsSincePickup = turns; }

    BoardHost& host() { return m_host; }
    Grid& grid() { return m_grid; }
    const Grid& grid() const { return m_grid; }
    // The falling steps the process has taken (the order of the diagonal
    // slides alternates with it).
    static int fallingSteps();

private:
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(row);
    }
    // A resting frozen or encased piece next to a piece a match pops thaws.
    void thawNextToMatches(int column, int row);
    // Consecutive pieces of the colour from the cell in the direction, at most `most`.
    int countLine(int column, int row, int direction, int colour, Address* collected, int most) const;
    // Pops the line and starts its "match" event.
    void emitMatch(const Address& start, const Address* collected, int count);
    // Whether the line through the cell along some axis reaches three.
    bool completesLine(int column, int row, int colour) const;

    BoardHost& m_host;
    Grid& m_grid;
    int m_offset = ODD_ROWS_SHIFTED;
    std::vector<Piece> m_pieces;
    int m_width = 0;
    int m_height = 0;
    float m_gravityTimer = 0.0f;
    bool m_stable = true;
    // An emptied cell may still be filled: the board is not stable until a
    // falling step has found nothing to fill.
    bool m_fillPending = false;
    int m_cascadeDepth = 0;
    int m_turnsSincePickup = 0;
    std::vector<std::unique_ptr<Pickup>> m_activePickups;
    std::vector<std::unique_ptr<FireTrail>> m_fireTrails;
    std::vector<Address> m_restingCells;
};

}  // namespace cascade
