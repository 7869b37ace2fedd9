#pragma once
// The game window and the process's window-event queue.
//
// One queue serves the whole process, as the system's message queue serves its
// thread: SDL's events are translated into WindowEvent records, and events
// posted here (the quit message, a test's synthetic events) are taken before
// anything SDL has waiting. The application's window procedure handles the
// records; nothing outside this layer sees SDL.
//
// A window is active from the moment it opens: a display without a window
// manager sends no focus events, so only a real focus change, minimising and
// restoring change that.

#include <memory>
#include <string>

namespace platform {

struct WindowEvent {
    enum Kind {
        NONE,
        QUIT,               // the process is asked to end (posted quit, SIGINT, SIGTERM)
        CLOSE,              // the user asks to close the window
        MINIMIZED,
        RESTORED,           // shown again after minimising, or maximised; x, y: the client size
        RESIZED,            // x, y: the new client size
        EXPOSED,            // the window needs drawing
        FOCUS_GAINED,
        FOCUS_LOST,
        KEY_DOWN,           // scancode; repeat
        KEY_UP,             // scancode
        TEXT,               // character: one UTF-16 code unit per event
        MOUSE_MOTION,       // x, y: client position (origin top left, y down); dx, dy: the movement
        MOUSE_BUTTON_DOWN,  // button (1 left, 2 middle, 3 right, 4 and 5 extra); x, y
        MOUSE_BUTTON_UP,
        MOUSE_WHEEL,        // x, y: the scrolled amount (y positive away from the user)
    };

    Kind kind = NONE;
    int x = 0;
    int y = 0;
    int button = 0;
    // The key's position as a USB HID usage id (what SDL calls a scancode);
    // the input maps it to its own key table.
    int scancode = 0;
    bool repeat = false;
    char16_t character = 0;
    int dx = 0;
    int dy = 0;
};

// Where a picture of one size shows in an area of another, scaled as large as
// it fits whole and centred (bars fill the rest): the scale, and the picture's
// place in the area (whole units, origin top left). An empty picture or area
// fits at scale 1 in the corner.
struct PictureFit {
    float scale = 1.0f;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureFit fitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

struct WindowSettings {
    int width = 800;   // client size in pixels
    int height = 600;
    std::string title;     // UTF-8
    std::string iconFile;  // a Windows icon (.ico) file; "" for none
    bool fullScreen = false;
    bool hasCaption = true;     // false: a window without decorations
    bool resizable = false;
    int minimumWidth = 0;       // the smallest client size the user can drag to
    int minimumHeight = 0;
    // What the OpenGL context made for this window asks for.
    bool depthBuffer = true;
    bool stencilBuffer = false;
};

class Window {
public:
    // Opens and shows the window; null (lastWindowError tells why) when the
    // video system or the window cannot be made. An icon file that cannot be
    // read leaves the window without an icon.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void clientSize(int& width, int& height) const;
    void setTitle(const std::string& title);
    // Reads the best image of a Windows icon file (uncompressed 24- and 32-bit
    // images). False when the file cannot be read or holds no such image.
    bool setIconFromFile(const std::string& path);
    void setMinimumSize(int width, int height);

    // Full screen at the desktop's resolution, or back to the window.
    bool setFullScreen(bool fullScreen);
    bool isFullScreen() const;

    // Keeps the mouse inside the window (or lets it go).
    void clipCursor(bool clip);
    // Brings the window to the front and gives it the keyboard.
    void raise();

    // The OpenGL context of the window (compatibility profile), made once.
    bool createGLContext();
    bool hasGLContext() const;
    // Makes the window's context the current one (another window's may have
    // taken its place). False without a context.
    bool makeGLContextCurrent();
    // Shows the back buffer. False without a context.
    bool swapBuffers();

    // SDL's id of the window (events name it).
    unsigned id() const;
    // The open window of the id; null for none.
    static Window* withId(unsigned id);

    // ---- a picture scaled into the window ------------------------------------------
    // The size of the picture the graphics device draws (its back buffer)
    // while it shows it scaled to fit the window (full screen on a display of
    // another size); 0 by 0 while the picture is the window's own drawable
    // (the default). While a size is set, the pointer positions the window's
    // events carry, and the cursor's, are the picture's pixels (origin top
    // left): a point on a bar lies outside it.
    void setPictureSize(int width, int height);
    bool showsScaledPicture() const;
    // The picture's place in the window's client area (its own units).
    PictureFit pictureFit() const;
    // A point of the client area in the picture's pixels, and back.
    void toPicture(int& x, int& y) const;
    void fromPicture(int& x, int& y) const;
    // A movement of the pointer in the picture's pixels; what a scale above 1
    // leaves of a pixel is kept for the next movement.
    void movementToPicture(int& dx, int& dy);

    // The desktop's pointer event at a point of the client area (its own
    // units), queued as the system queues the user's: the event queue takes
    // and translates it like any other.
    bool sendPointerEvent(WindowEvent::Kind kind, int x, int y, int button);

private:
    Window() = default;
    struct Impl;
    Impl* m_impl = nullptr;
};

// ---- the event queue --------------------------------------------------------
// The events taken also update the input's device states (platform/InputDevices.h).
// Takes the next event without waiting; false when none is waiting.
bool pollWindowEvent(WindowEvent& event);
// Takes the next event, waiting for one.
bool waitWindowEvent(WindowEvent& event);
// Appends an event that the next poll or wait takes before SDL's events.
void postWindowEvent(const WindowEvent& event);
// Throws away every posted event (tests start from an empty queue).
void clearPostedWindowEvents();

// ---- desktop and cursor ---------------------------------------------------------
// The desktop's resolution; false when no video system is available.
bool desktopSize(int& width, int& height);
bool isCursorShown();
void showCursor(bool visible);
// Whether the desktop's screen saver may start while the program runs.
void allowScreenSaver(bool allow);

// Why the last window operation failed.
std::string lastWindowError();
// Starts the video system when it is not running yet (windows, the desktop
// and the clipboard need it); false (lastWindowError tells why) when it cannot.
bool startVideo();

}  // namespace platform
