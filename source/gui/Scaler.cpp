/*
 * Turns a push button into an editor of its parent's number that works only through dictionaries.
 * It asks the parent to write its keys, takes the leading number from "text" and computes a new
 * value. It then puts that value back with "entered" true and asks the parent to read. Vertical
 * drag motion is scaled into the value within optional bounds, and a second-button press resets
 * it. parentKeys must succeed before any change, and startOnMove follows every attempt that got
 * that far.
 */
#include "gui/Scaler.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"

namespace GUI {

namespace {

constexpr const char16_t* SCALER_READER = u"GUI::Scaler::read";

const Symbol& textKey() {
    static const Symbol TEXT(u"text");
    return TEXT;
}

// The number at the start of the parent's text; 0 for a text that starts with none.
bool parentNumber(const bang::Dictionary& keys, float& value) {
    String text;
    // A parent without a text key gives false; the value is then left alone, though the callers
    // still start onMove.
    if (!bang::lookup(keys, textKey(), bang::TYPE_STRING, text, SCALER_READER)) return false;
    value = string::toFloat(text);
    return true;
}

}  // namespace

Scaler::Scaler() = default;

bool Scaler::parentKeys(bang::Dictionary& keys) const {
    static const Symbol EDITABLE(u"editable");
    Widget* owner = parent();
    if (!owner) return false;
    owner->write(keys);
    // editable defaults to true, so a parent that writes no editable key counts as editable. The
    // parent's full key set stays in keys for giveParent.
    bool editable = true;
    bang::lookup(keys, EDITABLE, bang::TYPE_SYMBOL, editable, SCALER_READER);
    return editable;
}

void Scaler::giveParent(bang::Dictionary& keys, float value) const {
    static const Symbol ENTERED(u"entered");
    // The value is turned into script text through a Token, and the parent reads it back together
    // with all the other keys it wrote.
    keys.insert(textKey(), bang::Token(bang::Token(value).toString()));
    keys.insert(ENTERED, bang::Token::fromBool(true));
    // Callers reach this only after parentKeys returned true, which requires a parent.
    parent()->read(keys);
}

void Scaler::startOnMove() const {
    static const Symbol PROCESS(u"onMove");
    // An empty onMove array starts nothing.
    if (m_onMove.size() > 0) spawnScript(PROCESS, m_onMove);
}

bool Scaler::mouseMove(const framework::Event& event) {
    // While not pressing, only the look changes and the move is not claimed.
    if (mode() != MODE_PRESSING) {
        if (!isDisabled()) setButtonState(contains(event.position()) ? STATE_HOVER : STATE_NORMAL);
        return false;
    }
    const float dy = event.delta().y;
    bang::Dictionary keys;
    if (!parentKeys(keys)) return false;
    // A drag with zero vertical motion is claimed without changing the value or starting onMove; a
    // parent that is not editable is still refused first.
    if (dy == 0.0f) return true;
    float old = 0.0f;
    if (parentNumber(keys, old)) {
        // For example, old 10, dy 3, scale 0.5 and max 11 give 11.5, clamped to 11. The minimum is
        // applied before the maximum, so the maximum wins if the two cross. An unchanged value is
        // not written back.
        float value = dy * m_scale + old;
        if (m_hasMinimum) value = std::max(value, m_minimum);
        if (m_hasMaximum) value = std::min(value, m_maximum);
        if (value != old) giveParent(keys, value);
    }
    startOnMove();
    return true;
}

bool Scaler::mouseDown(const framework::Event& event) {
    // Any button other than the second goes to PushButton's press handling.
    if (event.button() != framework::MOUSE_BUTTON_RIGHT) return PushButton::mouseDown(event);
    if (isDisabled() || !contains(event.position())) return false;
    bang::Dictionary keys;
    if (!parentKeys(keys)) return false;
    float old = 0.0f;
    if (parentNumber(keys, old)) {
        // The reset target is the minimum when one was read, else 0. For example, with min 5, text
        // 8 is written as 5, while text 5 writes nothing.
        const float reset = m_hasMinimum ? m_minimum : 0.0f;
        if (old != reset) {
            // The button goes down only when a reset actually happens.
            down(true);
            giveParent(keys, reset);
        }
    }
    startOnMove();
    return true;
}

void Scaler::read(const bang::Dictionary& dictionary) {
    static const Symbol SCALE(u"scale");
    static const Symbol MIN(u"min");
    static const Symbol MAX(u"max");
    static const Symbol ON_MOVE(u"onMove");
    PushButton::read(dictionary);
    bang::lookup(dictionary, SCALE, bang::TYPE_NUM, m_scale, SCALER_READER);
    // Reading a min or max turns that bound on; no later read turns it off.
    if (bang::lookup(dictionary, MIN, bang::TYPE_NUM, m_minimum, SCALER_READER)) m_hasMinimum = true;
    if (bang::lookup(dictionary, MAX, bang::TYPE_NUM, m_maximum, SCALER_READER)) m_hasMaximum = true;
    bang::lookup(dictionary, ON_MOVE, bang::TYPE_ARRAY, m_onMove, SCALER_READER);
}

void Scaler::write(bang::Dictionary& dictionary) const {
    static const Symbol SCALE(u"scale");
    // Widget::write is called rather than PushButton's, so only the widget's keys and scale are
    // written.
    Widget::write(dictionary);
    dictionary.insert(SCALE, bang::Token(m_scale));
}

}  // namespace GUI
