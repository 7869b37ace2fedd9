// The island's walking area: its cells on the ground, the items on them, the
// free cells, straight lines across them and the search for a route from cell
// to cell; an area without cells.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/Area.h"
#include "island/AreaPathSearch.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"
#include "math/Random.h"

namespace {

using namespace island_testing;
using island::Area;
using island::AreaCell;
using island::AreaPathSearch;
using math::Vector3D;

// Three islands: 'dry' (ground 5 above the sea, cells of 25), 'shore' (ground
// 30 under the sea, cells of 25) and 'hill' (a land mass rising along x under
// a grid of 4 by 3 cells of 10). Cells of 25 keep an item of radius 1 on its
// own cell: an item stands on the cells whose sphere of 10 it touches.
class AreaTest : public IslandFixture {
protected:
    void SetUp() override {
        IslandFixture::SetUp();
        // The height image the 'hill' land mass reads is written to the fixture's directory before
        // the islands are made.
        ASSERT_TRUE(writeHeightPng(dir.file("hill.png"), 10, 10, "25 * x"));
        makeIslands(u"[ ( name: 'dry' seaFloor: 5 gridSize: [ 4 3 ] gridScale: 25 ) "
                    u"( name: 'shore' seaFloor: -30 gridSize: [ 30 3 ] gridScale: 25 ) "
                    u"( name: 'hill' gridSize: [ 4 3 ] gridOrigin: [ -40 0 20 ] landMasses: [ "
                    u"( scale: [ 10 100 10 ] heightSurface: \"hill.png\" ) ] ) ]",
                    u"[ ( definition: 'dry' ) ( definition: 'shore' ) ( definition: 'hill' ) ]");
        // The islands are made in the order of the list, so indices 0, 1 and 2 are dry, shore and
        // hill.
        ASSERT_EQ(island::Islands::instance().islandCount(), 3u);
        dry = island::Islands::instance().island(0)->area();
        shore = island::Islands::instance().island(1)->area();
        hill = island::Islands::instance().island(2)->area();
        ASSERT_TRUE(dry && shore && hill);
    }
    // An item of the height standing on the cell alone.
    item::Item* itemOn(Area& area, std::int32_t column, std::int32_t row, float height) {
        // Each call adds a kind named by the count so far (kinda, then kindb, ...) with radius 1.
        kinds.push_back(&addItemKind((u"kind" + std::u16string(1, char16_t(u'a' + kinds.size()))).c_str(), height, 1));
        // Placed at the cell's centre, so with cells of 25 the item touches only that cell.
        items.emplace_back(makeItem(*kinds.back(), area.cell(column, row)->position));
        area.markItem(*items.back());
        return items.back().get();
    }
    // The route's cells and heights: "c,r@h c,r@h ...", its cost and state.
    std::string route(Area& area, AreaCell* from, AreaCell* to, float fromHeight, float toHeight,
                      island::AreaPathWalker* walker = nullptr) {
        AreaPathSearch search(walker, area, from, to, fromHeight, toHeight);
        search.start();
        while (search.state() == AreaPathSearch::SEARCHING) search.step();
        state = search.state();
        const std::unique_ptr<island::AreaPath> path = search.takePath();
        if (!path) return "none";
        // Read from the goal cell's costSoFar, which the search fills in.
        cost = to->costSoFar;
        std::string text;
        for (const island::AreaPathStep& step : path->steps)
            text += std::to_string(step.fromCell->column) + "," + std::to_string(step.fromCell->row) + "@" +
                    std::to_string(int(step.fromHeight)) + ">" + std::to_string(step.toCell->column) + "," +
                    std::to_string(step.toCell->row) + "@" + std::to_string(int(step.toHeight)) + " ";
        return text;
    }

