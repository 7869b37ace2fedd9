#pragma once
// framework::Event: one input event, a plain record made and owned by the
// input's queue (framework/Input.h) and offered to event handlers.
//
// Positions are in engine coordinates: window pixels with the origin at the
// lower-left corner and y up.

#include <cstdint>

#include "math/Point.h"
#include "math/Vector2D.h"

namespace framework {

// The mouse buttons, as bits of a button set.
enum MouseButton : std::int32_t {
    MOUSE_BUTTON_LEFT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
    MOUSE_BUTTON_RIGHT = 4,
};

class Event {
public:
    enum Kind : std::int32_t {
        MOUSE_MOTION = 0,
        MOUSE_BUTTON_DOWN = 1,
        MOUSE_BUTTON_UP = 2,
        MOUSE_BUTTON_HELD = 3,
        KEY_DOWN = 4,
        KEY_UP = 5,
        CHARACTER = 6,
    };

    // The given kind, position and buttons; zero in every other field.
    Event(std::int32_t kind, const math::Point& position, std::int32_t buttons)
        : m_kind(kind), m_position(position), m_buttons(buttons) {}

    std::int32_t kind() const { return m_kind; }
    // The cursor position when the event was made.
    math::Vector2D position() const { return toVector(m_position); }
    // The cursor movement of a motion event; (0, 0) otherwise.
    math::Vector2D delta() const { return toVector(m_delta); }
    // The key code of key events, the character code of character events.
    std::int32_t key() const { return m_key; }
    // The modifier bits when the event was made (framework/KeyCodes.h).
    std::int32_t modifiers() const { return m_modifiers; }
    // The button of a button press or release.
    std::int32_t button() const { return m_button; }
    // The buttons down when the event was made: with the pressed button, without
    // the released one.
    std::int32_t buttons() const { return m_buttons; }
    // 1 or 2 (a double click) for motion and button presses and releases.
    std::int32_t clickCount() const { return m_clickCount; }

    bool hasButtons(std::int32_t mask) const { return (m_buttons & mask) != 0; }
    bool hasModifiers(std::int32_t mask) const { return (m_modifiers & mask) != 0; }

    void setDelta(const math::Point& delta) { m_delta = delta; }
    void setKey(std::int32_t key) { m_key = key; }
    void setModifiers(std::int32_t modifiers) { m_modifiers = modifiers; }
    void setButton(std::int32_t button) { m_button = button; }
    void setClickCount(std::int32_t clickCount) { m_clickCount = clickCount; }

private:
    static math::Vector2D toVector(const math::Point& p) {
        return math::Vector2D(static_cast<float>(p.x), static_cast<float>(p.y));
    }

    std::int32_t m_kind;
    math::Point m_position;
    math::Point m_delta;
    std::int32_t m_key = 0;
    std::int32_t m_modifiers = 0;
    std::int32_t m_button = 0;
    std::int32_t m_buttons;
    std::int32_t m_clickCount = 0;
};

}  // namespace framework
