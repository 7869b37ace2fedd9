#pragma once
// GUI::PushButton: a button (gui/Button.h) that draws one child widget per
// visual state: up (normal), highlight (hover), down (pressed) and dim
// (disabled). The pictures are widgets waiting in the widget table, named by
// their ids under "up", "highlight", "down" and "dimWidget"; the button takes
// them out and keeps them as children, drawing only the current one. Without a
// bounds shape the current picture answers the hit tests.
//
// GUI::CheckButton: a push button with a check icon ("icon"), whose visibility
// is the checked state, and an optional "iconOff" shown exactly when
// unchecked. Every activation toggles the state and runs "onClickOn" or
// "onClickOff" before the button's own click. "on" (truth) sets the state; a
// button given its first icon starts checked. write adds "on".

#include "gui/Button.h"

namespace GUI {

class PushButton : public Button {
public:
    PushButton();

    void render(video::Canvas& canvas) override;
    bool contains(const math::Vector2D& screenPoint) const override;
    math::Rectangle localBounds() const override;
    math::Rectangle screenBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    // A picture that leaves the button is forgotten.
    void childRemoved(Widget* child) override;

    // The old picture of the state is deleted; a null widget changes nothing.
    void setUpWidget(Widget* widget);
    void setHighlightWidget(Widget* widget);
    void setDownWidget(Widget* widget);
    void setDimWidget(Widget* widget);
    // The picture of the current visual state; null for a state without one.
    Widget* stateWidget() const;
    Widget* upWidget() const { return m_up; }
    Widget* highlightWidget() const { return m_highlight; }
    Widget* downWidget() const { return m_down; }
    Widget* dimWidget() const { return m_dim; }

private:
    Widget* m_up = nullptr;
    Widget* m_highlight = nullptr;
    Widget* m_down = nullptr;
    Widget* m_dim = nullptr;
};

class CheckButton : public PushButton {
public:
    CheckButton();

    void render(video::Canvas& canvas) override;
    Symbol typeName() const override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Toggles, runs onClickOn or onClickOff to completion, then the button's click.
    void activate() override;
    void childRemoved(Widget* child) override;

    // Keeps the checked state across the change (checked when there was no icon).
    void setIcon(Widget* widget);
    void setIconOff(Widget* widget);
    void setChecked(bool checked);
    bool isChecked() const;
    Widget* icon() const { return m_icon; }
    Widget* iconOff() const { return m_iconOff; }

private:
    Widget* m_icon = nullptr;
    Widget* m_iconOff = nullptr;
    bang::Array m_onClickOn;
    bang::Array m_onClickOff;
    // The state while there is no icon to carry it.
    bool m_checked = true;
};

}  // namespace GUI
