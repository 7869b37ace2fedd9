// The letter grid: cell positions and addresses, neighbours in offset rows,
// placing words along free paths, and finding every word a grid spells.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "WaterWords/source/LetterGrid.h"
#include "WaterWords/source/Tile.h"
#include "math/Random.h"
#include "string/WordList.h"
#include "support/TestSupport.h"

namespace {

using math::GridAddress;
using waterWords::LetterGrid;
using waterWords::Tile;

// A grid of the rows (bottom row first): a letter is a tile, '.' a hole.
void fillGrid(LetterGrid& grid, const std::vector<std::string>& rows) {
    // The width is taken from the first row only and the height from the number of rows, so an
    // empty list resets to a 0 by 0 grid. Each character other than '.' then becomes a tile at
    // (column, row) carrying that character as its letter.
    grid.reset(static_cast<std::uint32_t>(rows.empty() ? 0 : rows[0].size()), static_cast<std::uint32_t>(rows.size()));
    for (std::uint32_t y = 0; y < rows.size(); ++y)
        for (std::uint32_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != '.') grid.addTile(GridAddress(x, y))->setLetter(static_cast<char16_t>(rows[y][x]));
}

// Snapshots every cell row by row, bottom row first, with '.' for a missing tile and '/' closing
// each row. For example, a 2 by 1 grid whose second cell is a hole gives "x./". Tests compare two
// snapshots to show that a failed insertion changed no letter.
std::string lettersOf(const LetterGrid& grid) {
    std::string letters;
    for (std::uint32_t y = 0; y < grid.height(); ++y) {
        for (std::uint32_t x = 0; x < grid.width(); ++x) {
            const Tile* tile = grid.tileAt(x, y);
            letters.push_back(tile ? static_cast<char>(tile->letter()) : '.');
        }
        letters.push_back('/');
    }
    return letters;
}

// True while any tile still carries the visited mark. The tests call this after insertWord and
// findAllWords to check that each search clears every mark it set, whether it succeeded or not.
bool anyVisited(const LetterGrid& grid) {
    for (const GridAddress& address : grid.tileAddresses())
        if (grid.tileAt(address)->isVisited()) return true;
    return false;
}

class LetterGridTest : public ::testing::Test {
protected:
    // A fixed seed makes insertWord's random choice of paths the same on every run, so a failure
    // can be repeated.
    void SetUp() override { math::seedRandom(11); }

    // A word list of the words, loaded from a compiled file.
    xstring::WordList& listOf(const std::vector<std::u16string>& words) {
        // The words are written as a compiled list into the temporary folder and loaded into the
        // fixture's own list. The returned reference stays valid for the whole test.
        waterwords_testing::writeWordList(folder.file("list.cmp"), words);
        list.load(string::fromUtf8(folder.file("list.cmp")));
        return list;
    }

