// The swap level's grid: reading its slots, the flow of fish (the pull from
// the left, the diagonal fill, feeders), locks and glow, settling, finding
// cells under a point, the frame of border pieces and the glass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/BorderPiece.h"
#include "FishSwap/source/MatchSet.h"
#include "mesh/IndexList.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "support/TestSupport.h"

namespace {

using namespace fishswap_testing;

// Fixture for the grid tests; each test builds its own grid and steps fish and grid together.
class GridTest : public FishSwapTest {
protected:
    void SetUp() override {
        FishSwapTest::SetUp();
        // The glass mesh is expected to use this texture.
        glassTexture = addTexture(u"tileGlass", 16);
    }
    // The slot at (x, y), reporting the address as a failure when the cell has no slot.
    Slot& at(unsigned x, unsigned y) {
        Slot* slot = grid->slot(GridAddress(x, y));
        EXPECT_NE(slot, nullptr) << x << " " << y;
        return *slot;
    }
    // Each step updates the fish before the grid, so moving fish advance before the grid looks for
    // gaps.
    void run(unsigned updates) {
        for (unsigned i = 0; i < updates; ++i) {
            fish->update(STEP);
            grid->update(STEP);
        }
    }
    // Whether each slot of the row holds a fish, as a text ("F.F").
    std::string row(unsigned y) {
        std::string text;
        for (unsigned x = 0; x < grid->width(); ++x) {
            const Slot* slot = grid->slot(GridAddress(x, y));
            text += !slot ? ' ' : slot->fish() ? 'F' : '.';
        }
        return text;
    }

    // A grid of the rows, the top row first: '.' an empty slot, 'F' a slot
    // with an idle fish, 'C' a caged slot with one, ' ' no slot. No slot feeds.
    void makeRows(const std::vector<std::string>& picture) {
        // Each picture row r becomes y = height - 1 - r; for two rows the first row is y 1 and the
        // second y 0.
        std::string entries = "[ ";
        const unsigned height = static_cast<unsigned>(picture.size());
        for (unsigned r = 0; r < height; ++r)
            for (unsigned x = 0; x < picture[r].size(); ++x)
                if (picture[r][x] != ' ')
                    entries += "[ " + std::to_string(x) + " " + std::to_string(height - 1 - r) + " " +
                               (picture[r][x] == 'C' ? "4" : "0") + " ] ";
        // The width comes from the first row, so every row should be as long as it.
        makeGrid(static_cast<unsigned>(picture[0].size()), height, entries + "]");
        // The room starts at column 100, off the grid, so neither a feeder nor the room's first
        // column gets new fish.
        level.first = 100;
        level.last = 100;
        for (unsigned r = 0; r < height; ++r)
            for (unsigned x = 0; x < picture[r].size(); ++x)
                if (picture[r][x] == 'F' || picture[r][x] == 'C') placeFish(1, GridAddress(x, height - 1 - r));
    }
    // The rows as makeRows takes them, cages shown as 'C' whether full or not.
    std::vector<std::string> rows() {
        std::vector<std::string> picture;
        // Counts y down from height - 1 to 0 so the top row comes first; testing y-- > 0 stops
        // after 0 without wrapping the unsigned value.
        for (unsigned y = grid->height(); y-- > 0;) {
            std::string line = row(y);
            for (unsigned x = 0; x < grid->width(); ++x)
                if (const Slot* slot = grid->slot(GridAddress(x, y)); slot && slot->isCaged()) line[x] = 'C';
            picture.push_back(line);
        }
        return picture;
    }

