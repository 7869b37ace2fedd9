// The fish swap's playing frame: a swap level of two rooms of 8 columns over
// a 16 by 8 grid of four species, settled, the mermaid holding a fish. One
// iteration is a drop and the frames after it, as a player plays: the held
// fish is dropped where it makes a group, the two fish change places, the
// group becomes a school whose fish pop one by one, the grid refills from the
// left and settles again, and every settled frame scans the room for a place
// where the held fish can match (or the mermaid swaps a fish that cannot).
// The time per frame is reported as seconds_per_frame (goal: under 2 ms of
// CPU in a Release build).
//
// Beside it, the same level's drawing on the benchmark canvas's OpenGL device
// (800 by 600 offscreen window, Mesa's software renderer without a display),
// one frame per iteration.
//
// And the challenge level at its limits: a school of 64 fish following the
// mouse round a circle, a sand dollar every 0.1 s, a boulder, a puffer and a
// shark; one frame per iteration (seconds_per_frame).

#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Selector.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "math/Random.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"

namespace fishswap_benchmark {

constexpr float STEP = 0.033f;
// Frames after a drop: the swap, the pops, the schools leaving and the refill.
constexpr int FRAMES_PER_DROP = 45;

std::string levelText() {
    std::string grid = "[ ";
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            grid += "[ " + std::to_string(x) + " " + std::to_string(y) + " " + (x == 0 ? "1" : "0") + " ] ";
    return "( size: [ 16 8 ] gridPosition: [ 0 0 0 ] specialsPerHundred: 0 pearlPosition: [ 600 -60 0 ] "
           "  genericWeights: ( species0: 1 species1: 1 species2: 1 species3: 1 ) "
           "  rooms: [ ( cameraPosition: [ 224 161 700 ] mermaidPosition: [ -140 0 0 ] firstColumn: 0 ) "
           "           ( cameraPosition: [ 736 161 700 ] mermaidPosition: [ 380 0 0 ] firstColumn: 8 ) ] "
           "  grid: " + grid + "] )";
}

// The engine current and its level read and settled; made once.
struct SwapFrame {
    SwapFrame() {
        canvas = benchmarking::openBenchmarkCanvas(800, 600, "fish swap benchmark");
        startUp = new bang::FrameworkStartUp(false);
        engine = new fishSwap::FishSwap();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        // The cues the frame starts, each taking its argument and ending.
        for (const char16_t* cue : {u"breakCage", u"sandDollarGrabbed", u"fishMatched", u"mermaidOpenFan",
                                    u"preDiscardFish", u"discardFish", u"discardFishTransformed"})
            scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
        scripts.defineProcedureFromText(String(u"pop pop pop"), Symbol(u"match"));
        scripts.defineProcedureFromText(string::fromUtf8(levelText()), Symbol(u"fishSwapBenchmarkLevel"));
        const bang::Token read = scripts.runProcedure(Symbol(u"fishSwapBenchmarkLevel"));
        math::seedRandom(17);
        engine->createLevel(Symbol::empty());
        level = engine->swapLevel();
        // Without a player every level is the path's first: no hints here.
        level->tutorial().setEnabled(false);
        if (read.type() == bang::TYPE_DICT) level->read(read.dictionary());
        for (int i = 0; i < 300 && !(level->state() == fishSwap::Level::PLAYING && level->isSettled()); ++i)
            level->update(STEP);
        level->update(STEP);   // the mermaid's fish
    }

    // The held fish dropped on the first cell of the first room where it makes a group.
    bool drop() {
        fishSwap::Grid& grid = *level->grid();
        fishSwap::Selector& hand = level->selector();
        if (!hand.fish() || !level->canInteract()) return false;
        for (unsigned x = 0; x < 8; ++x)
            for (unsigned y = 0; y < grid.height(); ++y) {
                const math::GridAddress cell(x, y);
                if (!level->canDropAt(cell, *hand.fish())) continue;
                hand.setPosition(grid.cellPosition(cell));
                hand.tryDrop(grid);
                return hand.swapper() != nullptr;
            }
        return false;
    }

