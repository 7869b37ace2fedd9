#include "framework/VideoServices.h"

#include "framework/DeviceStandIns.h"

namespace framework {

namespace {

std::unique_ptr<VideoServices>& installed() {
    static std::unique_ptr<VideoServices> services;
    return services;
}

using standin::WindowObject;

}  // namespace

VideoServices& videoServices() {
    static VideoServices fallback;
    VideoServices* services = installed().get();
    return services ? *services : fallback;
}

// Replacing the slot deletes the previous services, so a reference to them taken earlier from
// videoServices() must not be used after this call.
void installVideoServices(std::unique_ptr<VideoServices> services) { installed() = std::move(services); }

VideoServices::~VideoServices() = default;

// ---- the window object -----------------------------------------------------------------

void VideoServices::openWindow(platform::Window* window, const Size2D& size, bool fullScreen, bool, bool) {
    // The depth and stencil wishes are ignored here, and the size is narrowed to int for the
    // window object.
    WindowObject::create(window, static_cast<int>(size.w), static_cast<int>(size.h), fullScreen);
}

void VideoServices::closeWindow() { WindowObject::destroy(); }

bool VideoServices::hasWindow() { return WindowObject::exists(); }

// The window object is dereferenced only after exists() has reported one.
bool VideoServices::isWindowActive() { return WindowObject::exists() && WindowObject::instance()->isActive(); }

void VideoServices::setWindowActive(bool active) {
    // Without a window object the call is dropped, and nothing is remembered for a later window.
    if (WindowObject* window = WindowObject::instance()) window->setActive(active);
}

bool VideoServices::isFullScreen() { return WindowObject::exists() && WindowObject::instance()->isFullScreen(); }

void VideoServices::setFullScreen(bool fullScreen) {
    if (WindowObject* window = WindowObject::instance()) window->setFullScreen(fullScreen);
}

Size2D VideoServices::windowSize() {
    const WindowObject* window = WindowObject::instance();
    // Without a window object the default-constructed size is returned; the event replay converts
    // its points with this size.
    if (!window) return Size2D();
    return Size2D(static_cast<std::uint32_t>(window->width()), static_cast<std::uint32_t>(window->height()));
}

void VideoServices::changeResolution(const Size2D& size) {
    if (WindowObject* window = WindowObject::instance())
        window->changeResolution(static_cast<int>(size.w), static_cast<int>(size.h));
}

// ---- the device context --------------------------------------------------------------------

bool VideoServices::deviceReady() { return WindowObject::exists(); }
// Both device queries equal the window object's existence, so the device counts as ready from
// openWindow until closeWindow.
bool VideoServices::deviceHasDevice() { return WindowObject::exists(); }

bool VideoServices::present() {
    WindowObject* window = WindowObject::instance();
    // False without a window object; otherwise whatever the window's swap reports.
    return window && window->swap();
}

void VideoServices::flipToDesktop() {}
void VideoServices::deleteDeviceContext() {}

String VideoServices::errorName(std::int32_t result) {
    // Only result 0 has a name: every other code, e.g. -1 or 5, gives "Unknown Error".
    return String(result == 0 ? u"No Error" : u"Unknown Error");
}

// ---- the canvas ------------------------------------------------------------------------------

video::Canvas* VideoServices::canvas() { return nullptr; }
// True while a window object exists, so the main loop runs its frame even though this base draws
// nothing.
bool VideoServices::beginScene() { return WindowObject::exists(); }
void VideoServices::clear(unsigned) {}
void VideoServices::resetMatrices() {}
void VideoServices::setUp2DProjection() {}
void VideoServices::pushColor() {}
void VideoServices::multiplyColor(const Color&) {}
void VideoServices::popColor() {}
void VideoServices::endScene() {}
// Goes through the virtual present(), so an override of present also changes this unless
// swapBackBuffer is overridden as well.
bool VideoServices::swapBackBuffer() { return present(); }
void VideoServices::setClearColor(const Color&) {}
void VideoServices::setEngineView(const video::View2D*) {}

// ---- layers, render groups, frame capture ------------------------------------------------------

void VideoServices::renderLayers() {}
void VideoServices::addLayer(Symbol) {}
bool VideoServices::routeEventToLayers(const Event&) { return false; }
void VideoServices::updateLayers(float) {}
void VideoServices::readCaptureSettings(const bang::Dictionary&) {}
void VideoServices::captureFrameRendered() {}
void VideoServices::toggleVideoCapture() {}
void VideoServices::showFrameRateMeter(bool) {}
video::Renderable* VideoServices::frameCapture() { return nullptr; }
bool VideoServices::captureKeepsNextFrame() { return false; }
void VideoServices::setRasterizing(bool) {}
video::Renderable* VideoServices::frameRateMeter() { return nullptr; }
// Returns null, so callers receive no group to fill or keep.
video::RenderGroup* VideoServices::registerRenderGroup(Symbol) { return nullptr; }
void VideoServices::unregisterRenderGroup(Symbol) {}
void VideoServices::updateRenderGroup(Symbol, float) {}
void VideoServices::renderRenderGroup(Symbol, video::Canvas*) {}
void VideoServices::clearRenderGroup(Symbol) {}
void VideoServices::destroyRenderGroupTable() {}

// ---- textures, vertex buffers, the loading picture -----------------------------------------------

void VideoServices::releaseVertexBuffers() {}
void VideoServices::unloadTexturesExcept(Database*, const container::HashTable<Symbol, bool>&) {}
void VideoServices::releaseTextureDeviceObjects(Database*) {}
void VideoServices::loadLoadingTexture(Symbol, const String&, unsigned) {}
void VideoServices::drawLoadingTexture(Symbol) {}
void VideoServices::releaseLoadingTexture(Symbol) {}
// No picture is ever loaded in the base, so loadingImage() stays null.
bool VideoServices::loadLoadingImage(const String&) { return false; }
void VideoServices::drawLoadingImage() {}
void VideoServices::releaseLoadingImage() {}
video::SplitImage* VideoServices::loadingImage() { return nullptr; }

}  // namespace framework
