// Particle systems at the size of a busy scene: 50 running systems whose rings
// are full (128 particles each) are updated by one frame step and drawn every
// frame, as textured billboards in the canvas's batch on the OpenGL device of an
// 800 by 600 offscreen window (Mesa's software renderer when there is no
// display). One iteration is one frame: begin, clear, 2D set-up, update and draw
// every system, end, present. The rate is reported as frames per second.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "bang/FrameworkStartUp.h"
#include "bang/Parser.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/EmitterBillboard.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "surface/Surface.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int SYSTEMS = 50;
constexpr float STEP = 0.033f;

// The emitter: born on a ring, thrown upwards, pulled down, fading and
// shrinking over a life of one second; five particles a frame keep the ring full.
const char16_t* const EMITTER =
    u"(spout: (type: 'circle' radiusMin: 4 radiusMax: 12) initialVelocity: [0 60 0] randomInitialVelocity: 20 "
    u"mover: (type: 'linear' drag: 0.8 acceleration: [0 -90 0]) chargeThreshold: 0.033 particlesPerCharge: 5 "
    u"initialParticles: 128 particleLifespan: 1 angleVariance: 180 scaleVariance: [0.3 0.3] "
    u"channels: (colorA: (frames: [(time: 0 value: 1) (time: 1 value: 0)]) "
    u"scale: (frames: [(time: 0 value: 1) (time: 1 value: 0.25)])))";

// The window, the device context, the canvas and the particle-system definition, made once.
struct Scene {
    Scene() {
        canvas = benchmarking::openBenchmarkCanvas(WIDTH, HEIGHT, "particle benchmark");

        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(32, 32, surface::RGBA8888);
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x) {
                const int dx = static_cast<int>(x) - 16, dy = static_cast<int>(y) - 16;
                const int alpha = 255 - (dx * dx + dy * dy) * 255 / 256;
                pixels->setPixel(x, y, 255, 200, 80, static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha));
            }
        texture = std::make_unique<TextureSimple>(nullptr, Symbol(u"spark"), std::move(pixels));

        bang::Dictionary source;
        {
            bang::FrameworkStartUp scripts(false);
            bang::ScriptManager& manager = scripts.scriptManager();
            const bang::Token value =
                manager.runToCompletion(manager.spawnUnnamed(bang::Parser::translate(String(EMITTER), String(u"b"))));
            if (value.type() == bang::TYPE_DICT) source = value.dictionary();
        }
        auto* emitter = new EmitterDefinition();
        emitter->read(nullptr, source);
        auto* billboard = new EmitterBillboard();
        billboard->setTexture(texture.get());
        billboard->fitToTexture();
        billboard->setSize(math::Vector2D(12, 12));
        billboard->setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        emitter->setBillboard(billboard);
        definition.addEmitter(emitter);
    }

    video::DirectXCanvas* canvas = nullptr;
    std::unique_ptr<TextureSimple> texture;
    ParticleSystemDefinition definition{Symbol(u"sparks")};
};

Scene& scene() {
    static Scene* made = new Scene();
    return *made;
}

void BM_ParticleSystemsPerFrame(benchmark::State& state) {
    Scene& s = scene();
    video::DirectXCanvas& canvas = *s.canvas;
    if (!video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    for (int i = 0; i < SYSTEMS; ++i) {
        const math::Vector2D at(static_cast<float>(80 + (i % 10) * 70), static_cast<float>(100 + (i / 10) * 100));
        systems.emplace_back(s.definition.createAt(at, 0.0f));
        for (int warm = 0; warm < 30; ++warm) systems.back()->update(STEP);
    }
    unsigned particles = 0;
    for (const auto& system : systems) particles += system->emitter(0)->liveCount();

    for (auto _ : state) {
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        canvas.resetMatrices();
        canvas.setupProjection2D(WIDTH, HEIGHT);
        for (const auto& system : systems) {
            system->update(STEP);
            system->render(canvas);
        }
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["systems"] = SYSTEMS;
    state.counters["particles_per_frame"] = particles;
}
BENCHMARK(BM_ParticleSystemsPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
