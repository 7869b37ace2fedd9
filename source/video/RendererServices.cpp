#include "video/RendererServices.h"

#include "video/Canvas.h"
#include "video/DirectXWindow.h"
#include "video/KorveldD3DX.h"

namespace video {

// ---- the window object ---------------------------------------------------------------------

void RendererServices::openWindow(platform::Window*, const Size2D& size, bool fullScreen, bool depthBuffer,
                                  bool stencilBuffer) {
    Window::destroyInstance();
    DirectXWindow* window = new DirectXWindow();
    Window::setInstance(window);
    window->open(size, fullScreen, depthBuffer, stencilBuffer);
}

void RendererServices::closeWindow() {
    Window::destroyInstance();
    KorveldD3DX::destroyInstance();
}

bool RendererServices::hasWindow() { return Window::instance() != nullptr; }

bool RendererServices::isWindowActive() { return Window::instance() && Window::instance()->isActive(); }

void RendererServices::setWindowActive(bool active) {
    if (Window* window = Window::instance()) window->setActive(active);
}

bool RendererServices::isFullScreen() { return Window::instance() && Window::instance()->isFullscreen(); }

void RendererServices::setFullScreen(bool fullScreen) {
    if (Window* window = Window::instance()) window->setFullscreen(fullScreen);
}

Size2D RendererServices::windowSize() { return Window::instance() ? Window::instance()->pixelSize() : Size2D(); }

void RendererServices::changeResolution(const Size2D& size) {
    if (Window* window = Window::instance()) window->changeResolution(size);
}

// ---- the device context -------------------------------------------------------------------------

bool RendererServices::deviceReady() { return KorveldD3DX::exists() && KorveldD3DX::instance().ready(); }

bool RendererServices::deviceHasDevice() { return KorveldD3DX::exists() && KorveldD3DX::instance().isReady(); }

bool RendererServices::present() { return KorveldD3DX::exists() && KorveldD3DX::instance().present() >= 0; }

void RendererServices::flipToDesktop() {
    if (KorveldD3DX::exists()) KorveldD3DX::instance().flipToGDI(true);
}

void RendererServices::deleteDeviceContext() { KorveldD3DX::destroyInstance(); }

String RendererServices::errorName(std::int32_t result) { return KorveldD3DX::errorName(result); }

// ---- the canvas -----------------------------------------------------------------------------------

Canvas* RendererServices::canvas() { return Canvas::instance(); }

bool RendererServices::beginScene() {
    if (Canvas* canvas = Canvas::instance()) return canvas->beginScene();
    return deviceReady();
}

void RendererServices::clear(unsigned mask) {
    if (Canvas* canvas = Canvas::instance()) canvas->clearBuffers(mask);
}

void RendererServices::resetMatrices() {
    if (Canvas* canvas = Canvas::instance()) canvas->resetMatrices();
}

void RendererServices::setUp2DProjection() {
    if (Canvas* canvas = Canvas::instance()) canvas->setupProjection2DForSize(windowSize());
}

void RendererServices::pushColor() {
    if (Canvas* canvas = Canvas::instance()) canvas->pushColor();
}

void RendererServices::multiplyColor(const Color& color) {
    if (Canvas* canvas = Canvas::instance()) canvas->multiplyColor(color);
}

void RendererServices::popColor() {
    if (Canvas* canvas = Canvas::instance()) canvas->popColor();
}

void RendererServices::endScene() {
    if (Canvas* canvas = Canvas::instance()) canvas->endScene();
}

bool RendererServices::swapBackBuffer() {
    if (Canvas* canvas = Canvas::instance()) return canvas->swapBackBuffer() >= 0;
    return present();
}

}  // namespace video
