#pragma once
// GUI::SandDollarDisplay: how many sand dollars the current player has: a
// caption line above the amount (with thousands separators) and a gold sand
// dollar to the left of the amount. The amount is read from the current
// profile whenever the widget is drawn (0 while no profile is loaded).
//
// A caption wider than 100 pixels is shrunk to fit, and the amount with it.
//
// Dictionary form: the widget's keys, then "youHaveText" (string): the caption.

#include "gui/Widget.h"
#include "string/XString.h"

namespace GUI {

class SandDollarDisplay : public Widget {
public:
    SandDollarDisplay();
    ~SandDollarDisplay() override;

    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    const String& caption() const { return m_youHaveText; }

private:
    String m_youHaveText;
};

}  // namespace GUI
