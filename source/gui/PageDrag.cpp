/*
 * Lets a widget act as a drag handle for its page. The caller keeps the dragging flag between
 * events, and only the events that start, continue or end a drag are consumed.
 */
#include "gui/PageDrag.h"

#include "framework/InputEvent.h"
#include "gui/Page.h"

namespace GUI {

bool dragPageBy(Widget& handle, bool& dragging, const framework::Event& event) {
    Page* owner = handle.page();
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION:
            if (!dragging) return false;
            // When the handle has no page, the drag is still tracked and consumed, but nothing
            // moves.
            if (owner) owner->setPosition(owner->position() + event.delta());
            return true;
        case framework::Event::MOUSE_BUTTON_DOWN:
            if (event.button() != framework::MOUSE_BUTTON_LEFT || !handle.contains(event.position())) return false;
            if (owner) owner->bringToFront();
            dragging = true;
            return true;
        case framework::Event::MOUSE_BUTTON_UP:
            if (!dragging) return false;
            dragging = false;
            return true;
        default:
            return false;
    }
}

}  // namespace GUI