    Area* dry = nullptr;
    Area* shore = nullptr;
    Area* hill = nullptr;
    std::vector<TestItemDefinition*> kinds;
    std::vector<std::unique_ptr<item::Item>> items;
    // state and cost keep the results of the last route call.
    int state = 0;
    float cost = 0.0f;
};

TEST_F(AreaTest, CellsLieOnTheGroundInColumnsAndRows) {
    ASSERT_EQ(hill->gridSize().w, 4u);
    ASSERT_EQ(hill->gridSize().h, 3u);
    // 'hill' gives no gridScale, so the cells take the default size.
    EXPECT_EQ(hill->cellSize(), 10.0f) << "the default cell size";
    const island::IslandDefinition& definition = *hill->island()->definition();
    for (std::int32_t column = 0; column < 4; ++column) {
        for (std::int32_t row = 0; row < 3; ++row) {
            const AreaCell* c = hill->cell(column, row);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->column, column);
            EXPECT_EQ(c->row, row);
            // Cell (2, 1) lies at x -20, z 10: x grows by one cell size per column from the
            // origin's -40, z falls by one per row from 20.
            EXPECT_EQ(c->position.x, -40.0f + 10 * column);
            EXPECT_EQ(c->position.z, 20.0f - 10 * row) << "rows run towards -z";
            // y is the island's ground height at the cell.
            EXPECT_EQ(c->position.y, definition.height(c->position));
        }
    }
    EXPECT_GT(hill->cell(3, 0)->position.y, hill->cell(0, 0)->position.y + 20) << "the hill rises along x";
    // Indices past either end give no cell.
    EXPECT_EQ(hill->cell(4, 0), nullptr);
    EXPECT_EQ(hill->cell(0, -1), nullptr);
}

TEST_F(AreaTest, TheCellAtAPointIsTheNearestAndPointsOutsideGoToTheEdge) {
    struct Case {
        Vector3D point;
        std::int32_t column, row;
    };
    // The nearest cell wins: at (-34.9, 15.1) column 1 lies 4.9 away against 5.1 for column 0, and
    // row 0 (z 20) lies 4.9 away against 5.1 for row 1. The y of 99 is ignored, and far points
    // land on the edge cells.
    const Case cases[] = {
        {{-40, 0, 20}, 0, 0},        {{-34.9f, 0, 15.1f}, 1, 0}, {{-25.1f, 0, 4.9f}, 1, 2},
        {{-10, 99, -1}, 3, 2},       {{500, 0, -500}, 3, 2},     {{-500, 0, 500}, 0, 0},
        {{500, 0, 500}, 3, 0},       {{-20, 0, 14}, 2, 1},
    };
    for (const Case& c : cases) {
        const AreaCell* found = hill->cellAt(c.point);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->column, c.column) << c.point.x << ", " << c.point.z;
        EXPECT_EQ(found->row, c.row) << c.point.x << ", " << c.point.z;
    }
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    // A point with NaN coordinates gives cell (0, 0).
    EXPECT_EQ(hill->cellAt(Vector3D(nothing, 0, nothing)), hill->cell(0, 0));
}

TEST_F(AreaTest, StraightStepsCostACellAndDiagonalOnes1414) {
    struct Case {
        std::int32_t column, row;
        float cost;
    };
    // With cells of 25: (3, 1) is one diagonal plus two straight steps, 25 * 1.414 + 50; the same
    // cell costs 0.
    for (const Case& c : {Case{1, 0, 25}, Case{0, 2, 50}, Case{1, 1, 25 * 1.414f}, Case{3, 1, 25 * 1.414f + 50},
                          Case{2, 2, 2 * 25 * 1.414f}, Case{0, 0, 0}}) {
        EXPECT_FLOAT_EQ(dry->cost(*dry->cell(0, 0), *dry->cell(c.column, c.row)), c.cost) << c.column << "," << c.row;
        // The cost is the same in both directions.
        EXPECT_FLOAT_EQ(dry->cost(*dry->cell(c.column, c.row), *dry->cell(0, 0)), c.cost);
    }
}

