/*
 * Wraps SDL behind a Window class and one process-wide queue of WindowEvent records. translate
 * turns SDL events into records, while posted events wait in a separate deque that pollWindowEvent
 * and waitWindowEvent drain first; every event handed out passes through trackInputEvent. Each
 * Window owns its SDL window and optional GL context through Impl and registers itself as SDL
 * window data, so withId maps an event's window id back to it. While a picture size is set,
 * pointer coordinates are rescaled to picture pixels during translation, and failures store their
 * text in s_windowError.
 */
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InputDevices.h"
#include "platform/Text.h"

namespace platform {

namespace {

// Holds the error text of the last failed operation; success never clears it, and lastWindowError
// returns a copy.
std::string s_windowError;

// A function-local static, built on first use whatever order other files' globals are initialised
// in.
std::deque<WindowEvent>& postedEvents() {
    static std::deque<WindowEvent> events;
    return events;
}

// ---- Windows icon files ---------------------------------------------------------

std::uint32_t readLE(const std::string& bytes, std::size_t at, int size) {
    // Reads size bytes at at as little-endian: bytes 01 02 with size 2 give 0x0201. Callers check
    // that the bytes exist.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;   // top row first
};

// One image of the file: an uncompressed 24- or 32-bit bitmap (PNG images and
// palette images are left out). Every offset is checked against the file.
bool decodeIconImage(const std::string& bytes, std::size_t offset, std::size_t length, IconImage& image) {
    // length is compared with the space left after offset rather than summing offset and length,
    // so no addition can overflow. 40 is the size of the smallest header accepted.
    if (offset > bytes.size() || length > bytes.size() - offset || length < 40) return false;
    const std::size_t headerSize = readLE(bytes, offset, 4);
    if (headerSize < 40 || headerSize > length) return false;
    // The stored height counts the colour rows and the mask rows together, hence the halving
    // below.
    const std::int32_t width = static_cast<std::int32_t>(readLE(bytes, offset + 4, 4));
    const std::int32_t doubleHeight = static_cast<std::int32_t>(readLE(bytes, offset + 8, 4));
    const unsigned bits = readLE(bytes, offset + 14, 2);
    const unsigned compression = readLE(bytes, offset + 16, 4);
    // The caps keep width times height and the stride products small; only compression 0,
    // uncompressed, is read.
    if (width <= 0 || width > 1024 || doubleHeight <= 0 || doubleHeight > 2048 || compression != 0) return false;
    if (bits != 24 && bits != 32) return false;
    const int height = doubleHeight / 2;
    if (height <= 0) return false;

    // Rows are padded to whole 4-byte words: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16
    // bytes, and the 1-bit mask for width 5 takes 4 bytes.
    const std::size_t colourStride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t colourStart = offset + headerSize;
    const std::size_t colourSize = colourStride * height;
    if (colourSize > length - headerSize) return false;
    // When the remaining bytes cannot hold the mask, 24-bit images are drawn fully opaque.
    const bool hasMask = colourSize + maskStride * height <= length - headerSize;
    const std::size_t maskStart = colourStart + colourSize;

    image.width = width;
    image.height = height;
    image.argb.assign(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        const int target = height - 1 - row;   // bitmaps are stored bottom row first
        for (int x = 0; x < width; ++x) {
            const std::size_t p = colourStart + row * colourStride + x * (bits / 8);
            const std::uint32_t b = static_cast<unsigned char>(bytes[p]);
            const std::uint32_t g = static_cast<unsigned char>(bytes[p + 1]);
            const std::uint32_t r = static_cast<unsigned char>(bytes[p + 2]);
            std::uint32_t a = 255;
            if (bits == 32) {
                a = static_cast<unsigned char>(bytes[p + 3]);
            } else if (hasMask) {
                const unsigned char maskByte = static_cast<unsigned char>(bytes[maskStart + row * maskStride + x / 8]);
                // A set mask bit marks a transparent pixel, most significant bit first: x = 9
                // reads byte 1, bit 0x40.
                a = (maskByte & (0x80 >> (x % 8))) ? 0 : 255;
            }
            // Packed as ARGB to match the SDL_PIXELFORMAT_ARGB8888 surface made in
            // setIconFromFile.
            image.argb[static_cast<std::size_t>(target) * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

// The largest readable image of the icon file, 32-bit images first.
bool readIconFile(const std::string& path, IconImage& best) {
    std::string bytes;
    if (!readWholeFile(path, bytes) || bytes.size() < 6) return false;
    // The first word must be 0 and the type 1; count entries of 16 bytes follow the 6-byte header.
    if (readLE(bytes, 0, 2) != 0 || readLE(bytes, 2, 2) != 1) return false;
    const unsigned count = readLE(bytes, 4, 2);
    if (count == 0 || 6 + static_cast<std::size_t>(count) * 16 > bytes.size()) return false;

    int bestScore = -1;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + static_cast<std::size_t>(i) * 16;
        IconImage image;
        // Each entry holds the image's byte size at 8 and its file offset at 12; an image that
        // fails to decode is skipped, not fatal.
        if (!decodeIconImage(bytes, readLE(bytes, entry + 12, 4), readLE(bytes, entry + 8, 4), image)) continue;
        const unsigned bits = readLE(bytes, readLE(bytes, entry + 12, 4) + 14, 2);
        // Adding 1 << 24 beats any area (at most 1024 * 1024), so any 32-bit image outranks every
        // 24-bit one; within a depth the larger area wins, and the first wins ties.
        const int score = (bits == 32 ? 1 << 24 : 0) + image.width * image.height;
        if (score > bestScore) {
            bestScore = score;
            best = std::move(image);
        }
    }
    // Any decoded image scores at least 1, so -1 remains only when none decoded.
    return bestScore >= 0;
}

// The key under which an SDL window keeps its platform window.
constexpr const char* WINDOW_DATA_KEY = "platform::Window";

// ---- translating SDL's events -------------------------------------------------

// A pointer position (and movement) of the window's client area in the
// pixels of the picture it shows scaled, when it does.
void pointerToPicture(unsigned windowId, WindowEvent& event, bool moves) {
    Window* window = Window::withId(windowId);
    // SDL windows without registered data give null here and keep client coordinates, as does a
    // window showing no scaled picture.
    if (!window || !window->showsScaledPicture()) return;
    window->toPicture(event.x, event.y);
    // Only motion carries a relative movement, so only it advances the remainder kept by
    // movementToPicture.
    if (moves) window->movementToPicture(event.dx, event.dy);
}

void postText(const char* utf8) {
    // Each UTF-16 code unit becomes its own TEXT event, so a character above U+FFFF arrives as two
    // events carrying its surrogates.
    const std::u16string text = fromUtf8(utf8);
    for (char16_t c : text) {
        WindowEvent event;
        event.kind = WindowEvent::TEXT;
        event.character = c;
        postedEvents().push_back(event);
    }
}

// False for SDL events the application has no use for.
bool translate(const SDL_Event& sdl, WindowEvent& event) {
    // Reset first so fields a kind does not use are zero, not left over from the previous event.
    event = WindowEvent();
    switch (sdl.type) {
    case SDL_QUIT: event.kind = WindowEvent::QUIT; return true;
    case SDL_WINDOWEVENT:
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_CLOSE: event.kind = WindowEvent::CLOSE; return true;
        case SDL_WINDOWEVENT_MINIMIZED: event.kind = WindowEvent::MINIMIZED; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // RESTORED and MAXIMIZED both become RESTORED with the window's current size;
            // SIZE_CHANGED then takes its size from the event's own data.
            event.kind = sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ? WindowEvent::RESIZED : WindowEvent::RESTORED;
            if (SDL_Window* window = SDL_GetWindowFromID(sdl.window.windowID))
                SDL_GetWindowSize(window, &event.x, &event.y);
            if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                event.x = sdl.window.data1;
                event.y = sdl.window.data2;
            }
            return true;
        }
        case SDL_WINDOWEVENT_EXPOSED: event.kind = WindowEvent::EXPOSED; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = WindowEvent::FOCUS_GAINED; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = WindowEvent::FOCUS_LOST; return true;
        default: return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.kind = sdl.type == SDL_KEYDOWN ? WindowEvent::KEY_DOWN : WindowEvent::KEY_UP;
        event.scancode = sdl.key.keysym.scancode;
        event.repeat = sdl.key.repeat != 0;
        return true;
    case SDL_TEXTINPUT:
        // One event per UTF-16 code unit: the first now, the rest queued.
        postText(sdl.text.text);
        // Text that decodes to nothing is no event. translate is reached only after takePosted
        // found the queue empty, so the front is the text's first unit, and the rest follow on
        // later calls.
        if (postedEvents().empty()) return false;
        event = postedEvents().front();
        postedEvents().pop_front();
        return true;
    case SDL_MOUSEMOTION:
        event.kind = WindowEvent::MOUSE_MOTION;
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        event.dx = sdl.motion.xrel;
        event.dy = sdl.motion.yrel;
        pointerToPicture(sdl.motion.windowID, event, true);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::MOUSE_BUTTON_DOWN : WindowEvent::MOUSE_BUTTON_UP;
        event.button = sdl.button.button;
        event.x = sdl.button.x;
        event.y = sdl.button.y;
        pointerToPicture(sdl.button.windowID, event, false);
        return true;
    case SDL_MOUSEWHEEL:
        event.kind = WindowEvent::MOUSE_WHEEL;
        event.x = sdl.wheel.x;
        // A flipped wheel reports inverted values; negating keeps y positive away from the user.
        event.y = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        return true;
    default: return false;
    }
}

bool takePosted(WindowEvent& event) {
    if (postedEvents().empty()) return false;
    event = postedEvents().front();
    postedEvents().pop_front();
    return true;
}

// Every event handed out passes the input's device states on its way.
bool handOut(const WindowEvent& event) {
    // Posted events pass here too, so synthetic events update device states just like real ones.
    trackInputEvent(event);
    return true;
}

}  // namespace

// ---- Window ---------------------------------------------------------------------

PictureFit fitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    // A 640x480 picture in a 1920x1080 area gets scale min(3, 2.25) = 2.25, size 1440x1080, and
    // place x 240, y 0.
    PictureFit fit;
    fit.width = pictureWidth;
    fit.height = pictureHeight;
    // With any size at zero or below the picture stays unscaled at the corner, and scale keeps its
    // default of 1.
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return fit;
    fit.scale = std::min(static_cast<float>(areaWidth) / static_cast<float>(pictureWidth),
                         static_cast<float>(areaHeight) / static_cast<float>(pictureHeight));
    // The min with the area keeps rounding from pushing the picture past the area's edge.
    fit.width = std::min(areaWidth, static_cast<int>(std::lround(pictureWidth * fit.scale)));
    fit.height = std::min(areaHeight, static_cast<int>(std::lround(pictureHeight * fit.scale)));
    fit.x = (areaWidth - fit.width) / 2;
    fit.y = (areaHeight - fit.height) / 2;
    return fit;
}

// Keeps SDL types out of the header. A pictureWidth of 0 means no scaling; restX and restY carry
// the fractional movement between movementToPicture calls.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int pictureWidth = 0;    // 0: the picture is the drawable
    int pictureHeight = 0;
    float restX = 0.0f;      // what scaling left of the pointer's movement
    float restY = 0.0f;
};

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    if (!startVideo()) return nullptr;
    // Set before the window is created, since SDL reads the GL attributes when it makes the window
    // and its context.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.stencilBuffer ? 8 : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!settings.hasCaption) flags |= SDL_WINDOW_BORDERLESS;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                             settings.width, settings.height, flags);
    if (!sdlWindow) {
        // Some drivers have no OpenGL; a window without it still takes events.
        sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     settings.width, settings.height, flags & ~Uint32(SDL_WINDOW_OPENGL));
    }
    if (!sdlWindow) {
        s_windowError = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->m_impl = new Impl();
    window->m_impl->window = sdlWindow;
    // Registering the Window under WINDOW_DATA_KEY is what lets withId, and so event translation,
    // find this object from an SDL window id.
    SDL_SetWindowData(sdlWindow, WINDOW_DATA_KEY, window.get());
    if (settings.minimumWidth > 0 || settings.minimumHeight > 0)
        window->setMinimumSize(settings.minimumWidth, settings.minimumHeight);
    // An icon that cannot be read is ignored; the window still opens.
    if (!settings.iconFile.empty()) window->setIconFromFile(settings.iconFile);
    return window;
}

