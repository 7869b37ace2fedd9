// The area's route search against an independent shortest-path search (the
// Boost Graph Library's Dijkstra) on seeded random grids above the sea with
// items on them: every route found costs what the oracle finds over the same
// eight-neighbour steps and entry penalties.

#include <gtest/gtest.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "island/Area.h"
#include "island/AreaPathSearch.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"

namespace {

using namespace island_testing;
using island::Area;
using island::AreaCell;
using math::Vector3D;

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, double>>;

// The cost of stepping from one cell onto its neighbour, worked out here in
// doubles: the cell length per straight step, 1.414 of it per diagonal one,
// and 100 cell lengths per item on a cell that is entered (on dry ground
// every item reaches above the sea).
double stepCost(const AreaCell& from, const AreaCell& to, double cellSize) {
    const bool diagonal = from.column != to.column && from.row != to.row;
    return (diagonal ? 1.414 * cellSize : cellSize) + 100.0 * cellSize * static_cast<double>(to.occupants.size());
}

class AreaSearchOracleTest : public IslandFixture {};

TEST_F(AreaSearchOracleTest, RoutesCostWhatDijkstraFinds) {
    island::Island* dry =
        makeIslands(u"[ ( name: 'dry' seaFloor: 12 seaLevel: -5 ) ]", u"[ ( definition: 'dry' ) ]");
    ASSERT_NE(dry, nullptr);
    std::mt19937 random(20240611);
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int found = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::uint32_t columns = static_cast<std::uint32_t>(uniform(2, 18));
        const std::uint32_t rows = static_cast<std::uint32_t>(uniform(2, 18));
        const float cellSize = static_cast<float>(uniform(5, 30));
        Area area(dry);
        area.setUp(Size2D(columns, rows), Vector3D(static_cast<float>(uniform(-100, 100)), 0, 0), cellSize);

        // Items of random size and height anywhere on the grid.
        std::vector<std::unique_ptr<item::Item>> items;
        const int itemCount = uniform(0, static_cast<int>(columns * rows / 3));
        for (int i = 0; i < itemCount; ++i) {
            const String name = string::fromUtf8("kind" + std::to_string(i));
            TestItemDefinition& kind = addItemKind(name.text(), static_cast<float>(uniform(0, 30)),
                                                   static_cast<float>(uniform(1, 25)));
            const AreaCell& at = *area.cell(uniform(0, static_cast<int>(columns) - 1), uniform(0, static_cast<int>(rows) - 1));
            items.emplace_back(makeItem(kind, at.position + Vector3D(static_cast<float>(uniform(-8, 8)), 0,
                                                                     static_cast<float>(uniform(-8, 8)))));
            area.markItem(*items.back());
        }

        // The oracle's graph over the same cells.
        const auto index = [rows](const AreaCell& c) { return static_cast<std::size_t>(c.column) * rows + c.row; };
        Graph graph(area.cells().size());
        for (AreaCell& from : area.cells()) {
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr) {
                    const AreaCell* to = area.cell(from.column + dc, from.row + dr);
                    if ((dc || dr) && to) boost::add_edge(index(from), index(*to), stepCost(from, *to, cellSize), graph);
                }
            }
        }

        AreaCell* start = area.cell(uniform(0, static_cast<int>(columns) - 1), uniform(0, static_cast<int>(rows) - 1));
        AreaCell* goal = area.cell(uniform(0, static_cast<int>(columns) - 1), uniform(0, static_cast<int>(rows) - 1));
        std::vector<double> distance(area.cells().size());
        boost::dijkstra_shortest_paths(graph, index(*start), boost::distance_map(distance.data()));

        island::AreaPathSearch search(nullptr, area, start, goal, 0, 0);
        search.start();
        while (search.state() == island::AreaPathSearch::SEARCHING) search.step();
        ASSERT_EQ(search.state(), island::AreaPathSearch::FOUND) << "every cell can be reached";
        ++found;
        const std::unique_ptr<island::AreaPath> path = search.takePath();
        ASSERT_NE(path, nullptr);
        double walked = 0.0;
        const AreaCell* at = start;
        for (const island::AreaPathStep& step : path->steps) {
            ASSERT_EQ(step.fromCell, at) << "the steps join up";
            ASSERT_LE(std::abs(step.toCell->column - at->column), 1);
            ASSERT_LE(std::abs(step.toCell->row - at->row), 1);
            walked += stepCost(*step.fromCell, *step.toCell, cellSize);
            at = step.toCell;
        }
        EXPECT_EQ(at, goal);
        const double best = distance[index(*goal)];
        EXPECT_NEAR(walked, best, 1e-9 * best + 1e-9) << "the route is a shortest one";
        EXPECT_NEAR(goal->costSoFar, best, 1e-5 * best) << "and the search knows its cost";
    }
    EXPECT_EQ(found, 40);
}

}  // namespace
