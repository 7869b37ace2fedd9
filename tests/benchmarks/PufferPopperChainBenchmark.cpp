// The bubble-chain game's chains: one level update of 3 tracks, each with 3
// chains of 20 bubbles being pushed along a long path, one of which has a
// gap closing (a bubble popped in its middle, the front part pulled back).
//
// Goal: under 0.5 ms CPU for that update in a Release build.

#include <memory>

#include <benchmark/benchmark.h>

#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "math/Random.h"

namespace pufferpopper_benchmark {

constexpr float FRAME = 0.033f;
constexpr unsigned TRACKS = 3;
constexpr unsigned CHAINS = 3;
constexpr unsigned BUBBLES = 20;

// The engine, current, with the feedback procedures defined; made once.
struct Engine {
    Engine() {
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        engine = new pufferPopper::PufferPopper();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        for (const char16_t* name : {u"bubblePop", u"match", u"motionWake", u"pufferSurface"})
            scripts.defineProcedureFromText(String(u"pop"), Symbol(name));
        std::u16string level = u"( pushSpeed: 2 tracks: [ ";
        for (unsigned t = 0; t < TRACKS; ++t)
            level += u"( maxChains: 3 path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -1 0 0 ] "
                     u"[ 0 0 0 ] [ 100 0 -20 ] [ 200 0 0 ] [ 300 0 0 ] [ 301 0 0 ] ] ) ) ) ";
        scripts.defineProcedureFromText(String((level + u"] )").c_str()), Symbol(u"benchmarkLevel"));
        levelDictionary = scripts.runProcedure(Symbol(u"benchmarkLevel")).dictionary();
        math::seedRandom(5);
    }

    // A new level whose tracks hold their chains, one of them with a gap.
    pufferPopper::Level& makeLevel() {
        engine->createLevel(Symbol::empty());
        pufferPopper::Level& level = *engine->normalLevel();
        level.read(levelDictionary);
        level.setState(1);   // past the reveal: the tracks move
        for (unsigned t = 0; t < level.trackCount(); ++t) {
            pufferPopper::Track& track = level.track(t);
            for (unsigned c = 0; c < CHAINS; ++c) {
                auto* chain = new pufferPopper::Chain(*track.path(), 0);
                const float rear = 200.0f - 60.0f * c;
                for (unsigned b = 0; b < BUBBLES; ++b) {
                    pufferPopper::Bubble bubble;
                    bubble.setColor(static_cast<std::int32_t>((b / 3) % 5));
                    bubble.setRadius(0.5f);
                    bubble.setDistance(rear + 1.0f + b);
                    chain->appendBubble(bubble);
                }
                chain->update(FRAME);
                track.addChain(chain);
            }
        }
        // A gap: a bubble of the first chain popped; a few frames pull the
        // front part back.
        level.track(0).chain(0).bubbleAt(BUBBLES / 2).pop();
        for (int i = 0; i < 3; ++i) level.update(FRAME);
        return level;
    }

    std::unique_ptr<bang::FrameworkStartUp> startUp;
    pufferPopper::PufferPopper* engine = nullptr;
    bang::Dictionary levelDictionary;
};

// Kept for the process: the script values it holds must not outlive the
// script system's own statics.
Engine& engine() {
    static Engine* made = new Engine();
    return *made;
}

void BM_PufferPopperChainUpdate(benchmark::State& state) {
    Engine& shared = engine();
    for (auto _ : state) {
        state.PauseTiming();
        pufferPopper::Level& level = shared.makeLevel();
        state.ResumeTiming();
        level.update(FRAME);
        state.PauseTiming();
        shared.engine->createLevel(Symbol(u"nothing"));
        shared.engine->scriptManager().haltAll();
        shared.engine->scriptManager().removeHalted();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PufferPopperChainUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace pufferpopper_benchmark
