#include "gui/TitleBar.h"

#include "framework/InputEvent.h"
#include "gui/Page.h"

namespace GUI {

TitleBar::TitleBar() = default;

bool TitleBar::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    Page* owner = page();
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION:
            if (!m_dragging) return false;
            if (owner) owner->setPosition(owner->position() + event.delta());
            return true;
        case framework::Event::MOUSE_BUTTON_DOWN:
            if (event.button() != framework::MOUSE_BUTTON_LEFT || !contains(event.position())) return false;
            if (owner) owner->bringToFront();
            m_dragging = true;
            return true;
        case framework::Event::MOUSE_BUTTON_UP:
            if (!m_dragging) return false;
            m_dragging = false;
            return true;
        default:
            return false;
    }
}

}  // namespace GUI
