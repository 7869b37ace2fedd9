/*
 * Checks how piece shapes and layouts are read from dictionary scripts, how a piece builds and
 * centres tile floors from one shape of a layout, turns, settles and draws its outline, and how a
 * raft decides, snaps and takes over a piece inside a level's build area. Layouts come from the
 * layout helper and are held by value in each test, and each piece is built from a pointer to one
 * plus a shape index. PlacementTest gives each placement test its own raft holding one tile and a
 * level grid. Its pieceOver helper lines a piece up on a chosen cell before the raft is asked
 * about it.
 */
#include <cmath>
#include <memory>
#include <set>

#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesTesting.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::PiratesTest;

// The grid offsets (x, y) of a piece's tiles: x = position x / 10, y = -z / 10.
std::set<std::pair<int, int>> offsetsOf(const pirates::Piece& piece) {
    std::set<std::pair<int, int>> offsets;
    for (unsigned i = 0; i < piece.tileCount(); ++i) {
        const math::Vector3D at = piece.tile(i)->SpatialNode3D::position();
        // Coordinates are doubled and rounded rather than divided, and z is negated so rows
        // further toward -z get a larger y; a tile at x = -10 becomes -20 and one at z = -10
        // becomes y = 20.
        offsets.insert({static_cast<int>(std::lround(at.x * 2)), static_cast<int>(std::lround(-at.z * 2))});
    }
    return offsets;
}

class PieceTest : public PiratesTest {
protected:
    // Returned by value, so each test owns its layout and must keep it alive for as long as any
    // piece built from it exists.
    pirates::PieceLayout layout(const char16_t* script) {
        pirates::PieceLayout made;
        made.read(dictionary(script));
        return made;
    }
};

TEST_F(PieceTest, ShapesReadTheirGridRowByRow) {
    pirates::PieceShape shape;
    // Rows are y and columns are x, so the 0 at the end of the second row is cell(1, 1); cells
    // outside the grid read 0 rather than failing.
    shape.read(dictionary(u"( grid: [ [ 1 1 ] [ 1 0 ] ] )"));
    EXPECT_EQ(shape.width(), 2);
    EXPECT_EQ(shape.height(), 2);
    EXPECT_EQ(shape.cell(0, 0), 1);
    EXPECT_EQ(shape.cell(1, 0), 1);
    EXPECT_EQ(shape.cell(0, 1), 1);
    EXPECT_EQ(shape.cell(1, 1), 0);
    EXPECT_EQ(shape.cellCount(), 3);
    EXPECT_EQ(shape.cell(-1, 0), 0);
    EXPECT_EQ(shape.cell(2, 0), 0);

    // Three rows from the front: (0,0), (0,1), (0,2), (1,2).
    shape.read(dictionary(u"( grid: [ [ 1 0 ] [ 1 0 ] [ 1 1 ] ] )"));
    EXPECT_EQ(shape.height(), 3);
    EXPECT_EQ(shape.cell(1, 2), 1);
    EXPECT_EQ(shape.cellCount(), 4);
}

TEST_F(PieceTest, ShapesOfOddGrids) {
    testing_support::CaptureStream log;
    pirates::PieceShape shape;
    // A shorter row reads 0s, a longer one is cut, a number above 1 counts as set.
    shape.read(dictionary(u"( grid: [ [ 1 1 1 ] [ 2 ] [ 0 1 1 1 ] ] )"));
    EXPECT_EQ(shape.width(), 3);
    EXPECT_EQ(shape.cellCount(), 6);
    EXPECT_EQ(shape.cell(1, 1), 0);
    // Without a grid, or with an empty or oversized one, the shape stays.
    for (const char16_t* script : {u"( )", u"( grid: [ ] )", u"( grid: [ 1 2 ] )", u"( grid: 3 )"}) {
        shape.read(dictionary(script));
        EXPECT_EQ(shape.cellCount(), 6) << String(script).toUtf8();
    }
    std::u16string wide = u"( grid: [ [ ";
    // A 17-wide row is refused as a whole, leaving the shape unchanged and writing a warning to
    // the captured log.
    for (int i = 0; i < 17; ++i) wide += u"1 ";
    shape.read(dictionary((wide + u"] ] )").c_str()));
    EXPECT_EQ(shape.cellCount(), 6);
    EXPECT_NE(log.text().find("larger than a piece"), std::string::npos);
}

