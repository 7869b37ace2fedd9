#pragma once
// GUI::Scaler: a small push button inside a field that holds a number (a text
// entry, or any widget that writes and reads "text"). Dragging it up or down
// with the first button changes the number by the vertical motion times the
// scale, within optional bounds; a press of the second button sets it back to
// the lower bound (or to 0). The scaler changes its parent only through the
// parent's dictionary, as a script would: it lets the parent write its keys,
// and to change the number it puts "text" and "entered" true into that
// dictionary and lets the parent read it, so the parent's own entry handling
// (a text entry's onEnter) runs after every change. A parent that writes
// "editable" false is left alone. After every change attempt the scaler starts
// its onMove script, which runs in the script manager's own time slices. A
// scaler without a parent changes nothing.
//
// Dictionary form: the push button's keys, then "scale" (value per pixel,
// default 1), "min", "max" (numbers; each present sets its bound) and
// "onMove" (procedure). write gives the widget's keys and "scale".

#include "bang/Array.h"
#include "gui/PushButton.h"

namespace GUI {

class Scaler : public PushButton {
public:
    Scaler();

    // A second-button press resets; any other press is the button's.
    bool mouseDown(const framework::Event& event) override;
    // Unpressed: the normal or hover look. Pressed: the drag.
    bool mouseMove(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;

    float scale() const { return m_scale; }
    bool hasMinimum() const { return m_hasMinimum; }
    bool hasMaximum() const { return m_hasMaximum; }
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }

private:
    // The parent's keys; false when there is no parent or it is not editable.
    bool parentKeys(bang::Dictionary& keys) const;
    // "text" = the value in script form and "entered" true, read by the parent.
    void giveParent(bang::Dictionary& keys, float value) const;
    void startOnMove() const;

    float m_scale = 1.0f;
    bool m_hasMinimum = false;
    bool m_hasMaximum = false;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    bang::Array m_onMove;
};

}  // namespace GUI
