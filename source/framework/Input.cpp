/*
 * Turns the platform's mouse and keyboard device states into a queue of owned Event records, held
 * by one instance that is made on first use. initialize creates, sets up and acquires both
 * devices. Each update reads the mouse first, then the keyboard, compares each with the previous
 * frame and calls the event-making steps, which update the stored cursor, button set, key states
 * or modifiers and append an event. Points pass through the DirectX shell's conversions when that
 * shell is current, and unchanged otherwise. activate and grabMouse change acquisition and
 * cooperative levels; a read that fails acquires its device again so that a later poll can
 * succeed.
 */
#include "framework/Input.h"

#include "framework/DirectXShell.h"
#include "framework/Framework.h"
#include "framework/FrameworkErrorReport.h"

namespace framework {

namespace {

// The single instance: instance() makes it, and destroyInstance and the destructor set it back to
// null.
Input* s_input = nullptr;

constexpr const char16_t* SOURCE_FILE = u".\\source\\framework\\Input";
// update posts a held event each frame while the button set has any of these bits.
constexpr int ALL_BUTTONS = MOUSE_BUTTON_LEFT | MOUSE_BUTTON_MIDDLE | MOUSE_BUTTON_RIGHT;
// Reading a lost device acquires it again, a bounded number of times per frame.
constexpr int ACQUIRE_ATTEMPTS = 8;

// The mouse state's button bytes in the order they are looked at, and their
// buttons.
constexpr struct {
    int index;
    std::int32_t button;
} MOUSE_BUTTONS[] = {{0, MOUSE_BUTTON_LEFT}, {1, MOUSE_BUTTON_RIGHT}, {2, MOUSE_BUTTON_MIDDLE}};

// Null when there is no shell or the shell is another kind; the helpers below then return their
// input unchanged.
DirectXShell* directXShell() { return dynamic_cast<DirectXShell*>(Shell::instance()); }

math::Point pointToEngine(const math::Point& client) {
    const DirectXShell* shell = directXShell();
    return shell ? shell->pointToEngine(client) : client;
}

math::Point pointFromEngine(const math::Point& engine) {
    const DirectXShell* shell = directXShell();
    return shell ? shell->pointFromEngine(engine) : engine;
}

// Converts a movement, not a position; used for the grabbed mouse's relative readings.
math::Point vectorToEngine(const math::Point& vector) {
    const DirectXShell* shell = directXShell();
    return shell ? shell->vectorToEngine(vector) : vector;
}

// The clock for double clicks; 0 while no framework exists.
float frameworkTime() { return Framework::exists() ? Framework::instance()->time() : 0.0f; }

// Only results other than INPUT_OK reach the error report, with the given line and function name.
void report(std::int32_t result, int line, const char* function) {
    if (result != platform::INPUT_OK) error::reportDirect3DError(result, SOURCE_FILE, line, function);
}

}  // namespace

// ---- the instance -----------------------------------------------------------------

Input* Input::instance() {
    if (!s_input) s_input = new Input();
    return s_input;
}

bool Input::exists() { return s_input != nullptr; }

// s_input is cleared before the delete, so the destructor's own check has nothing left to reset.
void Input::destroyInstance() {
    Input* input = s_input;
    s_input = nullptr;
    delete input;
}

Input::Input() {
    // Several scan codes may map to one key and some map to KEY_NONE; updateKeys handles both
    // cases.
    for (int scan = 0; scan < SCAN_CODE_COUNT; ++scan) m_keyTable[scan] = scanCodeKey(scan);
    for (float& timer : m_repeatTimers) timer = REPEAT_INTERVAL;
}

Input::~Input() {
    clearEvents();
    clearKeyNames();
    clearModifierNames();
    // A directly deleted instance is then never returned by instance().
    if (s_input == this) s_input = nullptr;
}

// ---- devices ----------------------------------------------------------------------

void Input::initialize() {
    Shell* shell = Shell::instance();
    initialize(platform::openInputDevices(shell ? shell->windowHandle() : nullptr));
}

void Input::initialize(std::unique_ptr<platform::InputDevices> devices) {
    static constexpr const char* FUNCTION = "framework::Input::initialize";
    // Devices held from an earlier initialize are let go first.
    releaseDevices();
    m_devices = std::move(devices);
    if (!m_devices) {
        // With no devices the input still becomes active, but update returns at once because
        // m_devices is null.
        report(platform::INPUT_FAILED, 92, FUNCTION);
    } else {
        std::int32_t result = m_devices->createDevice(platform::InputDevice::MOUSE);
        report(result, 96, FUNCTION);
        // This flag guards every later mouse call, so a mouse that fails to be created is simply
        // skipped.
        m_hasMouse = result == platform::INPUT_OK;
        if (m_hasMouse) {
            // Devices start non-exclusive; only grabMouse asks for exclusive levels.
            report(m_devices->setCooperativeLevel(platform::InputDevice::MOUSE, false), 104, FUNCTION);
            m_devices->acquire(platform::InputDevice::MOUSE);
        }
        result = m_devices->createDevice(platform::InputDevice::KEYBOARD);
        report(result, 108, FUNCTION);
        m_hasKeyboard = result == platform::INPUT_OK;
        if (m_hasKeyboard) {
            report(m_devices->setCooperativeLevel(platform::InputDevice::KEYBOARD, false), 117, FUNCTION);
            m_devices->acquire(platform::InputDevice::KEYBOARD);
        }
    }
    m_active = true;
}

void Input::releaseDevices() {
    if (m_devices) {
        if (m_hasMouse) m_devices->releaseDevice(platform::InputDevice::MOUSE);
        if (m_hasKeyboard) m_devices->releaseDevice(platform::InputDevice::KEYBOARD);
        m_devices.reset();
    }
    m_hasMouse = false;
    m_hasKeyboard = false;
    m_active = false;
}

void Input::activate(bool active) {
    m_active = active;
    if (m_hasMouse) {
        if (active)
            m_devices->acquire(platform::InputDevice::MOUSE);
        else
            m_devices->unacquire(platform::InputDevice::MOUSE);
    }
    // The stored cursor takes the system cursor's position again on activation. While grabbed it
    // is left alone, because grabbed motion adds movement to it.
    if (active && !m_mouseGrabbed && m_devices) m_cursor = systemCursor();
    if (m_hasKeyboard) {
        if (active)
            m_devices->acquire(platform::InputDevice::KEYBOARD);
        else
            m_devices->unacquire(platform::InputDevice::KEYBOARD);
    }
}

void Input::reacquire(platform::InputDevice device) {
    std::int32_t result = m_devices->acquire(device);
    // Tries again only while the result is INPUT_LOST, up to ACQUIRE_ATTEMPTS calls in all.
    // Success or any other failure ends the loop, and the result is not reported.
    for (int attempt = 1; result == platform::INPUT_LOST && attempt < ACQUIRE_ATTEMPTS; ++attempt)
        result = m_devices->acquire(device);
}

void Input::setCooperativeLevels(bool exclusive, int mouseLine, int keyboardLine) {
    static constexpr const char* FUNCTION = "framework::Input::grabMouse";
    if (m_hasMouse)
        report(m_devices->setCooperativeLevel(platform::InputDevice::MOUSE, exclusive), mouseLine, FUNCTION);
    if (m_hasKeyboard)
        report(m_devices->setCooperativeLevel(platform::InputDevice::KEYBOARD, exclusive), keyboardLine, FUNCTION);
}

void Input::grabMouse(bool grab) {
    // The flag changes even without devices, so a later activate sees the grab.
    if (grab == m_mouseGrabbed) return;
    m_mouseGrabbed = grab;
    if (!m_devices) return;
    // Both devices are let go before their levels change. On a grab they are acquired again at
    // once; otherwise the next poll's failed read acquires them.
    if (m_hasMouse) m_devices->unacquire(platform::InputDevice::MOUSE);
    if (m_hasKeyboard) m_devices->unacquire(platform::InputDevice::KEYBOARD);
    // Grabbing while inactive only records the flag and keeps non-exclusive levels.
    if (m_active && grab) {
        setCooperativeLevels(true, 630, 631);
        if (m_hasMouse) m_devices->acquire(platform::InputDevice::MOUSE);
        if (m_hasKeyboard) m_devices->acquire(platform::InputDevice::KEYBOARD);
    } else {
        // Acquired again by the next poll.
        setCooperativeLevels(false, 642, 643);
    }
}

// ---- the poll ----------------------------------------------------------------------

void Input::update(float step) {
    if (!m_active || !m_devices) return;
    // A mouse read failure ends the frame before the keyboard is read.
    if (m_hasMouse && !updateMouse()) return;
    if (!m_hasKeyboard) return;
    platform::KeyboardState keys;
    if (m_devices->readKeyboard(keys) != platform::INPUT_OK) {
        reacquire(platform::InputDevice::KEYBOARD);
        return;
    }
    updateKeys(keys, step);
}

bool Input::updateMouse() {
    platform::MouseState mouse;
    if (m_devices->readMouse(mouse) != platform::INPUT_OK) {
        reacquire(platform::InputDevice::MOUSE);
        return false;
    }

    // While grabbed, the reading is relative movement and a zero movement posts nothing. Otherwise
    // the absolute system cursor gives a motion event every frame, even with a zero delta.
    if (m_mouseGrabbed) {
        const math::Point movement = vectorToEngine(math::Point(mouse.x, mouse.y));
        if (movement.x != 0 || movement.y != 0) mouseMoved(m_cursor + movement, movement);
    } else {
        const math::Point position = systemCursor();
        mouseMoved(position, position - m_cursor);
    }

    // Edges come from each button byte's DOWN_BIT, looked at in the order left, right, middle.
    // Each event uses the cursor the motion step just stored.
    for (const auto& entry : MOUSE_BUTTONS) {
        const bool was = (m_previousMouse.buttons[entry.index] & platform::DOWN_BIT) != 0;
        const bool is = (mouse.buttons[entry.index] & platform::DOWN_BIT) != 0;
        if (was && !is)
            mouseButtonUp(m_cursor, entry.button);
        else if (!was && is)
            mouseButtonDown(m_cursor, entry.button);
    }
    m_previousMouse = mouse;

    // Posted after that frame's press, so the frame that presses a button also posts a held event.
    if (m_buttons & ALL_BUTTONS) {
        Event* held = new Event(Event::MOUSE_BUTTON_HELD, m_cursor, m_buttons);
        held->setModifiers(m_modifiers);
        postEvent(held);
    }
    return true;
}

void Input::updateKeys(const platform::KeyboardState& keys, float step) {
    // A key with two scan codes ("\" has two) is down while either is; it is
    // looked at once, at its first scan code.
    bool down[KEY_COUNT] = {};
    // First pass: a key is down if any of its scan codes is down.
    for (int scan = 0; scan < SCAN_CODE_COUNT; ++scan)
        if (keys[scan] & platform::DOWN_BIT) down[m_keyTable[scan]] = true;

    // Second pass: seen makes each key produce events only once per frame.
    bool seen[KEY_COUNT] = {};
    for (int scan = 0; scan < SCAN_CODE_COUNT; ++scan) {
        const std::int32_t key = m_keyTable[scan];
        if (key == KEY_NONE || seen[key]) continue;
        seen[key] = true;
        const bool isDown = down[key];

        // Modifier bits change before the key's own event, so a modifier's press already carries
        // its bit.
        if (const std::int32_t bit = modifierOfKey(key)) {
            if (isDown)
                m_modifiers |= bit;
            else
                m_modifiers &= ~bit;
        }

        if (m_keyStates[key]) {
            if (isDown) {
                // A long frame can post several repeats. With 0.16 s frames after a press, the
                // timer goes 0.5, 0.34, 0.18, 0.02, then -0.14; the loop then posts two key-downs
                // in that one frame and leaves 0.06.
                m_repeatTimers[key] -= step;
                while (m_repeatTimers[key] <= 0.0f) {
                    keyPressed(key, m_modifiers);
                    m_repeatTimers[key] += REPEAT_INTERVAL;
                }
            } else {
                keyReleased(key, m_modifiers);
            }
        } else if (isDown) {
            keyPressed(key, m_modifiers);
            // Only the first press sets the longer delay; every repeat adds REPEAT_INTERVAL
            // instead.
            m_repeatTimers[key] = REPEAT_DELAY;
        }
    }
}

// ---- making events -----------------------------------------------------------------

void Input::keyPressed(std::int32_t key, std::int32_t modifiers) {
    // Codes outside the key range post nothing and change no state.
    if (key <= KEY_NONE || key >= KEY_COUNT) return;
    m_keyStates[key] = 1;
    Event* event = new Event(Event::KEY_DOWN, m_cursor, m_buttons);
    event->setKey(key);
    event->setModifiers(modifiers);
    postEvent(event);
}

void Input::keyReleased(std::int32_t key, std::int32_t modifiers) {
    if (key <= KEY_NONE || key >= KEY_COUNT) return;
    m_keyStates[key] = 0;
    Event* event = new Event(Event::KEY_UP, m_cursor, m_buttons);
    event->setKey(key);
    event->setModifiers(modifiers);
    postEvent(event);
}

// Press and release each keep their own Click, and only the left button can count as a double
// click. Each call moves the reference time: left presses at 1.0, 1.2 and 1.4 give 1, 2, 2.
std::int32_t Input::clickCount(Click& previous, std::int32_t button) {
    const float now = frameworkTime();
    const bool twice =
        button == MOUSE_BUTTON_LEFT && previous.button == button && now - previous.time < DOUBLE_CLICK_TIME;
    previous.time = now;
    previous.button = button;
    return twice ? 2 : 1;
}

void Input::mouseButtonDown(const math::Point& position, std::int32_t button) {
    const std::int32_t clicks = clickCount(m_lastPress, button);
    m_cursor = position;
    // Only the three known bits join the set; any other value is still posted as the event's
    // button.
    if (button == MOUSE_BUTTON_LEFT || button == MOUSE_BUTTON_MIDDLE || button == MOUSE_BUTTON_RIGHT)
        m_buttons |= button;
    Event* event = new Event(Event::MOUSE_BUTTON_DOWN, m_cursor, m_buttons);
    event->setButton(button);
    event->setModifiers(m_modifiers);
    event->setClickCount(clicks);
    postEvent(event);
}

void Input::mouseButtonUp(const math::Point& position, std::int32_t button) {
    const std::int32_t clicks = clickCount(m_lastRelease, button);
    m_cursor = position;
    m_buttons &= ~button;
    Event* event = new Event(Event::MOUSE_BUTTON_UP, m_cursor, m_buttons);
    event->setButton(button);
    event->setModifiers(m_modifiers);
    event->setClickCount(clicks);
    postEvent(event);
}

void Input::mouseMoved(const math::Point& position, const math::Point& delta) {
    m_cursor = position;
    Event* event = new Event(Event::MOUSE_MOTION, m_cursor, m_buttons);
    event->setDelta(delta);
    event->setModifiers(m_modifiers);
    event->setClickCount(1);
    postEvent(event);
}

void Input::characterTyped(char16_t character) {
    // A character event carries no buttons and no modifiers.
    Event* event = new Event(Event::CHARACTER, m_cursor, 0);
    event->setKey(character);
    postEvent(event);
}

// ---- the queue and the cursor ---------------------------------------------------------

void Input::postEvent(Event* event) { m_events.put(event); }

// The queue owns its events, so clearing also deletes them.
void Input::clearEvents() { m_events.deleteAll(); }

void Input::setMousePosition(const math::Point& point) {
    if (m_devices) {
        // The system cursor is moved in window client coordinates, while the stored cursor stays
        // in engine coordinates.
        const math::Point client = pointFromEngine(point);
        m_devices->moveCursor(client.x, client.y);
    }
    m_cursor = point;
}

math::Vector2D Input::cursorPosition() const {
    return math::Vector2D(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y));
}

bool Input::isKeyDown(std::int32_t key) const { return key >= 0 && key < KEY_COUNT && m_keyStates[key] != 0; }

math::Point Input::systemCursor() const {
    int x = 0;
    int y = 0;
    // Needs devices: activate checks m_devices first, and updateMouse runs only after update has
    // checked it.
    m_devices->cursorPosition(x, y);
    return pointToEngine(math::Point(x, y));
}

}  // namespace framework
