// The stone stacker's per-frame work over a tableau of 120 stones (three
// layers of 40, each stone of an upper layer lying over up to four below):
// the reveal pass with reconfiguration, every stone buried first so that
// each one found uncovered is made useful again (the most the pass does when
// the player takes a stone), and one update of the stacking level. Goal:
// under 1 ms of CPU each in a Release build.
//
// Beside them, one whole frame (the update and the drawing on the benchmark
// canvas's OpenGL device) of a level with a tower of 10 stones (so that the
// tower-top inset shows), a dock of 5 marbles and a climb structure of tiles
// and decorations. Goal: under 2 ms of CPU in a Release build.

#include <string>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/Tower.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "platform/RuntimeRandom.h"

namespace stonestacker_benchmark {

constexpr float STEP = 0.033f;

std::string tableauText() {
    std::string layout;
    for (int layer = 0; layer < 3; ++layer)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 10; ++column)
                layout += "[ " + std::to_string(-340 + 70 * column + 35 * layer) + " " +
                          std::to_string(-250 + 60 * row + 30 * layer) + " " + std::to_string(layer) + " ] ";
    return "( cameraPosition: [ 0 0 800 ] buildPosition: [ -300 -150 0 ] carrierEntrance: [ 300 -150 0 ] "
           "  carrierOffScreen: [ 600 -150 0 ] discardDestination: [ -700 -150 0 ] numConnectionTypes: 6 "
           "  climbStructure: 'ladder' tableauSections: [ ( layout: [ " + layout + "] floorPoint: [ 0 -260 0 ] ) ] )";
}

struct StackingFrame {
    StackingFrame() {
        benchmarking::sharedBenchmarkCanvas();
        startUp = new bang::FrameworkStartUp(false);
        engine = new stoneStacker::StoneStacker();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        for (const char16_t* cue : {u"stoneLiftOff", u"stoneRejected", u"specialAcquired", u"stoneStack",
                                    u"stoneStackWrong", u"builderIdle", u"discardScore", u"scoreTower"})
            scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
        scripts.defineProcedureFromText(String(u"[ ( name: 'builderMonkey' ) ( name: 'tortoise' ) ]"),
                                        Symbol(u"defineCharacters"));
        scripts.defineProcedureFromText(String(u"[ ( name: 'ladder' ) ]"), Symbol(u"defineClimbStructures"));
        engine->defineCharacters();
        engine->defineClimbStructures();
        scripts.defineProcedureFromText(string::fromUtf8(tableauText()), Symbol(u"stoneStackerBenchmarkLevel"));
        const bang::Token read = scripts.runProcedure(Symbol(u"stoneStackerBenchmarkLevel"));
        platform::seedRuntimeRandom(17);
        engine->createLevel(Symbol::empty());
        level = engine->stackingLevel();
        level->hints().setEnabled(false);
        if (read.type() == bang::TYPE_DICT) level->read(read.dictionary());
    }

    bang::FrameworkStartUp* startUp = nullptr;
    stoneStacker::StoneStacker* engine = nullptr;
    stoneStacker::Level* level = nullptr;
};

StackingFrame& stackingFrame() {
    static StackingFrame* made = new StackingFrame();
    return *made;
}

void BM_StoneStackerRevealPass(benchmark::State& state) {
    StackingFrame& frame = stackingFrame();
    if (!frame.level || frame.level->stones().size() != 120) {
        state.SkipWithError("the tableau holds no 120 stones");
        return;
    }
    std::int64_t revealed = 0;
    for (auto _ : state) {
        for (stoneStacker::Stone* stone : frame.level->stones()) stone->setState(stoneStacker::Stone::OBSCURED);
        frame.level->revealStones(true);
        for (const stoneStacker::Stone* stone : frame.level->stones())
            revealed += stone->state() == stoneStacker::Stone::REVEALED ? 1 : 0;
    }
    state.counters["revealed_per_pass"] =
        benchmark::Counter(static_cast<double>(revealed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoneStackerRevealPass)->Unit(benchmark::kMicrosecond);

void BM_StoneStackerLevelUpdate(benchmark::State& state) {
    StackingFrame& frame = stackingFrame();
    if (!frame.level || frame.level->stones().size() != 120) {
        state.SkipWithError("the tableau holds no 120 stones");
        return;
    }
    for (auto _ : state) frame.level->update(STEP);
}
BENCHMARK(BM_StoneStackerLevelUpdate)->Unit(benchmark::kMicrosecond);

// The same level given a climb structure, a tower of 10 stones and a full
// dock; made once, after the benchmarks above (which it would change).
struct TallTowerFrame {
    TallTowerFrame() {
        canvas = benchmarking::sharedBenchmarkCanvas();
        StackingFrame& frame = stackingFrame();
        level = frame.level;
        if (!level) return;
        bang::ScriptManager& scripts = frame.engine->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'tiled' tiles: [ ( billboard: ( size: [ 60 64 ] ) ) ( billboard: ( size: [ 60 64 ] ) ) ] "
                   u"decorationsBack: [ 'shell' ] decorationsFront: [ 'weed' ] decorationSpacingBack: [ 40 90 ] ) ]"),
            Symbol(u"defineClimbStructures"));
        scripts.defineProcedureFromText(String(u"pop \"Tall\""), Symbol(u"towerGrade"));
        frame.engine->defineClimbStructures();
        scripts.defineProcedureFromText(String(u"( climbStructure: 'tiled' )"), Symbol(u"stoneStackerBenchmarkTall"));
        const bang::Token read = scripts.runProcedure(Symbol(u"stoneStackerBenchmarkTall"));
        if (read.type() == bang::TYPE_DICT) level->read(read.dictionary());
        if (stoneStacker::Tower* tower = level->tower())
            while (tower->stoneCount() < 10) tower->addStone(new stoneStacker::Stone(0, 0));
        for (int kind = 0; kind < 5; ++kind) level->addSpecialToDock(std::make_unique<stoneStacker::Special>(kind));
        for (int i = 0; i < 60; ++i) level->update(STEP);
    }

    video::DirectXCanvas* canvas = nullptr;
    stoneStacker::Level* level = nullptr;
};

TallTowerFrame& tallTowerFrame() {
    static TallTowerFrame* made = new TallTowerFrame();
    return *made;
}

void BM_StoneStackerFrame(benchmark::State& state) {
    TallTowerFrame& frame = tallTowerFrame();
    video::DirectXCanvas& canvas = *frame.canvas;
    if (!frame.level || !frame.level->insetActive() || frame.level->dock().count() != 5 ||
        !frame.level->climbStructure()) {
        state.SkipWithError("no tall tower, full dock and climb structure");
        return;
    }
    if (!video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    for (auto _ : state) {
        frame.level->update(STEP);
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        frame.level->render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
}
BENCHMARK(BM_StoneStackerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace stonestacker_benchmark
