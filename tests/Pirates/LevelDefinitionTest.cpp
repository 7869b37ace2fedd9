/*
 * Checks how a LevelDefinition reads its dictionary and what it then answers: where grid cells lie
 * in the world, which world points fall in which cell, which cells are for building, the rope
 * borders laid around the build area, the other keys and their defaults, preset build pickups and
 * whether a piece touches the build area. The LevelDefinitionTest fixture feeds script text
 * through one definition, so later reads in a test build on what earlier ones left. RaftChoiceTest
 * first stores a marked raft for every level of a path, then reads a level and checks, from the
 * marker, which stored raft the level starts with.
 */
#include <map>
#include <string>

#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "PiratesTesting.h"
#include "billboard/Billboard3D.h"
#include "texture/Texture.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::PiratesTest;

// A "grid" of the rows, each a string of 0 and 1.
std::u16string gridOf(std::initializer_list<const char*> rows) {
    // Any character other than '1' becomes a 0 cell, so {"10"} gives "grid: [ [ 1 0 ] ] ", ready
    // to be wrapped in the parentheses that read() adds.
    std::u16string text = u"grid: [ ";
    for (const char* row : rows) {
        text += u"[ ";
        for (const char* c = row; *c; ++c) text += *c == '1' ? u"1 " : u"0 ";
        text += u"] ";
    }
    return text + u"] ";
}

// The one definition lives for the whole test, so each read() applies over what earlier reads
// left; RowsOfAnotherLengthAndEmptyGrids depends on this when it checks that bad grids keep the
// grid read before them.
class LevelDefinitionTest : public PiratesTest {
protected:
    void read(const std::u16string& script) { definition.read(dictionary((u"( " + script + u")").c_str())); }

    pirates::LevelDefinition definition;
};

// Cells are 10 apart. Columns run along +x and rows along -z, with the whole grid centred on the
// origin. For 3 by 2 cells, columns sit at x = -10, 0, 10 and rows at z = 5 and -5, so cell (0, 0)
// is also the origin.
TEST_F(LevelDefinitionTest, GridIsCentredOnTheWorldOrigin) {
    read(gridOf({"111", "111"}));
    EXPECT_EQ(definition.gridSize(), math::GridAddress(3, 2));
    EXPECT_EQ(definition.origin(), math::Vector3D(-10, 0, 5));
    EXPECT_EQ(definition.positionOf(0, 0), math::Vector3D(-10, 0, 5));
    EXPECT_EQ(definition.positionOf(2, 1), math::Vector3D(10, 0, -5));
    EXPECT_EQ(definition.gridCenter(), math::GridAddress(1, 1));
}

// Against the 3 by 2 grid, the column comes from (x + 10) / 10 rounded and the row from (z - 5) /
// 10 rounded and negated; y plays no part. Halves go to the lower column but the higher row. For x
// = 15.0 the column is 2.5, giving 2, inside; 15.1 gives 2.51, which rounds to 3, outside. For z =
// -10 the row is 1.5, giving 2, outside.
TEST_F(LevelDefinitionTest, AddressUnderRoundsToTheNearestCell) {
    read(gridOf({"111", "111"}));
    struct Case {
        math::Vector3D point;
        bool inside;
        math::GridAddress address;
    };
    const Case cases[] = {
        {math::Vector3D(4.9f, 0, 0.1f), true, math::GridAddress(1, 0)},   // round(1.49), -round(-0.49)
        {math::Vector3D(-5.0f, 0, 5.0f), true, math::GridAddress(0, 0)},  // half-way between columns: the lower
        {math::Vector3D(-10.0f, 0, 0.0f), true, math::GridAddress(0, 1)}, // half-way between rows: the higher
        {math::Vector3D(10.0f, 99, -5.0f), true, math::GridAddress(2, 1)},
        {math::Vector3D(-15.1f, 0, 5.0f), false, math::GridAddress()},
        {math::Vector3D(15.0f, 0, 5.0f), true, math::GridAddress(2, 0)},  // the half below column 3
        {math::Vector3D(15.1f, 0, 5.0f), false, math::GridAddress()},
        {math::Vector3D(0, 0, 10.1f), false, math::GridAddress()},
        {math::Vector3D(0, 0, -10.0f), false, math::GridAddress()},
        {math::Vector3D(1.0e30f, 0, -1.0e30f), false, math::GridAddress()},
    };
    for (const Case& c : cases) {
        // The 77, 77 start value shows that a point outside the grid leaves the address as it was,
        // and that a point inside overwrites both parts.
        math::GridAddress address(77, 77);
        EXPECT_EQ(definition.addressUnder(c.point, address), c.inside) << c.point.toString().toUtf8();
        EXPECT_EQ(address, c.inside ? c.address : math::GridAddress(77, 77)) << c.point.toString().toUtf8();
    }
}

