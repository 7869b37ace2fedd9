#include "framework/DirectXShell.h"

#include <utility>

#include "error/ErrorReport.h"
#include "framework/DeviceStandIns.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "platform/Window.h"

namespace framework {

namespace {

Shell* s_shell = nullptr;

using standin::WindowObject;

int windowWidth() { return WindowObject::exists() ? WindowObject::instance()->width() : 0; }
int windowHeight() { return WindowObject::exists() ? WindowObject::instance()->height() : 0; }

// Minimised or shown again (restored, maximised, resized).
void sizeChanged(bool active, int width, int height) {
    if (WindowObject* window = WindowObject::instance()) {
        window->setActive(active);
        standin::activateInput(active);
    }
    if (!active || !standin::deviceReady() || !standin::deviceHasDevice()) return;
    WindowObject* window = WindowObject::instance();
    if (!window || window->isFullScreen()) return;
    if (width <= 0 || height <= 0) return;
    if (window->width() == width && window->height() == height) return;
    window->changeResolution(width, height);
    if (Framework::exists()) Framework::instance()->windowResized();
}

void paint() {
    WindowObject* window = WindowObject::instance();
    if (!standin::deviceHasDevice() || !window) return;
    // In full screen the drawing surface is the whole display; nothing to redraw
    // on the desktop's behalf.
    if (window->isFullScreen()) return;
    if (Framework::exists() && standin::deviceReady() && standin::deviceHasDevice() && !error::isShowingError())
        Framework::instance()->render();
    window->swap();
}

void activateApplication(bool active) {
    WindowObject* window = WindowObject::instance();
    if (!window) return;
    window->setActive(active);
    standin::activateInput(active);
    if (Framework::exists()) Framework::instance()->activate(active);
}

}  // namespace

// ---- the instance -----------------------------------------------------------------

Shell* Shell::instance() { return s_shell; }
void Shell::setInstance(Shell* shell) { s_shell = shell; }
bool Shell::exists() { return s_shell != nullptr; }

void Shell::destroyInstance() {
    Shell* shell = s_shell;
    s_shell = nullptr;
    delete shell;
}

// ---- DirectXShell -------------------------------------------------------------------

DirectXShell::DirectXShell() = default;

DirectXShell::~DirectXShell() {
    if (m_window) {
        WindowObject::destroy();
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
    if (orientation == 1 || orientation == 2) std::swap(settings.width, settings.height);
    settings.title = title.toUtf8();
    if (iconFile.numChars() > 0) settings.iconFile = iconFile.toUtf8();
    settings.fullScreen = fullScreen;
    settings.hasCaption = framework ? framework->hasCaption() : true;
    settings.resizable = framework ? framework->hasSizingBorder() : false;
    const Size2D minimum = framework ? framework->minimumWindowSize() : Size2D(100, 100);
    settings.minimumWidth = static_cast<int>(minimum.w);
    settings.minimumHeight = static_cast<int>(minimum.h);
    settings.depthBuffer = depthBuffer;
    settings.stencilBuffer = stencilBuffer;

    WindowObject::destroy();
    m_window = platform::Window::open(settings);
    if (!m_window) {
        error::reportError(String(u"Could not open the window: ") +
                           string::fromUtf8(platform::lastWindowError()));
        if (framework) framework->requestQuit();
        return false;
    }
    platform::allowScreenSaver(!(framework && framework->preventsScreenSaver()));
    if (framework && framework->controlsCursor()) showCursor(!framework->hidesCursor());

    WindowObject::create(m_window.get(), static_cast<int>(size.w), static_cast<int>(size.h), fullScreen);
    standin::initInput();
    logReport(u"Opened window");
    return true;
}

void DirectXShell::suspend() {
    standin::releaseInputDevices();
    standin::deleteDeviceContext();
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
    WindowObject::destroy();
    m_window.reset();
    platform::WindowEvent quit;
    quit.kind = platform::WindowEvent::QUIT;
    platform::postWindowEvent(quit);
}

// ---- coordinates -------------------------------------------------------------------

math::Point DirectXShell::pointToEngine(int orientation, int w, int h, const math::Point& p) {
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
    case 2: return math::Point(h - p.y, w - p.x);
    case 3: return math::Point(w - p.x, p.y);
    default: return p;
    }
}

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

math::Point DirectXShell::vectorFromEngine(const math::Point& v) const { return vectorToEngine(m_orientation, v); }

// ---- the window procedure ------------------------------------------------------------------

void DirectXShell::windowProcedure(const platform::WindowEvent& event) {
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind) {
    case Kind::CLOSE:
        if (Framework::exists() && !Framework::instance()->confirmQuit()) return;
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
    case Kind::RESIZED: sizeChanged(true, event.x, event.y); return;
    case Kind::EXPOSED: paint(); return;
    case Kind::FOCUS_GAINED: activateApplication(true); return;
    case Kind::FOCUS_LOST: activateApplication(false); return;
    case Kind::TEXT:
        if (WindowObject::exists()) standin::queueCharacter(event.character);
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
