// What a cascade level offers besides play: the fire that burns upward, and
// the grid editing of a level editor.

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"

namespace cascade {

namespace {

constexpr int BURNED = 1;
constexpr int UP_LEFT = 5;
constexpr int UP_RIGHT = 0;

}  // namespace

// Out-of-bounds cells stop the burn. Otherwise the fire script runs at the cell, then each resting
// neighbour up-left and up-right is burned, or activated if special, and the fire spreads on from
// it.
void Level::burnUpward(int column, int row) {
    static const Symbol POWERUP_FIRE(u"powerupFire");
    if (!m_board.inBounds(column, row)) return;
    runScriptAtPiece(m_board.piece(column, row), POWERUP_FIRE);
    for (int direction : {UP_LEFT, UP_RIGHT}) {
        const Address next = m_board.neighbour(column, row, direction);
        // A missing or non-resting neighbour stops the spread in that direction.
        if (next.isNone() || m_board.piece(next).state != Piece::RESTING) continue;
        if (m_board.piece(next).isSpecial()) {
            activatePowerup(next.x, next.y);
        } else {
            m_board.piece(next).pop(BURNED, 0.0f, *this);
            // Only plain pieces score the engine's powerup points here; a special piece is
            // activated instead.
            m_cascade.addScore(static_cast<std::uint32_t>(engineOptions().powerupPoints));
        }
        // A burned cell is no longer resting: each is burned once.
        burnUpward(next.x, next.y);
    }
}

void Level::setGridWidth(int width) { m_grid.resize(width, m_grid.height()); }

void Level::setGridHeight(int height) { m_grid.resize(m_grid.width(), height); }

// Negative coordinates add columns on the left or rows below and shift the old cells by that much.
// For a 4 by 4 grid, column −2 and row 5 give a shift of 2, 0 and a 6 by 6 grid. New cells are
// holes.
Address Level::growGridToInclude(int column, int row) {
    const int left = column < 0 ? -column : 0;
    const int below = row < 0 ? -row : 0;
    const int width = (column >= m_grid.width() ? column + 1 : m_grid.width()) + left;
    const int height = (row >= m_grid.height() ? row + 1 : m_grid.height()) + below;
    // Address {0, 0} is returned both when the grid would exceed LARGEST_GRID and when it already
    // fits.
    if (width > LARGEST_GRID || height > LARGEST_GRID) return Address{0, 0};
    if (width == m_grid.width() && height == m_grid.height()) return Address{0, 0};
    Grid grown;
    grown.resize(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) grown.cell(x, y).flags = CELL_HOLE;
    for (int x = 0; x < m_grid.width(); ++x)
        for (int y = 0; y < m_grid.height(); ++y) grown.cell(x + left, y + below) = m_grid.cell(x, y);
    m_grid = grown;
    // An odd shift of rows flips which rows are staggered, so every old cell keeps its neighbours;
    // an even shift keeps the parity.
    if (below % 2 == 1)
        m_board.setOffset(m_board.offset() == Board::ODD_ROWS_SHIFTED ? Board::EVEN_ROWS_SHIFTED : Board::ODD_ROWS_SHIFTED);
    return Address{left, below};
}

// Crops to the bounding box of the non-hole cells and returns how many columns and rows were
// removed at the left and bottom.
Address Level::cropGrid() {
    int left = m_grid.width(), right = -1, bottom = m_grid.height(), top = -1;
    for (int x = 0; x < m_grid.width(); ++x)
        for (int y = 0; y < m_grid.height(); ++y) {
            if (m_grid.isHole(x, y)) continue;
            left = x < left ? x : left;
            right = x > right ? x : right;
            bottom = y < bottom ? y : bottom;
            top = y > top ? y : top;
        }
    if (right < 0) {
        // Nothing but holes: nothing is left.
        const Address removed{m_grid.width(), m_grid.height()};
        m_grid.resize(0, 0);
        return removed;
    }
    Grid cropped;
    cropped.resize(right - left + 1, top - bottom + 1);
    for (int x = 0; x < cropped.width(); ++x)
        for (int y = 0; y < cropped.height(); ++y) cropped.cell(x, y) = m_grid.cell(x + left, y + bottom);
    m_grid = cropped;
    // As in growGridToInclude, removing an odd number of bottom rows flips the row stagger.
    if (bottom % 2 == 1)
        m_board.setOffset(m_board.offset() == Board::ODD_ROWS_SHIFTED ? Board::EVEN_ROWS_SHIFTED : Board::ODD_ROWS_SHIFTED);
    return Address{left, bottom};
}

}  // namespace cascade