TEST_F(AreaTest, ItemsStandOnCellsLowestFirst) {
    // Each item's sphere touches the sphere of its own cell only.
    item::Item* five = itemOn(*dry, 1, 1, 5);
    item::Item* two = itemOn(*dry, 1, 1, 2);
    item::Item* secondFive = itemOn(*dry, 1, 1, 5);
    item::Item* one = itemOn(*dry, 1, 1, 1);
    const AreaCell& c = *dry->cell(1, 1);
    ASSERT_EQ(c.occupants.size(), 4u);
    EXPECT_EQ(c.occupants[0].object, one);
    EXPECT_EQ(c.occupants[1].object, two);
    EXPECT_EQ(c.occupants[2].object, five);
    EXPECT_EQ(c.occupants[3].object, secondFive) << "equal heights: after the earlier one";
    EXPECT_EQ(c.occupants[3].height, 5.0f);
    EXPECT_TRUE(dry->cell(0, 1)->occupants.empty());
    // The top is the cell position raised by its tallest item.
    EXPECT_EQ(dry->cellTop(c), c.position + Vector3D(0, 5, 0));

    // Marked twice, unmarked once: one record stays.
    dry->markItem(*two);
    dry->unmarkItem(*two);
    ASSERT_EQ(c.occupants.size(), 4u);
    // The second unmark removes the record, and the second item of height 5 moves up to index 1.
    dry->unmarkItem(*two);
    ASSERT_EQ(c.occupants.size(), 3u);
    EXPECT_EQ(c.occupants[1].object, five);
    dry->clearMarks();
    EXPECT_TRUE(c.occupants.empty());

    // A larger item stands on every cell its sphere touches.
    TestItemDefinition& big = addItemKind(u"boulder", 30, 15);
    // Radius 15 at 12 along x from (1, 1)'s centre reaches cell (2, 1) as well, but no other.
    std::unique_ptr<item::Item> boulder(makeItem(big, dry->cell(1, 1)->position + Vector3D(12, 0, 0)));
    dry->markItem(*boulder);
    std::string covered;
    for (AreaCell& cell : dry->cells())
        if (!cell.occupants.empty()) covered += std::to_string(cell.column) + "," + std::to_string(cell.row) + " ";
    EXPECT_EQ(covered, "1,1 2,1 ");
}

TEST_F(AreaTest, ACellIsFreeWithoutItemsOrWithItsItemsUnderTheWater) {
    // 'shore': the ground lies 30 under the sea.
    itemOn(*shore, 1, 0, 10);
    itemOn(*shore, 2, 0, 40);
    itemOn(*shore, 3, 0, 0);
    EXPECT_TRUE(shore->isFree(*shore->cell(0, 0)));
    EXPECT_TRUE(shore->isFree(*shore->cell(1, 0))) << "its top is 20 under the sea";
    EXPECT_FALSE(shore->isFree(*shore->cell(2, 0))) << "its top is 10 above the sea";
    EXPECT_EQ(shore->cellTop(*shore->cell(3, 0)), shore->cell(3, 0)->position) << "an item of height 0";
    EXPECT_TRUE(shore->isFree(*shore->cell(3, 0)));
    itemOn(*dry, 2, 2, 0);
    // On 'dry' the ground is above the sea, so even an item of height 0 takes its cell.
    EXPECT_FALSE(dry->isFree(*dry->cell(2, 2))) << "on dry ground any item takes the cell";
}

TEST_F(AreaTest, RandomCellPositionsDrawTheRowFirst) {
    math::seedRandom(5);
    const int first = math::random();
    const int second = math::random();
    math::seedRandom(5);
    // The first draw picks the row (3 rows), the second the column (4 columns); seeding again with
    // 5 repeats both.
    EXPECT_EQ(dry->randomCellPosition(), dry->cell(second % 4, first % 3)->position);

    Area single(nullptr);
    single.setUp(Size2D(1, 1), Vector3D(7, 8, 9), 10);
    // A single cell is the answer every time.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single.randomCellPosition(), Vector3D(7, 8, 9));
}

