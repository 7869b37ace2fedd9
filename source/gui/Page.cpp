/*
 * Runs a page through four states, entering, active, exiting and inactive, each with its own
 * duration, script, sound and hook. update moves the page from one state to the next once a
 * non-negative duration has passed. Input is routed through the mouse capture, the keyboard focus,
 * a default widget for Return and a Tab focus list. Each of these is a plain pointer, which
 * forgetWidgetsIn must clear before the widget it names is removed. The page can also be raised on
 * its layer, can save and restore its state and time, and runs a child's "value" procedure as a
 * script through callMethod.
 */
#include "gui/Page.h"

#include <cmath>

#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/FrameworkScripts.h"
#include "gui/PageLayers.h"
#include "gui/WidgetDispatch.h"
#include "misc/Log.h"
#include "video/Layer.h"

namespace GUI {

namespace {

// The reader name handed to each bang::lookup in read.
constexpr const char16_t* PAGE_READER = u"GUI::Page::read";

bool isReturnKey(std::int32_t key) { return key == framework::KEY_RETURN || key == framework::KEY_KEYPAD_ENTER; }

// Whether `widget` is `root` or lies below it.
bool liesWithin(const Widget* widget, const Widget* root) {
    // Walks up the parent chain; a null widget gives false.
    for (; widget; widget = widget->parent())
        if (widget == root) return true;
    return false;
}

}  // namespace

// A negative duration never runs out, so the page stays active until it is closed or its state is
// set.
Page::Page() { m_states[PAGE_ACTIVE].duration = -1.0f; }

Page::~Page() {
    // The pointers are cleared without running any lose or lost hooks.
    m_mouseCapture = nullptr;
    m_keyboardFocus = nullptr;
    m_defaultWidget = nullptr;
    m_focusList.clear();
}

// ---- virtual operations ------------------------------------------------------------------------

void Page::update(float seconds) {
    // Invisible, done or inactive pages count no time and do not update their children.
    if (!isVisible() || isDone() || m_state == PAGE_INACTIVE) return;
    const WidgetDispatch dispatch;
    m_timeInState += seconds;
    const float duration = m_states[m_state].duration;
    // The comparison is strict, and only one step is taken per frame. setState sets the time back
    // to 0, so time beyond the duration is dropped.
    if (duration >= 0.0f && duration < m_timeInState) {
        if (m_state == PAGE_ENTER)
            setState(PAGE_ACTIVE);
        else if (m_state == PAGE_ACTIVE)
            setState(PAGE_EXIT);
        else if (m_state == PAGE_EXIT)
            setState(PAGE_INACTIVE);
    }
    Widget::update(seconds);
}

void Page::render(video::Canvas& canvas) {
    const WidgetDispatch dispatch;
    Widget::render(canvas);
    // The overlay pass runs after every child has been drawn.
    renderOverlayPass(canvas);
}

Symbol Page::typeName() const {
    static const Symbol NAME(u"page");
    return NAME;
}

bool Page::mouseDown(const framework::Event& event) {
    if (isDone()) return false;
    // While a widget holds the capture, mouse events go only to it, wherever the pointer is.
    if (m_mouseCapture) return m_mouseCapture->handleEvent(event);
    return offerToChildren(event);
}

bool Page::mouseUp(const framework::Event& event) {
    if (isDone()) return false;
    if (m_mouseCapture) return m_mouseCapture->handleEvent(event);
    return offerToChildren(event);
}

bool Page::mouseMove(const framework::Event& event) {
    if (isDone()) return false;
    if (m_mouseCapture) return m_mouseCapture->handleEvent(event);
    return offerToChildren(event);
}

bool Page::keyDown(const framework::Event& event) {
    if (isDone()) return false;
    if (event.key() == framework::KEY_TAB && !event.hasModifiers(framework::MODIFIER_CTRL | framework::MODIFIER_ALT)) {
        // If the focus does not move (one entry or none), the Tab falls through to normal key
        // handling.
        if (cycleKeyboardFocus(event.hasModifiers(framework::MODIFIER_SHIFT))) return true;
    }
    // Return and keypad Enter go to the default widget ahead of the focused one.
    if (m_defaultWidget && isReturnKey(event.key())) return m_defaultWidget->handleEvent(event);
    if (m_keyboardFocus) return m_keyboardFocus->handleEvent(event);
    if (offerToChildren(event)) return true;
    return Widget::keyDown(event);
}

bool Page::keyUp(const framework::Event& event) {
    if (isDone()) return false;
    if (m_defaultWidget && isReturnKey(event.key())) return m_defaultWidget->handleEvent(event);
    if (m_keyboardFocus) return m_keyboardFocus->handleEvent(event);
    if (offerToChildren(event)) return true;
    return Widget::keyUp(event);
}

bool Page::handleEvent(const framework::Event& event) {
    // Only entering or active pages take events.
    if (isDone() || (m_state != PAGE_ENTER && m_state != PAGE_ACTIVE)) return false;
    const WidgetDispatch dispatch;
    bool consumed = false;
    if (acceptsEvents()) {
        // The page's own mouse and key slots already offer the event to the
        // children; the other kinds go to them here, once.
        switch (event.kind()) {
            case framework::Event::MOUSE_MOTION:
            case framework::Event::MOUSE_BUTTON_DOWN:
            case framework::Event::MOUSE_BUTTON_UP:
            case framework::Event::KEY_DOWN:
            case framework::Event::KEY_UP:
                consumed = handleOwnSlot(event);
                break;
            default:
                consumed = handleOwnSlot(event) || offerToChildren(event);
                break;
        }
    }
    const bool isPress = event.kind() == framework::Event::MOUSE_BUTTON_DOWN;
    const bool isClick = isPress || event.kind() == framework::Event::MOUSE_BUTTON_UP;
    // A drop-down page closes on a press or release outside it that nothing consumed.
    if (m_dropDown && !consumed && isClick && !contains(event.position())) setState(PAGE_EXIT);
    // A press inside raises the page whether or not anything consumed it.
    if (isPress && contains(event.position())) bringToFront();
    // The state is checked again because the drop-down close above can end it. While entering or
    // active, a modal page reports every event as consumed.
    if (m_modal && (m_state == PAGE_ENTER || m_state == PAGE_ACTIVE)) consumed = true;
    return consumed;
}

bool Page::serialize(std::FILE* file) const {
    // The state as one byte, then the time, then the widget's data; deserialize reads them in this
    // order.
    return file::serializeUChar(static_cast<unsigned char>(m_state), file) &&
           file::serializeFloat(m_timeInState, file) && Widget::serialize(file);
}

bool Page::deserialize(file::BufferBinary& buffer) {
    unsigned char state = 0;
    float time = 0.0f;
    if (!file::deserializeUChar(state, buffer) || !file::deserializeFloat(time, buffer)) {
        logReportf(u"GUI::Page::deserialize: the state of page '%s' is cut short", name().text());
        return false;
    }
    // Bad values are rejected before any field changes.
    if (state >= PAGE_STATE_COUNT || !std::isfinite(time) || time < 0.0f) {
        logReportf(u"GUI::Page::deserialize: page '%s' has the state %d at the time %g in it, which cannot be",
                   name().text(), static_cast<int>(state), static_cast<double>(time));
        return false;
    }
    m_state = state;
    m_timeInState = time;
    const bool read = Widget::deserialize(buffer);
    // The animation is refreshed even when the widget data fails to read; that failure is what is
    // returned.
    refreshAnimation();
    return read;
}

void Page::read(const bang::Dictionary& dictionary) {
    static const Symbol LAYER(u"layer");
    static const Symbol MODAL(u"modal");
    static const Symbol DROP_DOWN(u"dropDown");
    static const Symbol DEFAULT(u"default");
    static const Symbol KEYBOARD_FOCUS(u"keyboardFocus");
    static const Symbol STATES(u"states");
    static const Symbol STATE(u"state");
    static const Symbol CODE(u"code");
    static const Symbol DURATION(u"duration");
    static const Symbol SOUND(u"sound");

    Widget::read(dictionary);
    bang::lookup(dictionary, LAYER, bang::TYPE_SYMBOL, m_layer, PAGE_READER);
    // These two accept any token through asBool rather than a typed lookup.
    if (const bang::Token* modal = dictionary.lookup(MODAL)) m_modal = modal->asBool();
    if (const bang::Token* dropDown = dictionary.lookup(DROP_DOWN)) m_dropDown = dropDown->asBool();
    Symbol widgetName;
    // Names are resolved after Widget::read, within this page's widgets.
    if (bang::lookup(dictionary, DEFAULT, bang::TYPE_SYMBOL, widgetName, PAGE_READER))
        m_defaultWidget = findWidget(widgetName);
    if (bang::lookup(dictionary, KEYBOARD_FOCUS, bang::TYPE_SYMBOL, widgetName, PAGE_READER))
        setKeyboardFocus(findWidget(widgetName));
    bang::Dictionary states;
    if (bang::lookup(dictionary, STATES, bang::TYPE_DICT, states, PAGE_READER)) {
        // Each state found in "states" takes its code, duration and sound; keys that are absent
        // keep their current values.
        for (int state = 0; state < PAGE_STATE_COUNT; ++state) {
            bang::Dictionary descriptor;
            if (!bang::lookup(states, pageStateName(state), bang::TYPE_DICT, descriptor, PAGE_READER)) continue;
            bang::lookup(descriptor, CODE, bang::TYPE_ARRAY, m_states[state].code, PAGE_READER);
            bang::lookup(descriptor, DURATION, bang::TYPE_NUM, m_states[state].duration, PAGE_READER);
            bang::lookup(descriptor, SOUND, bang::TYPE_SYMBOL, m_states[state].sound, PAGE_READER);
        }
    }
    Symbol stateName;
    if (bang::lookup(dictionary, STATE, bang::TYPE_SYMBOL, stateName, PAGE_READER)) {
        const int state = pageStateFromName(stateName);
        // An unknown name is ignored. A known one is set directly, so no script runs and the time
        // is not reset.
        if (state >= 0) m_state = state;
    }
}

// ---- states ------------------------------------------------------------------------------------------

void Page::setState(int state) {
    if (state < 0 || state >= PAGE_STATE_COUNT) {
        logReportf(u"GUI::Page::setState: page '%s' has no state %d", name().text(), state);
        return;
    }
    m_state = state;
    m_timeInState = 0.0f;
    if (state == PAGE_EXIT || state == PAGE_INACTIVE) {
        // The pointer is cleared before loseMouseCapture, so the hook sees no capture.
        if (Widget* captured = m_mouseCapture) {
            m_mouseCapture = nullptr;
            captured->loseMouseCapture();
        }
        resetInput();
    } else if (state == PAGE_ENTER) {
        bringToFront();
    }
    runTransition();
    // The transition's script may have changed the state itself.
    if (m_state == state && (state == PAGE_ENTER || state == PAGE_EXIT) && m_states[state].duration == 0.0f) {
        // An enter or exit lasting 0 moves on at once, and both transitions run. An exit of 0, for
        // example, runs the exit script and then the inactive script.
        m_state = state == PAGE_ENTER ? PAGE_ACTIVE : PAGE_INACTIVE;
        runTransition();
    }
    refreshAnimation();
}

void Page::runTransition() {
    const int state = m_state;
    const StateDescriptor& descriptor = m_states[state];
    // A sound plays only when it has a name and an audio player exists.
    if (descriptor.sound != Symbol::empty() && audio::Player::exists())
        audio::Player::instance()->playSound(Database::defaultDatabase(), descriptor.sound, 0);
    // A copy: the script may replace the page's code while it runs.
    const bang::Array code = descriptor.code;
    // The script runs under the state's name, before the state's hook below.
    runScript(pageStateName(state), code);
    switch (state) {
        case PAGE_ENTER:
            onPageEnter();
            break;
        case PAGE_ACTIVE:
            onPageActive();
            break;
        case PAGE_EXIT:
            onPageExit();
            break;
        default:
            onPageInactive();
            break;
    }
}

void Page::open() {
    // Calls made while already entering or active are ignored; close does the same for exiting or
    // inactive.
    if (isDone() || m_state == PAGE_ENTER || m_state == PAGE_ACTIVE) return;
    setState(PAGE_ENTER);
}

void Page::close() {
    if (isDone() || m_state == PAGE_EXIT || m_state == PAGE_INACTIVE) return;
    setState(PAGE_EXIT);
}

void Page::setStateDuration(int state, float duration) {
    // An out-of-range state is ignored without a report, unlike in setState.
    if (state >= 0 && state < PAGE_STATE_COUNT) m_states[state].duration = duration;
}

void Page::setStateCode(int state, const bang::Array& code) {
    if (state >= 0 && state < PAGE_STATE_COUNT) m_states[state].code = code;
}

void Page::setStateSound(int state, Symbol sound) {
    if (state >= 0 && state < PAGE_STATE_COUNT) m_states[state].sound = sound;
}

// ---- the layer -----------------------------------------------------------------------------------------

void Page::bringToFront() {
    video::Layer* layer = findLayerNamed(m_layer);
    if (!layer) {
        logReportf(u"GUI::Page::bringToFront: page '%s' names the layer '%s', which does not exist", name().text(),
                   m_layer.text());
        return;
    }
    // Raised both for drawing and for event handling.
    layer->raiseRenderable(this);
    layer->raiseEventHandler(this);
}

// ---- input -----------------------------------------------------------------------------------------------

void Page::setMouseCapture(Widget* widget) {
    Widget* previous = m_mouseCapture;
    // The old holder loses the capture after the pointer is cleared. Setting the same widget again
    // runs no hook, and null simply releases.
    if (previous && previous != widget) {
        m_mouseCapture = nullptr;
        previous->loseMouseCapture();
    }
    m_mouseCapture = widget;
}

void Page::releaseMouseCapture(Widget* widget) {
    // Only the current holder can release the capture.
    if (!widget || m_mouseCapture != widget) return;
    m_mouseCapture = nullptr;
    widget->loseMouseCapture();
}

void Page::setKeyboardFocus(Widget* widget) {
    // The new widget is told it gained focus before the old one is told it lost it. Setting the
    // same widget again calls only the gain hook.
    if (widget) widget->keyboardFocusGained();
    Widget* previous = m_keyboardFocus;
    if (previous && previous != widget) previous->keyboardFocusLost();
    m_keyboardFocus = widget;
}

void Page::releaseKeyboardFocus(Widget* widget) {
    if (!widget || m_keyboardFocus != widget) return;
    m_keyboardFocus = nullptr;
    widget->keyboardFocusLost();
}

void Page::addFocusable(Widget* widget) {
    // Widgets that are not focusable are ignored, and duplicates are not checked.
    if (widget && widget->isFocusable()) m_focusList.put(widget);
}

bool Page::cycleKeyboardFocus(bool backwards) {
    const unsigned count = m_focusList.size();
    if (count == 0) {
        setKeyboardFocus(nullptr);
        return false;
    }
    const int found = m_keyboardFocus ? m_focusList.indexOf(m_keyboardFocus) : -1;
    // A focus outside the list counts as index 0, so a forward Tab goes to entry 1. With 3
    // entries, forward from 2 wraps to 0 and backward from 0 goes to 2.
    const unsigned current = found < 0 ? 0 : static_cast<unsigned>(found);
    const unsigned next = backwards ? (current == 0 ? count - 1 : current - 1) : (current + 1) % count;
    setKeyboardFocus(m_focusList.get(next));
    return next != current;
}

void Page::forgetWidgetsIn(const Widget* root) {
    if (liesWithin(m_mouseCapture, root)) m_mouseCapture = nullptr;
    if (liesWithin(m_keyboardFocus, root)) m_keyboardFocus = nullptr;
    if (liesWithin(m_defaultWidget, root)) m_defaultWidget = nullptr;
    // The list is walked backwards so removeAt never shifts an entry that is still to be checked.
    for (unsigned i = m_focusList.size(); i > 0;) {
        --i;
        if (liesWithin(m_focusList.get(i), root)) m_focusList.removeAt(i);
    }
}

// ---- methods -----------------------------------------------------------------------------------------------

void Page::callMethod(Symbol methodName, const bang::Array& arguments) {
    static const Symbol VALUE(u"value");
    static const Symbol PROCESS(u"page_method");
    static const Symbol THIS(u"this");
    static const Symbol PAGE(u"page");
    // A method is a widget of that name under the page.
    Widget* method = findWidget(methodName);
    if (!method) {
        logReportf(u"GUI::Page::callMethod: page '%s' has no method '%s'", name().text(), methodName.text());
        return;
    }
    bang::Dictionary attributes;
    method->write(attributes);
    const bang::Token* value = attributes.lookup(VALUE);
    if (!value || value->type() != bang::TYPE_ARRAY) {
        logReportf(u"GUI::Page::callMethod: the method '%s' of page '%s' holds no procedure under \"value\"",
                   methodName.text(), name().text());
        return;
    }
    bang::ScriptManager* manager = frameworkScriptManager(u"GUI::Page::callMethod");
    if (!manager) return;
    bang::Interpreter* process = manager->spawn(PROCESS, value->array());
    // Arguments are pushed last to first, leaving the first on top. The context dictionary,
    // holding "this" (the method name) and "page" (the page name), is pushed above them.
    for (unsigned i = arguments.size(); i > 0; --i) process->push(arguments.get(i - 1));
    auto* context = new bang::Dictionary();
    context->insert(THIS, bang::Token(methodName));
    context->insert(PAGE, bang::Token(name()));
    process->pushDictionary(context);
    // The script runs to completion before callMethod returns.
    manager->runToCompletion(process);
}

void Page::callMethodNoValue(Symbol methodName) { callMethod(methodName, bang::Array()); }

}  // namespace GUI