    Texture* glassTexture = nullptr;
};

// The flags are bits: 1 feeder, 4 caged, 8 sand dollar, and 15 all three. Entries outside the 3 by
// 2 grid are dropped, [2 1 1] replaces the earlier [2 1 4], and the three malformed entries are
// reported together.
TEST_F(GridTest, ReadingMakesSlotsInsideTheGridWithTheirFlagsALaterEntryWinning) {
    testing_support::CaptureStream log;
    makeGrid(3, 2, "[ [ 0 0 1 ] [ 1 0 4 ] [ 2 0 8 ] [ 0 1 15 ] [ 1 1 2 ] [ 3 0 0 ] [ 0 2 0 ] [ -1 0 0 ] "
                   "[ 2 1 4 ] [ 2 1 1 ] [ 1 ] 'x' [ 1 1 'two' ] ]");
    EXPECT_NE(log.text().find("3 entries are no [x y flags]"), std::string::npos);
    struct Case {
        unsigned x, y;
        bool feeder, caged, sandDollar;
    };
    const Case cases[] = {{0, 0, true, false, false}, {1, 0, false, true, false}, {2, 0, false, false, true},
                          {0, 1, true, true, true},   {1, 1, false, false, false}, {2, 1, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        const Slot& slot = at(c.x, c.y);
        EXPECT_EQ(slot.isFeeder(), c.feeder);
        EXPECT_EQ(slot.isCaged(), c.caged);
        EXPECT_EQ(slot.hasSandDollar(), c.sandDollar);
        EXPECT_EQ(slot.position(), grid->cellPosition(c.x, c.y));
    }
    EXPECT_FALSE(grid->isValidCell(3, 0));
    EXPECT_FALSE(grid->isValidCell(0, 2));
    EXPECT_FALSE(grid->isValidCell(-1, 0));
    // Cells are 64 wide and 46 high from the origin: 2 x 64 = 128 and 1 x 46 = 46.
    EXPECT_EQ(grid->cellPosition(2, 1), Vector3D(128, 46, 0));
}

// A side past MAX_SIDE is cut to it with a message, here 128, so column 127 is the last valid one;
// a dictionary where an array belongs gives a grid with no slots.
TEST_F(GridTest, AGridLargerThanTheLimitIsCutAndAGridOfAnotherTypeHasNoSlots) {
    testing_support::CaptureStream log;
    Grid& cut = makeGrid(100000, 3, "[ [ 127 0 0 ] [ 128 0 0 ] ]");
    EXPECT_EQ(cut.width(), Grid::MAX_SIDE);
    EXPECT_TRUE(cut.isValidCell(127, 0));
    EXPECT_FALSE(cut.isValidCell(128, 0));
    Grid& wrong = makeGrid(2, 2, "( x: 1 )");
    EXPECT_FALSE(wrong.isValidCell(0, 0));
    const std::string text = log.text();
    EXPECT_NE(text.find("cut to 128"), std::string::npos);
    EXPECT_NE(text.find("should be type 'array'"), std::string::npos);
}

// One grid update moves the nearest fish left of the gap at column 3, skipping the empty slot 2,
// and the first fish follows into the slot the second one left.
TEST_F(GridTest, GapsPullTheNearestFishFromTheLeftPastEmptySlots) {
    makeGrid(4, 1, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] [ 3 0 0 ] ]");
    // The room starts past the grid's four columns.
    level.first = 5;   // no slot feeds
    level.last = 5;
    Fish* first = placeFish(0, GridAddress(0, 0));
    Fish* second = placeFish(1, GridAddress(1, 0));
    grid->update(STEP);
    EXPECT_EQ(at(3, 0).fish(), second);
    EXPECT_EQ(second->state(), Fish::MOVING_IN);
    EXPECT_EQ(second->home(), at(3, 0).position());
    EXPECT_EQ(at(2, 0).fish(), first) << "the slot the second fish left is open at once";
    EXPECT_EQ(row(0), "..FF");
    // Thirty steps are enough for the first fish to reach its slot and become idle.
    run(30);
    EXPECT_EQ(first->state(), Fish::IDLE);
    EXPECT_EQ(first->position(), at(2, 0).position());
}

// The caged fish at column 1 stays put and the fish at column 0 cannot pass it, so slot 2 stays
// empty.
TEST_F(GridTest, ACagedSlotKeepsItsFishAndStopsTheFlow) {
    makeGrid(3, 1, "[ [ 0 0 0 ] [ 1 0 4 ] [ 2 0 0 ] ]");
    level.first = 5;
    level.last = 5;
    placeFish(0, GridAddress(0, 0));
    Fish* caged = placeFish(1, GridAddress(1, 0));
    run(30);
    EXPECT_EQ(row(0), "FF.");
    EXPECT_EQ(at(1, 0).fish(), caged);
}

// When a gap's left neighbour is caged, the gap looks up-left, and takes from there only when that
// row is full.
TEST_F(GridTest, TheDiagonalFillLooksPastACagedLeftNeighbourAndTakesOnlyFromAFullRow) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;   // rows from the top
    };
    // Rows are from the top: in the first case the gap at (1, 0) has a caged left neighbour, so
    // the fish at (0, 1) drops into it.
    const Case cases[] = {
        {"a gap behind a cage takes from up-left, whose row is full", {"FFF", "C.F"}, {".FF", "CFF"}},
        {"up-left has a gap in its own row: it goes along the row", {"F.F", "C.F"}, {".FF", "C.F"}},
        {"a fish left of the gap that is not caged: the pull brings it", {"FFF", "F.F"}, {"FFF", ".FF"}},
        {"the walk ends at a slot without a donor and moves right", {"C..F", "CFFF"}, {"C.FF", "C.FF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeRows(c.before);
        grid->update(STEP);
        EXPECT_EQ(rows(), c.after);
    }
    // Repeats the first case to check which fish moved and where it is heading.
    makeRows({"FFF", "C.F"});
    Fish* donor = at(0, 1).fish();
    grid->update(STEP);
    EXPECT_EQ(at(1, 0).fish(), donor);
    EXPECT_EQ(donor->state(), Fish::MOVING_IN);
    EXPECT_EQ(donor->home(), at(1, 0).position());
}

// The feeder at column 1 receives new fish and passes them right; the old fish at column 0 never
// goes through it.
TEST_F(GridTest, AFeederOnlyReceivesNewFishAndPassesThemOn) {
    makeGrid(3, 1, "[ [ 0 0 0 ] [ 1 0 1 ] [ 2 0 0 ] ]");
    level.first = 1;
    level.last = 2;
    Fish* old = placeFish(0, GridAddress(0, 0));
    // Every new fish takes this type.
    level.nextType = 5;
    grid->update(STEP);
    ASSERT_NE(at(1, 0).fish(), nullptr);
    Fish* fresh = at(1, 0).fish();
    EXPECT_EQ(fresh->type(), 5);
    EXPECT_EQ(fresh->state(), Fish::MOVING_IN);
    // A new fish starts 128 left of its slot and swims in.
    EXPECT_EQ(fresh->position(), at(1, 0).position() - Vector3D(128, 0, 0));
    EXPECT_EQ(fresh->home(), at(1, 0).position());
    run(60);
    EXPECT_EQ(row(0), "FFF");
    EXPECT_EQ(at(0, 0).fish(), old) << "it never goes through the feeder";
    // Two new fish, filling slots 1 and 2.
    EXPECT_EQ(level.fishCreated, 2u);
}

// New fish come into the room's feeder and its first column only while the level plays or moves
// rooms with its left side settled and the slot unlocked.
TEST_F(GridTest, NewFishComeOnlyIntoTheCurrentRoomWithItsLeftSideSettled) {
    struct Case {
        const char* what;
        unsigned first, last;
        bool leftSettled;
        int state;
        bool locked;
        unsigned created;
    };
    const Case cases[] = {
        {"the feeder and the room's first column", 0, 3, true, LevelServices::PLAYING, false, 2},
        {"a feeder outside the room", 2, 3, true, LevelServices::SETTLING, false, 1},
        {"the left side still moving", 0, 3, false, LevelServices::PLAYING, false, 0},
        {"completing", 0, 3, true, LevelServices::COMPLETING, false, 0},
        {"complete", 0, 3, true, LevelServices::COMPLETE, false, 0},
        {"a locked feeder", 1, 3, true, LevelServices::MOVING_ROOMS, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 1 is a feeder and slot 3 a caged slot holding a fish.
        makeGrid(4, 1, "[ [ 0 0 0 ] [ 1 0 1 ] [ 2 0 0 ] [ 3 0 4 ] ]");
        placeFish(0, GridAddress(3, 0));
        level.first = c.first;
        level.last = c.last;
        level.leftSettled = c.leftSettled;
        level.levelState = c.state;
        // The counter is reset so each case counts only its own fish.
        level.fishCreated = 0;
        if (c.locked) at(1, 0).lock();
        grid->update(STEP);
        EXPECT_EQ(level.fishCreated, c.created);
    }
}

// While completing or complete no fish moves, but the timed lock still runs out and the glow still
// rises.
TEST_F(GridTest, NothingFlowsWhileTheLevelCompletesButLocksAndGlowGoOn) {
    makeGrid(3, 1, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] ]");
    level.first = 5;
    level.last = 5;
    placeFish(0, GridAddress(0, 0));
    // 0.05 s runs out within the six steps of about 0.033 s each.
    at(1, 0).lockFor(0.05f);
    at(2, 0).setGlowTarget(true);
    for (int state : {LevelServices::COMPLETING, LevelServices::COMPLETE}) {
        level.levelState = state;
        run(3);
        EXPECT_EQ(row(0), "F..");
    }
    EXPECT_FALSE(at(1, 0).isLocked());
    // Glow rises at 10 a second and six steps give about 0.2 s, so it reaches its cap of 1.
    EXPECT_FLOAT_EQ(at(2, 0).glow(), 1.0f);
}

// A delay of zero or less unlocks at once; a timed lock counts down with updates; glow moves
// toward its target at 10 a second and stays within 0 and 1.
TEST_F(GridTest, LocksAndGlow) {
    makeGrid(1, 1, "[ [ 0 0 0 ] ]");
    Slot& slot = at(0, 0);
    slot.lockFor(0.0f);
    EXPECT_FALSE(slot.isLocked()) << "a delay of 0 unlocks at once";
    slot.lock();
    // A negative delay also unlocks at once.
    slot.lockFor(-1.0f);
    EXPECT_FALSE(slot.isLocked());
    slot.lockFor(0.1f);
    slot.update(0.05f);
    EXPECT_TRUE(slot.isLocked());
    slot.update(0.05f);
    EXPECT_FALSE(slot.isLocked());
    slot.lock();
    for (int i = 0; i < 10; ++i) slot.update(0.1f);
    EXPECT_TRUE(slot.isLocked()) << "an untimed lock stays";

    slot.setGlowTarget(true);
    slot.update(0.05f);
    EXPECT_FLOAT_EQ(slot.glow(), 0.5f);
    slot.update(0.1f);
    // 0.05 s more would pass 1, so the glow stops at 1.
    EXPECT_FLOAT_EQ(slot.glow(), 1.0f);
    slot.setGlowTarget(false);
    slot.update(0.1f);
    EXPECT_FLOAT_EQ(slot.glow(), 0.5f);
    slot.update(1.0f);
    EXPECT_FLOAT_EQ(slot.glow(), 0.0f);
}

// Highlighting at a point lights the slot under it; a caged slot, a blocked slot or no cell lights
// none and clears the earlier highlight.
TEST_F(GridTest, HighlightingLightsOneSlotAndNoneOverACageABlockedSlotOrAHole) {
    makeGrid(4, 1, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 4 ] [ 3 0 0 ] ]");
    at(3, 0).setBlocked(true);
    // Cell 1's centre is at x 64.
    grid->highlightAtPoint(Vector3D(64, 0, 0));
    EXPECT_TRUE(at(1, 0).isGlowTarget());
    EXPECT_FALSE(at(0, 0).isGlowTarget());
    // 128 is the caged slot, 192 the blocked one, 300 and -60 lie outside the grid.
    for (float x : {128.0f, 192.0f, 300.0f, -60.0f}) {
        // Lighting (0, 0) first shows that a missed point clears the old highlight.
        grid->highlight(GridAddress(0, 0));
        grid->highlightAtPoint(Vector3D(x, 0, 0));
        for (unsigned i = 0; i < 4; ++i) EXPECT_FALSE(at(i, 0).isGlowTarget()) << x << " " << i;
    }
}

