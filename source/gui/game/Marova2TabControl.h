#pragma once
// The game's look for the toolkit's tab control (gui/TabControl.h), which
// keeps its behaviour: a strip with a shadow band and a divider picture
// repeated across the control, tab pictures for the current, the hovered and
// the other tabs, and captions in brown. The pictures are looked up in the
// default database each time they are drawn: the billboards "tabDivider",
// "tabButtonForeground" (the current tab), "tabButtonBackgroundHighlight"
// (the hovered one) and "tabButtonBackgroundOff".

#include "gui/TabControl.h"

namespace GUI {

class Marova2Tab : public Tab {
public:
    // The caption is shrunk to this width.
    static constexpr float CAPTION_WIDTH = 76.0f;

    Marova2Tab();
    ~Marova2Tab() override;

    // Nothing when hidden or without text; else the text in brown, in "font"
    // 5 pixels low for the current tab and in "fontSmall" at its place for
    // the others, shrunk to 76 pixels wide.
    void render(video::Canvas& canvas, bool hovered, bool selected) override;
};

class Marova2TabBox : public TabBox {
public:
    Marova2TabBox();
    ~Marova2TabBox() override;

    // Below the tabs: a shadow band 6 pixels high, darker to the right and
    // towards the tabs, and over it the divider across the control.
    void renderStrip(video::Canvas& canvas) override;
    // Nothing for a hidden tab; else its picture at its place on the strip's
    // lower edge, then the tab's own drawing.
    void renderTab(video::Canvas& canvas, unsigned index, bool hovered, bool selected) override;
    // A GUI::Marova2Tab read from the dictionary.
    Tab* createTab(const bang::Dictionary& dictionary) override;
};

// A tab control with the game's strip and a plain panel, as the widget maker
// "marova2TabControl" makes it.
Widget* makeMarova2TabControl();

}  // namespace GUI
