/*
 * Opens and closes the platform window for the framework and routes each window event to the video
 * services, the input and the framework. openWindow builds the platform settings from the
 * requested size and the framework's window choices, then hands the window to the video services;
 * when either step fails it reports once, sets the quit code and returns false. Closing goes
 * through destroyWindow, which posts the quit event. The coordinate helpers convert between window
 * and engine space using the shell's orientation and the window size the video services report.
 */
#include "framework/DirectXShell.h"

#include <utility>

#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/VideoServices.h"
#include "misc/Log.h"
#include "platform/InputDevices.h"
#include "platform/Window.h"

namespace framework {

namespace {

// Set by setInstance; cleared by destroyInstance and by the destructor of the DirectXShell it
// points to.
Shell* s_shell = nullptr;

// The window size as the video services report it, not the size asked of openWindow; the
// orientation flips use these.
int windowWidth() { return static_cast<int>(videoServices().windowSize().w); }
int windowHeight() { return static_cast<int>(videoServices().windowSize().h); }

// Minimised or shown again (restored, maximised, resized).
void sizeChanged(bool active, int width, int height) {
    VideoServices& video = videoServices();
    if (video.hasWindow()) {
        video.setWindowActive(active);
        Input::instance()->activate(active);
    }
    // A minimise stops here after deactivating. The resolution changes only for an active,
    // windowed, ready device and a real new size, for example 800 by 600 to 1024 by 768, and only
    // then is the framework told.
    if (!active || !video.deviceReady() || !video.deviceHasDevice()) return;
    if (!video.hasWindow() || video.isFullScreen()) return;
    if (width <= 0 || height <= 0) return;
    if (windowWidth() == width && windowHeight() == height) return;
    video.changeResolution(Size2D(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
    if (Framework::exists()) Framework::instance()->windowResized();
}

void paint() {
    VideoServices& video = videoServices();
    if (!video.deviceHasDevice() || !video.hasWindow()) return;
    // In full screen the drawing surface is the whole display: the desktop
    // draws over it.
    if (video.isFullScreen()) {
        video.flipToDesktop();
        return;
    }
    // Rendering is skipped while an error is shown or the device is not ready, but present still
    // runs, so the last frame is shown again.
    if (Framework::exists() && video.deviceReady() && video.deviceHasDevice() && !error::isShowingError())
        Framework::instance()->render();
    video.present();
}

void activateApplication(bool active) {
    VideoServices& video = videoServices();
    // Before a window exists, focus changes are ignored altogether, the framework's activate
    // included.
    if (!video.hasWindow()) return;
    video.setWindowActive(active);
    Input::instance()->activate(active);
    if (Framework::exists()) Framework::instance()->activate(active);
}

}  // namespace

// ---- the instance -----------------------------------------------------------------

Shell* Shell::instance() { return s_shell; }
void Shell::setInstance(Shell* shell) { s_shell = shell; }
bool Shell::exists() { return s_shell != nullptr; }

// The pointer is cleared before the delete, so the shell's destructor and anything it calls see no
// instance.
void Shell::destroyInstance() {
    Shell* shell = s_shell;
    s_shell = nullptr;
    delete shell;
}

// ---- DirectXShell -------------------------------------------------------------------

DirectXShell::DirectXShell() = default;

// The video services let go of the window before the platform window is destroyed, since
// openWindow handed them its raw pointer.
DirectXShell::~DirectXShell() {
    if (m_window) {
        videoServices().closeWindow();
        m_window.reset();
    }
    if (s_shell == this) s_shell = nullptr;
}

void DirectXShell::init(const String& commandLine) { m_commandLine = commandLine; }

bool DirectXShell::openWindow(const Size2D& size, int orientation, bool fullScreen, bool depthBuffer,
                              bool stencilBuffer, const String& iconFile, const String& title) {
    m_orientation = orientation;
    Framework* framework = Framework::instance();

    platform::WindowSettings settings;
    settings.width = static_cast<int>(size.w);
    settings.height = static_cast<int>(size.h);
    // Orientations 1 and 2 exchange the axes (see the header's table), so a requested 1024 by 768
    // opens 768 by 1024.
    if (orientation == 1 || orientation == 2) std::swap(settings.width, settings.height);
    settings.title = title.toUtf8();
    if (iconFile.numChars() > 0) settings.iconFile = iconFile.toUtf8();
    settings.fullScreen = fullScreen;
    // Without a framework the window gets a caption, no sizing border and a 100 by 100 minimum.
    settings.hasCaption = framework ? framework->hasCaption() : true;
    settings.resizable = framework ? framework->hasSizingBorder() : false;
    const Size2D minimum = framework ? framework->minimumWindowSize() : Size2D(100, 100);
    settings.minimumWidth = static_cast<int>(minimum.w);
    settings.minimumHeight = static_cast<int>(minimum.h);
    settings.depthBuffer = depthBuffer;
    settings.stencilBuffer = stencilBuffer;

    // Any window the video services still hold is let go before the new one replaces m_window.
    videoServices().closeWindow();
    m_window = platform::Window::open(settings);
    if (!m_window) {
        error::reportError(String(u"Could not open the window: ") +
                           string::fromUtf8(platform::lastWindowError()));
        if (framework) framework->requestQuit(EXIT_NO_DISPLAY);
        return false;
    }
    // The screen saver is allowed unless a framework exists and prevents it.
    platform::allowScreenSaver(!(framework && framework->preventsScreenSaver()));
    if (framework && framework->controlsCursor()) showCursor(!framework->hidesCursor());

    videoServices().openWindow(m_window.get(), size, fullScreen, depthBuffer, stencilBuffer);
    if (!videoServices().deviceReady()) {
        // Nothing can be drawn: say so once and end, rather than run frames
        // that never come. (Full screen that cannot be had already fell back to
        // a window; the device's own failures are in the log.)
        error::reportError(String(u"Could not open the display: no drawing device could be made for the window."));
        // The video services go first, then the window, in the same order as in the destructor.
        videoServices().closeWindow();
        m_window.reset();
        if (framework) framework->requestQuit(EXIT_NO_DISPLAY);
        return false;
    }
    Input::instance()->initialize();
    logReport(u"Opened window");
    return true;
}

void DirectXShell::suspend() {
    Input::instance()->releaseDevices();
    videoServices().deleteDeviceContext();
}

math::Point DirectXShell::screenSize() {
    int width = 0;
    int height = 0;
    platform::desktopSize(width, height);
    return math::Point(width, height);
}

void DirectXShell::showCursor(bool visible) {
    if (platform::isCursorShown() != visible) platform::showCursor(visible);
}

void DirectXShell::destroyWindow() {
    videoServices().closeWindow();
    m_window.reset();
    // Posting QUIT ends the main loop once the loop handles the event.
    platform::WindowEvent quit;
    quit.kind = platform::WindowEvent::QUIT;
    platform::postWindowEvent(quit);
}

// ---- coordinates -------------------------------------------------------------------

math::Point DirectXShell::pointToEngine(int orientation, int w, int h, const math::Point& p) {
    // Client y grows down and engine y grows up: with orientation 0 on a window 600 high, (10, 20)
    // maps to (10, 580).
    switch (orientation) {
    case 0: return math::Point(p.x, h - p.y);
    case 1: return math::Point(p.y, p.x);
    case 2: return math::Point(w - p.y, h - p.x);
    case 3: return math::Point(w - p.x, p.y);
    default: return p;
    }
}

math::Point DirectXShell::pointFromEngine(int orientation, int w, int h, const math::Point& p) {
    switch (orientation) {
    case 0: return math::Point(p.x, h - p.y);
    case 1: return math::Point(p.y, p.x);
    // Orientation 2 is the only case whose inverse differs: undoing (W - y, H - x) gives (H - y, W
    // - x), so width and height trade places.
    case 2: return math::Point(h - p.y, w - p.x);
    case 3: return math::Point(w - p.x, p.y);
    default: return p;
    }
}

// Vectors have no origin, so only the axis swaps and sign changes apply, with no W or H.
math::Point DirectXShell::vectorToEngine(int orientation, const math::Point& v) {
    switch (orientation) {
    case 0: return math::Point(v.x, -v.y);
    case 1: return math::Point(v.y, v.x);
    case 2: return math::Point(-v.y, -v.x);
    case 3: return math::Point(-v.x, v.y);
    default: return v;
    }
}

math::Point DirectXShell::pointToEngine(const math::Point& p) const {
    return pointToEngine(m_orientation, windowWidth(), windowHeight(), p);
}

math::Point DirectXShell::pointFromEngine(const math::Point& p) const {
    return pointFromEngine(m_orientation, windowWidth(), windowHeight(), p);
}

math::Point DirectXShell::vectorToEngine(const math::Point& v) const { return vectorToEngine(m_orientation, v); }

// Each vector mapping is its own inverse, for example (-y, -x) applied twice gives back (x, y), so
// the forward mapping serves both directions.
math::Point DirectXShell::vectorFromEngine(const math::Point& v) const { return vectorToEngine(m_orientation, v); }

// ---- the window procedure ------------------------------------------------------------------

void DirectXShell::windowProcedure(const platform::WindowEvent& event) {
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind) {
    case Kind::CLOSE:
        // A framework that declines confirmQuit keeps the window open.
        if (Framework::exists() && !Framework::instance()->confirmQuit()) return;
        // Without a DirectXShell there is no window to close, so only the quit event is posted.
        if (DirectXShell* shell = dynamic_cast<DirectXShell*>(Shell::instance())) {
            shell->destroyWindow();
        } else {
            platform::WindowEvent quit;
            quit.kind = platform::WindowEvent::QUIT;
            platform::postWindowEvent(quit);
        }
        return;
    case Kind::MINIMIZED: sizeChanged(false, 0, 0); return;
    case Kind::RESTORED:
    // For these events, x and y carry the new client width and height.
    case Kind::RESIZED: sizeChanged(true, event.x, event.y); return;
    case Kind::EXPOSED: paint(); return;
    case Kind::FOCUS_GAINED: activateApplication(true); return;
    case Kind::FOCUS_LOST: activateApplication(false); return;
    case Kind::TEXT:
        if (videoServices().hasWindow()) Input::instance()->characterTyped(event.character);
        return;
    case Kind::KEY_DOWN:
        // The control characters that text input does not deliver.
        if (const char16_t character = platform::controlCharacterOf(event.scancode))
            if (videoServices().hasWindow()) Input::instance()->characterTyped(character);
        return;
    case Kind::MOUSE_MOTION:
        // The cursor over the window, as the framework wants it.
        if (Framework::exists() && Framework::instance()->controlsCursor() && Shell::exists())
            Shell::instance()->showCursor(!Framework::instance()->hidesCursor());
        return;
    default: return;
    }
}

}  // namespace framework