// Cells go by (column, row): in "101" over "010", (1, 0) is 0 and (1, 1) is 1.
TEST_F(LevelDefinitionTest, BuildCellsAreFalseOutsideTheGrid) {
    read(gridOf({"101", "010"}));
    EXPECT_TRUE(definition.isBuildCellAt(0, 0));
    EXPECT_FALSE(definition.isBuildCellAt(1, 0));
    EXPECT_TRUE(definition.isBuildCellAt(1, 1));
    // isBuildCellAt takes signed 64-bit values, so negatives and values far past 32 bits must
    // still read as false.
    for (auto [x, y] : std::initializer_list<std::pair<std::int64_t, std::int64_t>>{
             {-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1 << 20, 1}, {-(1ll << 40), 0}})
        EXPECT_FALSE(definition.isBuildCellAt(x, y)) << x << "," << y;
    EXPECT_FALSE(definition.isBuildCell(math::GridAddress(3, 0)));
    // The GridAddress form is unsigned. Its largest value must read as outside, not wrap into the
    // grid.
    EXPECT_FALSE(definition.isBuildCell(math::GridAddress(0xFFFFFFFFu, 0xFFFFFFFFu)));
    EXPECT_TRUE(definition.isBuildCell(math::GridAddress(2, 0)));
}

TEST_F(LevelDefinitionTest, RowsOfAnotherLengthAndEmptyGrids) {
    // The log captures the reports of the four bad grids below so they can be counted.
    testing_support::CaptureStream log;
    // A shorter row reads its missing cells as 0, a longer one is cut.
    read(u"grid: [ [ 1 1 1 ] [ 1 ] [ 0 1 1 1 1 ] 'row' ] ");
    // The non-array 'row' still counts as a fourth row, read as all 0, which is why (0, 3) is not
    // a build cell.
    EXPECT_EQ(definition.gridSize(), math::GridAddress(3, 4));
    EXPECT_TRUE(definition.isBuildCellAt(0, 1));
    EXPECT_FALSE(definition.isBuildCellAt(1, 1));
    EXPECT_TRUE(definition.isBuildCellAt(2, 2));
    EXPECT_FALSE(definition.isBuildCellAt(0, 3));
    // An empty grid, or one larger than the game allows, is absent: the grid before stays.
    read(u"grid: [ ] ");
    // An empty first row makes this grid count as holding no cells, even though a later row has
    // one; it is reported like "grid: [ ]".
    read(u"grid: [ [ ] [ 1 ] ] ");
    read(u"grid: 5 ");
    std::u16string huge = u"grid: [ [ ";
    // A row of 129 cells is one past the limit, which gives the single "larger than 128" report.
    for (int i = 0; i < 129; ++i) huge += u"1 ";
    read(huge + u"] ] ");
    EXPECT_EQ(definition.gridSize(), math::GridAddress(3, 4));
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "holds no row of cells"), 2u) << text;
    EXPECT_EQ(testing_support::countOf(text, "larger than 128"), 1u) << text;
    EXPECT_EQ(testing_support::countOf(text, "key 'grid' is type 'number'"), 1u) << text;
}

