#pragma once
// A window object of a fixed size that talks to no device, for tests that need
// the window's size and viewport (cameras map to its pixels).

#include "video/Window.h"

namespace video_testing {

class SizedWindow : public video::Window {
public:
    SizedWindow(std::uint32_t width, std::uint32_t height) { m_size = Size2D(width, height); }
    void open(const Size2D&, bool, bool, bool) override {}
    void resize(const Size2D& size) override { m_size = size; }
    void changeResolution(const Size2D& size) override { m_size = size; }
    void setActive(bool) override {}
    void setTitle(const String&) override {}
    void setFullscreen(bool) override {}
    void minimize() override {}
    void restore() override {}
    void applyViewport() override {}

    // Installs a window of the size (replacing the current one) with one
    // viewport over all of it.
    static SizedWindow& install(std::uint32_t width, std::uint32_t height) {
        video::Window::destroyInstance();
        auto* window = new SizedWindow(width, height);
        video::Window::setInstance(window);
        window->pushViewport(math::Rectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
        return *window;
    }
};

}  // namespace video_testing
