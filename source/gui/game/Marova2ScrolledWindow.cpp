/*
 * Builds the game's scrolled window. create makes two new game sliders, the horizontal bar first
 * and the vertical second, and hands both to the toolkit window; the free maker function just
 * calls create.
 */
#include "gui/game/Marova2ScrolledWindow.h"

#include "gui/game/Marova2Slider.h"

namespace GUI {

Marova2ScrolledWindow::Marova2ScrolledWindow(Slider* horizontalBar, Slider* verticalBar)
    : ScrolledWindow(horizontalBar, verticalBar) {}

Marova2ScrolledWindow::~Marova2ScrolledWindow() = default;

Marova2ScrolledWindow* Marova2ScrolledWindow::create() {
    return new Marova2ScrolledWindow(Marova2Slider::create(), Marova2Slider::create());
}

Widget* makeMarova2ScrolledWindow() { return Marova2ScrolledWindow::create(); }

}  // namespace GUI
