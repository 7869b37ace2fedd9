#pragma once
// What the tests of the snapshots, postcards and photo screens share: the
// renderer on the OpenGL device of the shared offscreen window with a canvas
// that notes the colour of every frame it shows, layers of known colours, and
// the colour of a surface's pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"
#include "surface/Surface.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/Renderable.h"
#include "video/VideoTesting.h"

namespace photo_testing {

using video_testing::Rgb;

// A canvas on the OpenGL device that reads the middle of the back buffer
// before each frame it shows.
class FrameSpyCanvas : public video::DirectXCanvas {
public:
    std::int32_t swapBackBuffer() override {
        shownFrames.push_back(video_testing::pixelAt(*this, 400.0f, 300.0f));
        return video::DirectXCanvas::swapBackBuffer();
    }
    std::vector<Rgb> shownFrames;
};

// The renderer on the shared offscreen window with a frame-spy canvas of 800
// by 600; null, with a test failure, when the device did not start. The
// fixtures' tear-down (video_testing::removeRenderer) takes it down.
inline FrameSpyCanvas* openFrameSpyCanvas() {
    if (!video_testing::installGLRenderer()) return nullptr;
    auto* canvas = new FrameSpyCanvas();
    video::Canvas::setInstance(canvas);
    video_testing::openVideoWindow();
    if (!video::KorveldD3DX::instance().ready()) {
        ADD_FAILURE() << "the OpenGL device did not start";
        return nullptr;
    }
    return canvas;
}

// A renderable that fills a window rectangle (lower-left origin) with a colour.
class ColourBlock : public video::Renderable {
public:
    ColourBlock(const math::Rectangle& rectangle, const Color& color) : m_rectangle(rectangle), m_color(color) {}
    void render(video::Canvas& canvas) override { canvas.fillRectangle(m_rectangle, m_color); }

private:
    math::Rectangle m_rectangle;
    Color m_color;
};

// One layer of the layer manager drawing the blocks in order; the blocks live
// as long as the object, the layer as long as the layer manager.
class ColourLayer {
public:
    explicit ColourLayer(const char16_t* name) : m_layer(new video::Layer(Symbol(name))) {
        video::LayerManager::instance().addLayer(m_layer);
    }
    ~ColourLayer() {
        if (video::LayerManager::exists())
            for (ColourBlock& block : m_blocks) m_layer->removeRenderable(&block);
    }
    ColourLayer(const ColourLayer&) = delete;
    ColourLayer& operator=(const ColourLayer&) = delete;

    void add(const math::Rectangle& rectangle, const Color& color) {
        m_blocks.reserve(8);
        ASSERT_LT(m_blocks.size(), 8u) << "at most eight blocks a layer";
        m_blocks.emplace_back(rectangle, color);
        m_layer->addRenderable(&m_blocks.back());
    }

private:
    video::Layer* m_layer;
    std::vector<ColourBlock> m_blocks;
};

inline Rgb surfacePixel(const surface::Surface& picture, std::uint32_t x, std::uint32_t y) {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(x, y, r, g, b, a);
    return {r, g, b};
}

inline const Rgb RED{255, 0, 0};
inline const Rgb GREEN{0, 255, 0};
inline const Rgb BLUE{0, 0, 255};
inline const Rgb WHITE{255, 255, 255};

}  // namespace photo_testing