TEST_F(PieceTest, LayoutsCountTheTilesOfTheirFirstShape) {
    const auto made = layout(u"( name: 'ell' shapes: [ ( grid: [ [ 1 0 ] [ 1 1 ] ] ) ( grid: [ [ 1 1 1 1 ] ] ) ] )");
    EXPECT_EQ(made.name(), Symbol(u"ell"));
    EXPECT_EQ(made.shapeCount(), 2u);
    // Only the first shape counts, giving 3 from the ell; an index past the last shape gives null
    // rather than failing.
    EXPECT_EQ(made.cellCount(), 3);
    EXPECT_EQ(made.shape(2), nullptr);
    // A later read without "shapes" keeps them.
    pirates::PieceLayout kept;
    kept.read(dictionary(u"( name: 'ell' shapes: [ ( grid: [ [ 1 ] ] ) ] )"));
    kept.read(dictionary(u"( name: 'dot' )"));
    EXPECT_EQ(kept.name(), Symbol(u"dot"));
    EXPECT_EQ(kept.shapeCount(), 1u);
}

TEST_F(PieceTest, PiecesAreCentredOnTheirTiles) {
    // Three tiles of a row are placed at x = -10, 0 and 10 about the piece's origin, which the
    // doubled offsets show as -20, 0 and 20.
    const auto straight = layout(u"( shapes: [ ( grid: [ [ 1 1 1 ] ] ) ] )");
    pirates::Piece piece(&straight, 0);
    ASSERT_EQ(piece.tileCount(), 3u);
    EXPECT_EQ(offsetsOf(piece), (std::set<std::pair<int, int>>{{-20, 0}, {0, 0}, {20, 0}}));
    for (unsigned i = 0; i < piece.tileCount(); ++i) {
        EXPECT_EQ(piece.tile(i)->parent(), &piece);
        EXPECT_FALSE(piece.tile(i)->isPlaced());
        EXPECT_TRUE(piece.tile(i)->isBreakable());
    }
    EXPECT_TRUE(piece.isBobbing());
    EXPECT_EQ(piece.transform().axis(), math::Vector3D(0, -1, 0));
    EXPECT_EQ(piece.boundingSphere().center, math::Vector3D(0, 0, 0));
    // Extents are half sizes, so 15 is half of three 10-wide tiles and 5 is half of one tile in y
    // and z.
    EXPECT_EQ(piece.bounds().extents, math::Vector3D(15, 5, 5));
    // A y of 50 is still inside even though the y extent is 5, so containment looks only at x and
    // z, and the x bound is inclusive at -15.
    EXPECT_TRUE(piece.containsPoint(math::Vector3D(-15, 50, 4.9f)));
    EXPECT_FALSE(piece.containsPoint(math::Vector3D(-15.1f, 0, 0)));
    piece.setWorldPosition(math::Vector3D(100, 0, 0));
    EXPECT_EQ(piece.worldSphere().center, math::Vector3D(100, 0, 0));
}

TEST_F(PieceTest, OutlinesRunRoundThePiece) {
    struct Case {
        const char16_t* grid;
        unsigned segments;
    };
    // Segments are counted per tile edge without merging: each tile has four edges and every
    // shared edge removes two, so the T of four tiles with three shared edges gives 16 - 6 = 10.
    const Case cases[] = {
        {u"[ [ 1 ] ]", 4},
        {u"[ [ 1 1 ] ]", 6},
        {u"[ [ 1 ] [ 1 ] ]", 6},
        {u"[ [ 1 1 ] [ 1 1 ] ]", 8},
        {u"[ [ 1 1 1 ] [ 0 1 0 ] ]", 10},
        {u"[ [ 1 0 ] [ 0 1 ] ]", 8},   // touching at a corner only
    };
    for (const Case& c : cases) {
        const auto made = layout((u"( shapes: [ ( grid: " + std::u16string(c.grid) + u" ) ] )").c_str());
        pirates::Piece piece(&made, 0);
        EXPECT_EQ(piece.outline().size(), c.segments) << String(c.grid).toUtf8();
    }
    // A single tile: its four sides, along x from -x to +x, along z from +z to -z.
    const auto one = layout(u"( shapes: [ ( grid: [ [ 1 ] ] ) ] )");
    pirates::Piece piece(&one, 0);
    const std::vector<math::Segment>& sides = piece.outline();
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_EQ(sides[0].start, math::Vector3D(-5, 0, 5));
    EXPECT_EQ(sides[0].end, math::Vector3D(-5, 0, -5));
    EXPECT_EQ(sides[3].start, math::Vector3D(-5, 0, 5));
    EXPECT_EQ(sides[3].end, math::Vector3D(5, 0, 5));
}

