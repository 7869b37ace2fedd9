// The bowling minigame: one update of a level on the plain lane with the ten
// pins racked and the coconut rolling into them (the physics step with its
// pin constraints, the pins' rules, the roll's end test), measured from the
// frame the coconut reaches the head pin to the one before the pins settle,
// the rack and the coconut set up again between runs. Goal in a Release
// build: under 0.5 ms of processor time per update.
//
// The themed lanes: one update of a dock level whose octopus reaches with
// all eight arms (the octopus's soft arms, its glide and the dock's plank
// sections under the rolling coconut), goal under 2 ms; and a fresh rack of
// the lava lane with 27 lifters (the lifter cells, the 37 blocks with their
// collision boxes, the lifters and their particles, the pins), goal under
// 5 ms. A moai level's update (about 120 grass clumps bending, four pollen
// spawners, three blowing statues), goal under 1 ms; and a tepui fresh rack
// (the deck reshaped, the ropes' 60 settling steps), goal under 5 ms.

#include <benchmark/benchmark.h>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/Lane.h"
#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "math/Atom3D.h"
#include "math/Random.h"

namespace {

// The procedures the level and its bodies run, doing nothing.
const char16_t* const BOWLING_PROCEDURES[] = {
    u"setInstructions", u"coconutReleased", u"showStrike", u"showSpare", u"coconutContactedFirstPin",
    u"pinStandingToFalling", u"pinContactedWater", u"coconutContactedWater", u"defineCoconuts",
    u"pickupContacted",  u"lifterLifting",   u"dolphinFlip", u"dolphinFlipTwice", u"volcanoFire", u"volcanoSmoke",
    u"coconutContactedLava", u"pinContactedLava",
};

// The themed lanes' levels.
const char16_t* const DOCK_BENCH_LEVEL =
    u"( lane: ( type: 'dock' "
    u"  splinePreGap: ( type: 'catmullRom3D' points: [ [ 0 0 157 ] [ 0 0 0 ] [ 0 3 -157 ] [ 0 2 -315 ] [ 0 0 -472 ] [ 0 0 -629 ] ] ) "
    u"  splinePostGap: ( type: 'catmullRom3D' points: [ [ 0 -10 -253 ] [ 0 -10 -440 ] [ 0 -6 -627 ] [ 0 -2 -813 ] [ 0 0 -1000 ] [ 0 0 -1187 ] ] ) "
    u"  octopusConfigurations: [ ( pathStart: [ -300 -170 -300 ] pathEnd: [ -200 -160 -550 ] numReachingArms: 8 "
    u"                             reachTarget: [ -110 -120 -420 ] bobMagnitude: 8 ) ] ) "
    u"  numPickups: [ 3 ] )";
const char16_t* const MOAI_BENCH_LEVEL =
    u"( lane: ( type: 'moai' moaiLists: [ ( moais: [ "
    u"  ( position: [ -170 0 -250 ] windDirection: [ 1 0 0 ] windStrength: 1 windRadius: 120 startOn: 'true' ) "
    u"  ( position: [ 170 0 -450 ] windDirection: [ -1 0 0 ] windStrength: 1 windRadius: 120 startOn: 'true' ) "
    u"  ( position: [ -190 0 -650 ] windDirection: [ 1 0 0 ] windStrength: 1 windRadius: 120 startOn: 'true' ) ] ) ] ) )";
const char16_t* const TEPUI_BENCH_LEVEL =
    u"( lane: ( type: 'tepui' distortionLists: [ ( distortions: [ ( type: 'twist' magnitude: 8 frequency: 0.01 speed: 2 ) "
    u"  ( type: 'waveY' magnitude: 6 frequency: 0.02 speed: 2 ) ] ) ] ) )";
const char16_t* const LAVA_BENCH_LEVEL =
    u"( lane: ( type: 'lava' chunkDefinitions: [ ( ) ( ) ( ) ( ) ] numLifters: [ 27 ] ) numPickups: [ 3 ] )";

// A bowling engine (not current: no pages) with one coconut and a level on
// the plain lane; made once.
struct BowlingBench {
    BowlingBench() {
        startUp = new bang::FrameworkStartUp(false);
        engine = new cocoBowl::CocoBowl();
        bang::ScriptManager& scripts = engine->scriptManager();
        for (const char16_t* name : BOWLING_PROCEDURES) scripts.defineProcedureFromText(String(u"clear"), Symbol(name));
        scripts.defineProcedureFromText(
            String(u"clear [ ( name: 'default' radius: 12 mass: 2 bounce: 0.3 minSpeed: 4 maxSpeed: 40 ) ]"),
            Symbol(u"defineCoconuts"));
        engine->defineCoconuts();
        bang::Dictionary lane;
        lane.insert(Symbol(u"type"), bang::Token(Symbol(u"plain")));
        bang::Dictionary level;
        level.insert(Symbol(u"lane"), bang::Token(lane));
        engine->createLevel(Symbol::empty());
        engine->level()->read(level);
    }
    // The level of the script text in place of the current one.
    void play(const char16_t* script) {
        bang::ScriptManager& scripts = engine->scriptManager();
        scripts.defineProcedureFromText(String(script), Symbol(u"benchLevel"));
        const bang::Token made = scripts.runProcedure(Symbol(u"benchLevel"));
        engine->createLevel(Symbol::empty());
        if (made.type() == bang::TYPE_DICT) engine->level()->read(made.dictionary());
    }
    // A fresh rack and the coconut rolling at the head pin.
    void rack() {
        cocoBowl::Level& level = *engine->level();
        level.startFrame();
        level.setThrowState(cocoBowl::Level::RELEASED);
        level.coconut().setThrowState(cocoBowl::Coconut::RELEASED);
        physics::Atom3D& ball = *level.coconut().atom(0);
        ball.placeAt(math::Vector3D(3.0f, 12.0f, -770.0f));
        ball.previousPosition = ball.position - math::Vector3D(0.0f, 0.0f, -12.0f);
    }

