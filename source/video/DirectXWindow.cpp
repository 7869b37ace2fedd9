/*
 * Implements the Direct3D-backed window on top of the single device context and the shell. Window
 * sizes are kept as the program sees them, and deviceSize turns them into the device's size under
 * the shell's orientation before they reach the context. Viewports and clip rectangles use a
 * bottom-left origin, so applyViewport and applyClip flip Y against the stored window height
 * m_size.h before handing them to the device. When the shell, the context or its device is absent,
 * each call that needs it does nothing. Device failures are reported through
 * error::reportDirect3DError, and the calling method carries on.
 */
#include "video/DirectXWindow.h"

#include <utility>

#include "framework/FrameworkErrorReport.h"
#include "framework/Shell.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"
#include "video/KorveldD3DX.h"

namespace video {

namespace {

// Source name passed to every Direct3D error report from this file.
constexpr char16_t WINDOW_SOURCE_FILE[] = u"video/DirectXWindow";

// Orientation 0 when there is no shell, so deviceSize and applyViewport then leave width and
// height as they are.
int orientation() { return framework::Shell::exists() ? framework::Shell::instance()->orientation() : 0; }

platform::Window* shellWindow() {
    return framework::Shell::exists() ? framework::Shell::instance()->windowHandle() : nullptr;
}

}  // namespace

// For example, a 480 by 800 window under orientation 1 or 2 becomes an 800 by 480 device; any
// other orientation keeps 480 by 800.
Size2D DirectXWindow::deviceSize(const Size2D& size) {
    const int turned = orientation();
    if (turned == 1 || turned == 2) return Size2D(size.h, size.w);
    return size;
}

void DirectXWindow::open(const Size2D& size, bool fullScreen, bool depthBuffer, bool stencilBuffer) {
    m_size = size;
    m_fullScreen = fullScreen;
    const platform::GraphicsResult result =
        KorveldD3DX::instance().createContext(fullScreen, shellWindow(), depthBuffer, stencilBuffer, deviceSize(size));
    // A failed creation is only reported; the viewport push and activation below still happen.
    if (result < 0) error::reportDirect3DError(result, WINDOW_SOURCE_FILE, __LINE__, "video::DirectXWindow::open");
    // A full screen that could not be had became a window.
    m_fullScreen = KorveldD3DX::instance().isFullscreen();
    // The first viewport uses the window size, not the device size; applyViewport swaps the
    // dimensions itself.
    push(math::Rectangle(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h)), false);
    m_active = true;
}

void DirectXWindow::resize(const Size2D& size) {
    if (m_fullScreen) return;
    platform::GraphicsDevice* device = KorveldD3DX::instance().graphicsDevice();
    if (!device) return;
    const Size2D wanted = deviceSize(size);
    platform::DeviceRect frame;
    platform::DeviceRect client;
    // Without both rectangles there is no way to work out the border, so the window is left
    // unchanged.
    if (!device->windowRectangle(frame) || !device->clientRectangle(client)) return;
    // The frame around a client area of the wanted size, at the same place.
    const std::int32_t borderWidth = (frame.right - frame.left) - (client.right - client.left);
    const std::int32_t borderHeight = (frame.bottom - frame.top) - (client.bottom - client.top);
    const platform::DeviceRect grown = {frame.left, frame.top,
                                        frame.left + static_cast<std::int32_t>(wanted.w) + borderWidth,
                                        frame.top + static_cast<std::int32_t>(wanted.h) + borderHeight};
    device->placeWindow(grown);
}

void DirectXWindow::changeResolution(const Size2D& size) {
    m_size = size;
    const platform::GraphicsResult result = KorveldD3DX::instance().changeResolution(deviceSize(size));
    if (result < 0)
        error::reportDirect3DError(result, WINDOW_SOURCE_FILE, __LINE__, "video::DirectXWindow::changeResolution");
    // Old viewports refer to the previous size, so the stack is emptied before the new full-window
    // one is pushed.
    clearViewports();
    push(math::Rectangle(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h)), false);
}

void DirectXWindow::setActive(bool active) {
    m_active = active;
    if (active) return;
    KorveldD3DX& context = KorveldD3DX::instance();
    // Nothing is flipped or presented before the context can draw.
    if (!context.ready()) return;
    if (m_fullScreen)
        context.flipToGDI(true);
    else
        context.present();
}

void DirectXWindow::setTitle(const String& title) {
    if (platform::Window* window = shellWindow()) window->setTitle(title.toUtf8());
}

void DirectXWindow::setFullscreen(bool fullScreen) {
    // Asking for the current state sends nothing to the context.
    if (fullScreen == m_fullScreen) return;
    m_fullScreen = fullScreen;
    KorveldD3DX::instance().setFullscreen(fullScreen);
}

void DirectXWindow::minimize() {
    if (platform::GraphicsDevice* device = KorveldD3DX::instance().graphicsDevice()) device->minimizeWindow();
}

void DirectXWindow::restore() {
    if (platform::GraphicsDevice* device = KorveldD3DX::instance().graphicsDevice()) device->restoreWindow();
}

void DirectXWindow::applyClip() {
    platform::GraphicsDevice* device = KorveldD3DX::exists() ? KorveldD3DX::instance().device() : nullptr;
    if (!device) return;
    platform::GraphicsResult result;
    // For example, with m_size.h 600 and a clip at y 100 with height 50, the scissor runs from top
    // 450 to bottom 500. Each edge is truncated to an integer.
    if (hasClip()) {
        const math::Rectangle& r = clip();
        platform::DeviceRect rectangle;
        rectangle.left = static_cast<std::int32_t>(r.m_x);
        rectangle.right = static_cast<std::int32_t>(r.m_x + r.m_w);
        rectangle.top = static_cast<std::int32_t>(static_cast<float>(m_size.h) - (r.m_y + r.m_h));
        rectangle.bottom = static_cast<std::int32_t>(static_cast<float>(m_size.h) - r.m_y);
        result = device->setScissor(&rectangle);
    } else {
        // A null scissor rectangle turns clipping off on the device.
        result = device->setScissor(nullptr);
    }
    if (result < 0) error::reportDirect3DError(result, WINDOW_SOURCE_FILE, __LINE__, "video::DirectXWindow::applyClip");
}

void DirectXWindow::applyViewport() {
    const math::Rectangle current = viewport();
    platform::DeviceViewport deviceViewport;
    deviceViewport.x = static_cast<std::uint32_t>(current.m_x);
    deviceViewport.y = static_cast<std::uint32_t>(static_cast<float>(m_size.h) - (current.m_y + current.m_h));
    deviceViewport.width = static_cast<std::uint32_t>(current.m_w);
    deviceViewport.height = static_cast<std::uint32_t>(current.m_h);
    deviceViewport.minZ = 0.0f;
    deviceViewport.maxZ = 1.0f;
    const int turned = orientation();
    // Only width and height are exchanged; x and y stay as computed above.
    if (turned == 1 || turned == 2) std::swap(deviceViewport.width, deviceViewport.height);
    // The canvas is flushed before the device's viewport changes, after the new values are worked
    // out.
    flushCanvas();
    platform::GraphicsDevice* device = KorveldD3DX::exists() ? KorveldD3DX::instance().device() : nullptr;
    if (!device) return;
    const platform::GraphicsResult result = device->setViewport(deviceViewport);
    if (result < 0)
        error::reportDirect3DError(result, WINDOW_SOURCE_FILE, __LINE__, "video::DirectXWindow::applyViewport");
}

}  // namespace video
