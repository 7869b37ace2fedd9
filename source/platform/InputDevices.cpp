/*
 * Turns the SDL window-event stream into keyboard and mouse state that callers poll.
 * trackInputEvent feeds each window event into one process-wide TrackedState, turning SDL
 * scancodes into set-1 scan codes through a table built at compile time. A WindowInputDevices
 * object, made by openInputDevices, resets that state and then serves reads from it. A device must
 * be created before it can take a cooperative level, and acquired before it can be read; each
 * mouse read drains the movement and wheel gathered so far. The mouse turns on SDL's relative mode
 * only while it is created, exclusive and acquired.
 */
#include "platform/InputDevices.h"

#include <SDL.h>

#include <cstddef>

#include "platform/Window.h"

namespace platform {

namespace {

// SDL scancode to set-1 scan code (extended keys + 128).
constexpr int SCAN_CODES[][2] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},   // the same key position on ISO keyboards
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},   // kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},   // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},   // convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},   // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},   // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SYSREQ, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Flattens SCAN_CODES into an array indexed directly by SDL scancode, so a lookup is one index
// instead of a search; scancodes missing from the list stay 0.
struct ScanCodeTable {
    unsigned char codes[SDL_NUM_SCANCODES] = {};
    constexpr ScanCodeTable() {
        // Several SDL keys may share one scan code, as backslash and the non-US hash key both give
        // 0x2B; each SDL scancode appears once, so no entry overwrites another.
        for (const auto& entry : SCAN_CODES) codes[entry[0]] = static_cast<unsigned char>(entry[1]);
    }
};
// Being constexpr, the whole table is filled at compile time and costs nothing at startup.
constexpr ScanCodeTable SCAN_CODE_TABLE;