// With the origin at (100, 50) each cell reaches 32 either side in x and 23 in y, so x 68 is the
// left edge and y 73 lies half way between rows 0 and 1.
TEST_F(GridTest, PointsFindTheNearestCell) {
    makeGrid(2, 2, "[ [ 0 0 0 ] [ 1 0 0 ] [ 0 1 0 ] ]", Vector3D(100, 50, 0));
    struct Case {
        Vector3D point;
        const Slot* slot;
    };
    // (164, 96) is the centre of cell (1, 1), which has no slot.
    const Case cases[] = {
        {{131, 50, 0}, &at(0, 0)}, {{133, 50, 0}, &at(1, 0)},  {{68, 50, 0}, &at(0, 0)},
        {{67, 50, 0}, nullptr},    {{100, 72, 0}, &at(0, 0)},  {{100, 74, 0}, &at(0, 1)},
        {{164, 96, 0}, nullptr},   {{100, 200, 0}, nullptr},   {{1e30f, 50, 0}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(grid->slotAtPoint(c.point), c.slot) << c.point.x << " " << c.point.y;

    GridAddress cell;
    // Equal distances go to the first cell, (0, 0).
    EXPECT_TRUE(grid->cellAtPoint(Vector3D(132, 73, 0), cell));   // half way between all four: the first
    EXPECT_EQ(cell, GridAddress(0, 0));
    EXPECT_TRUE(grid->cellAtPoint(Vector3D(170, 90, 0), cell));   // (1, 1) has no slot but is a cell
    EXPECT_EQ(cell, GridAddress(1, 1));
    // 67.9 is just left of the edge at 68; y 120 is above the top edge at 96 + 23 = 119.
    EXPECT_FALSE(grid->cellAtPoint(Vector3D(67.9f, 50, 0), cell));
    EXPECT_FALSE(grid->cellAtPoint(Vector3D(100, 120, 0), cell));
}

// A slot is settled when its fish is idle and unlocked and no open gap lies to its right or
// down-right; an empty slot is settled unless it is a feeder of the current room.
TEST_F(GridTest, SettledSlots) {
    // Row 0: idle fish, gap, feeder; row 1: fish, fish.
    makeGrid(3, 2, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 1 ] [ 0 1 0 ] [ 1 1 0 ] ]");
    placeFish(0, GridAddress(0, 0));
    placeFish(0, GridAddress(0, 1));
    placeFish(0, GridAddress(1, 1));
    // The room spans columns 0 to 2, so the feeder at column 2 is in it.
    level.first = 0;
    level.last = 2;
    EXPECT_FALSE(at(0, 0).isSettled()) << "its right neighbour is an open gap";
    EXPECT_FALSE(at(0, 1).isSettled()) << "the gap is down-right of it";
    EXPECT_TRUE(at(1, 1).isSettled());
    EXPECT_TRUE(at(1, 0).isSettled()) << "an empty slot waits";
    EXPECT_FALSE(at(2, 0).isSettled()) << "an empty feeder of the current room";
    // Now the room ends at column 1 and leaves the feeder out.
    level.first = 0;
    level.last = 1;
    EXPECT_TRUE(at(2, 0).isSettled()) << "a feeder outside the room";
    at(1, 1).fish()->setState(Fish::MOVING_IN);
    EXPECT_FALSE(at(1, 1).isSettled());
    at(1, 1).fish()->setState(Fish::IDLE);
    at(1, 1).lock();
    EXPECT_FALSE(at(1, 1).isSettled());
    at(1, 0).setCaged(true);
    EXPECT_TRUE(at(0, 0).isSettled()) << "a caged neighbour is no gap";
}

// The border set frames the slots with straight and corner pieces and puts a block in each hole
// inside the grid.
TEST_F(GridTest, TheBorderFramesTheSlotsAndFillsHoles) {
    fishSwap::BorderSet set;
    std::string prototypes;
    // Each kind gets a 32 by 32 picture named after it, and a prototype entry that names that
    // picture.
    for (int kind = 0; kind < fishSwap::BorderSet::KIND_COUNT; ++kind) {
        const std::string name = String(fishSwap::BorderSet::kindName(kind)).toUtf8();
        addPicture(string::fromUtf8(name + "Picture").text(), 32, 32);
        prototypes += name + ": '" + name + "Picture' ";
    }
    // The thickness gives the border's share of a cell: 0.25 x 64 = 16 across and 0.5 x 46 = 23
    // high.
    set.read(dictionary("( name: 'test' thickness: [ 0.25 0.5 ] prototypes: ( " + prototypes + ") )"));
    level.border = &set;
    // y 2: ###.   y 1: #.#.   y 0: ####   (a hole at (1, 1))
    makeGrid(4, 3, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] [ 3 0 0 ] [ 0 1 0 ] [ 2 1 0 ] [ 0 2 0 ] [ 1 2 0 ] [ 2 2 0 ] ]");
    struct Expected {
        int x, y;
        const char* kind;
        float offsetX, offsetY, width, height;
    };
    // Offsets place pieces on the grid's edge: straightS at (1, -1) has its centre at y -46 + 23 =
    // -23, the bottom edge of row 0.
    const Expected expected[] = {
        {1, 1, "block", 0, 0, 64, 46},
        {3, 1, "cornerInsideNE", -32, -23, 64, 46},
        {-1, -1, "cornerOutsideSW", 32, 23, 16, 23},
        {1, -1, "straightS", 0, 23, 64, 23},
        {4, 0, "straightE", -32, 0, 16, 46},
        {3, 2, "straightE", -32, 0, 16, 46},
        {4, 1, "cornerOutsideNE", -32, -23, 16, 23},
        {1, 3, "straightN", 0, -23, 64, 23},
    };
    const auto& pieces = grid->borderPieces();
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.kind);
        const Vector3D place = grid->cellPosition(e.x, e.y) + Vector3D(e.offsetX, e.offsetY, 0);
        std::vector<std::string> found;
        for (const auto& piece : pieces) {
            const Vector3D at = piece->worldPosition();
            // Several pieces may share a place, so their names are collected and the size checked
            // only on the expected one.
            if ((at - place).length() < 1e-3f) {
                found.push_back(piece->name().toString().toUtf8());
                if (found.back() == std::string(e.kind) + "Picture") {
                    EXPECT_FLOAT_EQ(piece->size().x, e.width);
                    EXPECT_FLOAT_EQ(piece->size().y, e.height);
                }
            }
        }
        EXPECT_NE(std::find(found.begin(), found.end(), std::string(e.kind) + "Picture"), found.end());
    }
    // Counts every piece at the hole's centre.
    const unsigned hole = std::count_if(pieces.begin(), pieces.end(), [&](const auto& piece) {
        return (piece->worldPosition() - grid->cellPosition(1, 1)).length() < 1e-3f;
    });
    EXPECT_EQ(hole, 1u) << "the hole holds the block alone";

    // Without a border set, building gives no pieces and logs that the set is missing.
    level.border = nullptr;
    testing_support::CaptureStream log;
    grid->buildBorder();
    EXPECT_TRUE(grid->borderPieces().empty()) << "no border set, no border";
    EXPECT_NE(log.text().find("border set is not defined"), std::string::npos);
}