TEST_F(AreaTest, TheNearestFreeCell) {
    const Vector3D onCell = dry->cell(1, 1)->position + Vector3D(3, 0, -2);
    EXPECT_EQ(dry->nearestFreeCell(onCell), dry->cell(1, 1)) << "the cell at the point when it is free";
    itemOn(*dry, 1, 1, 10);
    // Four neighbours lie as near: the first in column order wins.
    EXPECT_EQ(dry->nearestFreeCell(dry->cell(1, 1)->position), dry->cell(0, 1));
    // From 3 along x and 2 towards -z of (1, 1), cell (2, 1) lies about 22.1 away, (1, 2) about
    // 23.2 and (0, 1) about 28.1.
    EXPECT_EQ(dry->nearestFreeCell(onCell), dry->cell(2, 1));
    for (AreaCell& c : dry->cells())
        if (c.occupants.empty()) itemOn(*dry, c.column, c.row, 10);
    // With every cell taken, the cell at the point is returned.
    EXPECT_EQ(dry->nearestFreeCell(onCell), dry->cell(1, 1)) << "no free cell: the cell at the point";
}

TEST_F(AreaTest, ALineIsClearWhenItPassesFreeCellsAboveTheirItems) {
    // 'shore', ground at -30: items under the water with tops at -20 and -5.
    itemOn(*shore, 1, 0, 10);
    itemOn(*shore, 2, 0, 25);
    AreaCell& from = *shore->cell(0, 0);
    AreaCell& to = *shore->cell(3, 0);
    struct Case {
        float fromHeight, toHeight;
        bool clear;
    };
    // Rising from -25 to 15 over four cells: -25, -15, -5, 5 at the cells.
    for (const Case& c : {Case{-25, -25, false}, Case{-10, -10, false}, Case{-4, -4, true}, Case{-25, 15, true},
                          Case{-35, 5, false}}) {
        EXPECT_EQ(shore->lineClear(from, to, c.fromHeight, c.toHeight), c.clear) << c.fromHeight << " " << c.toHeight;
        EXPECT_EQ(shore->lineClear(*shore->cell(0, 1), *shore->cell(3, 1), c.fromHeight, c.toHeight), true)
            << "the row beside is empty";
    }
    itemOn(*shore, 2, 1, 50);
    // The item's top, 20, lies above the sea, so the cell is not free and no height gets past it.
    EXPECT_FALSE(shore->lineClear(*shore->cell(0, 1), *shore->cell(3, 1), 100, 100)) << "a cell that is not free";
    // A line that stops before column 2 never reaches it.
    EXPECT_TRUE(shore->lineClear(*shore->cell(0, 1), *shore->cell(1, 1), 100, 100));
}

TEST_F(AreaTest, AWalkerIsAskedForEveryCellOfTheLine) {
    TestWalker walker;
    // (2, 1) lies off the line, so refusing it changes nothing.
    walker.refusedCells = {{2, 1}};
    EXPECT_TRUE(walker.canWalkLine(*dry, *dry->cell(0, 0), *dry->cell(3, 0)));
    walker.refusedCells = {{2, 0}};
    EXPECT_FALSE(walker.canWalkLine(*dry, *dry->cell(0, 0), *dry->cell(3, 0)));
    walker.refusedCells = {{3, 0}};
    EXPECT_FALSE(walker.canWalkLine(*dry, *dry->cell(0, 0), *dry->cell(3, 0))) << "both ends count";
    walker.refusedCells = {{0, 0}};
    // The start cell is asked too.
    EXPECT_FALSE(walker.canWalkLine(*dry, *dry->cell(0, 0), *dry->cell(3, 0)));
}