// The mouse state byte of an SDL button (1 left, 2 middle, 3 right, 4 the
// first extra button); -1 for buttons the state has no byte for.
int buttonIndex(int button) {
    // The returned index selects both the TrackedState button slot and the MouseState byte, so
    // left, right, middle and X1 fill slots 0 to 3.
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

// One key's or button's state as the reads see it. Each change the queue hands
// out is reported by a read of its own, in order: a press and its release taken
// between two reads are down in the next read and up in the one after (a
// touchpad tap delivers both at once). A key pressed and released more often
// than the reads can follow loses whole presses, never its last state.
class ReportedState {
public:
    // Every pending change flips the state once, so an odd count means the live state is the
    // opposite of what was last reported. Example: reported up with 2 pending (press then release)
    // gives up.
    bool isDown() const { return m_reported != ((m_changes & 1) != 0); }
    void set(bool down) {
        if (down == isDown()) return;
        // At the cap the oldest press and release pair is dropped; removing two keeps the parity,
        // so the final state stays right while the pending count never exceeds 16.
        if (m_changes >= MAX_CHANGES) m_changes -= 2;
        ++m_changes;
    }
    // The state the read reports: the next change not yet reported, or the
    // state as it is.
    std::uint8_t read() {
        // Only one pending change is given out per read. This is why a press and release taken
        // together show as down in one read and up in the next.
        if (m_changes > 0) {
            m_reported = !m_reported;
            --m_changes;
        }
        return m_reported ? DOWN_BIT : 0;
    }

private:
    static constexpr std::uint8_t MAX_CHANGES = 16;
    bool m_reported = false;      // what the last read reported
    std::uint8_t m_changes = 0;   // changes taken since, not reported yet
};

// What the window-event queue has handed out.
struct TrackedState {
    // Indexed by set-1 scan code; table codes reach 0xED, so KEYBOARD_STATE_SIZE must exceed that
    // for the indexing in trackInputEvent and readKeyboard.
    std::array<ReportedState, KEYBOARD_STATE_SIZE> keys{};
    std::array<ReportedState, 4> buttons{};
    // Summed from motion events in window event order, and zeroed by readMouse and by a fresh
    // mouse acquire.
    std::int32_t moveX = 0;   // movement and wheel since the mouse state was last read
    std::int32_t moveY = 0;
    std::int32_t wheel = 0;
    int cursorX = 0;
    int cursorY = 0;
};

// A function-local static, so the one state is shared by trackInputEvent and every
// WindowInputDevices, and it is built on first use.
TrackedState& tracked() {
    static TrackedState state;
    return state;
}

class WindowInputDevices : public InputDevices {
public:
    // Window id 0 stands for no window; sdlWindowOf then gives null, so warps and cooperative
    // levels do nothing or fail.
    explicit WindowInputDevices(const Window* window) : m_windowId(window ? window->id() : 0) {
        // Opening devices clears all keys, buttons and movement that came before, including those
        // of any earlier object.
        tracked() = TrackedState();
        // The cursor is seeded only when this window has mouse focus; otherwise it stays at 0,0
        // until the first mouse event arrives.
        if (SDL_Window* sdlWindow = sdlWindowOf(m_windowId); sdlWindow && SDL_GetMouseFocus() == sdlWindow) {
            SDL_GetMouseState(&tracked().cursorX, &tracked().cursorY);
            if (const Window* shown = Window::withId(m_windowId)) shown->toPicture(tracked().cursorX, tracked().cursorY);
        }
    }

    // Resetting both devices before updateRelativeMode makes sure SDL relative mode is switched
    // off if this object had turned it on.
    ~WindowInputDevices() override {
        m_devices[0] = Device();
        m_devices[1] = Device();
        updateRelativeMode();
    }

    // Creating again is harmless; it keeps any cooperative level and acquisition already set.
    InputResult createDevice(InputDevice device) override {
        state(device).created = true;
        return INPUT_OK;
    }

    // Releasing resets the level and acquisition as well, so a later create starts unacquired and
    // not exclusive.
    void releaseDevice(InputDevice device) override {
        state(device) = Device();
        updateRelativeMode();
    }

    InputResult setCooperativeLevel(InputDevice device, bool exclusive) override {
        Device& d = state(device);
        // Fails once the window is closed or video is shut down, since relative mode needs a live
        // window.
        if (!d.created || !sdlWindowOf(m_windowId)) return INPUT_FAILED;
        d.exclusive = exclusive;
        updateRelativeMode();
        return INPUT_OK;
    }

    InputResult acquire(InputDevice device) override {
        Device& d = state(device);
        if (!d.created) return INPUT_FAILED;
        // Movement is reset only on the change from unacquired to acquired, so calling acquire
        // again does not throw away movement that has not been read.
        if (!d.acquired && device == InputDevice::MOUSE) {
            // Movement counts from the moment the mouse is acquired.
            tracked().moveX = 0;
            tracked().moveY = 0;
            tracked().wheel = 0;
        }
        d.acquired = true;
        updateRelativeMode();
        return INPUT_OK;
    }

    InputResult unacquire(InputDevice device) override {
        Device& d = state(device);
        if (!d.created) return INPUT_FAILED;
        d.acquired = false;
        updateRelativeMode();
        return INPUT_OK;
    }

    InputResult readMouse(MouseState& mouse) override {
        const Device& d = state(InputDevice::MOUSE);
        if (!d.created) return INPUT_FAILED;
        if (!d.acquired) return INPUT_NOT_ACQUIRED;
        TrackedState& t = tracked();
        mouse.x = t.moveX;
        mouse.y = t.moveY;
        mouse.wheel = t.wheel;
        // Each read takes one pending change per button, matching the keyboard's
        // one-change-per-read rule.
        for (std::size_t i = 0; i < mouse.buttons.size(); ++i) mouse.buttons[i] = t.buttons[i].read();
        // Zeroing after the copy makes each read report only movement since the one before.
        t.moveX = 0;
        t.moveY = 0;
        t.wheel = 0;
        return INPUT_OK;
    }

    InputResult readKeyboard(KeyboardState& keys) override {
        const Device& d = state(InputDevice::KEYBOARD);
        if (!d.created) return INPUT_FAILED;
        if (!d.acquired) return INPUT_NOT_ACQUIRED;
        // Every key advances by at most one pending change per read, so the keyboard must be read
        // again to see the rest of a fast press and release.
        for (int scan = 0; scan < KEYBOARD_STATE_SIZE; ++scan) keys[scan] = tracked().keys[scan].read();
        return INPUT_OK;
    }

    // Reports the last position seen in picture coordinates; it does not ask SDL, so it works
    // whether or not the mouse is acquired.
    void cursorPosition(int& x, int& y) override {
        x = tracked().cursorX;
        y = tracked().cursorY;
    }

    void moveCursor(int x, int y) override {
        if (SDL_Window* window = sdlWindowOf(m_windowId)) {
            // The point is the picture's; the window may show it scaled.
            int clientX = x;
            int clientY = y;
            if (const Window* shown = Window::withId(m_windowId)) shown->fromPicture(clientX, clientY);
            SDL_WarpMouseInWindow(window, clientX, clientY);
        }
        // The stored position is updated even when the window is gone, so cursorPosition gives
        // back what was asked for.
        tracked().cursorX = x;
        tracked().cursorY = y;
    }

private:
    struct Device {
        bool created = false;
        bool exclusive = false;
        bool acquired = false;
    };

    // The window by its id: null once it is closed.
    static SDL_Window* sdlWindowOf(unsigned id) {
        // Checking video first avoids asking SDL for windows after its video subsystem has shut
        // down.
        if (id == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
        return SDL_GetWindowFromID(id);
    }

    // Any device other than the mouse uses the keyboard slot.
    Device& state(InputDevice device) { return m_devices[device == InputDevice::MOUSE ? 0 : 1]; }

    // An acquired exclusive mouse reports movement only: SDL's relative mode
    // hides the cursor and keeps it from stopping at the window's edges.
    void updateRelativeMode() {
        const Device& mouse = m_devices[0];
        const bool relative = mouse.created && mouse.exclusive && mouse.acquired;
        // m_relative caches the mode last set, so SDL is called only when the mode changes.
        if (relative == m_relative) return;
        m_relative = relative;
        // Without video the cached flag still changes, so a later call compares against the wanted
        // mode rather than the real one.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    }

    unsigned m_windowId;
    Device m_devices[2];
    bool m_relative = false;
};

}  // namespace

// The window may be null; the devices then work from events alone and never warp the cursor.
std::unique_ptr<InputDevices> openInputDevices(const Window* window) {
    return std::make_unique<WindowInputDevices>(window);
}

// Out-of-range and unmapped scancodes both give 0, which trackInputEvent treats as a key to
// ignore.
int scanCodeOf(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return SCAN_CODE_TABLE.codes[scancode];
}

// Gives the ASCII control code each key types (8, 9, 13, 27); both Enter keys give carriage
// return, and any other key gives 0.
char16_t controlCharacterOf(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    default: return 0;
    }
}

int scancodeOfName(const std::string& name) {
    // An empty name returns 0 at once; an unknown name gives SDL_SCANCODE_UNKNOWN, which also maps
    // to 0.
    if (name.empty()) return 0;
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    return scancode == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<int>(scancode);
}

// Relies on SDL's letter scancodes being contiguous: SDL_SCANCODE_C is A plus 2, giving 'a' plus
// 2, which is 'c'. It gives unshifted characters only.
char16_t typedCharacterOf(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<char16_t>(u'a' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<char16_t>(u'1' + (scancode - SDL_SCANCODE_1));
    // SDL places 0 after 9 in the digit row, so it cannot share the range formula for 1 to 9.
    if (scancode == SDL_SCANCODE_0) return u'0';
    if (scancode == SDL_SCANCODE_SPACE) return u' ';
    return 0;
}

// Called for each window event, whether or not any device is acquired; acquire and readMouse
// decide which movement a reader sees.
void trackInputEvent(const WindowEvent& event) {
    TrackedState& t = tracked();
    switch (event.kind) {
    case WindowEvent::KEY_DOWN:
    case WindowEvent::KEY_UP:
        // Scan code 0 means unmapped, so such keys never reach the key array.
        if (const int scan = scanCodeOf(event.scancode))
            t.keys[scan].set(event.kind == WindowEvent::KEY_DOWN);
        return;
    case WindowEvent::MOUSE_MOTION:
        t.cursorX = event.x;
        t.cursorY = event.y;
        // Relative deltas are summed apart from the absolute position, so movement still counts
        // when relative mode keeps the cursor from moving.
        t.moveX += event.dx;
        t.moveY += event.dy;
        return;
    case WindowEvent::MOUSE_BUTTON_DOWN:
    case WindowEvent::MOUSE_BUTTON_UP:
        t.cursorX = event.x;
        t.cursorY = event.y;
        // Button events also move the cursor, so a click reports where it happened even with no
        // motion before it.
        if (const int index = buttonIndex(event.button); index >= 0)
            t.buttons[index].set(event.kind == WindowEvent::MOUSE_BUTTON_DOWN);
        return;
    // Each wheel notch adds WHEEL_STEP; notches are summed until readMouse takes them.
    case WindowEvent::MOUSE_WHEEL: t.wheel += event.y * WHEEL_STEP; return;
    default: return;
    }
}

}  // namespace platform
