#pragma once
// waterWords::LetterGrid: the word level's grid of letter bubbles and the
// word paths on it. The grid is a rectangle of cells in offset hexagonal
// rows (odd rows shifted right by half a cell); a cell holds a tile
// (waterWords::Tile) or is a hole. A word is a path of adjacent tiles that
// visits no tile twice.
//
// Geometry, in 2D world units of the engine's view: bubbles of radius 0.7,
// cells twice that apart, rows 0.866 of that apart, row 0 at the bottom:
// cellPosition(x, y) = (1.4 (x + h), 1.4 x 0.866 y), h = 0.5 on odd rows.
// The six neighbours of a cell, by direction 0 to 5, are (even row / odd row):
// (0,+1)/(+1,+1), (+1,0)/(+1,0), (0,-1)/(+1,-1), (-1,-1)/(0,-1), (-1,0)/(-1,0),
// (-1,+1)/(0,+1); a neighbour counts inside the grid whether or not a tile
// stands there.
//
// The two path searches use each tile's visited mark as scratch; it is false
// on every tile whenever neither runs. Both are bounded: a placement gives up
// after PLACEMENT_STEPS cells tried, a search stops after SEARCH_STEPS cells
// visited (one warning each time), so no grid or word list can make them run
// for long.

#include <cstdint>
#include <functional>
#include <vector>

#include "math/GridAddress.h"
#include "math/Vector2D.h"
#include "string/XString.h"

namespace xstring {
class WordList;
}

namespace waterWords {

class Tile;

class LetterGrid {
public:
    static constexpr float BUBBLE_RADIUS = 0.7f;
    static constexpr float ROW_PITCH = 0.866f;
    // The longest word a path search traces (and the longest selection).
    static constexpr unsigned LONGEST_WORD = 20;
    static constexpr unsigned PLACEMENT_STEPS = 200000;
    static constexpr unsigned SEARCH_STEPS = 500000;

    // Whether the placement must leave the cell's tile alone (the tutorial's seed word).
    using Guard = std::function<bool(const math::GridAddress&)>;

    LetterGrid() = default;
    ~LetterGrid();
    LetterGrid(const LetterGrid&) = delete;
    LetterGrid& operator=(const LetterGrid&) = delete;

    // Deletes the tiles; then width x height holes.
    void reset(std::uint32_t width, std::uint32_t height);
    // Puts a new tile (the grid owns it) in the cell; nothing outside the grid.
    Tile* addTile(const math::GridAddress& address);

    const math::GridAddress& size() const { return m_size; }
    std::uint32_t width() const { return m_size.x; }
    std::uint32_t height() const { return m_size.y; }
    bool contains(const math::GridAddress& address) const { return address.x < m_size.x && address.y < m_size.y; }
    // Null for a hole or a cell outside the grid.
    Tile* tileAt(const math::GridAddress& address) const;
    Tile* tileAt(std::uint32_t x, std::uint32_t y) const { return tileAt(math::GridAddress(x, y)); }
    bool hasTile(const math::GridAddress& address) const { return tileAt(address) != nullptr; }
    unsigned tileCount() const { return m_tileCount; }
    // The addresses of the tiles, x outer and y inner.
    std::vector<math::GridAddress> tileAddresses() const;

    // ---- geometry --------------------------------------------------------------------------------
    static math::Vector2D cellPosition(const math::GridAddress& address);
    // The cell whose centre is nearest the point (rows first); false when that
    // cell lies outside the grid.
    bool addressAt(const math::Vector2D& point, math::GridAddress& address) const;
    // The neighbour in the direction (0 to 5); false when it lies outside the grid.
    bool neighbour(const math::GridAddress& address, int direction, math::GridAddress& result) const;
    // One is a neighbour of the other.
    bool isAdjacent(const math::GridAddress& a, const math::GridAddress& b) const;

    // ---- paths -----------------------------------------------------------------------------------
    // Lays the word from a start tile drawn at random (each tried once), along
    // adjacent tiles in random directions; `path` gets the addresses, first
    // letter first. False (every letter as it was) when no start works.
    bool insertWord(const String& word, std::vector<math::GridAddress>& path, const Guard& guard = Guard());
    // Lays the word from letter `index` on, starting at the address.
    bool insertSubWordAt(const String& word, unsigned index, const math::GridAddress& address,
                         std::vector<math::GridAddress>& path, const Guard& guard = Guard());
    // Appends to `result` every word of the list of 3 to LONGEST_WORD letters
    // that a path of tiles spells and that `result` does not hold yet, in the
    // order first found.
    void findAllWords(const xstring::WordList& words, std::vector<String>& result);

private:
    // The recursion of insertSubWordAt; false once the steps run out.
    bool placeFrom(const String& word, unsigned index, const math::GridAddress& address,
                   std::vector<math::GridAddress>& path, const Guard& guard, unsigned& steps);
    struct Search;
    void findWordsFrom(const math::GridAddress& address, Search& search);

    math::GridAddress m_size;
    // Column after column: the tile of (x, y) is m_tiles[x * height + y].
    std::vector<Tile*> m_tiles;
    unsigned m_tileCount = 0;
};

}  // namespace waterWords