// Borders sit on cell positions, so addressUnder on a border's position finds the cell it stands
// for. Neighbours in the next or previous row get the straight rope turned 90, those beside it in
// the row get it at 0, and the four diagonals get curves at 0, 90, -90 and 180.
TEST_F(LevelDefinitionTest, ASingleBuildCellIsRingedByEightRopeBorders) {
    read(gridOf({"00000", "00000", "00100", "00000", "00000"}));
    struct Expected {
        const char* picture;
        float rotation;
    };
    // By cell (column, row) around the build cell (2, 2).
    std::map<std::pair<int, int>, Expected> expected = {
        {{2, 1}, {"ropeBorderStraight", 90}},  {{2, 3}, {"ropeBorderStraight", 90}},
        {{1, 2}, {"ropeBorderStraight", 0}},   {{3, 2}, {"ropeBorderStraight", 0}},
        {{1, 1}, {"ropeBorderCurve", 0}},      {{3, 1}, {"ropeBorderCurve", 90}},
        {{1, 3}, {"ropeBorderCurve", -90}},    {{3, 3}, {"ropeBorderCurve", 180}},
    };
    ASSERT_EQ(definition.ropeBorderCount(), 8u);
    for (unsigned i = 0; i < definition.ropeBorderCount(); ++i) {
        const Billboard3D& border = definition.ropeBorder(i);
        math::GridAddress cell;
        ASSERT_TRUE(definition.addressUnder(border.position(), cell));
        const auto found = expected.find({static_cast<int>(cell.x), static_cast<int>(cell.y)});
        ASSERT_NE(found, expected.end()) << cell.x << "," << cell.y;
        std::string picture = border.texture()->name().toNonNullString().toUtf8();
        // A straight border may carry either straight picture, as
        // StraightBordersChooseTheirPictureCellByCell shows, so both are taken as straight here.
        if (picture == "ropeBorderStraightWithFloat") picture = "ropeBorderStraight";
        EXPECT_EQ(picture, found->second.picture) << cell.x << "," << cell.y;
        EXPECT_FLOAT_EQ(border.initialRotation(), found->second.rotation) << cell.x << "," << cell.y;
        EXPECT_EQ(border.alignment(), Billboard3D::ALIGN_FACE_CAMERA);
        // Each border is 10 by 10, the same as the spacing of the cells.
        EXPECT_EQ(border.size(), math::Vector2D(10, 10));
        EXPECT_EQ(border.texCoord(2), math::Vector2D(1, 1));
        // Erasing each matched cell makes a second border on the same cell fail the find above, so
        // the eight borders must lie on eight different cells.
        expected.erase(found);
    }
}

// Only the border on the middle cell is checked. found makes sure the middle cell gets a border at
// all, since a loop with no match would pass silently.
TEST_F(LevelDefinitionTest, RopeBordersOfOtherShapes) {
    struct Case {
        std::initializer_list<const char*> rows;
        int column, row;
        const char* picture;
        float rotation;
    };
    // Each about the middle cell (1, 1) of a 3 by 3 grid.
    const Case cases[] = {
        {{"000", "101", "000"}, 1, 1, "ropeBorderStraight", 0},    // the rope runs between two build cells
        {{"000", "000", "111"}, 1, 1, "ropeBorderStraight", 90},   // along a row of build cells
        {{"101", "000", "101"}, 1, 1, "ropeBorderCross", 0},       // build cells on the four diagonals
        {{"111", "101", "000"}, 1, 1, "ropeBorderInOut", 180},     // a notch open towards the next row
        {{"110", "001", "010"}, 1, 1, "ropeBorderInOut", -90},     // open towards the previous column
        {{"100", "000", "100"}, 1, 1, "ropeBorderT", 90},          // all but the next column
        {{"010", "101", "010"}, 1, 1, "ropeBorderFloat", 0},       // walled in on four sides
        {{"100", "000", "000"}, 1, 1, "ropeBorderCurve", 180},     // one diagonal build cell
    };
    for (const Case& c : cases) {
        pirates::LevelDefinition shape;
        std::u16string script = u"( " + gridOf(c.rows) + u")";
        shape.read(dictionary(script.c_str()));
        bool found = false;
        for (unsigned i = 0; i < shape.ropeBorderCount(); ++i) {
            const Billboard3D& border = shape.ropeBorder(i);
            math::GridAddress cell;
            shape.addressUnder(border.position(), cell);
            // A border whose position falls on another cell, or off the grid, is skipped.
            if (cell != math::GridAddress(c.column, c.row)) continue;
            found = true;
            std::string picture = border.texture()->name().toNonNullString().toUtf8();
            if (picture == "ropeBorderStraightWithFloat") picture = "ropeBorderStraight";
            EXPECT_EQ(picture, c.picture) << c.picture << " " << c.rotation;
            EXPECT_FLOAT_EQ(border.initialRotation(), c.rotation) << c.picture << " " << c.rotation;
        }
        EXPECT_TRUE(found) << c.picture;
    }
}

