// The sprite path at the size of a busy user interface: 10,000 textured
// billboards per frame queued in the canvas's batch and drawn on the OpenGL
// device of an 800 by 600 offscreen window (Mesa's software renderer when
// there is no display). One iteration is one frame: begin, clear, 2D set-up,
// queue, end, present. The rate is reported as frames per second.

#include <memory>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "surface/Surface.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"
#include "video/VertexBatch.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int SPRITES = 10000;

// The window, the device context and the canvas, made once.
struct Renderer {
    Renderer() {
        canvas = benchmarking::openBenchmarkCanvas(WIDTH, HEIGHT, "renderer benchmark");
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(64, 64, surface::RGBA8888);
        for (std::uint32_t y = 0; y < 64; ++y)
            for (std::uint32_t x = 0; x < 64; ++x)
                pixels->setPixel(x, y, static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128,
                                 (x / 8 + y / 8) % 2 ? 255 : 128);
        texture = std::make_unique<TextureSimple>(nullptr, Symbol(u"sprite"), std::move(pixels));
    }

    video::DirectXCanvas* canvas = nullptr;
    std::unique_ptr<TextureSimple> texture;
};

Renderer& renderer() {
    static Renderer* made = new Renderer();
    return *made;
}

void BM_TexturedSpritesPerFrame(benchmark::State& state) {
    Renderer& r = renderer();
    video::DirectXCanvas& canvas = *r.canvas;
    if (!video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    video::BillboardItem item;
    item.texture = r.texture.get();
    item.size = math::Vector2D(16, 16);
    item.blendStyle = video::RenderState::BLEND_NORMAL;
    item.texCoords[0] = math::Vector2D(0, 0);
    item.texCoords[1] = math::Vector2D(0, 1);
    item.texCoords[2] = math::Vector2D(1, 1);
    item.texCoords[3] = math::Vector2D(1, 0);
    float angle = 0;
    for (auto _ : state) {
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        canvas.resetMatrices();
        canvas.setupProjection2D(WIDTH, HEIGHT);
        for (int i = 0; i < SPRITES; ++i) {
            item.position = math::Vector3D(static_cast<float>((i * 7) % WIDTH), static_cast<float>((i * 13) % HEIGHT), 0);
            item.angle = angle + static_cast<float>(i % 360);
            canvas.vertexBatch().addBillboard(canvas, item);
        }
        canvas.endScene();
        canvas.swapBackBuffer();
        angle += 1.0f;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    state.counters["sprites_per_frame"] = SPRITES;
}
BENCHMARK(BM_TexturedSpritesPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
