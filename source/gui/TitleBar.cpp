/*
 * Each event goes to dragPageBy with the bar's drag flag, but only while acceptsEvents holds.
 */
#include "gui/TitleBar.h"

#include "framework/InputEvent.h"
#include "gui/PageDrag.h"

namespace GUI {

TitleBar::TitleBar() = default;

bool TitleBar::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    return dragPageBy(*this, m_dragging, event);
}

}  // namespace GUI