    testing_support::TempDir folder;
    xstring::WordList list;
    LetterGrid grid;
};

TEST_F(LetterGridTest, EveryCellIsFoundAtItsOwnPositionAndNoCellOutsideTheGrid) {
    grid.reset(7, 8);
    for (std::uint32_t x = 0; x < 7; ++x)
        for (std::uint32_t y = 0; y < 8; ++y) {
            // The address starts at (99, 99) so that an address never written by addressAt cannot
            // pass as cell (0, 0).
            GridAddress found(99, 99);
            ASSERT_TRUE(grid.addressAt(LetterGrid::cellPosition(GridAddress(x, y)), found)) << x << " " << y;
            EXPECT_EQ(found, GridAddress(x, y));
        }
    // Cells are 1.4 apart along a row and 1.4 × 0.866 apart between rows. Odd rows are shifted
    // half a cell right, so cell (2, 1) lies at x = 1.4 × 2.5 = 3.5 and y = 1.4 × 0.866 ≈ 1.212.
    EXPECT_FLOAT_EQ(LetterGrid::cellPosition(GridAddress(2, 1)).x, 1.4f * 2.5f) << "odd rows lie half a cell right";
    EXPECT_FLOAT_EQ(LetterGrid::cellPosition(GridAddress(2, 1)).y, 1.4f * 0.866f);

    // The first two points lie just left of and just below cell (0, 0). The next two lie on the
    // right edge (7 × 1.4 = 9.8) and the top edge (8 × 1.212 ≈ 9.70) of the 7 by 8 grid. The last
    // two are far outside; addressAt must reject all of them and leave the address untouched.
    const math::Vector2D outside[] = {{-1.4f, 0.0f}, {0.0f, -1.3f}, {7.0f * 1.4f, 0.0f}, {0.0f, 8.0f * 1.4f * 0.866f},
                                      {-100.0f, -100.0f}, {1e9f, 1e9f}};
    for (const math::Vector2D& point : outside) {
        GridAddress found(99, 99);
        EXPECT_FALSE(grid.addressAt(point, found)) << point.x << " " << point.y;
        EXPECT_EQ(found, GridAddress(99, 99));
    }
}

TEST_F(LetterGridTest, NeighboursOfEvenAndOddRows) {
    grid.reset(7, 8);
    const struct {
        GridAddress cell;
        // Directions run clockwise from up. In even row 2, cell (3, 2) has up (3, 3), right (4,
        // 2), down (3, 1), down-left (2, 1), left (2, 2) and up-left (2, 3). Because odd rows sit
        // half a cell right, odd cell (3, 3) instead has up-right (4, 4), right (4, 3), down-right
        // (4, 2), down (3, 2), left (2, 3) and up (3, 4).
        std::vector<std::pair<int, int>> neighbours;   // directions 0 to 5; (-1, -1): outside
    } cases[] = {
        {{3, 2}, {{3, 3}, {4, 2}, {3, 1}, {2, 1}, {2, 2}, {2, 3}}},
        {{3, 3}, {{4, 4}, {4, 3}, {4, 2}, {3, 2}, {2, 3}, {3, 4}}},
        {{0, 0}, {{0, 1}, {1, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {{6, 7}, {{-1, -1}, {-1, -1}, {-1, -1}, {6, 6}, {5, 7}, {-1, -1}}},
    };
    for (const auto& c : cases)
        for (int direction = 0; direction < 6; ++direction) {
            GridAddress next(99, 99);
            const bool inside = grid.neighbour(c.cell, direction, next);
            // A negative x in the table marks a direction that leaves the grid; neighbour must
            // then return false. Corner (0, 0) keeps only up and right, and top-right corner (6,
            // 7) keeps only down and left.
            const auto [x, y] = c.neighbours[static_cast<std::size_t>(direction)];
            EXPECT_EQ(inside, x >= 0) << c.cell.x << " " << c.cell.y << " direction " << direction;
            if (inside) {
                EXPECT_EQ(next, GridAddress(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
            }
        }
    // The pairs the player chains upward.
    EXPECT_TRUE(grid.isAdjacent(GridAddress(3, 2), GridAddress(3, 3)));
    // isAdjacent agrees with the table. From even row 2 the upper cells are columns 2 and 3, never
    // 4. From odd row 3 they are columns 3 and 4, never 2. A cell is not adjacent to itself.
    EXPECT_TRUE(grid.isAdjacent(GridAddress(3, 2), GridAddress(2, 3)));
    EXPECT_FALSE(grid.isAdjacent(GridAddress(3, 2), GridAddress(4, 3)));
    EXPECT_TRUE(grid.isAdjacent(GridAddress(3, 3), GridAddress(3, 4)));
    EXPECT_TRUE(grid.isAdjacent(GridAddress(3, 3), GridAddress(4, 4)));
    EXPECT_FALSE(grid.isAdjacent(GridAddress(3, 3), GridAddress(2, 4)));
    EXPECT_FALSE(grid.isAdjacent(GridAddress(3, 3), GridAddress(3, 3)));
}

TEST_F(LetterGridTest, APlacedWordLiesAlongAdjacentFreeTiles) {
    fillGrid(grid, {"xxxx", "xxxx", "xxxx"});
    const std::set<std::pair<unsigned, unsigned>> seed = {{1, 1}, {2, 1}};
    // The guard returns true for the two guarded cells, and insertWord must route the word around
    // them. That leaves 12 − 2 = 10 free tiles for the five letters.
    const LetterGrid::Guard guard = [&](const GridAddress& a) { return seed.count({a.x, a.y}) > 0; };
    // Twenty rounds each overwrite the same grid along a freshly chosen path, so every path the
    // seeded random numbers pick is checked for adjacency, for using no tile twice and for
    // spelling the word.
    for (int round = 0; round < 20; ++round) {
        std::vector<GridAddress> path;
        ASSERT_TRUE(grid.insertWord(String(u"seals"), path, guard));
        ASSERT_EQ(path.size(), 5u);
        std::string spelled;
        for (std::size_t i = 0; i < path.size(); ++i) {
            spelled.push_back(static_cast<char>(grid.tileAt(path[i])->letter()));
            EXPECT_EQ(seed.count({path[i].x, path[i].y}), 0u) << "the guarded tiles are left alone";
            if (i > 0) {
                EXPECT_TRUE(grid.isAdjacent(path[i - 1], path[i]));
            }
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(path[i] == path[j]) << "a tile is used once";
        }
        EXPECT_EQ(spelled, "seals");
        EXPECT_FALSE(anyVisited(grid));
    }

    std::vector<GridAddress> rest;
    // Lays the word from letter index 2 onward ("als") starting at (0, 0), so three cells come
    // back. The first is the given start, and the last holds the word's final 's'.
    ASSERT_TRUE(grid.insertSubWordAt(String(u"seals"), 2, GridAddress(0, 0), rest));
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[0], GridAddress(0, 0));
    EXPECT_EQ(grid.tileAt(rest[2])->letter(), u's');
}

TEST_F(LetterGridTest, AWordWithoutRoomChangesNoLetter) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        const char16_t* word;
        bool stepsRunOut;
    } cases[] = {
        {"longer than the tiles", {"xx.x", "x.xx"}, u"seven", false},
        {"no path long enough between the holes", {"x.x.x", ".....", "x.x.x"}, u"sea", false},
        {"one tile too few in the largest group",
         {"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".......", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"},
         u"abcdefghijklmnopqrstuvwxyzabc",
         true},
        {"the empty word", {"xxx"}, u"", false},
    };
    for (const auto& c : cases) {
        fillGrid(grid, c.rows);
        const std::string before = lettersOf(grid);
        // The path starts with a stray cell so the test can see that a failed insertion empties it
        // rather than leaving old contents behind.
        std::vector<GridAddress> path = {GridAddress(5, 5)};
        testing_support::CaptureStream log;
        EXPECT_FALSE(grid.insertWord(String(c.word), path)) << c.name;
        const std::string said = log.text();
        EXPECT_TRUE(path.empty()) << c.name;
        EXPECT_EQ(lettersOf(grid), before) << c.name;
        EXPECT_FALSE(anyVisited(grid)) << c.name;
        // The expected warnings follow stepsRunOut. In the third case each group of four full rows
        // holds 28 tiles, while the word has 29 letters (the alphabet plus "abc"). The search
        // gives up on its step count there and warns. The other cases fail without a warning.
        EXPECT_EQ(said.find("WARNING") != std::string::npos, c.stepsRunOut) << c.name << "\n" << said;
    }
}

TEST_F(LetterGridTest, EveryWordTheGridSpellsIsFoundOnceAsAWalkOfAllPathsFindsIt) {
    // A small grid with holes, and words that paths of it do and do not spell.
    fillGrid(grid, {"seat", "a.ns", "tse.", "eans"});
    const std::vector<std::u16string> words = {u"as",   u"at",    u"sea",   u"seas",  u"seat",  u"seats", u"eat",
                                               u"eats", u"tea",   u"teas",  u"tease", u"ant",   u"ants",  u"nest",
                                               u"nets", u"sane",  u"sent",  u"ease",  u"east",  u"zebra", u"tan",
                                               u"sat",  u"state", u"taste", u"net",   u"ten",   u"tens",  u"sant"};
    xstring::WordList& known = listOf(words);
    std::vector<String> found;
    grid.findAllWords(known, found);
    EXPECT_FALSE(anyVisited(grid));

    std::set<std::u16string> listed(words.begin(), words.end());
    std::set<std::u16string> walked;
    std::vector<bool> used(grid.width() * grid.height(), false);
    std::u16string text;
    // A brute-force reference that depth-first walks every simple path from a tile, up to 20
    // letters. The used flags, indexed x × height + y, keep a tile from appearing twice on one
    // path. Every listed word of at least three letters met along the way is recorded.
    const std::function<void(const GridAddress&)> walk = [&](const GridAddress& at) {
        const Tile* tile = grid.tileAt(at);
        const std::size_t slot = at.x * grid.height() + at.y;
        if (!tile || used[slot]) return;
        used[slot] = true;
        text.push_back(tile->letter());
        if (text.size() >= 3 && listed.count(text)) walked.insert(text);
        for (int direction = 0; direction < 6; ++direction) {
            GridAddress next;
            if (text.size() < 20 && grid.neighbour(at, direction, next)) walk(next);
        }
        text.pop_back();
        used[slot] = false;
    };
    for (const GridAddress& start : grid.tileAddresses()) walk(start);

    std::set<std::u16string> reported;
    for (const String& word : found) {
        // insert returns false in its second member when the word was already in the set, which
        // catches a word reported twice.
        EXPECT_TRUE(reported.insert(std::u16string(word.text())).second) << word.toUtf8() << " reported twice";
        EXPECT_GE(word.numChars(), 3u) << word.toUtf8();
    }
    // The grid search must report exactly the words the exhaustive walk found, no more and no
    // fewer.
    EXPECT_EQ(reported, walked);
    EXPECT_GT(walked.size(), 5u) << "the grid spells a few of the words";
    EXPECT_EQ(reported.count(u"as"), 0u) << "two letters are no word of the game";

    // A second search keeps what the result holds and adds nothing twice.
    const std::size_t count = found.size();
    // The second search starts from the result already filled; the count must stay the same, so
    // earlier entries are kept and no word is added again.
    grid.findAllWords(known, found);
    EXPECT_EQ(found.size(), count);
}

TEST_F(LetterGridTest, ASearchOfEndlesslyManyPathsStopsWithAWarning) {
    // An 7 by 8 grid of only 'a', with every run of 3 to 20 'a's listed, has far too many paths to
    // walk. The search must stop with a warning, still report words and leave no tile marked
    // visited.
    fillGrid(grid, {"aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa"});
    std::vector<std::u16string> runs;
    for (unsigned length = 3; length <= 20; ++length) runs.push_back(std::u16string(length, u'a'));
    xstring::WordList& known = listOf(runs);
    std::vector<String> found;
    testing_support::CaptureStream log;
    grid.findAllWords(known, found);
    EXPECT_NE(log.text().find("WARNING"), std::string::npos);
    EXPECT_FALSE(anyVisited(grid));
    EXPECT_FALSE(found.empty());
}

}  // namespace