TEST_F(PieceTest, FourQuarterTurnsComeBackToTheStart) {
    startEngine();
    const auto made = layout(u"( shapes: [ ( grid: [ [ 1 1 1 ] [ 0 1 0 ] ] ) ( grid: [ [ 0 1 ] [ 1 1 ] [ 0 1 ] ] ) "
                             u"            ( grid: [ [ 0 1 0 ] [ 1 1 1 ] ] ) ] )");
    // Built from shape 1, the middle of three, so the first turn moves to index 2 and the second
    // wraps to 0.
    pirates::Piece piece(&made, 1);
    const auto start = offsetsOf(piece);
    // One turn: the grid offset (x, y) becomes (-y, x).
    piece.rotate();
    std::set<std::pair<int, int>> turned;
    for (const auto& [x, y] : start) turned.insert({-y, x});
    EXPECT_EQ(offsetsOf(piece), turned);
    EXPECT_EQ(piece.shapeIndex(), 2u);
    // The turn shows at once as a 70 degree angle that later updates bring back down.
    EXPECT_FLOAT_EQ(piece.transform().angle(), 70.0f);
    piece.rotate();
    EXPECT_EQ(piece.shapeIndex(), 0u);
    piece.rotate();
    piece.rotate();
    EXPECT_EQ(offsetsOf(piece), start);
    EXPECT_EQ(piece.shapeIndex(), 2u);
    EXPECT_EQ(piece.outline().size(), 10u);
}

TEST_F(PieceTest, AQuarterTurnSettlesOnceHeld) {
    startEngine();
    const auto one = layout(u"( shapes: [ ( grid: [ [ 1 ] ] ) ] )");
    pirates::Piece piece(&one, 0);
    // Bobbing is switched off first so only the settling changes the angle: 70 halves to 35, 17.5
    // and 8.75, and the next halving, 4.375, snaps to 0.
    piece.setBobbing(false);
    piece.rotate();
    // Halved once per update whatever the step; 4.375 settles to 0.
    const float expected[] = {35.0f, 17.5f, 8.75f, 0.0f, 0.0f};
    for (float angle : expected) {
        piece.update(pirates_testing::STEP);
        EXPECT_FLOAT_EQ(piece.transform().angle(), angle);
    }
    // While bobbing it wobbles within 15 degrees.
    piece.setBobbing(true);
    for (int i = 0; i < 10; ++i) {
        piece.update(pirates_testing::STEP);
        EXPECT_LE(std::fabs(piece.transform().angle()), 15.0f);
    }
}

TEST_F(PieceTest, APieceOfALayoutWithoutTheShapeHasNoTiles) {
    const auto one = layout(u"( shapes: [ ( grid: [ [ 1 ] ] ) ] )");
    // Index 3 is past the only shape, so no tiles are made; the turn below then takes the index to
    // 0.
    pirates::Piece piece(&one, 3);
    EXPECT_EQ(piece.tileCount(), 0u);
    EXPECT_EQ(piece.shape(), nullptr);
    piece.rotate();
    EXPECT_EQ(piece.shapeIndex(), 0u);
    // A piece with no layout still turns without failing and keeps index 0.
    pirates::Piece orphan(nullptr, 0);
    orphan.rotate();
    EXPECT_EQ(orphan.tileCount(), 0u);
    EXPECT_EQ(orphan.shapeIndex(), 0u);
}

TEST_F(PieceTest, TakenTilesLeaveThePiece) {
    const auto two = layout(u"( shapes: [ ( grid: [ [ 1 1 ] ] ) ] )");
    pirates::Piece piece(&two, 0);
    piece.setHighlighted(true);
    EXPECT_TRUE(piece.tile(1)->isHighlighted());
    // The unique_ptr owns the detached tile; the remaining tile keeps its local x of 5 instead of
    // being recentred.
    std::unique_ptr<pirates::TileFloor> taken(piece.takeTile(0));
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(piece.tileCount(), 1u);
    EXPECT_EQ(piece.tile(0)->SpatialNode3D::position(), math::Vector3D(5, 0, 0));
}

