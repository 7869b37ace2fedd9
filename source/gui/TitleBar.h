#pragma once
// GUI::TitleBar: an invisible handle (it needs a "bounds" shape to be grabbed).
// A press of the first mouse button on it brings its page to the front of its
// layer and starts a drag; motion then moves the page by the motion, also when
// the cursor has left the bar, until the next release of any button. Its
// children get no events through it.

#include "gui/Widget.h"

namespace GUI {

class TitleBar : public Widget {
public:
    TitleBar();

    bool handleEvent(const framework::Event& event) override;
    bool isDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
};

}  // namespace GUI
