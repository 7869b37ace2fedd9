// The bowling minigame: one update of a level on the plain lane with the ten
// pins racked and the coconut rolling into them (the physics step with its
// pin constraints, the pins' rules, the roll's end test), measured from the
// frame the coconut reaches the head pin to the one before the pins settle,
// the rack and the coconut set up again between runs. Goal in a Release
// build: under 0.5 ms of processor time per update.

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
};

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

}  // namespace