TEST_F(PieceTest, OutlinesAreBandsOnTheWater) {
    const auto two = layout(u"( shapes: [ ( grid: [ [ 1 1 ] ] ) ] )");
    pirates::Piece piece(&two, 0);
    piece.setWorldPosition(math::Vector3D(30, 14, 0));
    video_testing::RecordingCanvas canvas;
    // Two tiles give six edges, each drawn as a four-corner band 4 wide.
    piece.renderOutline(canvas, pirates::Piece::ACCEPTED_OUTLINE_COLOR, 4.0f);
    canvas.flushBatch();
    std::vector<video_testing::RecordedVertex> corners;
    for (const auto& batch : canvas.batches) corners.insert(corners.end(), batch.vertices.begin(), batch.vertices.end());
    // Six bands of four corners; they reach 4 past the tiles' edges.
    ASSERT_EQ(corners.size(), 6u * 4u);
    float left = 1e9f, right = -1e9f;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        EXPECT_FLOAT_EQ(corner.y, 0.0f);   // on the water, whatever the piece's height
        EXPECT_EQ(corner.green(), 255);
        EXPECT_EQ(corner.red(), 102);
    }
    // The piece spans 20 in x about its centre at 30, and the bands reach 4 past each end, so 30 -
    // 10 - 4 to 30 + 10 + 4.
    EXPECT_FLOAT_EQ(left, 30 - 10 - 4);
    EXPECT_FLOAT_EQ(right, 30 + 10 + 4);
}

// ---- placing on the raft ---------------------------------------------------------------------

class PlacementTest : public PieceTest {
protected:
    void SetUp() override {
        PieceTest::SetUp();
        // Grid rows are y and columns x, so the build cells are x 1 to 4 in rows 1 to 3, with x 0
        // and x 5 outside that area.
        engine = &startEngine();
        // A 6 by 5 grid whose columns 1 to 4 of rows 1 to 3 are the build area.
        level = &readLevel(*engine, u"( definition: ( grid: [ [ 0 0 0 0 0 0 ] [ 0 1 1 1 1 0 ] [ 0 1 1 1 1 0 ] "
                                    u"                         [ 0 1 1 1 1 0 ] [ 0 0 0 0 0 0 ] ] ) )");
        // A raft of the test's own holding one tile (the level's starts as the default raft).
        ownRaft = std::make_unique<pirates::Raft>();
        raft = ownRaft.get();
        // The raft starts with one tile at (2, 2), so only cells sharing an edge with it can
        // accept a new piece.
        raft->addTile(math::GridAddress(2, 2));
    }
    // A piece of the layout lying over the cell's centre, settled.
    std::unique_ptr<pirates::Piece> pieceOver(const pirates::PieceLayout& made, std::uint32_t x, std::uint32_t y,
                                              const math::Vector3D& nudge = math::Vector3D()) {
        auto piece = std::make_unique<pirates::Piece>(&made, 0);
        // Bobbing is switched off so no wobble moves or turns the piece after it has been placed.
        piece->setBobbing(false);
        const math::Vector3D first = piece->tile(0)->worldPosition();
        // The shift is measured from the first tile, so that tile lands on the cell's centre plus
        // nudge and the other tiles keep their offsets from it.
        piece->setWorldPosition(piece->worldPosition() + (level->levelDefinition().positionOf(x, y) - first) + nudge);
        return piece;
    }

    pirates::Pirates* engine = nullptr;
    pirates::Level* level = nullptr;
    pirates::Raft* raft = nullptr;
    std::unique_ptr<pirates::Raft> ownRaft;
};

