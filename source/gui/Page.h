#pragma once
// GUI::Page: the root widget of a screenful or pop-up of the interface (a menu,
// a dialog, the heads-up display). A page lives in one named layer, as one of
// its renderables and event handlers, and is owned by the page manager
// (gui/PageManager.h), which updates every page once per frame.
//
// A page goes through four states, enter, active, exit and inactive, each
// with a duration, a script and a sound. Entering a state restarts the time in
// state and runs the state's transition: its sound, its script (in a process
// named after the state) and the broadcast of the state to every widget. A
// state whose time passes its duration (a negative duration never ends) gives
// way to the next: enter to active, active to exit, exit to inactive; an enter
// or exit of duration exactly 0 moves on at once, within the same call.
//
// The page decides what input it takes: only while entering or active; a
// modal page swallows all input; a drop-down page starts its exit when a click
// falls outside it and nothing took it. It keeps the mouse capture, the
// keyboard focus, a default widget that receives Return, the Tab order of its
// keyboard-focusable widgets, and named methods (widgets whose written
// attributes hold a procedure under "value") that game code can call.
//
// Dictionary form: the widget's keys, then "layer" (symbol), "modal" and
// "dropDown" (truth values), "default" and "keyboardFocus" (widget names),
// "states" (a dictionary keyed by the state names, each with "code",
// "duration" and "sound") and "state" (a state name, taken without a
// transition).
//
// Binary state: the state (one byte, 0 to 3) and the time in state (a float,
// finite and not negative) before the widget's binary state; reading ends
// with refreshAnimation.

#include "bang/Array.h"
#include "container/Vector.h"
#include "gui/Widget.h"

namespace GUI {

class Page : public Widget {
public:
    struct StateDescriptor {
        float duration = 0.0f;
        bang::Array code;
        Symbol sound = Symbol::empty();
    };

    // Inactive; the active state lasts for ever (duration -1), the others 0.
    Page();
    // Forgets capture, focus, default widget and focus list, then the widget part.
    ~Page() override;

    // ---- virtual operations -----------------------------------------------------------------
    // Nothing while invisible, done or inactive. Otherwise the time in state
    // advances, a state that has run its duration ends, and the widgets update.
    void update(float seconds) override;
    // The widget drawing, then the overlay pass over the whole page.
    void render(video::Canvas& canvas) override;
    // "page".
    Symbol typeName() const override;
    bool isInPage() const override { return true; }
    Page* page() const override { return const_cast<Page*>(this); }
    // Not consumed once the page is done; the capturing widget decides while it
    // holds the capture; otherwise the children.
    bool mouseDown(const framework::Event& event) override;
    bool mouseUp(const framework::Event& event) override;
    bool mouseMove(const framework::Event& event) override;
    // Tab and Shift+Tab move the keyboard focus; Return goes to the default
    // widget; a focused widget takes the keys; otherwise the children, then the
    // page's own key script.
    bool keyDown(const framework::Event& event) override;
    bool keyUp(const framework::Event& event) override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void read(const bang::Dictionary& dictionary) override;
    // Only while entering or active: the page's slot for the event (or, for
    // events it has no slot for, its children once); then a drop-down page
    // closes on a click outside that nothing took, a press inside raises the
    // page, and a modal page consumes whatever it saw.
    bool handleEvent(const framework::Event& event) override;

    // ---- states ----------------------------------------------------------------------------------
    int state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    Symbol stateName() const { return pageStateName(m_state); }
    // The change of state with its transition (see above); states outside 0 to
    // 3 are refused with one log line.
    void setState(int state);
    // Enter, unless done, entering or active.
    void open();
    // Exit, unless done, exiting or inactive.
    void close();
    const StateDescriptor& stateDescriptor(int state) const { return m_states[state]; }
    void setStateDuration(int state, float duration);
    void setStateCode(int state, const bang::Array& code);
    void setStateSound(int state, Symbol sound);

    // ---- the layer --------------------------------------------------------------------------------
    Symbol layer() const { return m_layer; }
    void setLayer(Symbol layer) { m_layer = layer; }
    // Asks the layer to move the page to the end of its drawing and event lists
    // at its next update; a layer that does not exist is reported and skipped.
    void bringToFront();

    // ---- input ---------------------------------------------------------------------------------------
    bool isModal() const { return m_modal; }
    void setModal(bool modal) { m_modal = modal; }
    bool isDropDown() const { return m_dropDown; }
    void setDropDown(bool dropDown) { m_dropDown = dropDown; }

    // The widget that held the capture is told it lost it.
    void setMouseCapture(Widget* widget);
    // Only when that widget holds the capture: it is told, and the capture ends.
    void releaseMouseCapture(Widget* widget);
    Widget* mouseCapture() const { return m_mouseCapture; }
    // The new widget gains the focus before the old one loses it.
    void setKeyboardFocus(Widget* widget);
    void releaseKeyboardFocus(Widget* widget);
    Widget* keyboardFocus() const { return m_keyboardFocus; }
    void setDefaultWidget(Widget* widget) { m_defaultWidget = widget; }
    Widget* defaultWidget() const { return m_defaultWidget; }
    // Appends the widget to the Tab order when it is keyboard-focusable.
    void addFocusable(Widget* widget);
    const container::Vector<Widget*>& focusList() const { return m_focusList; }
    // Moves the focus to the next (or previous) widget of the Tab order; true
    // when the focus moved to another place in it.
    bool cycleKeyboardFocus(bool backwards);
    // Drops every reference the page holds into the subtree of `root`, which
    // is leaving the page.
    void forgetWidgetsIn(const Widget* root);

    // ---- methods ------------------------------------------------------------------------------------
    // Runs the procedure of the page method `name` to completion in a process
    // "page_method", with the arguments on its stack (the first on top) and
    // `this` (the method's name) and `page` in its dictionary. A name that
    // finds no widget, or a widget without a "value" procedure, is reported
    // and runs nothing.
    void callMethod(Symbol name, const bang::Array& arguments);
    void callMethodNoValue(Symbol name);

private:
    // The sound, the script and the broadcast of the current state.
    void runTransition();

    int m_state = PAGE_INACTIVE;
    float m_timeInState = 0.0f;
    Symbol m_layer = Symbol::empty();
    StateDescriptor m_states[PAGE_STATE_COUNT];
    Widget* m_mouseCapture = nullptr;
    Widget* m_keyboardFocus = nullptr;
    Widget* m_defaultWidget = nullptr;
    bool m_modal = false;
    bool m_dropDown = false;
    container::Vector<Widget*> m_focusList;
};

}  // namespace GUI