TEST_F(LevelDefinitionTest, StraightBordersChooseTheirPictureCellByCell) {
    // Twelve rows of twelve 0 cells, with the sixth row then made all build cells.
    std::vector<const char*> rows(12, "000000000000");
    rows[5] = "111111111111";
    std::u16string grid = u"grid: [ ";
    for (const char* row : rows) {
        grid += u"[ ";
        for (const char* c = row; *c; ++c) grid += *c == '1' ? u"1 " : u"0 ";
        grid += u"] ";
    }
    read(grid + u"] ");
    std::map<std::string, unsigned> pictures;
    for (unsigned i = 0; i < definition.ropeBorderCount(); ++i)
        ++pictures[definition.ropeBorder(i).texture()->name().toNonNullString().toUtf8()];
    // The full row reaches both edges of the grid, so no border turns a corner. The 24 are the 12
    // cells in the row above plus the 12 in the row below.
    EXPECT_EQ(definition.ropeBorderCount(), 24u);
    EXPECT_GT(pictures["ropeBorderStraight"], 0u);
    EXPECT_GT(pictures["ropeBorderStraightWithFloat"], 0u);
    EXPECT_EQ(pictures["ropeBorderStraight"] + pictures["ropeBorderStraightWithFloat"], 24u);
}

TEST_F(LevelDefinitionTest, RopeBordersAndGridLinesAreDrawn) {
    read(gridOf({"000", "010", "000"}));
    video_testing::RecordingCanvas canvas;
    definition.renderRopeBorders(canvas);
    canvas.flushBatch();
    unsigned corners = 0;
    for (const auto& batch : canvas.batches) corners += static_cast<unsigned>(batch.vertices.size());
    // One build cell gets eight borders, and each needs at least the four corners of a quad.
    EXPECT_GE(corners, 8u * 4u);
    // Four lines across and four along, each a quad in the line colour's faint black.
    video_testing::RecordingCanvas lines;
    definition.renderGridLines(lines);
    lines.flushBatch();
    unsigned faint = 0;
    for (const auto& batch : lines.batches)
        for (const auto& vertex : batch.vertices)
            if (vertex.alpha() == 25 || vertex.alpha() == 26) ++faint;
    EXPECT_GE(faint, 8u * 4u);
}

