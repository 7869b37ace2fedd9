// The island's walking grid: a route across a grid of 200 by 150 cells with
// 100 items on it, and marking those items on the cells. The live island: one
// frame (update and drawing) with 200 items and 4 animals on it.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "bang/Array.h"
#include "bang/FrameworkStartUp.h"
#include "island/Area.h"
#include "island/AreaPathSearch.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/SphereItems.h"
#include "island/WorldPath.h"
#include "item/Item.h"
#include "math/Random.h"
#include "video/KorveldD3DX.h"

namespace {

// A 200 by 150 cell area with 100 boulders, the same each time because the random generator is
// seeded with 7 just before the positions are drawn; x is drawn from 5 to 1990 and z from -5 to
// -1490.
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
        // Marks are cleared first, so calling mark() once per iteration marks the same cells each
        // time instead of adding to the last pass.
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
        // Passing the cell storage to DoNotOptimize keeps the marking work from being dropped as
        // unused.
        benchmark::DoNotOptimize(grid.area.cells().data());
    }
}
BENCHMARK(BM_AreaMarkItems)->Unit(benchmark::kMillisecond);

// Corner to corner, and across the middle of the long side.
void BM_AreaSearch(benchmark::State& state) {
    Grid grid;
    // The items are marked once, before timing, so the timed loop measures only the search on an
    // already-blocked grid.
    grid.mark();
    island::AreaCell* start = grid.area.cell(0, 0);
    // Arg 0 aims at the opposite corner (199, 149); Arg 1 aims at column 199, row 75, the middle
    // of the 150 rows.
    island::AreaCell* goal = state.range(0) == 0 ? grid.area.cell(199, 149) : grid.area.cell(199, 75);
    int steps = 0;
    for (auto _ : state) {
        // A new search is built each iteration and stepped until its state leaves SEARCHING, so
        // each iteration is one complete search.
        island::AreaPathSearch search(nullptr, grid.area, start, goal, 0.0f, 0.0f);
        search.start();
        while (search.state() == island::AreaPathSearch::SEARCHING) search.step();
        // The grid and both cells stay the same, so the count kept from the last iteration is the
        // same as that of any other.
        steps = search.steps();
        // The path is taken and passed to DoNotOptimize, so building it is part of what is timed.
        benchmark::DoNotOptimize(search.takePath());
    }
    state.counters["expansions"] = steps;
}
BENCHMARK(BM_AreaSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An animal as the island sees one: it walks the path graph and is not saved.
class Walker : public island::Object, public island::WorldPathWalker {
public:
    bool isAnimal() const override { return true; }
    Symbol typeName() const override { return Symbol(u"animal"); }
    bool isSaved() const override { return false; }
    bool hitTest(const math::Vector2D&) override { return false; }
    // Bounds are set from fixed numbers rather than from the walker's position or shape.
    void localBounds(math::Rectangle& bounds) const override { bounds = math::Rectangle(-20, 0, 40, 60); }
};

// The island "home" in play, current, with its items and animals on the
// benchmark canvas's window; made once.
struct LiveIsland {
    // Each script procedure is defined just before the Islands call that follows it; the "profile"
    // array names 'home', which the first procedure defines.
    LiveIsland() {
        canvas = benchmarking::sharedBenchmarkCanvas();
        startUp = new bang::FrameworkStartUp(false);
        bang::ScriptManager& scripts = startUp->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'home' cameraPosition: [ 0 300 800 ] cameraPitch: 20 cameraFOVX: 60 "
                   u"gridSize: [ 40 30 ] gridOrigin: [ -400 0 0 ] gridScale: 20 "
                   u"lighting: ( type: 'constant' color: [ 0.9 0.9 1 1 ] ) background: ( type: 'glowwormCave' ) ) ]"),
            Symbol(u"defineIslands"));
        island::Islands::instance().defineIslands();
        scripts.defineProcedureFromText(String(u"[ ( definition: 'home' ) ]"), Symbol(u"profile"));
        island::Islands::instance().read(scripts.runProcedure(Symbol(u"profile")).array());
        home = island::Islands::instance().currentIsland();
        math::seedRandom(11);
        for (int i = 0; i < 200; ++i) {
            item::Item* made = kind.createItem();
            made->setPosition(math::Vector3D(static_cast<float>(math::randomInt(-400, 400)), 0.0f,
                                             -static_cast<float>(math::randomInt(0, 580))));
            // Every 25th shell is special: i = 0, 25, …, 175, which gives 8 of the 200.
            made->setSpecial(i % 25 == 0);
            home->insertObject(made);
        }
        for (int i = 0; i < 4; ++i) {
            auto* animal = new Walker();
            // The four walkers stand at x = -300, -100, 100 and 300, with z = -200.
            animal->setPosition(math::Vector3D(-300.0f + 200.0f * i, 0.0f, -200.0f));
            home->insertObject(animal);
        }
        // The island is put into PLAY only after all 204 objects have been inserted.
        home->setState(island::Island::PLAY);
    }

    island_testing::SphereItemKind kind{u"shell", 10.0f, 5.0f};
    bang::FrameworkStartUp* startUp = nullptr;
    video::DirectXCanvas* canvas = nullptr;
    island::Island* home = nullptr;
};

LiveIsland& liveIsland() {
    // Built on the first call and never destroyed; every run of BM_IslandFrame shares the same
    // island and canvas.
    static LiveIsland* made = new LiveIsland();
    return *made;
}

void BM_IslandFrame(benchmark::State& state) {
    LiveIsland& live = liveIsland();
    video::DirectXCanvas& canvas = *live.canvas;
    if (!live.home || !video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no island or no drawing device");
        return;
    }
    for (auto _ : state) {
        live.home->update(0.033f);
        // If the scene cannot begin, the island has still been updated, and the iteration still
        // counts towards the rate.
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        canvas.resetMatrices();
        canvas.setupProjection2D(800, 600);
        live.home->render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    // kIsRate divides the iteration count by the elapsed time, so each frame counts once per
    // second of it.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
// The benchmark is timed by wall-clock time, because UseRealTime is set.
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
