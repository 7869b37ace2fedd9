// The island's walking grid: a route across a grid of 200 by 150 cells with
// 100 items on it, and marking those items on the cells.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "island/Area.h"
#include "island/AreaPathSearch.h"
#include "island/SphereItems.h"
#include "item/Item.h"
#include "math/Random.h"

namespace {

struct Grid {
    Grid() : area(nullptr) {
        area.setUp(Size2D(200, 150), math::Vector3D(0.0f, 10.0f, 0.0f), 10.0f);
        math::seedRandom(7);
        for (int i = 0; i < 100; ++i) {
            items.emplace_back(kind.createItem());
            items.back()->setPosition(math::Vector3D(static_cast<float>(math::randomInt(5, 1990)), 10.0f,
                                                     -static_cast<float>(math::randomInt(5, 1490))));
        }
    }
    void mark() {
        area.clearMarks();
        for (auto& boulder : items) area.markItem(*boulder);
    }

    // Items 30 high, each with a collision sphere of radius 15.
    island_testing::SphereItemKind kind{u"boulder", 30.0f, 15.0f};
    island::Area area;
    std::vector<std::unique_ptr<item::Item>> items;
};

void BM_AreaMarkItems(benchmark::State& state) {
    Grid grid;
    for (auto _ : state) {
        grid.mark();
        benchmark::DoNotOptimize(grid.area.cells().data());
    }
}
BENCHMARK(BM_AreaMarkItems)->Unit(benchmark::kMillisecond);

// Corner to corner, and across the middle of the long side.
void BM_AreaSearch(benchmark::State& state) {
    Grid grid;
    grid.mark();
    island::AreaCell* start = grid.area.cell(0, 0);
    island::AreaCell* goal = state.range(0) == 0 ? grid.area.cell(199, 149) : grid.area.cell(199, 75);
    int steps = 0;
    for (auto _ : state) {
        island::AreaPathSearch search(nullptr, grid.area, start, goal, 0.0f, 0.0f);
        search.start();
        while (search.state() == island::AreaPathSearch::SEARCHING) search.step();
        steps = search.steps();
        benchmark::DoNotOptimize(search.takePath());
    }
    state.counters["expansions"] = steps;
}
BENCHMARK(BM_AreaSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
