#pragma once
// GUI::Button: the clickable widget behind every button of the interface. It
// keeps a visual state (normal, hover, pressed, disabled) that subclasses draw
// (a button draws nothing of its own), tracks a press with its page's mouse
// capture, and acts by a click of the first mouse button, by Return when it is
// keyboard-focusable, and by repeating while it is held down.
//
// Four scripts and four sounds go with the changes: onMouseOver and
// soundMouseOver when the mouse comes over it, onMouseOut and soundMouseOut
// when it leaves, onDown and soundDown on the press and every repeat, onClick
// and soundClick on the click. Scripts run to completion in a process named
// after their key; listeners (GUI::ButtonListener) hear of every change. A
// held button repeats its onDown first after onDownFirstDelay (0.3 s; a
// negative delay turns repeats off), then every onDownRepeatDelay (0.1 s); a
// held button without onDown repeats on every update.
//
// After half a second of hover a button with a tooltip text shows it in its
// page's overlay pass.
//
// Dictionary form: the widget's keys, then "onMouseOver", "onMouseOut",
// "onClick", "onDown" (procedures), "onDownFirstDelay", "onDownRepeatDelay"
// (seconds), "dim" (truth: disabled), "idle" (truth: back to idle and normal),
// "soundMouseOver", "soundMouseOut", "soundClick", "soundDown" (sound names)
// "tooltip" (string) and "accelerator" (dictionary: the keyboard shortcut,
// gui/Accelerator.h). A key-down that matches the accelerator clicks the
// button; the tooltip then ends with the shortcut in brackets and shows even
// without a tooltip text.

#include <memory>

#include "bang/Array.h"
#include "container/Vector.h"
#include "gui/Widget.h"

namespace GUI {

class Accelerator;
class ButtonListener;

class Button : public Widget {
public:
    enum VisualState : std::int32_t {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
        STATE_DISABLED = 3,
    };
    enum Mode : std::int32_t {
        MODE_IDLE = 0,
        MODE_PRESSING = 1,
        MODE_DISABLED = 2,
    };

    Button();
    ~Button() override;

    // ---- virtual operations ------------------------------------------------------------------------
    // Time in visual state; repeats while pressed; then the widget update.
    void update(float seconds) override;
    // "button".
    Symbol typeName() const override;
    // False when invisible or disabled; true in the hover state; otherwise the children's answer.
    bool isHovered() override;
    // Unless disabled: hover or normal by where the cursor is, idle.
    void loseMouseCapture() override;
    // Unless disabled: normal and idle; then the children.
    void resetInput() override;
    // Hiding an idle button gives it the normal look.
    void setVisible(bool visible) override;
    bool mouseDown(const framework::Event& event) override;
    bool mouseUp(const framework::Event& event) override;
    bool mouseMove(const framework::Event& event) override;
    bool keyDown(const framework::Event& event) override;
    bool keyUp(const framework::Event& event) override;
    // Unless disabled: normal and idle (the children are not told).
    void cancelHover(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    // The tooltip, after more than half a second of hover.
    void renderOverlay(video::Canvas& canvas) override;
    // A change of the visual state restarts its time; leaving hover or pressed
    // for normal or disabled is mouseOut, the reverse mouseOver.
    virtual void setButtonState(std::int32_t state);
    // The click: onClick, soundClick, the listeners. Nothing when disabled.
    virtual void activate();
    virtual void mouseOver();
    // Also on a disabled button.
    virtual void mouseOut();
    // onDown (re-arming the repeat), soundDown, the listeners. Nothing when disabled.
    virtual void down(bool first);

    // ---- services ----------------------------------------------------------------------------------------
    // True: disabled look and mode. False on a disabled button: idle and normal.
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_mode == MODE_DISABLED; }
    // The button never removes a listener; it does not own it.
    void addListener(ButtonListener* listener);
    std::int32_t visualState() const { return m_visualState; }
    float timeInVisualState() const { return m_timeInVisualState; }
    std::int32_t mode() const { return m_mode; }
    const String& tooltip() const { return m_tooltip; }
    void setTooltip(const String& tooltip) { m_tooltip.copy(tooltip); }
    // The tooltip as it is shown: the text, then " (" accelerator ")" when
    // there is an accelerator; empty when there is neither.
    String tooltipText() const;
    // Null until an "accelerator" dictionary was read.
    const Accelerator* accelerator() const { return m_accelerator.get(); }
    float onDownFirstDelay() const { return m_onDownFirstDelay; }
    float onDownRepeatDelay() const { return m_onDownRepeatDelay; }

private:
    void playSound(Symbol sound) const;

    std::int32_t m_visualState = STATE_NORMAL;
    float m_timeInVisualState = 0.0f;
    std::int32_t m_mode = MODE_IDLE;
    bang::Array m_onMouseOver;
    bang::Array m_onMouseOut;
    bang::Array m_onDown;
    bang::Array m_onClick;
    float m_onDownFirstDelay = 0.3f;
    float m_onDownRepeatDelay = 0.1f;
    float m_repeatCountdown = 0.0f;
    Symbol m_soundMouseOver = Symbol::empty();
    Symbol m_soundMouseOut = Symbol::empty();
    Symbol m_soundDown = Symbol::empty();
    Symbol m_soundClick = Symbol::empty();
    container::Vector<ButtonListener*> m_listeners;
    String m_tooltip;
    std::unique_ptr<Accelerator> m_accelerator;
};

}  // namespace GUI