    bang::FrameworkStartUp* startUp = nullptr;
    cocoBowl::CocoBowl* engine = nullptr;
};

BowlingBench& bowlingBench() {
    static BowlingBench* made = new BowlingBench();
    return *made;
}

// Frames from the coconut's arrival among the pins, then a fresh rack.
constexpr int FRAMES_AMONG_THE_PINS = 40;

void BM_CocoBowlUpdateAmongThePins(benchmark::State& state) {
    math::seedRandom(11);
    BowlingBench& bench = bowlingBench();
    cocoBowl::Level& level = *bench.engine->level();
    int frame = FRAMES_AMONG_THE_PINS;
    int down = 0;
    for (auto _ : state) {
        if (frame == FRAMES_AMONG_THE_PINS) {
            state.PauseTiming();
            bench.rack();
            frame = 0;
            state.ResumeTiming();
        }
        level.update(0.033f);
        ++frame;
        down = level.lane()->numPinsDown();
    }
    benchmark::DoNotOptimize(down);
}
BENCHMARK(BM_CocoBowlUpdateAmongThePins)->Unit(benchmark::kMicrosecond);

void BM_CocoBowlDockFrameWithAReachingOctopus(benchmark::State& state) {
    math::seedRandom(12);
    BowlingBench& bench = bowlingBench();
    bench.play(DOCK_BENCH_LEVEL);
    cocoBowl::Level& level = *bench.engine->level();
    int frame = FRAMES_AMONG_THE_PINS;
    for (auto _ : state) {
        if (frame == FRAMES_AMONG_THE_PINS) {
            state.PauseTiming();
            level.startFrame();
            level.setThrowState(cocoBowl::Level::RELEASED);
            physics::Atom3D& ball = *level.coconut().atom(0);
            ball.placeAt(math::Vector3D(0.0f, 14.0f, -100.0f));
            ball.previousPosition = ball.position - math::Vector3D(0.0f, 0.0f, -8.0f);
            frame = 0;
            state.ResumeTiming();
        }
        level.update(0.033f);
        ++frame;
    }
    benchmark::DoNotOptimize(level.coconut().position());
}
BENCHMARK(BM_CocoBowlDockFrameWithAReachingOctopus)->Unit(benchmark::kMicrosecond);

void BM_CocoBowlLavaFreshRackOf27Lifters(benchmark::State& state) {
    math::seedRandom(13);
    BowlingBench& bench = bowlingBench();
    bench.play(LAVA_BENCH_LEVEL);
    cocoBowl::Level& level = *bench.engine->level();
    for (auto _ : state) level.startFrame();
    benchmark::DoNotOptimize(level.lane()->blockCount());
}
BENCHMARK(BM_CocoBowlLavaFreshRackOf27Lifters)->Unit(benchmark::kMicrosecond);

void BM_CocoBowlMoaiUpdate(benchmark::State& state) {
    math::seedRandom(14);
    BowlingBench& bench = bowlingBench();
    bench.play(MOAI_BENCH_LEVEL);
    cocoBowl::Level& level = *bench.engine->level();
    level.setThrowState(cocoBowl::Level::RELEASED);
    physics::Atom3D& ball = *level.coconut().atom(0);
    ball.placeAt(math::Vector3D(0.0f, 12.0f, -300.0f));
    for (auto _ : state) level.update(0.033f);
    benchmark::DoNotOptimize(level.coconut().position());
}
BENCHMARK(BM_CocoBowlMoaiUpdate)->Unit(benchmark::kMicrosecond);

void BM_CocoBowlTepuiFreshRack(benchmark::State& state) {
    math::seedRandom(15);
    BowlingBench& bench = bowlingBench();
    bench.play(TEPUI_BENCH_LEVEL);
    cocoBowl::Level& level = *bench.engine->level();
    for (auto _ : state) level.startFrame();
    benchmark::DoNotOptimize(level.lane()->blockCount());
}
BENCHMARK(BM_CocoBowlTepuiFreshRack)->Unit(benchmark::kMicrosecond);

}  // namespace
