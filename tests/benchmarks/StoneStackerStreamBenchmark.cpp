// One frame of the stone stacker's stream challenge (the update, and the
// drawing on the benchmark canvas's OpenGL device): a river 5 cells wide and
// 40 long holding 60 floating objects (logs and sticky burrs, which the rings
// touch but never break, so that every run sees them all), 10 smash rings
// kept in it, and the smasher
// crab carrying 3 burrs. The river stands still (its speeds are 0) so that
// the objects stay in it. Goal: under 2 ms of CPU in a Release build.

#include <string>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/Stream.h"
#include "StoneStacker/source/StreamObject.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "minigame/MinigameEngine.h"
#include "platform/RuntimeRandom.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"

namespace stonestacker_stream_benchmark {

// Fixed time step passed to every update, in seconds; 0.033 is about one frame at 30 frames per
// second.
constexpr float STEP = 0.033f;

// Builds the level text with 40 logs. Every index i from 0 to 59 that is not a multiple of 3 gets
// x = i % 5 and y = 39 - (i / 5) * 3; for example, i = 7 gives [ 2 36 ]. No two indices share both
// i % 5 and i / 5, so each log gets its own cell, and y stays between 6 and 39. The 20 multiples
// of 3 are left for the burrs the constructor adds.
std::string streamLevelText() {
    std::string supply;
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 0)
            supply += std::string("( type: 'log' span: 1 address: [ ") +
                      std::to_string(i % 5) + " " + std::to_string(39 - i / 5 * 3) + " ] ) ";
    return "( cameraPosition: [ 0 900 400 ] cameraPitch: 50 barrelContentsWeights: ( none: 1 ) "
           "stream: ( size: [ 5 40 ] supply: [ " + supply + "] ) )";
}

struct StreamFrame {
    StreamFrame() {
        canvas = benchmarking::sharedBenchmarkCanvas();
        startUp = new bang::FrameworkStartUp(false);
        engine = new stoneStacker::StoneStacker();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        // Each of these cue symbols gets a procedure that is only `pop`.
        for (const char16_t* cue : {u"smasherHitStream", u"stickyBurrSmashed", u"barrelSmashed", u"logContacted",
                                    u"pickupSandDollarAcquired", u"chestCracking", u"stoneSmashed"})
            scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
        // The character list must be defined before `defineCharacters()` on the next line is
        // called.
        scripts.defineProcedureFromText(String(u"[ ( name: 'smasherCrab' width: 64 ) ]"), Symbol(u"defineCharacters"));
        engine->defineCharacters();
        engine->setState(minigame::MinigameEngine::STATE_PLAY);
        stoneStacker::options().streamSpeedStart = 0.0f;
        stoneStacker::options().streamSpeedEnd = 0.0f;
        stoneStacker::options().smasherCurrent = 0.0f;
        scripts.defineProcedureFromText(string::fromUtf8(streamLevelText()), Symbol(u"stoneStackerStreamBenchmark"));
        const bang::Token read = scripts.runProcedure(Symbol(u"stoneStackerStreamBenchmark"));
        // Seeded before the level is created, so any random draws made while the level is created
        // and updated are the same in each process.
        platform::seedRuntimeRandom(23);
        engine->createLevel(Symbol(u"challenge"));
        level = engine->challengeLevel();
        if (read.type() == bang::TYPE_DICT) level->read(read.dictionary());
        stoneStacker::StoneSmasher& smasher = level->smasher();
        // One burr for each multiple of 3 up to 57, which makes 20 burrs. x = -128 + 64 * (i % 5)
        // spans -128 to 128, and z = -500 - 32 * i; for example, i = 9 gives (128, 0, -788).
        for (int i = 0; i < 60; i += 3) {
            auto* burr = new stoneStacker::StickyBurr();
            burr->placeAt(math::Vector3D(-128.0f + 64.0f * static_cast<float>(i % 5), 0.0f,
                                         -500.0f - 32.0f * static_cast<float>(i)));
            level->stream().addObject(burr);
        }
        smasher.setPosition(math::Vector3D(0.0f, 0.0f, -100.0f));
        level->setAimPoint(math::Vector3D(0.0f, 0.0f, -228.0f));
        // Three burrs 10 units apart in x are attached to the crab; the check in the benchmark
        // expects `stuckBurrCount()` to be 3.
        for (int i = 0; i < 3; ++i) {
            stoneStacker::StickyBurr burr;
            burr.setPosition(math::Vector3D(10.0f * static_cast<float>(i), 20.0f, -100.0f));
            smasher.attachBurr(burr);
        }
    }
    // Rings spread along the river, back to 10 whenever some have faded.
    void keepRings() {
        // Each new ring takes the count c from before it is added: id c % 10, x = -128 + 64 * (c %
        // 5), z = -2500 + 240 * c. For example, c = 9 gives (128, 0, -340). The loop ends only
        // because `addSmashRing` raises `smashRingCount()`.
        while (level->smashRingCount() < 10) {
            auto* ring = new stoneStacker::SmashRing(static_cast<std::uint32_t>(level->smashRingCount() % 10));
            ring->setPosition(math::Vector3D(-128.0f + 64.0f * static_cast<float>(level->smashRingCount() % 5), 0.0f,
                                             -2500.0f + 240.0f * static_cast<float>(level->smashRingCount())));
            level->addSmashRing(ring);
        }
    }

    video::DirectXCanvas* canvas = nullptr;
    bang::FrameworkStartUp* startUp = nullptr;
    stoneStacker::StoneStacker* engine = nullptr;
    stoneStacker::ChallengeLevel* level = nullptr;
};

// Built on the first call and never deleted, so every run of the benchmark shares one engine and
// one level, and their state carries over from run to run.
StreamFrame& streamFrame() {
    static StreamFrame* made = new StreamFrame();
    return *made;
}

void BM_StoneStackerStreamFrame(benchmark::State& state) {
    StreamFrame& frame = streamFrame();
    // Guards the setup: 40 logs plus 20 burrs make 60 objects. If the count is anything else, the
    // run is skipped and the message carries the count, or 0 when there is no level.
    if (!frame.level || frame.level->stream().objectCount() != 60 || frame.level->smasher().stuckBurrCount() != 3) {
        state.SkipWithError(("no river of 60 objects and a crab with 3 burrs: " +
                             std::to_string(frame.level ? frame.level->stream().objectCount() : 0u)).c_str());
        return;
    }
    if (!video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    video::DirectXCanvas& canvas = *frame.canvas;
    // Rings are topped up before each update, so each timed update starts with 10 rings. When
    // `beginScene` fails, that iteration still counts the update but draws nothing.
    for (auto _ : state) {
        frame.keepRings();
        frame.level->update(STEP);
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        frame.level->render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    // Reports the object count as it stands after the timed loop.
    state.counters["objects"] = static_cast<double>(frame.level->stream().objectCount());
}
BENCHMARK(BM_StoneStackerStreamFrame)->Unit(benchmark::kMicrosecond);

}  // namespace stonestacker_stream_benchmark