    video::DirectXCanvas* canvas = nullptr;
    bang::FrameworkStartUp* startUp = nullptr;
    fishSwap::FishSwap* engine = nullptr;
    fishSwap::Level* level = nullptr;
};

SwapFrame& swapFrame() {
    static SwapFrame* made = new SwapFrame();
    return *made;
}

void BM_FishSwapFrameUpdate(benchmark::State& state) {
    SwapFrame& frame = swapFrame();
    if (!frame.level || !frame.level->grid() || !frame.level->selector().holdsFish()) {
        state.SkipWithError("the level did not settle with a fish in the mermaid's hand");
        return;
    }
    std::int64_t frames = 0;
    std::int64_t drops = 0;
    for (auto _ : state) {
        if (frame.drop()) ++drops;
        for (int i = 0; i < FRAMES_PER_DROP; ++i) frame.level->update(STEP);
        frames += FRAMES_PER_DROP;
    }
    state.counters["seconds_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["drops_per_iteration"] =
        benchmark::Counter(static_cast<double>(drops), benchmark::Counter::kAvgIterations);
    state.counters["biggest_school"] = static_cast<double>(frame.level->biggestSchool());
}
BENCHMARK(BM_FishSwapFrameUpdate)->Unit(benchmark::kMillisecond);

void BM_FishSwapFrameDrawing(benchmark::State& state) {
    SwapFrame& frame = swapFrame();
    video::DirectXCanvas& canvas = *frame.canvas;
    if (!frame.level || !video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no level or no drawing device");
        return;
    }
    for (auto _ : state) {
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        frame.level->render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FishSwapFrameDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The challenge level of its own engine, current only while its benchmark runs.
struct ChallengeFrame {
    ChallengeFrame() {
        swapFrame();   // the framework's start-up and the canvas
        engine = new fishSwap::FishSwap();
        framework::GameEngine* before = framework::currentGameEngine();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        scripts.defineProcedureFromText(String(u"pop"), Symbol(u"challengeSandDollarGrabbed"));
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'boulder' controller: 'boulder' collisionSpheres: [ ( center: [ 0 0 0 ] radius: 70 ) ] "
                   u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ( name: 'hitFloor' steps: [ ( duration: -1 ) ] ) ] ) "
                   u"  ( name: 'puffer' controller: 'puffer' collisionSpheres: [ ( center: [ 0 0 0 ] radius: 60 ) ] "
                   u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ( name: 'inflate' steps: [ ( duration: 1 ) ] ) ] ) "
                   u"  ( name: 'shark' controller: 'shark' width: 400 collisionSpheres: [ ( center: [ 0 0 0 ] radius: 70 ) ] "
                   u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ( name: 'bite' steps: [ ( duration: 0.5 ) ] ) ] ) ]"),
            Symbol(u"defineMinigameObjects"));
        scripts.defineProcedureFromText(
            String(u"( camera: ( position: [ 0 250 1500 ] clipFar: 100000 ) "
                   u"  objects: [ ( name: 'boulder' position: [ -550 900 0 ] ) ( name: 'puffer' position: [ 600 120 0 ] ) "
                   u"             ( name: 'shark' position: [ -1200 400 0 ] ) ] "
                   u"  spawnCenter: [ 0 600 0 ] spawnExtents: [ 600 50 0 ] spawnDelayRange: [ 0.1 0.1 ] "
                   u"  initialFish: 64 sandDollarGoal: 1000000 fishSpecies: 'clown' )"),
            Symbol(u"fishSwapBenchmarkChallenge"));
        engine->defineObjects();
        const bang::Token read = scripts.runProcedure(Symbol(u"fishSwapBenchmarkChallenge"));
        math::seedRandom(19);
        engine->createLevel(Symbol(u"challenge"));
        level = engine->challengeLevel();
        if (level && read.type() == bang::TYPE_DICT) level->read(read.dictionary());
        framework::setCurrentGameEngine(before);
    }

    fishSwap::FishSwap* engine = nullptr;
    fishSwap::ChallengeLevel* level = nullptr;
};

void BM_FishSwapChallengeFrame(benchmark::State& state) {
    static ChallengeFrame* made = new ChallengeFrame();
    ChallengeFrame& frame = *made;
    if (!frame.level) {
        state.SkipWithError("no challenge level");
        return;
    }
    framework::GameEngine* before = framework::currentGameEngine();
    framework::setCurrentGameEngine(frame.engine);
    std::int64_t frames = 0;
    for (auto _ : state) {
        const float angle = static_cast<float>(frames % 360) * 0.01745f * 2.0f;
        const math::Point mouse(400 + static_cast<int>(200.0f * std::cos(angle)),
                                300 + static_cast<int>(150.0f * std::sin(angle)));
        frame.level->handleEvent(framework::Event(framework::Event::MOUSE_MOTION, mouse, 0));
        frame.level->update(STEP);
        ++frames;
    }
    framework::setCurrentGameEngine(before);
    state.counters["seconds_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["fish"] = static_cast<double>(frame.level->school().activeFishCount());
    state.counters["sand_dollars"] = static_cast<double>(frame.level->sandDollars().size());
}
BENCHMARK(BM_FishSwapChallengeFrame)->Unit(benchmark::kMillisecond);

}  // namespace fishswap_benchmark