// Each run of slots along a row gets one strip of four vertices, measured in cell units, with u
// counting cells so the texture repeats once per cell.
TEST_F(GridTest, TheGlassIsOneStripPerRunOfSlots) {
    // Row 0 has one run of three slots; row 1 has a run of one and a run of two.
    makeGrid(4, 2, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] [ 0 1 0 ] [ 2 1 0 ] [ 3 1 0 ] ]");
    const mesh::MeshDefinition& glass = grid->glass();
    EXPECT_EQ(glass.name(), Symbol(u"fishSwapGridGlass"));
    ASSERT_EQ(glass.partCount(), 1u);
    const mesh::Part& part = *glass.part(0);
    EXPECT_EQ(part.texture(), glassTexture);
    ASSERT_EQ(part.indexListCount(), 3u);
    ASSERT_EQ(glass.vertexCount(), 12u);
    struct Strip {
        float left, right, y, n;
    };
    // Three slots span -0.5 to 2.5, one cell either side of their centres.
    const Strip strips[] = {{-0.5f, 2.5f, 0, 3}, {-0.5f, 0.5f, 1, 1}, {1.5f, 3.5f, 1, 2}};
    const std::uint32_t color = Color(0.5f, 0.5f, 0.3f, 0.7f).toPackedARGB();
    for (unsigned s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const mesh::IndexList& list = *part.indexList(s);
        EXPECT_EQ(list.kind(), mesh::IndexList::STRIP);
        ASSERT_EQ(list.count(), 4u);
        // Corners run top-left, bottom-left, top-right, bottom-right.
        const Vector3D corners[4] = {{strips[s].left, strips[s].y + 0.5f, 0},
                                     {strips[s].left, strips[s].y - 0.5f, 0},
                                     {strips[s].right, strips[s].y + 0.5f, 0},
                                     {strips[s].right, strips[s].y - 0.5f, 0}};
        const math::Vector2D uvs[4] = {{0, 0}, {0, 1}, {strips[s].n, 0}, {strips[s].n, 1}};
        for (unsigned i = 0; i < 4; ++i) {
            const std::uint16_t v = list.get(i);
            EXPECT_EQ(glass.position(v), corners[i]) << i;
            EXPECT_EQ(glass.texCoord(v), uvs[i]) << i;
            EXPECT_EQ(glass.color(v), color);
        }
    }
    // With no slots the glass has no vertices.
    makeGrid(3, 3, "[ ]");
    EXPECT_EQ(grid->glass().vertexCount(), 0u);
}

