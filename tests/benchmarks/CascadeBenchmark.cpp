// The match-three minigame: finding lines and the hint's move on a board of 9
// by 9; the heaviest first distribution (22 tries of 9 by 9, every piece
// drawing its colour 21 times); and one frame of a level of 9 by 9, update and
// drawing, calm or while its pieces pop, fall and refill: on the OpenGL canvas,
// and the level's own work alone (on a canvas that builds the batches but
// hands them to no driver). Goals in a Release build: the
// level's own frame under 0.5 ms of processor time, the distribution under
// 5 ms. On Mesa's software renderer the driver's rasterizing dominates the
// OpenGL frame. A level frame with ten pickups running, a pirate tower of
// three cannons and 50 fruit flying to it: goal under 1 ms of processor time.

#include <memory>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "Cascade/source/Cascade.h"
#include "animation/SkeletonAssets.h"
#include "bang/KorveldDatabase.h"
#include "video/RendererAssets.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/FallingPiece.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "video/KorveldD3DX.h"

namespace {

// A cascade engine (not current: no scripts, no pages) and levels made from
// script text; made once.
struct CascadeBench {
    CascadeBench() {
        canvas = benchmarking::sharedBenchmarkCanvas();
        video::registerAssetManagers();
        registerParticleSystemAssets();
        animation::registerSkeletonAssets();
        animation::installSkeletonServices();
        startUp = new bang::FrameworkStartUp(false);
        // The game's own pictures, billboards and skeletons.
        KorveldDatabase& database = startUp->database();
        database.setPath(String(u"" MAROVA2_BENCHMARK_DATA));
        database.loadAll((1u << KorveldDatabase::STEP_TEXTURES) | (1u << KorveldDatabase::STEP_BILLBOARDS) |
                         (1u << KorveldDatabase::STEP_SKELETONS) | (1u << KorveldDatabase::STEP_PARTICLE_SYSTEMS));
        engine = new cascade::Cascade();
        // The data folder's tower, as its scripts define it.
        engine->addPirateTowerDefinition(definition(
            u"( name: 'armoredTower' skeletonTable: ( idle0: 'armoredTowerIdle0' idle1: 'armoredTowerIdle1' "
            u"idle2: 'armoredTowerIdle2' hit0: 'armoredTowerHit0' hit1: 'armoredTowerHit1' hit2: 'armoredTowerHit2' "
            u"collapse: 'armoredTowerCollapse' ) transitionParticleSystems: [ 'armoredTowerCracks' "
            u"'armoredTowerRubble' ] )"));
    }
    bang::Dictionary definition(const char16_t* script) {
        bang::ScriptManager& scripts = startUp->scriptManager();
        scripts.defineProcedureFromText(String(script), Symbol(u"cascadeBenchDefinition"));
        const bang::Token made = scripts.runProcedure(Symbol(u"cascadeBenchDefinition"));
        return made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary();
    }
    // A new level read from the script text.
    cascade::Level& level(const char16_t* script) {
        bang::ScriptManager& scripts = startUp->scriptManager();
        scripts.defineProcedureFromText(String(script), Symbol(u"cascadeBenchLevel"));
        const bang::Token made = scripts.runProcedure(Symbol(u"cascadeBenchLevel"));
        engine->createLevel(Symbol::empty());
        engine->level()->read(made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary());
        return *engine->level();
    }