TEST_F(LevelDefinitionTest, KeysOfTheDefinition) {
    // Captures whatever is logged about the mixed entries below, such as the number 7 among the
    // powerups and the 'chicks' symbol among the ship groups.
    testing_support::CaptureStream log;
    read(u"background: 'backgroundNight' underwaterSurface: 'deepSurface' waves: 'night' gravity: [ 0 -98 0 ] "
         u"initialRaftSize: [ 4 5 ] cameraBattlePosition: [ 1 2 3 ] cameraBattleFOV: [ 50 40 ] cameraBattlePitch: 20 "
         u"sandDollarPickupsPerRound: 3 powerups: [ 'banana' 7 'fish' ] defaultPlayerAmmo: 'banana' timed: 'true' "
         u"timeLimit: 90 winCondition: 'dolphins' dolphinGoal: 6 fogColor: [ 1 1 1 1 ] "
         u"progression: ( minActiveShips: 2 maxActiveShips: 3 shipGroups: [ ( set: 'single' ) ( ) 'chicks' ] ) ");
    EXPECT_EQ(definition.background(), Symbol(u"backgroundNight"));
    EXPECT_EQ(definition.underwaterSurface(), Symbol(u"deepSurface"));
    EXPECT_EQ(definition.waves(), Symbol(u"night"));
    EXPECT_EQ(definition.gravity(), math::Vector3D(0, -98, 0));
    EXPECT_EQ(definition.initialRaftSize(), math::GridAddress(4, 5));
    EXPECT_EQ(definition.cameraBattlePosition(), math::Vector3D(1, 2, 3));
    EXPECT_EQ(definition.cameraBattleFOV(), math::Vector2D(50, 40));
    EXPECT_FLOAT_EQ(definition.cameraBattlePitch(), 20.0f);
    EXPECT_EQ(definition.sandDollarPickupsPerRound(), 3);
    // The 7 in the powerups array is dropped; only the two symbols are kept, in order.
    EXPECT_EQ(definition.powerups(), (std::vector<Symbol>{Symbol(u"banana"), Symbol(u"fish")}));
    EXPECT_EQ(definition.defaultPlayerAmmo(), Symbol(u"banana"));
    EXPECT_TRUE(definition.isTimed());
    EXPECT_FLOAT_EQ(definition.timeLimit(), 90.0f);
    EXPECT_EQ(definition.winCondition(), pirates::LevelDefinition::WIN_DOLPHINS);
    EXPECT_EQ(definition.winConditionSymbol(), Symbol(u"dolphins"));
    EXPECT_EQ(definition.dolphinGoal(), 6);
    const pirates::ShipProgression& progression = definition.progression();
    EXPECT_EQ(progression.minActiveShips(), 2);
    EXPECT_EQ(progression.maxActiveShips(), 3);
    // The non-dictionary 'chicks' makes no group, while the empty ( ) makes one with no set.
    ASSERT_EQ(progression.groupCount(), 2u);
    EXPECT_EQ(progression.group(0).set(), Symbol(u"single"));
    EXPECT_EQ(progression.group(1).set(), Symbol::empty());
    for (int i = 0; i < 10; ++i) {
        // Every draw must come from the powerups read, so ten draws may only give banana or fish.
        const Symbol powerup = definition.randomPowerup();
        EXPECT_TRUE(powerup == Symbol(u"banana") || powerup == Symbol(u"fish"));
    }
    // An unknown win condition reads as normal.
    read(u"winCondition: 'pearls' ");
    // The symbol is not the text read: an unknown condition comes back as 'normal' as well as
    // WIN_NORMAL.
    EXPECT_EQ(definition.winCondition(), pirates::LevelDefinition::WIN_NORMAL);
    EXPECT_EQ(definition.winConditionSymbol(), Symbol(u"normal"));
}

TEST_F(LevelDefinitionTest, DefaultsWithoutKeys) {
    // An empty dictionary, so every value below is the definition's own default.
    read(u"");
    EXPECT_EQ(definition.gridSize(), math::GridAddress(0, 0));
    EXPECT_EQ(definition.ropeBorderCount(), 0u);
    EXPECT_EQ(definition.progression().groupCount(), 0u);
    EXPECT_EQ(definition.progression().minActiveShips(), 4);
    EXPECT_EQ(definition.progression().maxActiveShips(), 8);
    EXPECT_EQ(definition.cameraBattlePosition(), math::Vector3D(0, 90, 200));
    EXPECT_EQ(definition.cameraBattleFOV(), math::Vector2D(60, 45));
    EXPECT_FLOAT_EQ(definition.cameraBattlePitch(), 13.0f);
    EXPECT_EQ(definition.background(), Symbol(u"backgroundDayCloudyHigh"));
    EXPECT_EQ(definition.underwaterSurface(), Symbol(u"underwaterSurface"));
    EXPECT_EQ(definition.waves(), Symbol(u"day"));
    EXPECT_EQ(definition.initialRaftSize(), math::GridAddress(6, 6));
    EXPECT_EQ(definition.sandDollarPickupsPerRound(), 2);
    EXPECT_FALSE(definition.hasPowerups());
    // Without powerups the random draw gives the empty symbol.
    EXPECT_EQ(definition.randomPowerup(), Symbol::empty());
    EXPECT_EQ(definition.defaultPlayerAmmo(), Symbol(u"coconut"));
    EXPECT_FALSE(definition.isTimed());
    EXPECT_EQ(definition.winConditionSymbol(), Symbol(u"normal"));
    EXPECT_FLOAT_EQ(definition.waterHeight(), 0.0f);
    EXPECT_EQ(definition.waterPlane().normal, math::Vector3D(0, 1, 0));
    math::GridAddress address(5, 5);
    // With a 0 by 0 grid, even the origin is outside.
    EXPECT_FALSE(definition.addressUnder(math::Vector3D(), address));
    EXPECT_FALSE(definition.isBuildCellAt(0, 0));
}