Window::~Window() {
    if (!m_impl) return;
    // The context is deleted before the window it was made for.
    if (m_impl->context) SDL_GL_DeleteContext(m_impl->context);
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    delete m_impl;
}

void Window::clientSize(int& width, int& height) const { SDL_GetWindowSize(m_impl->window, &width, &height); }

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(m_impl->window, title.c_str()); }

bool Window::setIconFromFile(const std::string& path) {
    IconImage image;
    if (!readIconFile(path, image)) return false;
    // The surface wraps image.argb with a pitch of width * 4 bytes and is freed while image is
    // still alive.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(m_impl->window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::setMinimumSize(int width, int height) {
    // Values of 0 or less become 1, so one dimension can be limited alone.
    SDL_SetWindowMinimumSize(m_impl->window, width > 0 ? width : 1, height > 0 ? height : 1);
}

bool Window::setFullScreen(bool fullScreen) {
    if (SDL_SetWindowFullscreen(m_impl->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        s_windowError = SDL_GetError();
        return false;
    }
    return true;
}

bool Window::isFullScreen() const {
    return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::clipCursor(bool clip) { SDL_SetWindowGrab(m_impl->window, clip ? SDL_TRUE : SDL_FALSE); }

void Window::raise() { SDL_RaiseWindow(m_impl->window); }

bool Window::createGLContext() {
    if (m_impl->context) return true;
    // A window opened by the fallback without SDL_WINDOW_OPENGL cannot take a context.
    if (!(SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_OPENGL)) {
        s_windowError = "the window has no OpenGL";
        return false;
    }
    m_impl->context = SDL_GL_CreateContext(m_impl->window);
    if (!m_impl->context) {
        s_windowError = SDL_GetError();
        return false;
    }
    return true;
}

bool Window::hasGLContext() const { return m_impl->context != nullptr; }

bool Window::makeGLContextCurrent() {
    if (!m_impl->context) return false;
    // Skips the switch when this window and context are already current.
    if (SDL_GL_GetCurrentWindow() == m_impl->window && SDL_GL_GetCurrentContext() == m_impl->context) return true;
    return SDL_GL_MakeCurrent(m_impl->window, m_impl->context) == 0;
}

bool Window::swapBuffers() {
    if (!m_impl->context) return false;
    SDL_GL_SwapWindow(m_impl->window);
    return true;
}

unsigned Window::id() const { return SDL_GetWindowID(m_impl->window); }

Window* Window::withId(unsigned id) {
    // Id 0 and a stopped video system give null without asking SDL.
    if (id == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    SDL_Window* window = SDL_GetWindowFromID(id);
    return window ? static_cast<Window*>(SDL_GetWindowData(window, WINDOW_DATA_KEY)) : nullptr;
}

// ---- a picture scaled into the window -------------------------------------------

void Window::setPictureSize(int width, int height) {
    // A size of 0 or less in either dimension clears both, back to the unscaled mode; the kept
    // movement remainder is reset because it belonged to the old scale.
    const bool set = width > 0 && height > 0;
    m_impl->pictureWidth = set ? width : 0;
    m_impl->pictureHeight = set ? height : 0;
    m_impl->restX = 0.0f;
    m_impl->restY = 0.0f;
}

bool Window::showsScaledPicture() const { return m_impl->pictureWidth > 0; }

PictureFit Window::pictureFit() const {
    int width = 0;
    int height = 0;
    clientSize(width, height);
    // Unscaled, the client area fits onto itself at scale 1 at 0, 0.
    if (!showsScaledPicture()) return fitPicture(width, height, width, height);
    return fitPicture(m_impl->pictureWidth, m_impl->pictureHeight, width, height);
}

void Window::toPicture(int& x, int& y) const {
    if (!showsScaledPicture()) return;
    const PictureFit fit = pictureFit();
    // floor, not truncation, so points on the left or top bar become negative: with scale 2 and
    // fit.x 100, x = 99 maps to -1, not 0.
    x = static_cast<int>(std::floor(static_cast<float>(x - fit.x) / fit.scale));
    y = static_cast<int>(std::floor(static_cast<float>(y - fit.y) / fit.scale));
}

void Window::fromPicture(int& x, int& y) const {
    if (!showsScaledPicture()) return;
    const PictureFit fit = pictureFit();
    // The first point of the client area within the picture's pixel, which
    // toPicture takes back to that pixel.
    x = fit.x + static_cast<int>(std::ceil(static_cast<float>(x) * fit.scale));
    y = fit.y + static_cast<int>(std::ceil(static_cast<float>(y) * fit.scale));
}

void Window::movementToPicture(int& dx, int& dy) {
    if (!showsScaledPicture()) return;
    const float scale = pictureFit().scale;
    // At scale 4, dx 3 gives 0.75, so 0 is passed on and 0.75 kept; a following dx 2 gives 0.5 +
    // 0.75 = 1.25, passing 1 and keeping 0.25.
    const float x = static_cast<float>(dx) / scale + m_impl->restX;
    const float y = static_cast<float>(dy) / scale + m_impl->restY;
    // trunc rounds toward zero, so the remainder keeps the movement's sign and both directions
    // accumulate alike.
    dx = static_cast<int>(std::trunc(x));
    dy = static_cast<int>(std::trunc(y));
    m_impl->restX = x - static_cast<float>(dx);
    m_impl->restY = y - static_cast<float>(dy);
}

bool Window::sendPointerEvent(WindowEvent::Kind kind, int x, int y, int button) {
    SDL_Event sdl;
    // Zeroed so fields not set below, such as the relative motion, are 0 when translate reads
    // them.
    SDL_zero(sdl);
    switch (kind) {
    case WindowEvent::MOUSE_MOTION:
        sdl.type = SDL_MOUSEMOTION;
        sdl.motion.windowID = id();
        sdl.motion.x = x;
        sdl.motion.y = y;
        break;
    case WindowEvent::MOUSE_BUTTON_DOWN:
    case WindowEvent::MOUSE_BUTTON_UP:
        sdl.type = kind == WindowEvent::MOUSE_BUTTON_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        sdl.button.windowID = id();
        sdl.button.button = static_cast<Uint8>(button);
        sdl.button.state = kind == WindowEvent::MOUSE_BUTTON_DOWN ? SDL_PRESSED : SDL_RELEASED;
        sdl.button.clicks = 1;
        sdl.button.x = x;
        sdl.button.y = y;
        break;
    default: return false;
    }
    // The coordinates are client units; translate rescales them to picture pixels like any real
    // event. Any result but 1 is reported as failure.
    return SDL_PushEvent(&sdl) == 1;
}

// ---- the event queue --------------------------------------------------------

bool pollWindowEvent(WindowEvent& event) {
    // Posted events come before SDL's; while video has never started only posted events can be
    // returned.
    if (takePosted(event)) return handOut(event);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Event sdl;
    // SDL events translate rejects are consumed and dropped until one translates or SDL's queue is
    // empty.
    while (SDL_PollEvent(&sdl)) {
        if (translate(sdl, event)) return handOut(event);
    }
    return false;
}

bool waitWindowEvent(WindowEvent& event) {
    if (takePosted(event)) return handOut(event);
    // Unlike polling, waiting starts video when it is not running.
    if (!startVideo()) return false;
    SDL_Event sdl;
    for (;;) {
        if (!SDL_WaitEvent(&sdl)) {
            s_windowError = SDL_GetError();
            return false;
        }
        if (translate(sdl, event)) return handOut(event);
    }
}

// Posted events skip translate, so their pointer coordinates are never rescaled to the picture.
void postWindowEvent(const WindowEvent& event) { postedEvents().push_back(event); }

void clearPostedWindowEvents() { postedEvents().clear(); }

// ---- desktop and cursor ---------------------------------------------------------

bool desktopSize(int& width, int& height) {
    if (!startVideo()) return false;
    SDL_DisplayMode mode;
    // Only display 0 is asked.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        s_windowError = SDL_GetError();
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

bool isCursorShown() {
    // Without video the cursor counts as shown, and asking does not start video.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void showCursor(bool visible) {
    if (!startVideo()) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void allowScreenSaver(bool allow) {
    if (!startVideo()) return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

std::string lastWindowError() { return s_windowError; }

bool startVideo() {
    // The hints are set before SDL_InitSubSystem so this start takes them; once video runs the
    // function returns at once.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Closing the last window must reach the application as a close request,
    // never end the program behind its back.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The screen saver is allowed from the start; allowScreenSaver can turn it off later.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s_windowError = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
