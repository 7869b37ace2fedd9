// The special fish's behaviours on the grid: what each takes, where it stops,
// chains, the preview's marks, the dimmed board and the blocked hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Special.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Level;

// The letters of the grid pictures: species digits, then the specials.
constexpr char SPECIAL_LETTERS[] = "PCRVS";   // puffer, crown, row, column, shuffle

int typeOfLetter(char letter) {
    if (letter >= '0' && letter <= '7') return letter - '0';
    for (int i = 0; i < 5; ++i)
        if (SPECIAL_LETTERS[i] == letter) return fishSwap::FISH_PUFFER + i;
    return fishSwap::FISH_NONE;
}

char letterOfType(int type) {
    if (fishSwap::isSpeciesType(type)) return static_cast<char>('0' + type);
    if (fishSwap::isSpecialType(type)) return SPECIAL_LETTERS[type - fishSwap::FISH_PUFFER];
    return '?';
}

class SpecialsTest : public SwapLevelTest {
protected:
    // Rooms of the widths given side by side over a grid of the height; the
    // cells listed ("x y") have no slot, those flagged ("x y 4") are caged.
    Level& level(unsigned height, const std::vector<unsigned>& roomWidths, const std::vector<std::string>& holes = {},
                 const std::vector<std::string>& flagged = {}) {
        unsigned width = 0;
        std::string rooms = "[ ";
        for (unsigned w : roomWidths) {
            rooms += "( cameraPosition: [ " + std::to_string(width * 64 + 64) + " 46 600 ] firstColumn: " +
                     std::to_string(width) + " ) ";
            width += w;
        }
        rooms += "]";
        std::string entries = "[ ";
        for (unsigned x = 0; x < width; ++x) {
            for (unsigned y = 0; y < height; ++y) {
                const std::string cell = std::to_string(x) + " " + std::to_string(y);
                bool hole = false;
                for (const std::string& h : holes) hole = hole || h == cell;
                if (!hole) entries += "[ " + cell + " 0 ] ";
            }
        }
        for (const std::string& f : flagged) entries += "[ " + f + " ] ";
        entries += "]";
        return readLevel("( size: [ " + std::to_string(width) + " " + std::to_string(height) +
                         " ] specialsPerHundred: 0 genericWeights: ( species0: 1 ) rooms: " + rooms + " grid: " + entries +
                         " )");
    }
    // Each cell's fish of the picture (rows from the top; digits species,
    // letters specials, anything else none); the level plays.
    void picture(const std::vector<std::string>& rows) {
        const unsigned height = static_cast<unsigned>(rows.size());
        for (unsigned r = 0; r < height; ++r)
            for (unsigned x = 0; x < rows[r].size(); ++x)
                if (const int type = typeOfLetter(rows[r][x]); type != fishSwap::FISH_NONE)
                    swap().placeFish(GridAddress(x, height - 1 - r), type);
        swap().setState(Level::PLAYING);
    }
    // The grid as a picture: '.' a slot whose fish is gone (or leaving in a
    // school), ' ' no slot.
    std::vector<std::string> grid() {
        std::vector<std::string> rows;
        Grid& g = *swap().grid();
        for (unsigned y = g.height(); y-- > 0;) {
            std::string row;
            for (unsigned x = 0; x < g.width(); ++x) {
                const Slot* slot = g.slot(GridAddress(x, y));
                const Fish* fish = slot ? slot->fish() : nullptr;
                row += !slot ? ' ' : (!fish || fish->school()) ? '.' : letterOfType(fish->type());
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The slots the preview marks ('x'), as a picture.
    std::vector<std::string> marks() {
        std::vector<std::string> rows;
        Grid& g = *swap().grid();
        for (unsigned y = g.height(); y-- > 0;) {
            std::string row;
            for (unsigned x = 0; x < g.width(); ++x) {
                const Slot* slot = g.slot(GridAddress(x, y));
                row += !slot ? ' ' : slot->isMarked() ? 'x' : '-';
            }
            rows.push_back(row);
        }
        return rows;
    }
    void clearMarks() {
        Grid& g = *swap().grid();
        for (unsigned x = 0; x < g.width(); ++x)
            for (unsigned y = 0; y < g.height(); ++y)
                if (Slot* slot = g.slotAt(x, y)) slot->setMarked(false);
    }
    // The preview of a special of the type at the cell.
    std::vector<std::string> preview(int type, unsigned x, unsigned y) {
        clearMarks();
        std::unique_ptr<fishSwap::Special> made(fishSwap::createSpecial(swap(), type, GridAddress(x, y)));
        EXPECT_TRUE(made);
        if (made) made->highlightTargets();
        return marks();
    }
    // A special of the type goes off at the cell (as a drop does); the level's
    // newest special.
    fishSwap::Special& drop(int type, unsigned x, unsigned y) {
        swap().addSpecial(fishSwap::createSpecial(swap(), type, GridAddress(x, y)));
        return *swap().specials().back();
    }
    // The special alone runs, the grid standing still, until it finishes
    // (at most the count); the updates it took.
    static unsigned runAlone(fishSwap::Special& special, unsigned limit = 200) {
        unsigned count = 0;
        while (!special.isFinished() && count < limit) {
            special.update(STEP);
            ++count;
        }
        return count;
    }
};

TEST_F(SpecialsTest, TheMakerKnowsTheFiveSpecialsAndNothingElse) {
    level(3, {3});
    for (int type = -1; type <= fishSwap::FISH_NONE + 1; ++type) {
        std::unique_ptr<fishSwap::Special> made(fishSwap::createSpecial(swap(), type, GridAddress(1, 1)));
        EXPECT_EQ(made != nullptr, fishSwap::isSpecialType(type)) << type;
    }
}

// The hand's preview makes a behaviour every frame it hovers: those leave no
// school behind in the level's fish set (they would never finish).
TEST_F(SpecialsTest, PreviewsLeaveNoSchoolsBehind) {
    level(3, {3});
    picture({"111", "101", "111"});
    for (int type = fishSwap::FISH_PUFFER; type <= fishSwap::FISH_SHUFFLE; ++type)
        for (int frame = 0; frame < 50; ++frame) preview(type, 1, 1);
    EXPECT_EQ(swap().fishSet().schoolCount(), 0u);
    drop(fishSwap::FISH_CROWN, 1, 1);
    EXPECT_EQ(swap().fishSet().schoolCount(), 1u) << "an activated behaviour has its school";
}

TEST_F(SpecialsTest, ACrownAloneOfItsSpeciesTakesItsOwnFishAndFinishesOnceItsSquareLeftTheRoom) {
    level(3, {3, 3});
    picture({"111110", "101111", "111111"});
    fishSwap::Special& crown = drop(fishSwap::FISH_CROWN, 1, 1);
    EXPECT_EQ(grid(), (std::vector<std::string>{"111110", "1.1111", "111111"}));
    EXPECT_TRUE(swap().grid()->slotAt(1, 1)->fish()->isCrowned());
    EXPECT_FALSE(crown.isFinished());
    // Radius 1 on the first update, radius 2 (leaving the 3 by 3 room on all
    // sides) crownStepDelay later: four more steps of 0.033 s.
    EXPECT_EQ(runAlone(crown), 5u);
    EXPECT_EQ(grid(), (std::vector<std::string>{"111110", "1.1111", "111111"})) << "the 0 of the next room stays";
}

TEST_F(SpecialsTest, ACrownTakesItsSpeciesRingByRingAndCagesOnlyWhenAllowed) {
    for (bool breaks : {false, true}) {
        SCOPED_TRACE(breaks ? "crownBreaksCages" : "cages hold");
        fishSwap::options().crownBreaksCages = breaks;
        level(5, {5}, {}, {"4 4 4"});
        picture({"22220", "22222", "22022", "22222", "02220"});
        EXPECT_EQ(preview(fishSwap::FISH_CROWN, 2, 2),
                  (std::vector<std::string>{"-----", "-----", "--x--", "-----", "x---x"}))
            << "the caged 0 is never marked";
        fishSwap::Special& crown = drop(fishSwap::FISH_CROWN, 2, 2);
        EXPECT_EQ(grid()[2], "22.22");
        crown.update(STEP);
        EXPECT_EQ(grid()[4], "02220") << "radius 1 reaches none";
        runAlone(crown);
        EXPECT_EQ(grid(), (std::vector<std::string>{breaks ? "2222." : "22220", "22222", "22.22", "22222", ".222."}));
    }
}

TEST_F(SpecialsTest, ARowBombStopsAtAWallOnlyWhenWallsBlockSpecials) {
    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "walls block" : "walls let through");
        fishSwap::options().wallsBlockSpecials = blocks;
        level(3, {7}, {"1 1"});
        picture({"3333333", "3 33333", "3333333"});
        const std::vector<std::string> marked = preview(fishSwap::FISH_BOMB_ROW, 3, 1);
        EXPECT_EQ(marked[1], blocks ? "- xxxxx" : "x xxxxx");
        fishSwap::Special& bomb = drop(fishSwap::FISH_BOMB_ROW, 3, 1);
        runAlone(bomb);
        EXPECT_TRUE(bomb.isFinished());
        EXPECT_EQ(grid()[1], blocks ? "3 ....." : ". .....");
        EXPECT_EQ(grid()[0], "3333333");
        EXPECT_EQ(grid()[2], "3333333");
    }
}

TEST_F(SpecialsTest, AColumnBombStaysInItsColumnAndCagesHoldItsFish) {
    level(4, {3}, {}, {"1 3 4"});
    picture({"444", "444", "444", "444"});
    fishSwap::Special& bomb = drop(fishSwap::FISH_BOMB_COLUMN, 1, 1);
    // Distance 1 on the first update, 2 and 3 each bombStepDelay (four steps) later.
    EXPECT_EQ(runAlone(bomb), 9u) << "distances 1 and 2 take fish, 3 finds the grid's end both ways";
    EXPECT_EQ(grid(), (std::vector<std::string>{"444", "4.4", "4.4", "4.4"}));
}

TEST_F(SpecialsTest, BombsAndPuffersSetOffReadySpecialsButNeverACrown) {
    struct Case {
        const char* what;
        int type;
        std::vector<std::string> before, after;
        std::size_t specials;   // made in all
    };
    const Case cases[] = {
        {"a bomb sets off a column bomb", fishSwap::FISH_BOMB_ROW, {"11111", "111V1", "11111"}, {"111.1", ".....", "111.1"}, 2},
        {"a bomb passes a crown", fishSwap::FISH_BOMB_ROW, {"11111", "111C1", "11111"}, {"11111", "...C.", "11111"}, 1},
        {"a puffer sets off a row bomb", fishSwap::FISH_PUFFER, {"1111111", "1111R11", "1111111"},
         {".....11", ".......", ".....11"}, 2},
        {"a puffer leaves a crown", fishSwap::FISH_PUFFER, {"11111", "11C11", "11111"}, {".....", "..C..", "....."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level(3, {static_cast<unsigned>(c.before[0].size())});
        picture(c.before);
        fishSwap::Special& first = drop(c.type, c.type == fishSwap::FISH_PUFFER ? 2 : 0, 1);
        runAlone(first);
        // Any special set off runs to its end too (the level deletes none meanwhile).
        for (std::size_t i = 0; i < swap().specials().size(); ++i) runAlone(*swap().specials()[i]);
        std::vector<std::string> after = grid();
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(swap().specials().size(), c.specials);
    }
}

TEST_F(SpecialsTest, APufferInACornerHitsOnlyCellsInsideTheGrid) {
    level(4, {4});
    picture({"5555", "5555", "5555", "5555"});
    EXPECT_EQ(preview(fishSwap::FISH_PUFFER, 0, 0), (std::vector<std::string>{"----", "xxx-", "xxx-", "xxx-"}));
    fishSwap::Special& puffer = drop(fishSwap::FISH_PUFFER, 0, 0);
    EXPECT_EQ(grid(), (std::vector<std::string>{"5555", "...5", "...5", "...5"}));
    for (unsigned x = 0; x < 3; ++x)
        for (unsigned y = 0; y < 3; ++y) {
            const Slot* slot = swap().grid()->slotAt(x, y);
            EXPECT_TRUE(!slot->fish() || slot->fish()->state() == Fish::PUSHED) << x << " " << y;
        }
    (void)puffer;
}

TEST_F(SpecialsTest, APufferHoldsTheHandForItsFirstSecondOnlyAndRisesAway) {
    level(3, {3});
    picture({"666", "666", "666"});
    auto& puffer = static_cast<fishSwap::SpecialPuffer&>(drop(fishSwap::FISH_PUFFER, 1, 1));
    const float startY = puffer.position().y;
    unsigned blocked = 0;
    for (unsigned i = 0; i < 40; ++i) {
        if (puffer.blocksInput()) ++blocked;
        puffer.update(0.05f);
    }
    EXPECT_EQ(blocked, 20u) << "1 s of 0.05 s steps";
    EXPECT_GT(puffer.position().y, startY);
    EXPECT_FALSE(puffer.isFinished());
    EXPECT_EQ(runAlone(puffer), 61u) << "done after 4 s";
}

TEST_F(SpecialsTest, AShuffleLeavesCagedFishAndSortsTheRestBySpeciesInReadingOrder) {
    level(3, {3, 2}, {}, {"1 1 4"});
    // Rows from the top; reading order starts at the bottom row.
    picture({"31277", "20077", "12177"});
    EXPECT_EQ(preview(fishSwap::FISH_SHUFFLE, 0, 0), (std::vector<std::string>{"xxx--", "x-x--", "xxx--"}));
    fishSwap::Special& shuffle = drop(fishSwap::FISH_SHUFFLE, 0, 0);
    EXPECT_EQ(grid()[1], "20077") << "nothing before half a second";
    runAlone(shuffle);
    // Bottom row 1 2 1, then 2 (caged 0) 0, then 3 1 2: 0 1 1 | 1 . 2 | 2 2 3.
    EXPECT_EQ(grid(), (std::vector<std::string>{"22377", "10277", "01177"}));
    EXPECT_EQ(swap().grid()->slotAt(1, 1)->fish()->type(), 0) << "the caged fish stays";
}

TEST_F(SpecialsTest, WhileACrownOrBombRunsTheBoardDimsAndArrivingFishStartDim) {
    for (int type : {fishSwap::FISH_CROWN, fishSwap::FISH_BOMB_ROW, fishSwap::FISH_SHUFFLE}) {
        SCOPED_TRACE(type);
        level(3, {3});
        picture({"111", "101", "111"});
        fishSwap::Special& special = drop(type, 1, 1);
        const bool dims = type != fishSwap::FISH_SHUFFLE;
        EXPECT_EQ(special.dimsBoard(), dims);
        EXPECT_EQ(swap().specialDimsBoard(), dims);
        EXPECT_FALSE(swap().canInteract());
        Fish* arriving = swap().createRandomFish();
        ASSERT_TRUE(arriving);
        EXPECT_FLOAT_EQ(arriving->brightness(), dims ? fishSwap::options().darkLight : 1.0f);
        // An idle fish of the board fades toward darkLight.
        Fish* idle = swap().grid()->slotAt(0, 0)->fish();
        for (int i = 0; i < 30; ++i) idle->update(STEP);
        EXPECT_FLOAT_EQ(idle->brightness(), dims ? fishSwap::options().darkLight : 1.0f);
    }
}

}  // namespace
