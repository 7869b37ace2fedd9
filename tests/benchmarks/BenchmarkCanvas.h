#pragma once
// The OpenGL canvas the drawing benchmarks run on: an offscreen window of their
// size (Mesa's software renderer when there is no display), the renderer's
// services and the device context, made once and kept for the whole run.

#include <cstdlib>
#include <memory>

#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "math/Point.h"
#include "platform/Window.h"
#include "video/DirectXCanvas.h"
#include "video/DirectXWindow.h"
#include "video/KorveldD3DX.h"
#include "video/RendererServices.h"

namespace benchmarking {

class BenchmarkShell : public framework::Shell {
public:
    bool openWindow(const Size2D&, int, bool, bool, bool, const String&, const String&) override { return false; }
    void suspend() override {}
    math::Point screenSize() override { return math::Point(1024, 768); }
    void showCursor(bool) override {}
    int orientation() override { return 0; }
    platform::Window* windowHandle() override { return window.get(); }

    std::unique_ptr<platform::Window> window;
};

// Opens the window, installs the shell and the services and returns the canvas
// on a window object opened with a depth buffer.
inline video::DirectXCanvas* openBenchmarkCanvas(int width, int height, const char* title) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MAROVA2_NO_DIALOGS", "1", 1);
    auto* shell = new BenchmarkShell();
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.title = title;
    shell->window = platform::Window::open(settings);
    framework::Shell::setInstance(shell);
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    auto* canvas = new video::DirectXCanvas();
    video::Canvas::setInstance(canvas);
    auto* window = new video::DirectXWindow();
    video::Window::setInstance(window);
    window->open(Size2D(width, height), false, true, false);
    return canvas;
}

}  // namespace benchmarking
