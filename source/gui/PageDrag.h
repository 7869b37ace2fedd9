#pragma once
// Dragging a page by one of its widgets (a border, a title bar): a press of
// the first mouse button on the handle brings the page to the front of its
// layer and starts the drag; motion while dragging moves the page by the
// motion, wherever the cursor is; the next release of any button ends it.

namespace framework {
class Event;
}

namespace GUI {

class Widget;

// True when the event belonged to the drag (and so is consumed).
bool dragPageBy(Widget& handle, bool& dragging, const framework::Event& event);

}  // namespace GUI
