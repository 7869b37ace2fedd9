#pragma once
// GUI::TextBoxWidget: puts one text box (text::TextBox: styled, laid-out,
// optionally editable text with a cursor) into a page. While the widget holds
// its page's keyboard focus it passes keys and characters to the box; a click
// that the box takes (it places the cursor when the box is editable or shows
// a cursor) gives it the focus, a press outside gives the focus up without
// being taken. The box's changes and entries run the widget's "onChange" and
// "onEnter" scripts to completion.
//
// Dictionary form: the widget's keys, then "textBox" (the box's dictionary),
// "onChange", "onEnter" (procedures), "changed" and "entered" (truth: the box
// reports a change or an entry now, after the procedures are read). write
// gives the widget's keys, "text" (the box's text) and "lines" (the laid-out
// lines as strings; at least one).

#include "bang/Array.h"
#include "gui/Widget.h"
#include "text/TextBox.h"

namespace GUI {

class TextBoxWidget : public Widget, public text::TextBoxListener {
public:
    // Keyboard-focusable; listens to its box.
    TextBoxWidget();
    ~TextBoxWidget() override;

    void update(float seconds) override;
    // "textBox".
    Symbol typeName() const override;
    // The bounds shape's rectangle, else the box's.
    math::Rectangle localBounds() const override;
    bool mouseDown(const framework::Event& event) override;
    bool characterTyped(const framework::Event& event) override;
    // Only with the focus; the widget's onKeyPress never runs.
    bool keyDown(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The box, and its cursor while the widget holds the focus.
    void renderSelf(video::Canvas& canvas) override;

    void textChanged(text::TextBox* box) override;
    void textEntered(text::TextBox* box) override;

    text::TextBox& textBox() { return m_textBox; }
    bool hasFocus() const;

private:
    text::TextBox m_textBox;
    bang::Array m_onChange;
    bang::Array m_onEnter;
};

}  // namespace GUI