    video::DirectXCanvas* canvas = nullptr;
    bang::FrameworkStartUp* startUp = nullptr;
    cascade::Cascade* engine = nullptr;
};

CascadeBench& bench() {
    static CascadeBench* made = new CascadeBench();
    return *made;
}

const char16_t* const FIVE_COLOURS = u"( numColors: 5 gridWidth: 9 gridHeight: 9 center: [ -8 -7 ] )";
// One colour and sources along the top: every refill makes lines again.
const char16_t* const ONE_COLOUR =
    u"( numColors: 1 gridWidth: 9 gridHeight: 9 center: [ -8 -7 ] "
    u"grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] ] )";

void BM_CascadeFindMatches(benchmark::State& state) {
    math::seedRandom(3);
    cascade::Level& level = bench().level(FIVE_COLOURS);
    cascade::Board& board = level.board();
    // Colours in rows of three: many lines to find.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) board.piece(x, y).setColour((x / 3 + y) % 5);
    int found = 0;
    for (auto _ : state) found = board.findMatches(false);
    state.counters["lines"] = found;
}
BENCHMARK(BM_CascadeFindMatches)->Unit(benchmark::kMicrosecond);

void BM_CascadeFindMove(benchmark::State& state) {
    math::seedRandom(3);
    cascade::Level& level = bench().level(FIVE_COLOURS);
    cascade::Board& board = level.board();
    for (auto _ : state) benchmark::DoNotOptimize(board.findMove());
}
BENCHMARK(BM_CascadeFindMove)->Unit(benchmark::kMicrosecond);

void BM_CascadeDistributeWorstCase(benchmark::State& state) {
    cascade::Level& level = bench().level(ONE_COLOUR);
    for (auto _ : state)
        for (std::uint32_t seed = 0; seed < 22; ++seed) benchmark::DoNotOptimize(level.distributeWithSeed(seed));
}
BENCHMARK(BM_CascadeDistributeWorstCase)->Unit(benchmark::kMillisecond);

void BM_CascadeLevelFrame(benchmark::State& state) {
    CascadeBench& made = bench();
    video::DirectXCanvas& canvas = *made.canvas;
    if (!video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    math::seedRandom(3);
    // 0: a calm board waiting for the player; 1: a board of one colour, whose
    // waves never stop once a piece set off ends the wait for input.
    const bool busy = state.range(0) == 1;
    cascade::Level& level = made.level(busy ? ONE_COLOUR : FIVE_COLOURS);
    if (busy) level.activatePowerup(4, 4);
    for (auto _ : state) {
        level.update(0.033f);
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        canvas.resetMatrices();
        canvas.setupProjection2D(800, 600);
        level.render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    state.counters["best_combo"] = level.bestCombo();
}
BENCHMARK(BM_CascadeLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CascadeLevelFrameWork(benchmark::State& state) {
    CascadeBench& made = bench();
    static benchmarking::NullCanvas withoutDevice;
    math::seedRandom(3);
    const bool busy = state.range(0) == 1;
    cascade::Level& level = made.level(busy ? ONE_COLOUR : FIVE_COLOURS);
    if (busy) level.activatePowerup(4, 4);
    for (auto _ : state) {
        level.update(0.033f);
        withoutDevice.resetMatrices();
        withoutDevice.setupProjection2D(800, 600);
        level.render(withoutDevice);
        withoutDevice.flushBatch();
    }
    state.counters["best_combo"] = level.bestCombo();
    state.counters["batches_per_frame"] =
        static_cast<double>(withoutDevice.batches) / static_cast<double>(state.iterations());
    withoutDevice.batches = 0;
}
BENCHMARK(BM_CascadeLevelFrameWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A tower level of 9 by 9 whose tower has three cannons, ten pickups set off
// (two of each of five kinds that run long) and 50 fruit on their way to the
// tower; the pickups and the fruit are renewed when they end, outside the
// timing.
void BM_CascadeBusyTowerFrameWork(benchmark::State& state) {
    CascadeBench& made = bench();
    static benchmarking::NullCanvas withoutDevice;
    math::seedRandom(3);
    cascade::Level& level = made.level(
        u"( numColors: 5 gridWidth: 9 gridHeight: 9 center: [ -8 -7 ] goal: 1000000 includeFruitCatcher: 'false' "
        u"pirateTowerNumCannons: 3 )");
    const int kinds[] = {cascade::PICKUP_AREA_BOMB, cascade::PICKUP_HEAT_WAVE, cascade::PICKUP_FLOWER,
                         cascade::PICKUP_BOUNCER, cascade::PICKUP_HUMMINGBIRD};
    const auto renew = [&] {
        for (int i = 0; level.board().activePickupCount() < 10 && i < 10; ++i) {
            const int x = i % 9, y = (i * 4) % 9;
            level.board().piece(x, y).setState(cascade::Piece::RESTING);
            level.board().piece(x, y).setPickupKind(kinds[i % 5]);
            level.activatePowerup(x, y);
        }
        for (int i = 0; level.fallingPieceCount() < 50 && i < 50; ++i) {
            cascade::Piece fruit;
            fruit.setColour(i % 5);
            fruit.position = level.board().cellCentre(i % 9, i % 7);
            level.piecePopped(fruit);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        renew();
        state.ResumeTiming();
        level.update(0.033f);
        withoutDevice.resetMatrices();
        withoutDevice.setupProjection2D(800, 600);
        level.render(withoutDevice);
        withoutDevice.flushBatch();
    }
    state.counters["pickups"] = static_cast<double>(level.board().activePickupCount());
    state.counters["falling"] = static_cast<double>(level.fallingPieceCount());
    state.counters["cannons"] = level.pirateTower() ? static_cast<double>(level.pirateTower()->cannonCount()) : 0.0;
    withoutDevice.batches = 0;
}
BENCHMARK(BM_CascadeBusyTowerFrameWork)->Unit(benchmark::kMicrosecond);

}  // namespace