TEST_F(AreaTest, RoutesCostCellsAndDiagonals) {
    EXPECT_EQ(route(*dry, dry->cell(1, 1), dry->cell(1, 1), 0, 0), "") << "start at the goal: no steps";
    EXPECT_EQ(state, AreaPathSearch::FOUND);

    // The ends take the given heights of 0; the cells between are at dry's ground, 5.
    EXPECT_EQ(route(*dry, dry->cell(0, 0), dry->cell(3, 0), 0, 0), "0,0@0>1,0@5 1,0@5>2,0@5 2,0@5>3,0@0 ");
    EXPECT_FLOAT_EQ(cost, 3 * 25);
    route(*dry, dry->cell(0, 0), dry->cell(2, 2), 0, 0);
    EXPECT_FLOAT_EQ(cost, 2 * 25 * 1.414f);
    route(*dry, dry->cell(0, 0), dry->cell(3, 2), 0, 0);
    // Two diagonals, then one straight step.
    EXPECT_FLOAT_EQ(cost, 2 * 25 * 1.414f + 25);

    // A walker that may not step on (1, 0) is led round it.
    TestWalker walker;
    walker.refusedCells = {{1, 0}};
    // Round the refused cell by two diagonals through (1, 1).
    EXPECT_EQ(route(*dry, dry->cell(0, 0), dry->cell(2, 0), 5, 5, &walker), "0,0@5>1,1@5 1,1@5>2,0@5 ");
    EXPECT_FLOAT_EQ(cost, 2 * 25 * 1.414f);
    // Every neighbour of the start is refused, so the search fails.
    walker.refusedCells = {{0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(route(*dry, dry->cell(0, 0), dry->cell(2, 0), 5, 5, &walker), "none");
    EXPECT_EQ(state, AreaPathSearch::FAILED);
}

TEST_F(AreaTest, ACrossingExpandsEachCellOnce) {
    // An open grid offers very many equally cheap routes to each cell; taking
    // each of them up again would expand the cells many times over.
    Area open(dry->island());
    open.setUp(Size2D(60, 40), Vector3D(), 10);
    AreaPathSearch search(nullptr, open, open.cell(0, 0), open.cell(59, 39), 0, 0);
    search.start();
    while (search.state() == AreaPathSearch::SEARCHING) search.step();
    EXPECT_EQ(search.state(), AreaPathSearch::FOUND);
    // At most one step per cell: 2400 on this 60 by 40 grid.
    EXPECT_LE(search.steps(), 60 * 40);
    // 39 diagonals cover the 39 rows and as many columns; the remaining 20 columns are straight.
    EXPECT_FLOAT_EQ(open.cell(59, 39)->costSoFar, 39 * 10 * 1.414f + 20 * 10);
}

TEST_F(AreaTest, ItemsAboveTheWaterCostAHundredCellsEachYetCanBeCrossed) {
    Area row(dry->island());
    row.setUp(Size2D(3, 1), Vector3D(), 25);
    itemOn(row, 1, 0, 10);
    itemOn(row, 1, 0, 20);
    EXPECT_EQ(route(row, row.cell(0, 0), row.cell(2, 0), 5, 5), "0,0@5>1,0@5 1,0@5>2,0@5 ");
    // No way round in a single row: two steps of 25, plus 100 cells for each of the two items on
    // the cell entered.
    EXPECT_FLOAT_EQ(cost, 2 * 25 + 2 * 25 * 100);

    // With room to go round, the route does.
    itemOn(*dry, 1, 0, 10);
    // On 'dry's three rows the two diagonals (about 70.7) beat 2500 for crossing the item.
    EXPECT_EQ(route(*dry, dry->cell(0, 0), dry->cell(2, 0), 5, 5), "0,0@5>1,1@5 1,1@5>2,0@5 ");
}

TEST_F(AreaTest, RoutesUnderTheWaterCarryTheirHeight) {
    // 'shore' (ground -30): near either end a route keeps the height it
    // came with; farther out it rises above items under the water.
    itemOn(*shore, 15, 0, 12);  // top -18
    // The route starts at -28 and ends at -10; the item's top at column 15 is -18.
    const std::string steps = route(*shore, shore->cell(0, 0), shore->cell(29, 0), -28, -10);
    EXPECT_EQ(state, AreaPathSearch::FOUND);
    std::string expected;
    for (int column = 0; column < 29; ++column) {
        // Columns up to 14 keep -28; from column 15 on the route runs at the item's top, -18.
        const int fromHeight = column < 15 ? -28 : -18;
        const int toHeight = column + 1 == 29 ? -10 : column + 1 < 15 ? -28 : -18;
        expected += std::to_string(column) + ",0@" + std::to_string(fromHeight) + ">" + std::to_string(column + 1) +
                    ",0@" + std::to_string(toHeight) + " ";
    }
    EXPECT_EQ(steps, expected);
    EXPECT_FLOAT_EQ(cost, 29 * 25) << "an item under the water and under the ceiling costs nothing";
}

TEST_F(AreaTest, ARouteFromAboveTheSeaGoesOnUnderTheWaterAtTheSeaLevel) {
    // 'shore' (sea level 0): a route that sets out 5 above the sea, from the
    // last dry step of a beach, passes the cells under the water at the
    // sea's line, where a swimmer swims, and over an item whose top is under it.
    itemOn(*shore, 15, 0, 12);  // top -18
    // Starting 5 above the sea, every cell after the first is at the sea's level, 0, until the
    // goal at -10.
    const std::string steps = route(*shore, shore->cell(0, 0), shore->cell(29, 0), 5, -10);
    EXPECT_EQ(state, AreaPathSearch::FOUND);
    std::string expected;
    for (int column = 0; column < 29; ++column)
        expected += std::to_string(column) + ",0@" + (column == 0 ? "5" : "0") + ">" + std::to_string(column + 1) +
                    ",0@" + (column + 1 == 29 ? "-10" : "0") + " ";
    EXPECT_EQ(steps, expected);
}

TEST_F(AreaTest, AnAreaWithoutCellsAnswersNoCellAndFindsNoRoute) {
    // Collects the warnings written while the islands are read, checked at the end.
    testing_support::CaptureStream warnings;
    makeIslands(u"[ ( name: 'none' gridOrigin: [ 1 2 3 ] ) ( name: 'flat' gridSize: [ 5 0 ] ) "
                u"( name: 'negative' gridSize: [ 5 -3 ] ) ( name: 'huge' gridSize: [ 1000 1000 ] ) ]",
                u"[ ( definition: 'none' ) ( definition: 'flat' ) ( definition: 'negative' ) ( definition: 'huge' ) ]");
    ASSERT_EQ(island::Islands::instance().islandCount(), 4u);
    // A negative row count leaves the grid 0 wide.
    EXPECT_EQ(island::Islands::instance().definition(Symbol(u"negative"))->gridSize().w, 0u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Area* area = island::Islands::instance().island(i)->area();
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->hasCells());
        EXPECT_EQ(area->cellAt(Vector3D(1, 2, 3)), nullptr);
        EXPECT_EQ(area->nearestFreeCell(Vector3D(1, 2, 3)), nullptr);
        // With no cells the random position is the area's origin; for 'none' that is its
        // gridOrigin (1, 2, 3).
        EXPECT_EQ(area->randomCellPosition(), area->origin());
        AreaPathSearch search(nullptr, *area, area->cellAt(Vector3D()), area->cellAt(Vector3D()), 0, 0);
        search.start();
        // Both ends are null here, since cellAt finds no cell, and the search fails on start.
        EXPECT_EQ(search.state(), AreaPathSearch::FAILED) << "fails at once";
        search.step();
        EXPECT_EQ(search.takePath(), nullptr);
    }
    EXPECT_EQ(island::Islands::instance().island(0)->area()->randomCellPosition(), Vector3D(1, 2, 3));
    const std::string reported = warnings.text();
    // Both the negative grid and the 1000 by 1000 one are reported.
    EXPECT_NE(reported.find("'negative' has a walking grid of 5 by -3 cells"), std::string::npos);
    EXPECT_NE(reported.find("1000 by 1000 cells is too large"), std::string::npos);
}

}  // namespace
