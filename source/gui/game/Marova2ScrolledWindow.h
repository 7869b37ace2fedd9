#pragma once
// GUI::Marova2ScrolledWindow: the toolkit's scrolled window (gui/ScrolledWindow.h)
// with the game's sliders (gui/game/Marova2Slider.h). It draws its background
// and border as the toolkit's window does; only the bars look different.

#include "gui/ScrolledWindow.h"

namespace GUI {

class Marova2ScrolledWindow : public ScrolledWindow {
public:
    Marova2ScrolledWindow(Slider* horizontalBar, Slider* verticalBar);
    ~Marova2ScrolledWindow() override;

    // A window with two of the game's sliders, as the widget maker
    // "marova2ScrolledWindow" makes it.
    static Marova2ScrolledWindow* create();
};

// Marova2ScrolledWindow::create as a widget maker takes it.
Widget* makeMarova2ScrolledWindow();

}  // namespace GUI
