// The bubble-chain game's frame: the level's update and its drawing on the
// OpenGL benchmark canvas, with 3 tracks of 3 chains of 20 bubbles each, the
// aim beam of the loaded shot, a bubble shot and a whirlwind in flight.
//
// Goal: under 2 ms CPU a frame in a Release build.

#include <memory>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "math/Random.h"
#include "video/DirectXCanvas.h"

namespace pufferpopper_frame_benchmark {

constexpr float FRAME = 0.033f;
constexpr unsigned CHAINS = 3;
constexpr unsigned BUBBLES = 20;

// The shared canvas, the engine made current with its feedback procedures answered by `pop`, and
// the level text read once into a dictionary, so that each `makeLevel` only reads that dictionary
// again.
struct Frame {
    Frame() {
        canvas = benchmarking::sharedBenchmarkCanvas();
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        engine = new pufferPopper::PufferPopper();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        for (const char16_t* name : {u"bubblePop", u"match", u"motionWake", u"pufferSurface", u"pickup",
                                     u"whirlwindEffects", u"pathRevealEffects", u"pathRevealSourceEffects"})
            scripts.defineProcedureFromText(String(u"pop"), Symbol(name));
        std::u16string text = u"( pushSpeed: 0.5 tracks: [ ";
        for (int t = 0; t < 3; ++t) {
            // Each of the three tracks runs along x at its own depth: -8, -14 and -20.
            const std::u16string z = t == 0 ? u"-8" : t == 1 ? u"-14" : u"-20";
            // The outer points at x = -31 and 31 lie one unit beyond the inner points at -30 and
            // 30.
            text += u"( maxChains: 3 path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -31 0 " + z +
                    u" ] [ -30 0 " + z + u" ] [ 30 0 " + z + u" ] [ 31 0 " + z + u" ] ] ) ) ) ";
        }
        scripts.defineProcedureFromText(String((text + u"] )").c_str()), Symbol(u"benchmarkLevel"));
        levelDictionary = scripts.runProcedure(Symbol(u"benchmarkLevel")).dictionary();
        // A fixed seed makes each run start from the same random sequence.
        math::seedRandom(9);
    }

    // Replaces the engine's level with a fresh one read from the stored dictionary, fills each
    // track with three chains, and leaves a shot, a whirlwind and the aim in play.
    pufferPopper::Level& makeLevel() {
        engine->createLevel(Symbol::empty());
        pufferPopper::Level& level = *engine->normalLevel();
        level.read(levelDictionary);
        level.setState(1);
        for (unsigned t = 0; t < level.trackCount(); ++t) {
            pufferPopper::Track& track = level.track(t);
            for (unsigned c = 0; c < CHAINS; ++c) {
                auto* chain = new pufferPopper::Chain(*track.path(), 0);
                for (unsigned b = 0; b < BUBBLES; ++b) {
                    pufferPopper::Bubble bubble;
                    // Colours come in pairs and repeat every ten bubbles; b = 0 and 1 get colour
                    // 0, b = 8 and 9 get 4, b = 10 gets 0 again.
                    bubble.setColor(static_cast<std::int32_t>((b / 2) % 5));
                    bubble.setRadius(0.5f);
                    // Chains sit 20 apart with bubbles 0.9 apart; chain 1 runs from 22 to 22 + 19
                    // × 0.9 = 39.1.
                    bubble.setDistance(2.0f + 20.0f * c + b * 0.9f);
                    // Sets each bubble's position to the path point at its distance along the
                    // path.
                    bubble.setPosition(track.path()->pointAt(bubble.distance()));
                    chain->appendBubble(bubble);
                }
                track.addChain(chain);
            }
        }
        // A shot in flight and a whirlwind; the next loaded shot aims.
        level.updateAim();
        level.fireMissile();
        pufferPopper::Bubble carrier;
        level.activatePickup(&carrier, pufferPopper::PICKUP_WHIRLWIND, 0, math::Vector3D(0.0f, 0.0f, -5.0f));
        // One update, untimed, before the benchmark's own frames.
        level.update(FRAME);
        return level;
    }

    video::DirectXCanvas* canvas = nullptr;
    std::unique_ptr<bang::FrameworkStartUp> startUp;
    pufferPopper::PufferPopper* engine = nullptr;
    bang::Dictionary levelDictionary;
};

Frame& frame() {
    // Made on first use and never deleted, so it lasts for the whole process.
    static Frame* made = new Frame();
    return *made;
}

void BM_PufferPopperFrame(benchmark::State& state) {
    Frame& shared = frame();
    video::DirectXCanvas& canvas = *shared.canvas;
    pufferPopper::Level* level = nullptr;
    int frames = 0;
    for (auto _ : state) {
        // Rebuilds on the first iteration and then every 30 frames (frames 0, 30, 60, …), outside
        // the timing, so shots and gaps don't drift too far from the set-up.
        if (!level || frames++ % 30 == 0) {
            state.PauseTiming();
            // Switching to the `nothing` level and then halting and removing all scripts clears
            // out the old level's work before a new one is built.
            shared.engine->createLevel(Symbol(u"nothing"));
            shared.engine->scriptManager().haltAll();
            shared.engine->scriptManager().removeHalted();
            level = &shared.makeLevel();
            state.ResumeTiming();
        }
        level->update(FRAME);
        // When a scene can't begin, the update still counts but nothing is drawn.
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        canvas.resetMatrices();
        level->render(canvas);
        canvas.endScene();
    }
    // Leaves the engine on the `nothing` level once the run ends.
    shared.engine->createLevel(Symbol(u"nothing"));
}
BENCHMARK(BM_PufferPopperFrame)->Unit(benchmark::kMicrosecond);

}  // namespace pufferpopper_frame_benchmark