TEST_F(PlacementTest, APieceMustSettleOverFreeBuildCellsBesideTheRaft) {
    const auto one = layout(u"( shapes: [ ( grid: [ [ 1 ] ] ) ] )");
    const auto two = layout(u"( shapes: [ ( grid: [ [ 1 1 ] ] ) ] )");
    struct Case {
        const pirates::PieceLayout* layout;
        std::uint32_t x, y;
        float angle;
        bool placeable;
        const char* what;
    };
    // A two-tile piece's second tile sits at x + 1: (4, 2) reaches column 5, which is outside the
    // build area, (5, 2) reaches column 6, past the grid, and (0, 2) leaves its first tile at
    // column 0, outside the build area. The angle limit includes 5 degrees exactly.
    const Case cases[] = {
        {&one, 3, 2, 0.0f, true, "edge to edge"},
        {&one, 2, 1, 0.0f, true, "edge to edge, the row before"},
        {&one, 3, 2, 5.0f, true, "still turning by 5 degrees"},
        {&one, 3, 2, 5.01f, false, "still turning by more than 5 degrees"},
        {&one, 3, 3, 0.0f, false, "touching at a corner only"},
        {&one, 2, 2, 0.0f, false, "over the raft's tile"},
        {&one, 1, 3, 0.0f, false, "away from the raft"},
        {&two, 3, 2, 0.0f, true, "two tiles, the first touching"},
        {&two, 4, 2, 0.0f, false, "one tile off the build area"},
        {&two, 5, 2, 0.0f, false, "one tile off the grid"},
        {&two, 0, 2, 0.0f, false, "one tile on a cell outside the build area"},
    };
    for (const Case& c : cases) {
        const auto piece = pieceOver(*c.layout, c.x, c.y);
        // The angle is set after positioning, so only the turn differs between cases at the same
        // cell.
        piece->transform().setAngle(c.angle);
        EXPECT_EQ(raft->canPlacePiece(*piece), c.placeable) << c.what;
    }
}

TEST_F(PlacementTest, SnappingPutsEveryTileOnACellCentreAtDeckHeight) {
    const auto ell = layout(u"( shapes: [ ( grid: [ [ 1 1 ] [ 0 1 ] ] ) ] )");
    // The nudge moves the piece off the cell centre in all three axes; snapping removes it in x
    // and z and sets y to 11.5.
    const auto piece = pieceOver(ell, 3, 2, math::Vector3D(3.5f, 20.0f, -4.0f));
    ASSERT_TRUE(raft->canPlacePiece(*piece));
    raft->snapPiecePosition(*piece);
    const pirates::LevelDefinition& definition = level->levelDefinition();
    for (unsigned i = 0; i < piece->tileCount(); ++i) {
        const math::Vector3D at = piece->tile(i)->worldPosition();
        math::GridAddress cell;
        ASSERT_TRUE(definition.addressUnder(at, cell));
        const math::Vector3D centre = definition.positionOf(cell.x, cell.y);
        EXPECT_NEAR(at.x, centre.x, 1e-4f);
        EXPECT_NEAR(at.z, centre.z, 1e-4f);
        EXPECT_NEAR(at.y, 11.5f, 1e-4f);
    }
    // A piece that may not be placed does not move.
    const auto away = pieceOver(ell, 0, 0, math::Vector3D(1, 1, 1));
    const math::Vector3D before = away->worldPosition();
    raft->snapPiecePosition(*away);
    EXPECT_EQ(away->worldPosition(), before);
}

TEST_F(PlacementTest, PlacingHandsTheTilesToTheRaft) {
    const auto two = layout(u"( shapes: [ ( grid: [ [ 1 1 ] ] ) ] )");
    const auto piece = pieceOver(two, 3, 2, math::Vector3D(2, 7, 2));
    piece->setHighlighted(true);
    // Placing empties the piece; each tile is handed to the raft, given its cell address and the
    // raft's cell position, marked as placed, cleared of its highlight and not made an anchor.
    EXPECT_TRUE(raft->placePiece(*piece));
    EXPECT_EQ(piece->tileCount(), 0u);
    for (std::uint32_t x : {3u, 4u}) {
        pirates::TileFloor* tile = raft->tile(x, 2);
        ASSERT_NE(tile, nullptr) << x;
        EXPECT_EQ(tile->parent(), raft);
        EXPECT_EQ(tile->address(), math::GridAddress(x, 2));
        EXPECT_EQ(tile->SpatialNode3D::position(), raft->cellPosition(x, 2));
        EXPECT_TRUE(tile->isPlaced());
        EXPECT_FALSE(tile->isHighlighted());
        EXPECT_FALSE(tile->isAnchor());
        EXPECT_TRUE(tile->isBreakable());
    }
    // The raft's bounds now take in the three tiles.
    EXPECT_FLOAT_EQ(raft->bounds().extents.x, 15.0f);
    // Placing again: the cells are taken.
    const auto again = pieceOver(two, 3, 2);
    // A refused placement keeps both tiles in the piece.
    EXPECT_FALSE(raft->placePiece(*again));
    EXPECT_EQ(again->tileCount(), 2u);
}

}  // namespace
