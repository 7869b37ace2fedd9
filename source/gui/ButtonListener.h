#pragma once
// GUI::ButtonListener: what hears of a button's changes (sliders and widgets
// that own buttons). Every notification does nothing here.

namespace GUI {

class Button;

class ButtonListener {
public:
    ButtonListener() = default;
    virtual ~ButtonListener() = default;

    virtual void buttonMouseOver(Button*) {}
    virtual void buttonMouseOut(Button*) {}
    virtual void buttonClicked(Button*) {}
    virtual void buttonDown(Button*) {}
};

}  // namespace GUI
