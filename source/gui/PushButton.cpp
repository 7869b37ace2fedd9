/*
 * Draws a push button as one of four picture children chosen by the visual state, and extends it
 * into a check button whose on and off icons carry the checked state. Drawing, hit tests and
 * bounds all go to the shared statePictures helpers with the current picture. Pictures arrive by
 * id through takeFromTable and are installed by the setters. childRemoved clears any slot whose
 * widget leaves, so no slot keeps pointing at a widget that is no longer a child.
 */
#include "gui/PushButton.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "gui/StatePictures.h"
#include "gui/WidgetDispatch.h"
#include "gui/WidgetTable.h"

namespace GUI {

namespace {

constexpr const char16_t* PUSH_BUTTON_READER = u"GUI::PushButton::read";
constexpr const char16_t* CHECK_BUTTON_READER = u"GUI::CheckButton::read";

}  // namespace

// ---- push button --------------------------------------------------------------------------------------------

PushButton::PushButton() = default;

// Each visual state maps to its own slot; an unknown state or an empty slot gives null, which is
// passed to the statePictures helpers unchanged.
Widget* PushButton::stateWidget() const {
    switch (visualState()) {
        case STATE_NORMAL: return m_up;
        case STATE_HOVER: return m_highlight;
        case STATE_PRESSED: return m_down;
        case STATE_DISABLED: return m_dim;
        default: return nullptr;
    }
}

void PushButton::render(video::Canvas& canvas) { statePictures::render(*this, stateWidget(), canvas); }

// Hit tests and both bounds use the same current picture, so the shape that answers changes as the
// state changes, for example from the up picture to the down picture on a press.
bool PushButton::contains(const math::Vector2D& screenPoint) const {
    return statePictures::contains(*this, stateWidget(), screenPoint);
}

math::Rectangle PushButton::localBounds() const { return statePictures::localBounds(*this, stateWidget()); }

math::Rectangle PushButton::screenBounds() const { return statePictures::screenBounds(*this, stateWidget()); }

void PushButton::childRemoved(Widget* child) {
    // One widget may fill several slots, so the loop checks every slot rather than stopping at the
    // first match.
    for (Widget** slot : {&m_up, &m_highlight, &m_down, &m_dim})
        if (*slot == child) *slot = nullptr;
    // Passed on so that Button's own handling of the child still runs.
    Button::childRemoved(child);
}

void PushButton::setUpWidget(Widget* widget) { statePictures::replace(*this, m_up, widget); }
void PushButton::setHighlightWidget(Widget* widget) { statePictures::replace(*this, m_highlight, widget); }
void PushButton::setDownWidget(Widget* widget) { statePictures::replace(*this, m_down, widget); }
void PushButton::setDimWidget(Widget* widget) { statePictures::replace(*this, m_dim, widget); }

// Button's keys are read first; then each picture's result from takeFromTable goes straight to its
// setter, which changes nothing when that result is null.
void PushButton::read(const bang::Dictionary& dictionary) {
    static const Symbol UP(u"up");
    static const Symbol HIGHLIGHT(u"highlight");
    static const Symbol DOWN(u"down");
    static const Symbol DIM_WIDGET(u"dimWidget");
    Button::read(dictionary);
    setUpWidget(takeFromTable(dictionary, UP, PUSH_BUTTON_READER));
    setHighlightWidget(takeFromTable(dictionary, HIGHLIGHT, PUSH_BUTTON_READER));
    setDownWidget(takeFromTable(dictionary, DOWN, PUSH_BUTTON_READER));
    setDimWidget(takeFromTable(dictionary, DIM_WIDGET, PUSH_BUTTON_READER));
}

// ---- check button -------------------------------------------------------------------------------------------

CheckButton::CheckButton() = default;

Symbol CheckButton::typeName() const {
    static const Symbol NAME(u"checkButton");
    return NAME;
}

// PushButton::render draws the state picture first; the icons are then drawn over it inside the
// button's transform, the off icon before the on icon, and only when the button is renderable.
void CheckButton::render(video::Canvas& canvas) {
    PushButton::render(canvas);
    if (!isRenderable()) return;
    pushTransform(canvas);
    if (m_iconOff) m_iconOff->render(canvas);
    if (m_icon) m_icon->render(canvas);
    popTransform(canvas);
}

// While an icon exists, its visibility is the state and m_checked is not consulted; without an
// icon, m_checked answers, and it starts true.
bool CheckButton::isChecked() const { return m_icon ? m_icon->isVisible() : m_checked; }

// m_checked is stored even when an icon exists, so the state survives the icon leaving; the off
// icon always gets the opposite visibility.
void CheckButton::setChecked(bool checked) {
    m_checked = checked;
    if (m_icon) m_icon->setVisible(checked);
    if (m_iconOff) m_iconOff->setVisible(!checked);
}

void CheckButton::setIcon(Widget* widget) {
    // The state is read before the old icon goes, because removal copies that icon's visibility
    // into m_checked; setChecked then gives the same state to the new icon. For example, if the
    // button is unchecked with icon A hidden, setIcon(B) reads false, removes A, adds B and hides
    // B.
    const bool checked = isChecked();
    if (m_icon) removeChild(m_icon);   // childRemoved clears m_icon
    m_icon = widget;
    if (m_icon) addChild(m_icon);
    setChecked(checked);
}

void CheckButton::setIconOff(Widget* widget) {
    if (m_iconOff) removeChild(m_iconOff);
    m_iconOff = widget;
    if (m_iconOff) {
        addChild(m_iconOff);
        // The off icon takes the current state directly instead of calling setChecked, so
        // m_checked and the main icon are left untouched.
        m_iconOff->setVisible(!isChecked());
    }
}

void CheckButton::childRemoved(Widget* child) {
    // A picture that leaves by any way is forgotten, so the button never draws a freed widget.
    if (child == m_icon) {
        // The icon's visibility is saved into m_checked before the pointer is dropped, so
        // isChecked gives the same answer after the icon is gone.
        m_checked = m_icon->isVisible();
        m_icon = nullptr;
    }
    if (child == m_iconOff) m_iconOff = nullptr;
    PushButton::childRemoved(child);
}

void CheckButton::activate() {
    static const Symbol ON_CLICK_ON(u"onClickOn");
    static const Symbol ON_CLICK_OFF(u"onClickOff");
    // A disabled button neither toggles, runs a script, nor clicks.
    if (isDisabled()) return;
    // The dispatch object lives to the end of the method, so it spans both the script and the base
    // activation.
    const WidgetDispatch dispatch;
    setChecked(!isChecked());
    // The branch reads the state after the toggle, so a button going from unchecked to checked
    // runs onClickOn.
    if (isChecked())
        runScript(ON_CLICK_ON, m_onClickOn);
    else
        runScript(ON_CLICK_OFF, m_onClickOff);
    PushButton::activate();
}

void CheckButton::read(const bang::Dictionary& dictionary) {
    static const Symbol ICON(u"icon");
    static const Symbol ICON_OFF(u"iconOff");
    static const Symbol ON_CLICK_ON(u"onClickOn");
    static const Symbol ON_CLICK_OFF(u"onClickOff");
    static const Symbol ON(u"on");
    PushButton::read(dictionary);
    // An icon is set only when its id yields a widget, so an absent key keeps the current icon.
    if (Widget* icon = takeFromTable(dictionary, ICON, CHECK_BUTTON_READER)) setIcon(icon);
    if (Widget* iconOff = takeFromTable(dictionary, ICON_OFF, CHECK_BUTTON_READER)) setIconOff(iconOff);
    bang::lookup(dictionary, ON_CLICK_ON, bang::TYPE_ARRAY, m_onClickOn, CHECK_BUTTON_READER);
    bang::lookup(dictionary, ON_CLICK_OFF, bang::TYPE_ARRAY, m_onClickOff, CHECK_BUTTON_READER);
    bool on = false;
    // "on" is read last, so it overrides whatever state the icon setters kept.
    if (bang::lookup(dictionary, ON, bang::TYPE_SYMBOL, on, CHECK_BUTTON_READER)) setChecked(on);
}

void CheckButton::write(bang::Dictionary& dictionary) const {
    static const Symbol ON(u"on");
    PushButton::write(dictionary);
    // Written from isChecked, so when an icon is present this is the icon's visibility rather than
    // m_checked.
    dictionary.insert(ON, bang::Token::fromBool(isChecked()));
}

}  // namespace GUI
