/*
 * Implements the button's two kinds of state. m_visualState is what subclasses draw and what
 * decides which scripts fire; m_mode says whether a press is in progress or the button is
 * disabled. Every visual change goes through setButtonState, which turns a crossing into or out of
 * the hover/pressed pair into mouseOver or mouseOut. A mouse press takes the page's mouse capture
 * and calls down(true). While the button is pressed, update calls down(false) each time the
 * countdown runs out. The release either clicks through activate or cancels, and gives the capture
 * back.
 */
#include "gui/Button.h"

#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/Input.h"
#include "gui/Accelerator.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/ButtonListener.h"
#include "gui/Page.h"
#include "gui/WidgetDispatch.h"

namespace GUI {

namespace {

constexpr const char16_t* BUTTON_READER = u"GUI::Button::read";

// Both the main Return key and the keypad Enter count.
bool isButtonReturnKey(std::int32_t key) {
    return key == framework::KEY_RETURN || key == framework::KEY_KEYPAD_ENTER;
}

bool isFirstButton(const framework::Event& event) { return event.button() == framework::MOUSE_BUTTON_LEFT; }

// Hover and pressed both count as the pointer being over the button, for mouseOver and mouseOut.
bool isOverState(std::int32_t state) { return state == Button::STATE_HOVER || state == Button::STATE_PRESSED; }

}  // namespace

Button::Button() = default;

Button::~Button() = default;

// ---- the frame ---------------------------------------------------------------------------------

void Button::update(float seconds) {
    m_timeInVisualState += seconds;
    // Repeats need the pressed state and a non-negative first delay. Without an onDown script,
    // down never re-arms the countdown, so it stays at or below zero and down runs on every
    // update.
    if (m_visualState == STATE_PRESSED && m_onDownFirstDelay >= 0.0f) {
        m_repeatCountdown -= seconds;
        if (m_repeatCountdown <= 0.0f) down(false);
    }
    Widget::update(seconds);
}

Symbol Button::typeName() const {
    static const Symbol NAME(u"button");
    return NAME;
}

bool Button::isHovered() {
    if (!isVisible() || isDisabled()) return false;
    if (m_visualState == STATE_HOVER) return true;
    return Widget::isHovered();
}

void Button::loseMouseCapture() {
    if (isDisabled()) return;
    // Capture was lost without a release, so the state is worked out again from where the cursor
    // is now. With no Input instance the cursor counts as outside.
    const bool inside =
        framework::Input::exists() && contains(framework::Input::instance()->cursorPosition());
    setButtonState(inside ? STATE_HOVER : STATE_NORMAL);
    m_mode = MODE_IDLE;
}

void Button::resetInput() {
    // A disabled button keeps its disabled look and mode, but the widget's reset still runs.
    if (!isDisabled()) {
        setButtonState(STATE_NORMAL);
        m_mode = MODE_IDLE;
    }
    Widget::resetInput();
}

void Button::setVisible(bool visible) {
    Widget::setVisible(visible);
    // Only an idle button is reset; a pressing or disabled one keeps its state.
    if (!visible && m_mode == MODE_IDLE) setButtonState(STATE_NORMAL);
}

// ---- the mouse ---------------------------------------------------------------------------------

bool Button::mouseDown(const framework::Event& event) {
    // Only the first mouse button, on an enabled button and inside it, starts a press. Any other
    // press is not consumed.
    if (!isFirstButton(event) || isDisabled() || !contains(event.position())) return false;
    const WidgetDispatch dispatch;
    // The capture is given back in mouseUp, or is handled in loseMouseCapture if it is taken away.
    if (Page* owner = page()) owner->setMouseCapture(this);
    setButtonState(STATE_PRESSED);
    m_mode = MODE_PRESSING;
    // down(true) starts the repeat countdown at onDownFirstDelay.
    down(true);
    return true;
}

bool Button::mouseUp(const framework::Event& event) {
    if (!isFirstButton(event)) return false;
    const WidgetDispatch dispatch;
    Page* owner = page();
    // A button disabled during the press gives the capture back but consumes nothing.
    if (isDisabled()) {
        if (owner) owner->releaseMouseCapture(this);
        return false;
    }
    // A release with no press in progress, such as one whose press began elsewhere, is not
    // consumed.
    if (m_mode != MODE_PRESSING) return false;
    // Releasing inside clicks after showing hover; releasing outside cancels with the normal look.
    if (contains(event.position())) {
        setButtonState(STATE_HOVER);
        activate();
    } else {
        setButtonState(STATE_NORMAL);
    }
    // If the mode became disabled during the click, it stays disabled rather than going back to
    // idle.
    if (m_mode != MODE_DISABLED) m_mode = MODE_IDLE;
    if (owner) owner->releaseMouseCapture(this);
    return true;
}

bool Button::mouseMove(const framework::Event& event) {
    if (isDisabled()) return false;
    const WidgetDispatch dispatch;
    const bool inside = contains(event.position());
    // During a press, leaving shows the normal look and coming back shows pressed again, which
    // fires mouseOut and mouseOver. The motion is consumed.
    if (m_mode == MODE_PRESSING) {
        setButtonState(inside ? STATE_PRESSED : STATE_NORMAL);
        return true;
    }
    // Not consumed, so that other widgets see the motion too.
    setButtonState(inside ? STATE_HOVER : STATE_NORMAL);
    return false;
}

// Also drops a press in progress.
void Button::cancelHover(const framework::Event&) {
    if (isDisabled()) return;
    setButtonState(STATE_NORMAL);
    m_mode = MODE_IDLE;
}

// ---- keys -----------------------------------------------------------------------------------------

bool Button::keyDown(const framework::Event& event) {
    if (isDisabled()) return false;
    const WidgetDispatch dispatch;
    // The accelerator is checked before Return, and it clicks at once without showing the pressed
    // state.
    if (m_accelerator && m_accelerator->matches(event)) {
        activate();
        return true;
    }
    // Return on a focusable button only arms the press; the click comes with the matching keyUp.
    if (isFocusable() && isButtonReturnKey(event.key())) {
        setButtonState(STATE_PRESSED);
        m_mode = MODE_PRESSING;
        return true;
    }
    return Widget::keyDown(event);
}

bool Button::keyUp(const framework::Event& event) {
    if (isDisabled()) return false;
    const WidgetDispatch dispatch;
    // activate runs while the state is still pressed. Going from pressed to normal afterwards also
    // fires mouseOut.
    if (isFocusable() && m_mode == MODE_PRESSING && isButtonReturnKey(event.key())) {
        activate();
        setButtonState(STATE_NORMAL);
        m_mode = MODE_IDLE;
        return true;
    }
    return Widget::keyUp(event);
}

// ---- states and actions -------------------------------------------------------------------------------

void Button::setButtonState(std::int32_t state) {
    // Setting the same state keeps the timer running and fires nothing.
    if (state == m_visualState) return;
    const WidgetDispatch dispatch;
    m_timeInVisualState = 0.0f;
    // m_visualState changes only after the notices, so handlers still see the old state. For
    // example, hover to pressed fires nothing, pressed to normal fires mouseOut, and disabled to
    // hover fires mouseOver.
    const bool wasOver = isOverState(m_visualState);
    const bool isOver = isOverState(state);
    if (wasOver && !isOver)
        mouseOut();
    else if (!wasOver && isOver)
        mouseOver();
    m_visualState = state;
}

void Button::setDisabled(bool disabled) {
    // The mode is set before the state change. Leaving hover or pressed for disabled therefore
    // still runs mouseOut, which does not stop at a disabled button. Enabling a button that is not
    // disabled does nothing.
    if (disabled) {
        m_mode = MODE_DISABLED;
        setButtonState(STATE_DISABLED);
    } else if (m_mode == MODE_DISABLED) {
        m_mode = MODE_IDLE;
        setButtonState(STATE_NORMAL);
    }
}

void Button::addListener(ButtonListener* listener) {
    // Null pointers are ignored.
    if (listener) m_listeners.put(listener);
}

void Button::playSound(Symbol sound) const {
    // With an empty sound name or no audio player, nothing plays.
    if (sound != Symbol::empty() && audio::Player::exists())
        audio::Player::instance()->playSound(Database::defaultDatabase(), sound, 0);
}

void Button::activate() {
    static const Symbol PROCESS(u"onClick");
    if (isDisabled()) return;
    const WidgetDispatch dispatch;
    runScript(PROCESS, m_onClick);
    playSound(m_soundClick);
    // The loop runs over a local Vector initialised from m_listeners, not over the member itself.
    const container::Vector<ButtonListener*> listeners = m_listeners;
    for (ButtonListener* listener : listeners) listener->buttonClicked(this);
}

void Button::mouseOver() {
    static const Symbol PROCESS(u"onMouseOver");
    if (isDisabled()) return;
    const WidgetDispatch dispatch;
    runScript(PROCESS, m_onMouseOver);
    playSound(m_soundMouseOver);
    const container::Vector<ButtonListener*> listeners = m_listeners;
    for (ButtonListener* listener : listeners) listener->buttonMouseOver(this);
}

void Button::mouseOut() {
    static const Symbol PROCESS(u"onMouseOut");
    const WidgetDispatch dispatch;
    runScript(PROCESS, m_onMouseOut);
    playSound(m_soundMouseOut);
    const container::Vector<ButtonListener*> listeners = m_listeners;
    for (ButtonListener* listener : listeners) listener->buttonMouseOut(this);
}

void Button::down(bool first) {
    static const Symbol PROCESS(u"onDown");
    if (isDisabled()) return;
    const WidgetDispatch dispatch;
    // The countdown changes only when there is an onDown script. With a first delay of 0.3 and a
    // repeat delay of 0.1, a press sets the countdown to 0.3. An update of 0.32 leaves -0.02, and
    // the repeat then makes it 0.08.
    if (m_onDown.size() > 0) {
        runScript(PROCESS, m_onDown);
        // Repeats keep their rhythm: the time a frame overshot counts against the next.
        m_repeatCountdown = first ? m_onDownFirstDelay : m_repeatCountdown + m_onDownRepeatDelay;
    }
    playSound(m_soundDown);
    const container::Vector<ButtonListener*> listeners = m_listeners;
    for (ButtonListener* listener : listeners) listener->buttonDown(this);
}

// ---- data and drawing -----------------------------------------------------------------------------------

void Button::read(const bang::Dictionary& dictionary) {
    static const Symbol ON_MOUSE_OVER(u"onMouseOver");
    static const Symbol ON_MOUSE_OUT(u"onMouseOut");
    static const Symbol ON_CLICK(u"onClick");
    static const Symbol ON_DOWN(u"onDown");
    static const Symbol FIRST_DELAY(u"onDownFirstDelay");
    static const Symbol REPEAT_DELAY(u"onDownRepeatDelay");
    static const Symbol DIM(u"dim");
    static const Symbol IDLE(u"idle");
    static const Symbol SOUND_MOUSE_OVER(u"soundMouseOver");
    static const Symbol SOUND_MOUSE_OUT(u"soundMouseOut");
    static const Symbol SOUND_CLICK(u"soundClick");
    static const Symbol SOUND_DOWN(u"soundDown");
    static const Symbol TOOLTIP(u"tooltip");
    static const Symbol ACCELERATOR(u"accelerator");

    Widget::read(dictionary);
    bang::lookup(dictionary, ON_MOUSE_OVER, bang::TYPE_ARRAY, m_onMouseOver, BUTTON_READER);
    bang::lookup(dictionary, ON_MOUSE_OUT, bang::TYPE_ARRAY, m_onMouseOut, BUTTON_READER);
    bang::lookup(dictionary, ON_CLICK, bang::TYPE_ARRAY, m_onClick, BUTTON_READER);
    bang::lookup(dictionary, ON_DOWN, bang::TYPE_ARRAY, m_onDown, BUTTON_READER);
    bang::lookup(dictionary, FIRST_DELAY, bang::TYPE_NUM, m_onDownFirstDelay, BUTTON_READER);
    bang::lookup(dictionary, REPEAT_DELAY, bang::TYPE_NUM, m_onDownRepeatDelay, BUTTON_READER);
    bool flag = false;
    // "dim" goes through setDisabled, so false enables a disabled button and changes nothing
    // otherwise.
    if (bang::lookup(dictionary, DIM, bang::TYPE_SYMBOL, flag, BUTTON_READER)) setDisabled(flag);
    // "idle" true forces idle and normal even on a disabled button. It is read after "dim", so a
    // dictionary with both ends enabled.
    if (bang::lookup(dictionary, IDLE, bang::TYPE_SYMBOL, flag, BUTTON_READER) && flag) {
        m_mode = MODE_IDLE;
        setButtonState(STATE_NORMAL);
    }
    bang::lookup(dictionary, SOUND_MOUSE_OVER, bang::TYPE_SYMBOL, m_soundMouseOver, BUTTON_READER);
    bang::lookup(dictionary, SOUND_MOUSE_OUT, bang::TYPE_SYMBOL, m_soundMouseOut, BUTTON_READER);
    bang::lookup(dictionary, SOUND_CLICK, bang::TYPE_SYMBOL, m_soundClick, BUTTON_READER);
    bang::lookup(dictionary, SOUND_DOWN, bang::TYPE_SYMBOL, m_soundDown, BUTTON_READER);
    bang::lookup(dictionary, TOOLTIP, bang::TYPE_STRING, m_tooltip, BUTTON_READER);
    bang::Dictionary acceleratorKeys;
    if (bang::lookup(dictionary, ACCELERATOR, bang::TYPE_DICT, acceleratorKeys, BUTTON_READER)) {
        // The accelerator is created on the first read and reused after that, so later
        // dictionaries update it.
        if (!m_accelerator) m_accelerator = std::make_unique<Accelerator>();
        m_accelerator->read(acceleratorKeys);
    }
}

String Button::tooltipText() const {
    if (!m_accelerator) return m_tooltip;
    String text(m_tooltip);
    // The space goes in only when there is text: "Save" with accelerator text "X" gives "Save
    // (X)", and an empty tooltip gives "(X)".
    if (text.numChars() != 0) text.concat(u' ');
    text.concat(u'(');
    text.concat(m_accelerator->text());
    text.concat(u')');
    return text;
}

void Button::renderOverlay(video::Canvas& canvas) {
    // Needs strictly more than TOOLTIP_DELAY of hover. Every state change restarts the timer
    // through setButtonState.
    if (m_visualState != STATE_HOVER || m_timeInVisualState <= TOOLTIP_DELAY) return;
    const String text = tooltipText();
    if (text.numChars() == 0) return;
    drawTooltip(canvas, text);
}

}  // namespace GUI
