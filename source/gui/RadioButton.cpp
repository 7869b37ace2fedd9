/*
 * Runs a radio button as a plain widget that keeps its own up, highlight or down state and a
 * selected flag. It picks the matching picture child for drawing, hit tests and bounds through the
 * statePictures helpers. A first-button press leads to click: it runs onClick, selects this
 * button, deselects the sibling radio buttons under the same parent, then tells the listeners.
 * Hover time builds up in update and gates the tooltip in renderOverlay. The state and the
 * selected flag follow the widget's binary state as two bytes.
 */
#include "gui/RadioButton.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/Serialization.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/StatePictures.h"
#include "gui/WidgetDispatch.h"
#include "gui/WidgetTable.h"
#include "misc/Log.h"

namespace GUI {

namespace {

constexpr const char16_t* RADIO_BUTTON_READER = u"GUI::RadioButton::read";

}  // namespace

RadioButton::RadioButton() = default;

// Only these three states have pictures; any other stored value, such as a byte restored by
// deserialize, gives null.
Widget* RadioButton::stateWidget() const {
    switch (m_state) {
        case STATE_UP: return m_up;
        case STATE_HIGHLIGHT: return m_highlight;
        case STATE_DOWN: return m_down;
        default: return nullptr;
    }
}

void RadioButton::update(float seconds) {
    const framework::Input* input = framework::Input::instance();
    // Hover time counts only consecutive updates with the cursor inside. One update outside, or
    // having no input instance, resets it to 0. For example, three updates of 0.2 s inside give
    // 0.6.
    if (input && contains(input->cursorPosition()))
        m_hoverTime += seconds;
    else
        m_hoverTime = 0.0f;
    Widget::update(seconds);
}

void RadioButton::render(video::Canvas& canvas) { statePictures::render(*this, stateWidget(), canvas); }

// A highlighted button counts as hovered even when the widget's own test says no.
bool RadioButton::isHovered() { return m_state == STATE_HIGHLIGHT || Widget::isHovered(); }

bool RadioButton::contains(const math::Vector2D& screenPoint) const {
    return statePictures::contains(*this, stateWidget(), screenPoint);
}

math::Rectangle RadioButton::localBounds() const { return statePictures::localBounds(*this, stateWidget()); }

math::Rectangle RadioButton::screenBounds() const { return statePictures::screenBounds(*this, stateWidget()); }

bool RadioButton::mouseDown(const framework::Event& event) {
    // Only a first-button press inside the current picture is taken; anything else returns false,
    // unhandled.
    if (event.button() != framework::MOUSE_BUTTON_LEFT || !contains(event.position())) return false;
    click();
    return true;
}

bool RadioButton::mouseMove(const framework::Event& event) {
    // A selected button keeps its down look. This handler returns false in every case.
    if (m_selected) return false;
    setButtonState(contains(event.position()) ? STATE_HIGHLIGHT : STATE_UP);
    return false;
}

void RadioButton::click() {
    static const Symbol ON_CLICK(u"onClick");
    // The dispatch object spans onClick, the selection and the listener calls.
    const WidgetDispatch dispatch;
    runScript(ON_CLICK, m_onClick);
    select();
    // The loop runs over a copy, so a listener added during a call does not change the list being
    // walked.
    const container::Vector<RadioButtonListener*> listeners = m_listeners;
    for (RadioButtonListener* listener : listeners) listener->radioButtonClicked(this);
}

void RadioButton::select() {
    // The button is marked selected and shown down before its siblings are touched.
    m_selected = 1;
    setButtonState(STATE_DOWN);
    Widget* group = parent();
    if (!group) return;   // a button alone is its own group
    // Only children that are RadioButtons are deselected, and this button is skipped so it stays
    // selected. With no parent, nothing beyond this button changes.
    for (unsigned i = 0; i < group->childCount(); ++i) {
        auto* sibling = dynamic_cast<RadioButton*>(group->child(i));
        if (sibling && sibling != this) sibling->deselect();
    }
}

void RadioButton::deselect() {
    m_selected = 0;
    setButtonState(STATE_UP);
    // The page's mouse capture is released only when this button holds it.
    if (Page* owner = page())
        if (owner->mouseCapture() == this) owner->releaseMouseCapture(this);
}

void RadioButton::setUpWidget(Widget* widget) { statePictures::replace(*this, m_up, widget); }
void RadioButton::setHighlightWidget(Widget* widget) { statePictures::replace(*this, m_highlight, widget); }
void RadioButton::setDownWidget(Widget* widget) { statePictures::replace(*this, m_down, widget); }

void RadioButton::childRemoved(Widget* child) {
    // Only three slots are checked; a radio button has no dim picture.
    for (Widget** slot : {&m_up, &m_highlight, &m_down})
        if (*slot == child) *slot = nullptr;
    Widget::childRemoved(child);
}

bool RadioButton::serialize(std::FILE* file) const {
    // The order is the widget state, the state byte, then the selected byte, the same order
    // deserialize reads them; && stops at the first failed write.
    return Widget::serialize(file) && file::serializeUChar(static_cast<unsigned char>(m_state), file) &&
           file::serializeUChar(static_cast<unsigned char>(m_selected), file);
}

bool RadioButton::deserialize(file::BufferBinary& buffer) {
    if (!Widget::deserialize(buffer)) return false;
    unsigned char state = 0;
    unsigned char selected = 0;
    // Both bytes must be present; a short buffer is logged with the widget's name and fails before
    // either value changes.
    if (!file::deserializeUChar(state, buffer) || !file::deserializeUChar(selected, buffer)) {
        logReportf(u"GUI::RadioButton::deserialize: the state of radio button '%s' is cut short", name().text());
        return false;
    }
    // The selected flag is normalised to 0 or 1, which write's test of m_selected == 1 relies on.
    setButtonState(state);
    m_selected = selected != 0 ? 1 : 0;
    return true;
}

void RadioButton::read(const bang::Dictionary& dictionary) {
    static const Symbol ON_CLICK(u"onClick");
    static const Symbol UP(u"up");
    static const Symbol HIGHLIGHT(u"highlight");
    static const Symbol DOWN(u"down");
    static const Symbol TOOLTIP(u"tooltip");
    static const Symbol ACTIVATE(u"activate");
    static const Symbol START_ACTIVATED(u"startActivated");
    static const Symbol CLICK(u"click");
    // Keys take effect in this order: pictures and tooltip, then activate, startActivated and
    // click. So click runs last, and its onClick and listeners see any earlier selection.
    Widget::read(dictionary);
    bang::lookup(dictionary, ON_CLICK, bang::TYPE_ARRAY, m_onClick, RADIO_BUTTON_READER);
    setUpWidget(takeFromTable(dictionary, UP, RADIO_BUTTON_READER));
    setHighlightWidget(takeFromTable(dictionary, HIGHLIGHT, RADIO_BUTTON_READER));
    setDownWidget(takeFromTable(dictionary, DOWN, RADIO_BUTTON_READER));
    bang::lookup(dictionary, TOOLTIP, bang::TYPE_STRING, m_tooltip, RADIO_BUTTON_READER);
    bool flag = false;
    // flag is reused across lookups. A failed lookup may leave an earlier true in it, but the &&
    // with that lookup's own result keeps that value from acting.
    if (bang::lookup(dictionary, ACTIVATE, bang::TYPE_SYMBOL, flag, RADIO_BUTTON_READER) && flag) select();
    // Sets selected and down directly, unlike select, so siblings keep their state.
    if (bang::lookup(dictionary, START_ACTIVATED, bang::TYPE_SYMBOL, flag, RADIO_BUTTON_READER) && flag) {
        m_selected = 1;
        setButtonState(STATE_DOWN);
    }
    if (bang::lookup(dictionary, CLICK, bang::TYPE_SYMBOL, flag, RADIO_BUTTON_READER) && flag) click();
}

void RadioButton::write(bang::Dictionary& dictionary) const {
    static const Symbol ON(u"on");
    Widget::write(dictionary);
    // "on" is true only when the flag is exactly 1, the value that select, read and deserialize
    // store for selected.
    dictionary.insert(ON, bang::Token::fromBool(m_selected == 1));
}

void RadioButton::renderOverlay(video::Canvas& canvas) {
    // Nothing is drawn without tooltip text, or while hover time has not yet passed TOOLTIP_DELAY;
    // being exactly equal to it still waits.
    if (m_tooltip.numChars() == 0 || m_hoverTime <= TOOLTIP_DELAY) return;
    drawTooltip(canvas, m_tooltip);
}

}  // namespace GUI
