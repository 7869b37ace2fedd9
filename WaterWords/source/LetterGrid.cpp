/*
 * Keeps the grid's tiles as owned pointers in one flat vector, column after column, and maps cells
 * to world points and back in offset hexagonal rows. Two bounded depth-first searches run over
 * neighbouring cells. Placement (insertWord, insertSubWordAt, both through placeFrom) draws start
 * tiles and directions at random and writes letters only once a whole path is found. findAllWords
 * walks every path from every cell and collects the list's words. Both searches set a tile's
 * visited mark while it lies on the current path and clear it as they back out.
 */
#include "WaterWords/source/LetterGrid.h"

#include "WaterWords/source/Tile.h"
#include "error/ErrorReport.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "string/WordList.h"

namespace waterWords {

namespace {

// Indexed by row parity because odd rows sit half a cell to the right: the diagonal neighbours of
// an even row lie at x-1 and x, those of an odd row at x and x+1.
constexpr int NEIGHBOUR_COUNT = 6;
// The offsets of the six neighbours: [row parity][direction] = (dx, dy).
constexpr int NEIGHBOUR_OFFSETS[2][NEIGHBOUR_COUNT][2] = {
    {{0, 1}, {1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}},   // even rows
    {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}},     // odd rows
};

// Equality of two zero-ended strings: the loop stops at the first difference or at the end of a,
// so "cat" against "cats" stops with *b == 's' and gives false.
bool sameText(const char16_t* a, const char16_t* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Each caller uses this only when its step budget reached zero, not when a search simply found
// nothing.
void warnStepsRanOut(const char* function, const char16_t* what) {
    error::warning(u"" __FILE__, __LINE__, function, String(u"the letter grid ") + what, false);
}

}  // namespace

// What findWordsFrom carries down its recursion: the letters so far (zero
// ended), the list, the result and the steps left.
struct LetterGrid::Search {
    const xstring::WordList& words;
    std::vector<String>& result;
    // One slot more than LONGEST_WORD, for the terminating zero.
    char16_t text[LONGEST_WORD + 1] = {};
    unsigned length = 0;
    // One budget for the whole findAllWords call, shared by every start cell, not renewed per
    // start.
    unsigned stepsLeft = SEARCH_STEPS;
};

// reset(0, 0) deletes every owned tile and leaves no cells.
LetterGrid::~LetterGrid() { reset(0, 0); }

// Tiles must be deleted before assign overwrites the pointers, or they would leak.
void LetterGrid::reset(std::uint32_t width, std::uint32_t height) {
    for (Tile* tile : m_tiles) delete tile;
    // Widened to size_t before multiplying, so the product of two 32-bit sizes is not taken in 32
    // bits.
    m_tiles.assign(static_cast<std::size_t>(width) * height, nullptr);
    m_size.set(width, height);
    m_tileCount = 0;
}

Tile* LetterGrid::addTile(const math::GridAddress& address) {
    if (!contains(address)) return nullptr;
    // A reference to the slot, so a new tile goes straight into the grid; with height 5, (2, 3) is
    // slot 2 x 5 + 3 = 13. A second call for the same cell returns the existing tile and does not
    // count it again.
    Tile*& cell = m_tiles[static_cast<std::size_t>(address.x) * m_size.y + address.y];
    if (!cell) {
        cell = new Tile();
        ++m_tileCount;
    }
    return cell;
}

Tile* LetterGrid::tileAt(const math::GridAddress& address) const {
    return contains(address) ? m_tiles[static_cast<std::size_t>(address.x) * m_size.y + address.y] : nullptr;
}

std::vector<math::GridAddress> LetterGrid::tileAddresses() const {
    std::vector<math::GridAddress> addresses;
    // m_tileCount is exactly the number of non-null cells, since only addTile fills a cell and
    // reset clears them all.
    addresses.reserve(m_tileCount);
    for (std::uint32_t x = 0; x < m_size.x; ++x)
        for (std::uint32_t y = 0; y < m_size.y; ++y)
            if (tileAt(x, y)) addresses.emplace_back(x, y);
    return addresses;
}

// ---- geometry --------------------------------------------------------------------------------------

math::Vector2D LetterGrid::cellPosition(const math::GridAddress& address) {
    // For (1, 1): spacing 1.4 and shift 0.5 give (1.4 x 1.5, 1.4 x 0.866) = (2.1, 1.2124).
    const float spacing = 2.0f * BUBBLE_RADIUS;
    const float shift = (address.y & 1) ? 0.5f : 0.0f;
    return math::Vector2D(spacing * (static_cast<float>(address.x) + shift),
                          spacing * ROW_PITCH * static_cast<float>(address.y));
}

bool LetterGrid::addressAt(const math::Vector2D& point, math::GridAddress& address) const {
    const float spacing = 2.0f * BUBBLE_RADIUS;
    float qx = point.x / spacing;
    const float qy = point.y / spacing;
    // The row must be found first, because whether the half-cell shift applies depends on its
    // parity. Tracing (2.1, 1.2124): qy / 0.866 = 1, an odd row, so qx = 1.5 - 0.5 and x = 1.
    const std::int32_t y = math::round(qy / ROW_PITCH);
    if (y & 1) qx -= 0.5f;
    const std::int32_t x = math::round(qx);
    // Widened to 64 bits so that the signed x and y compare correctly with the unsigned size.
    if (x < 0 || y < 0 || static_cast<std::int64_t>(x) >= m_size.x || static_cast<std::int64_t>(y) >= m_size.y)
        return false;
    address.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return true;
}

bool LetterGrid::neighbour(const math::GridAddress& address, int direction, math::GridAddress& result) const {
    if (direction < 0 || direction >= NEIGHBOUR_COUNT) return false;
    const int* offset = NEIGHBOUR_OFFSETS[address.y & 1][direction];
    // Widened so that x = 0 plus an offset of -1 gives -1, which the range check rejects, rather
    // than wrapping to a huge unsigned value.
    const std::int64_t x = static_cast<std::int64_t>(address.x) + offset[0];
    const std::int64_t y = static_cast<std::int64_t>(address.y) + offset[1];
    if (x < 0 || y < 0 || x >= m_size.x || y >= m_size.y) return false;
    result.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return true;
}

bool LetterGrid::isAdjacent(const math::GridAddress& a, const math::GridAddress& b) const {
    math::GridAddress next;
    for (int direction = 0; direction < NEIGHBOUR_COUNT; ++direction)
        if (neighbour(a, direction, next) && next == b) return true;
    return false;
}

// ---- placing a word ----------------------------------------------------------------------------------

bool LetterGrid::insertWord(const String& word, std::vector<math::GridAddress>& path, const Guard& guard) {
    // Cleared first so that every early false return leaves path empty.
    path.clear();
    // No path of the grid's tiles is long enough.
    if (word.numChars() == 0 || word.numChars() > m_tileCount) return false;
    std::vector<math::GridAddress> candidates = tileAddresses();
    // A single budget across every start tried, so the total work of one call is bounded.
    unsigned steps = PLACEMENT_STEPS;
    while (!candidates.empty() && steps > 0) {
        const std::size_t at = static_cast<std::size_t>(math::random()) % candidates.size();
        const math::GridAddress start = candidates[at];
        // Swap-remove: the chosen start moves out of the pool, so no start is tried twice and
        // removal costs O(1).
        candidates[at] = candidates.back();
        candidates.pop_back();
        path.clear();
        if (placeFrom(word, 0, start, path, guard, steps)) return true;
    }
    path.clear();
    if (steps == 0) warnStepsRanOut("waterWords::LetterGrid::insertWord", u"found no room for the word in time");
    return false;
}

bool LetterGrid::insertSubWordAt(const String& word, unsigned index, const math::GridAddress& address,
                                 std::vector<math::GridAddress>& path, const Guard& guard) {
    if (index >= word.numChars()) return false;
    unsigned steps = PLACEMENT_STEPS;
    if (placeFrom(word, index, address, path, guard, steps)) return true;
    if (steps == 0) warnStepsRanOut("waterWords::LetterGrid::insertSubWordAt", u"found no room for the word in time");
    return false;
}

bool LetterGrid::placeFrom(const String& word, unsigned index, const math::GridAddress& address,
                           std::vector<math::GridAddress>& path, const Guard& guard, unsigned& steps) {
    // Each cell tried costs one step, even a hole. Once the budget is zero, every pending call
    // returns false and the whole recursion unwinds.
    if (steps == 0) return false;
    --steps;
    Tile* tile = tileAt(address);
    // Rejects holes, guarded cells and tiles already on the current path, so no tile is used twice
    // in one word.
    if (!tile || (guard && guard(address)) || tile->isVisited()) return false;
    tile->setVisited(true);
    if (index + 1 == word.numChars()) {
        tile->setLetter(word.charAt(index));
        tile->setVisited(false);
        path.push_back(address);
        return true;
    }
    // A random first direction, then all six in turn, so each neighbour is still tried once.
    const int start = math::random() % NEIGHBOUR_COUNT;
    for (int i = 0; i < NEIGHBOUR_COUNT; ++i) {
        math::GridAddress next;
        if (!neighbour(address, (start + i) % NEIGHBOUR_COUNT, next)) continue;
        if (placeFrom(word, index + 1, next, path, guard, steps)) {
            // Letters are written on the way back from a whole path only.
            tile->setLetter(word.charAt(index));
            tile->setVisited(false);
            // The last letter is pushed first and each caller prepends, so for "cat" the path
            // grows t, then a t, then c a t: first letter first.
            path.insert(path.begin(), address);
            return true;
        }
    }
    // Clearing the mark on failure lets another branch pass through this tile.
    tile->setVisited(false);
    return false;
}

// ---- finding every word -------------------------------------------------------------------------------

void LetterGrid::findAllWords(const xstring::WordList& words, std::vector<String>& result) {
    Search search{words, result};
    for (std::uint32_t x = 0; x < m_size.x; ++x)
        for (std::uint32_t y = 0; y < m_size.y; ++y) findWordsFrom(math::GridAddress(x, y), search);
    if (search.stepsLeft == 0)
        warnStepsRanOut("waterWords::LetterGrid::findAllWords", u"search stopped before it had seen every path");
}

void LetterGrid::findWordsFrom(const math::GridAddress& address, Search& search) {
    Tile* tile = tileAt(address);
    // A step is spent only on a tile actually entered.
    if (!tile || tile->isVisited() || search.stepsLeft == 0) return;
    --search.stepsLeft;
    tile->setVisited(true);
    search.text[search.length++] = tile->letter();
    // Re-terminating keeps text zero-ended for find and sameText.
    search.text[search.length] = 0;

    unsigned first = 0, last = 0;
    // The words that begin with the text; the text itself, when it is a word,
    // sorts first among them.
    const bool isPrefix = search.words.find(search.text, first, last);
    // Counts only words of at least 3 letters, and only when the first word of the prefix range
    // equals the text itself.
    if (isPrefix && search.length >= 3 && sameText(search.words.word(first), search.text)) {
        bool known = false;
        // A linear scan that also covers words already in result before the call, so those are
        // never appended again.
        for (const String& earlier : search.result)
            if (earlier.numChars() == search.length && sameText(earlier.text(), search.text)) {
                known = true;
                break;
            }
        if (!known) search.result.emplace_back(search.text, search.length);
    }
    // Grows only while some word still starts with the text. Stopping at LONGEST_WORD letters
    // keeps the terminator within text's LONGEST_WORD + 1 slots.
    if (isPrefix && search.length < LONGEST_WORD) {
        for (int direction = 0; direction < NEIGHBOUR_COUNT; ++direction) {
            math::GridAddress next;
            if (neighbour(address, direction, next)) findWordsFrom(next, search);
        }
    }

    // Undoes this call's letter and mark so the caller's text and marks are as they were.
    search.text[--search.length] = 0;
    tile->setVisited(false);
}

}  // namespace waterWords
