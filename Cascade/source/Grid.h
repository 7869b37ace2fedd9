#pragma once
// The level's cell grid, which the board consults: for every cell a flags
// byte, a highlight, the initial pickup kind of the piece placed there and six
// border flags (one per board direction). Columns x from 0, rows y from 0 at
// the bottom; a cell outside the grid reads as a hole.

#include <cstdint>
#include <vector>

namespace cascade {

// A cell address; (-1, -1) is none.
struct Address {
    int x = -1;
    int y = -1;

    bool isNone() const { return x < 0 || y < 0; }
    bool operator==(const Address& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Address& other) const { return !(*this == other); }
};

// Bits of a cell's flags.
constexpr std::uint8_t CELL_SOURCE = 1;           // new pieces enter the board here
constexpr std::uint8_t CELL_HOLE = 2;             // no cell: always empty, never drawn
constexpr std::uint8_t CELL_FREEZE_SLOT = 4;      // freezes a level each turn; starts fully frozen
constexpr std::uint8_t CELL_STARTS_ENCASED = 16;  // the first piece is encased
constexpr std::uint8_t CELL_STARTS_EMPTY = 32;    // the cell starts without a piece

struct GridCell {
    std::uint8_t flags = 0;
    float highlight = 0.0f;   // 1 where a match was made, fading to 0
    int initialPickupKind = 0;
    bool borders[6] = {false, false, false, false, false, false};
};

class Grid {
public:
    // Every cell 0 at the new size (a negative size counts as 0).
    void resize(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The cell; the address must lie inside the grid.
    GridCell& cell(int x, int y) { return m_cells[index(x, y)]; }
    const GridCell& cell(int x, int y) const { return m_cells[index(x, y)]; }

    // The flags; a hole outside the grid.
    std::uint8_t flags(int x, int y) const { return contains(x, y) ? cell(x, y).flags : CELL_HOLE; }
    bool isHole(int x, int y) const { return (flags(x, y) & CELL_HOLE) != 0; }
    bool isSource(int x, int y) const { return (flags(x, y) & CELL_SOURCE) != 0; }
    bool isFreezeSlot(int x, int y) const { return (flags(x, y) & CELL_FREEZE_SLOT) != 0; }
    // A hole drawn as a block of ice (hole and freeze slot together).
    bool isIceBlockSquare(int x, int y) const {
        return (flags(x, y) & (CELL_HOLE | CELL_FREEZE_SLOT)) == (CELL_HOLE | CELL_FREEZE_SLOT);
    }

    // Every highlight falls by the amount, not below 0.
    void fadeHighlights(float amount);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<GridCell> m_cells;
};

}  // namespace cascade
