#pragma once
// The mouse and keyboard as device states, the way the input polls them once
// per frame.
//
// InputDevices is the interface the input reads: each device is created, given
// a cooperative level (shared with the desktop, or exclusive: the mouse is the
// program's alone, the cursor disappears and only movement is reported), and
// acquired before its state can be read. A device that is not acquired answers
// INPUT_NOT_ACQUIRED until it is acquired again. Tests feed states through
// their own implementation.
//
// The implementation over the window follows the window-event queue: every key,
// mouse and wheel event the queue hands out (SDL's own and posted ones alike)
// updates the device states, so the states describe exactly the events the
// application has taken. A key or button reports one change per read, in the
// order taken: a press and its release that both arrive between two reads
// read as down, then up in the read after, so that no press is lost.
//
// Keys are named by the PC keyboard's set-1 scan codes (extended keys + 128):
// Escape 1, the digits 2 to 11 and so on; SDL's scancodes are translated by one
// table, and keys without a set-1 code are left out.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Window;
struct WindowEvent;

// Results of the device operations (the values the system's device layer uses).
enum InputResult : std::int32_t {
    INPUT_OK = 0,
    INPUT_FAILED = static_cast<std::int32_t>(0x80004005u),
    INPUT_ACCESS_DENIED = static_cast<std::int32_t>(0x80070005u),
    INPUT_NOT_ACQUIRED = static_cast<std::int32_t>(0x8007000Cu),
    INPUT_LOST = static_cast<std::int32_t>(0x8007001Eu),
};

enum class InputDevice { MOUSE, KEYBOARD };

// The state of the mouse: movement since the previous read (x right, y down,
// wheel in steps of 120 per notch away from the user) and the buttons (the top
// bit set while down): left, right, middle, fourth.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    std::array<std::uint8_t, 4> buttons{};
};

constexpr int KEYBOARD_STATE_SIZE = 256;
// One byte per scan code, the top bit set while the key is down.
using KeyboardState = std::array<std::uint8_t, KEYBOARD_STATE_SIZE>;

constexpr std::uint8_t DOWN_BIT = 0x80;
constexpr std::int32_t WHEEL_STEP = 120;

class InputDevices {
public:
    virtual ~InputDevices() = default;

    virtual InputResult createDevice(InputDevice device) = 0;
    // Unacquires and forgets the device.
    virtual void releaseDevice(InputDevice device) = 0;
    virtual InputResult setCooperativeLevel(InputDevice device, bool exclusive) = 0;
    virtual InputResult acquire(InputDevice device) = 0;
    virtual InputResult unacquire(InputDevice device) = 0;

    virtual InputResult readMouse(MouseState& state) = 0;
    virtual InputResult readKeyboard(KeyboardState& state) = 0;

    // The system cursor in the window's client coordinates (origin top left, y
    // down).
    virtual void cursorPosition(int& x, int& y) = 0;
    // Puts the system cursor at a point of the window's client area.
    virtual void moveCursor(int x, int y) = 0;
};

// The devices over `window`'s events. Creating a device always succeeds; the
// cooperative level fails without a window. The device states start empty.
std::unique_ptr<InputDevices> openInputDevices(const Window* window);

// The set-1 scan code of an SDL scancode (a USB HID usage id); 0 for keys
// without one.
int scanCodeOf(int scancode);

// The control character a key press types that text input does not deliver:
// 8 Backspace, 9 Tab, 13 Return and keypad Enter, 27 Escape; 0 for other keys.
char16_t controlCharacterOf(int scancode);

// The SDL scancode of a key's name ("A", "Return", "Escape", "Space", "Left
// Shift", in any letter case); 0 for names of no key.
int scancodeOfName(const std::string& name);

// The character a key types without modifiers that text input delivers: the
// small letters, the digits and the space; 0 for other keys.
char16_t typedCharacterOf(int scancode);

// Updates the device states with an event the window-event queue hands out.
void trackInputEvent(const WindowEvent& event);

}  // namespace platform