TEST_F(LevelDefinitionTest, PresetBuildPickupsWithoutAKindOrOffTheGridAreLeftOut) {
    testing_support::CaptureStream log;
    // On 4 by 3 cells, four entries are dropped. The two without a kind are the one with no type
    // and 'treasure'. The two reported as covering a cell outside the grid are the sand dollar at
    // column 4 and the crab at (0, 2): the crab's centre is in the grid, so it covers more than
    // that one cell. The three kept stay in the order they were given.
    read(gridOf({"1111", "1111", "1111"}) +
         u"buildPickups: [ ( type: 'sandDollar' center: [ 0 0 ] ) ( type: 'extraCannonMonkey' center: [ 1 1 ] ) "
         u"  ( type: 'extraCannonCrab' center: [ 0 2 ] ) ( type: 'extraPieces' center: [ 3 2 ] ) "
         u"  ( center: [ 2 2 ] ) ( type: 'treasure' center: [ 2 2 ] ) ( type: 'sandDollar' center: [ 4 0 ] ) ] ");
    ASSERT_EQ(definition.buildPickupCount(), 3u);
    EXPECT_EQ(definition.buildPickup(0).kind(), pirates::BuildPickup::KIND_SAND_DOLLAR);
    EXPECT_EQ(definition.buildPickup(1).kind(), pirates::BuildPickup::KIND_CANNON_MONKEY);
    EXPECT_EQ(definition.buildPickup(2).kind(), pirates::BuildPickup::KIND_EXTRA_PIECES);
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "has no kind"), 2u) << text;
    EXPECT_EQ(testing_support::countOf(text, "covers a cell outside the grid"), 2u) << text;
}

TEST_F(LevelDefinitionTest, PiecesTouchTheBuildAreaOnOrBesideIt) {
    read(gridOf({"00000", "00000", "00100", "00000", "00000"}));
    pirates::PieceLayout layout;
    layout.read(dictionary(u"( name: 'one' shapes: [ ( grid: [ [ 1 ] ] ) ] )"));
    // A piece of the layout's single one-cell shape, moved onto cell positions below.
    pirates::Piece piece(&layout, 0);
    struct Case {
        int column, row;
        bool touches;
    };
    // Around the one build cell (2, 2): the cell itself, its diagonals and its neighbours touch;
    // cells two away do not.
    const Case cases[] = {{2, 2, true}, {1, 1, true}, {3, 3, true}, {2, 3, true},
                          {0, 0, false}, {4, 2, false}, {2, 4, false}};
    for (const Case& c : cases) {
        piece.setWorldPosition(definition.positionOf(c.column, c.row));
        EXPECT_EQ(definition.pieceTouchesBuildArea(piece), c.touches) << c.column << "," << c.row;
    }
    // A piece off the grid does not touch it.
    piece.setWorldPosition(math::Vector3D(500, 0, 500));
    EXPECT_FALSE(definition.pieceTouchesBuildArea(piece));
}