// The background draws a fuzzy glow per lit slot, and outlines only while the hand holds a fish;
// cages draw in a pass of their own.
TEST_F(GridTest, TheBackgroundDrawsGlowsOutlinesWhileTheHandHoldsAFishAndTheCagesOnTheirOwn) {
    Texture* dot = addPicture(u"fuzzyDot", 16, 16)->texture();
    Texture* cage = addPicture(u"cage", 16, 16)->texture();
    // The grid's origin is (10, 20), so slot (0, 0) is centred there.
    makeGrid(3, 1, "[ [ 0 0 0 ] [ 1 0 4 ] [ 2 0 0 ] ]", Vector3D(10, 20, 0));
    placeFish(0, GridAddress(0, 0));
    placeFish(0, GridAddress(2, 0));
    at(0, 0).setGlowTarget(true);
    at(0, 0).update(0.05f);   // glow 0.5
    at(0, 0).setOutlineType(2);
    // Every edge but the right one, so three outline edges for this slot.
    for (int edge = 0; edge < 4; ++edge) at(0, 0).setEdge(edge, edge != Slot::EDGE_RIGHT);
    at(2, 0).setEdge(Slot::EDGE_TOP, true);
    at(1, 0).setEdge(Slot::EDGE_TOP, true);   // no fish: no outline

    grid->renderBackground(canvas);
    const auto& batches = canvas.drawnBatches();
    unsigned glows = 0;
    for (const auto& batch : batches) {
        if (batch.texture != dot) continue;
        ++glows;
        const Extent e = extentOf(batch.vertices);
        // The glow reaches a full cell either side of the slot's centre, 64 across and 46 up and
        // down.
        EXPECT_FLOAT_EQ(e.left, 10 - 64);
        EXPECT_FLOAT_EQ(e.right, 10 + 64);
        EXPECT_FLOAT_EQ(e.bottom, 20 - 46);
        EXPECT_FLOAT_EQ(e.top, 20 + 46);
        // 0.5 x 0.3 x 255 = 38.25, stored as 38.
        EXPECT_EQ(alphaOf(batch.vertices[0].color), 38u);   // 0.5 x 0.3
    }
    EXPECT_EQ(glows, 1u);
    EXPECT_TRUE(canvas.strips.empty()) << "the hand holds nothing";

    level.holdsFish = true;
    grid->renderBackground(canvas);
    ASSERT_EQ(canvas.strips.size(), 4u) << "three edges of one slot, one of the other";
    EXPECT_EQ(alphaOf(canvas.strips[0][0].color), 178u);
    EXPECT_EQ(redOf(canvas.strips[0][0].color), 255u);   // species 2: magenta

    canvas.batches.clear();
    // Only slot (1, 0) is caged.
    grid->renderCages(canvas);
    const auto& cages = canvas.drawnBatches();
    ASSERT_EQ(cages.size(), 1u);
    EXPECT_EQ(cages[0].texture, cage);
    const Extent e = extentOf(cages[0].vertices);
    EXPECT_FLOAT_EQ(e.right - e.left, 64.0f);
    EXPECT_FLOAT_EQ(e.top - e.bottom, 46.0f);
    // The caged slot is centred at 10 + 64 = 74, so its left edge is 74 - 32 = 42.
    EXPECT_FLOAT_EQ(e.left, 10 + 64 - 32);
}

