#pragma once
// framework::Input: keyboard and mouse as a queue of input events.
//
// The main loop has the input poll its devices once per frame (update): the new
// device states are compared with the previous ones and one event is appended
// per change, plus a motion event every frame (only when the mouse moved while
// it is grabbed) and a held event while any button is down. A held key repeats
// its key-down event after 0.5 s and then every 0.1 s of frame steps. Typed
// characters come from the window procedure. The application's update offers
// the queued events to its handlers and then clears the queue.
//
// Positions are engine coordinates (window pixels, origin at the lower-left
// corner, y up), converted by the shell. A second press of the left button less
// than 0.3 s of framework time after the first is a double click (click count
// 2); releases count the same way.
//
// While the mouse is grabbed the cursor disappears and the mouse reports
// movement only: the motion events carry that movement, added to the stored
// cursor position.
//
// Key codes and modifier bits: framework/KeyCodes.h. The devices:
// platform/InputDevices.h. One instance, made on first use; main thread only.

#include <cstdint>
#include <memory>

#include "container/Vector.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "math/Point.h"
#include "math/Vector2D.h"
#include "platform/InputDevices.h"

namespace framework {

class Input {
public:
    // Double clicks and key repeat, in seconds.
    static constexpr float DOUBLE_CLICK_TIME = 0.3f;
    static constexpr float REPEAT_DELAY = 0.5f;
    static constexpr float REPEAT_INTERVAL = 0.1f;

    static Input* instance();
    static bool exists();
    static void destroyInstance();

    Input();
    // Deletes the queued events and frees the key and modifier name tables.
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Creates the mouse and the keyboard over the shell's window and acquires
    // them; the input becomes active. Failures are reported and the steps go on;
    // later polls fail and acquire again.
    void initialize();
    // The same with the given devices (tests feed device states so).
    void initialize(std::unique_ptr<platform::InputDevices> devices);
    // Lets go of both devices; the input becomes inactive.
    void releaseDevices();
    // Follows the window's activation: acquires the devices when active (and
    // takes the system cursor's position unless the mouse is grabbed), lets them
    // go when not.
    void activate(bool active);
    bool isActive() const { return m_active; }

    // Polls the devices; `step` is the frame's time in seconds. Nothing while
    // inactive; a device that cannot be read is acquired again and the frame
    // makes no further events.
    void update(float step);

    // The queue owns the posted event.
    void postEvent(Event* event);
    // Deletes every queued event.
    void clearEvents();
    const container::Vector<Event*>& events() const { return m_events; }

    void grabMouse(bool grab);
    bool isMouseGrabbed() const { return m_mouseGrabbed; }
    // Puts the system cursor at an engine point of the window and makes it the
    // cursor position.
    void setMousePosition(const math::Point& point);
    math::Vector2D cursorPosition() const;

    // True when any button of the mask is down (MOUSE_BUTTON_LEFT ...).
    bool isButtonDown(std::int32_t mask) const { return (m_buttons & mask) != 0; }
    std::int32_t buttons() const { return m_buttons; }
    bool isKeyDown(std::int32_t key) const;
    std::int32_t modifiers() const { return m_modifiers; }

    // The steps that make events.
    void keyPressed(std::int32_t key, std::int32_t modifiers);
    void keyReleased(std::int32_t key, std::int32_t modifiers);
    void mouseButtonDown(const math::Point& position, std::int32_t button);
    void mouseButtonUp(const math::Point& position, std::int32_t button);
    void mouseMoved(const math::Point& position, const math::Point& delta);
    // A typed character: a character event at the cursor position.
    void characterTyped(char16_t character);

private:
    // A press or release and the one before it, for double clicks.
    struct Click {
        float time = 0.0f;
        std::int32_t button = 0;   // none yet
    };

    std::int32_t clickCount(Click& previous, std::int32_t button);
    // After a failed read: acquires the device again (the frame's pass ends).
    void reacquire(platform::InputDevice device);
    // Motion, presses and releases, held buttons; false when the mouse could not
    // be read.
    bool updateMouse();
    void setCooperativeLevels(bool exclusive, int mouseLine, int keyboardLine);
    void updateKeys(const platform::KeyboardState& keys, float step);
    // The system cursor in engine coordinates.
    math::Point systemCursor() const;

    container::Vector<Event*> m_events;
    math::Point m_cursor;
    std::int32_t m_buttons = 0;
    std::uint8_t m_keyStates[KEY_COUNT] = {};
    bool m_mouseGrabbed = false;
    bool m_active = false;
    std::int32_t m_modifiers = 0;
    std::int32_t m_keyTable[SCAN_CODE_COUNT] = {};
    std::unique_ptr<platform::InputDevices> m_devices;
    bool m_hasMouse = false;
    bool m_hasKeyboard = false;
    platform::MouseState m_previousMouse;
    float m_repeatTimers[KEY_COUNT];
    Click m_lastPress;
    Click m_lastRelease;
};

}  // namespace framework