// Every level number of the path has a saved raft whose one pile of
// coconuts counts 100 more than the number; a fresh raft has no pile.
class RaftChoiceTest : public PiratesTest {
protected:
    static constexpr const char16_t* GRID_LEVEL =
        u"( definition: ( grid: [ [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] "
        u"[ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] [ 1 1 1 1 1 1 1 1 ] ] ) )";

    // On a player standing on a stage's first level (a fresh raft each time).
    void saveMarkedRafts(pirates::Pirates& engine, std::uint32_t count) {
        // Each read of GRID_LEVEL makes a new level, whose raft is marked with a coconut pile of
        // 100 + n and stored as level n's raft, so that level 0 holds 100, level 1 holds 101, and
        // so on.
        for (std::uint32_t n = 0; n < count; ++n) {
            pirates::Raft& raft = *readLevel(engine, GRID_LEVEL).raft();
            raft.addAmmoPile(new pirates::AmmoPile(engine.ammoDefinition(Symbol(u"coconut")), 100 + n));
            pirates::SavedRaft::storeSavedRaft(n, raft);
        }
    }
    // The marker of the raft the level starts with; -1 for a fresh raft.
    static int marker(const pirates::Level& level) {
        const pirates::Raft& raft = *level.raft();
        // A raft with no ammo pile is taken as fresh; otherwise a pile of 101 gives marker 1.
        if (raft.ammoPileCount() == 0) return -1;
        return static_cast<int>(raft.ammoPile(0)->count()) - 100;
    }
};

// Each case runs on a new path with its rafts stored again. A middle level starts with the raft
// stored for the level before it, as level 2 of 4 starts with level 1's raft. Level 0 and the
// path's last level start fresh.
TEST_F(RaftChoiceTest, TheRaftAStageStartsWith) {
    pirates::Pirates& engine = startEngine();
    struct Case {
        unsigned levels;
        std::uint32_t level;
        int savedLevel;   // -1: the fresh raft
    };
    // Stages of one path: the first and last level of each take the fresh raft.
    const Case cases[] = {
        {3, 0, -1}, {3, 1, 0}, {3, 2, -1}, {1, 0, -1}, {4, 2, 1}, {4, 3, -1}, {2, 1, -1},
    };
    for (const Case& c : cases) {
        // The player stands on the first level while rafts are stored, so each read in
        // saveMarkedRafts begins with a fresh raft.
        playPath(c.levels, 0);
        saveMarkedRafts(engine, c.levels);
        // Only after the rafts are stored does the player move to the level under test.
        user::UserManager::currentProfile()->setGameLevel(Symbol(u"pirates"), c.level);
        const pirates::Level& level = readLevel(engine, GRID_LEVEL);
        EXPECT_EQ(marker(level), c.savedLevel) << c.levels << " " << c.level;
        // Either way the captain stands at the centre on a raft with blocks.
        EXPECT_TRUE(level.raft()->isValid()) << c.levels << " " << c.level;
    }
}

TEST_F(RaftChoiceTest, APlayerOffTheGameDataStartsWithAFreshRaftAndOneWarning) {
    pirates::Pirates& engine = startEngine();
    struct Case {
        const char16_t* path;
        std::uint32_t level;
    };
    // Level 3 and level 1000 on 'main', and level 1 on 'bonus', each give a fresh raft and one
    // warning.
    const Case cases[] = {{u"main", 3}, {u"bonus", 1}, {u"main", 1000}};
    for (const Case& c : cases) {
        playPath(3, 0);
        saveMarkedRafts(engine, 3);
        user::UserManager::currentProfile()->setGamePath(Symbol(u"pirates"), Symbol(c.path));
        user::UserManager::currentProfile()->setGameLevel(Symbol(u"pirates"), c.level);
        // Created after the rafts are stored, so only the warnings from the level read below are
        // counted.
        testing_support::CaptureStream log;
        const pirates::Level& level = readLevel(engine, GRID_LEVEL);
        EXPECT_EQ(marker(level), -1) << c.level;
        EXPECT_EQ(testing_support::countOf(log.text(), "WARNING"), 1u) << log.text();
    }
}

}  // namespace