// A match set keeps each slot of the grid once, in the order added, and ignores cells without a
// slot or outside the grid; merging appends only the other set's new slots.
TEST_F(GridTest, AMatchSetHoldsEachSlotOnceInTheOrderAdded) {
    makeGrid(3, 2, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] [ 0 1 0 ] ]");
    fishSwap::MatchSet set(*grid);
    set.add(GridAddress(1, 0));
    set.add(GridAddress(0, 1));
    set.add(GridAddress(1, 0));
    set.add(GridAddress(1, 1));   // no slot
    set.add(GridAddress(7, 0));   // outside
    ASSERT_EQ(set.count(), 2u);
    EXPECT_EQ(set.slotAt(0), &at(1, 0));
    EXPECT_EQ(set.slotAt(1), &at(0, 1));
    EXPECT_EQ(set.slotAt(2), nullptr);
    EXPECT_TRUE(set.contains(GridAddress(0, 1)));
    EXPECT_FALSE(set.contains(GridAddress(1, 1)));
    EXPECT_FALSE(set.contains(GridAddress(9, 9)));

    fishSwap::MatchSet other(*grid);
    other.add(GridAddress(2, 0));
    other.add(GridAddress(1, 0));
    // Only (2, 0) is new; (1, 0) is already in the set.
    set.merge(other);
    ASSERT_EQ(set.count(), 3u);
    EXPECT_EQ(set.slotAt(2), &at(2, 0));
    set.clear();
    EXPECT_EQ(set.count(), 0u);
    EXPECT_FALSE(set.contains(GridAddress(1, 0)));
    set.add(GridAddress(1, 0));
    EXPECT_EQ(set.count(), 1u);
}

}  // namespace
