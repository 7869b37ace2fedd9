#pragma once
// GUI::Border: a widget that draws a bevelled frame (gui/FrameDrawing.h) of its
// size and width, is hit only on the frame band, and, when draggable, drags its
// whole page: a press of the first mouse button on the band brings the page to
// the front of its layer, the motion that follows moves the page, and the next
// release of any button ends the drag. A border passes no events to its
// children or scripts.
//
// Dictionary form: the widget's keys, then "size" [w h], "colorLight",
// "colorMedium", "colorDark" [r g b a], "width" (number), "centered",
// "outside", "bevel", "draggable" (truths). It writes only the widget's keys.

#include "gui/FrameDrawing.h"
#include "gui/Widget.h"

namespace GUI {

class Border : public Widget {
public:
    Border();

    // With a bounds shape its answer; otherwise in the outer and not in the inner rectangle.
    bool contains(const math::Vector2D& screenPoint) const override;
    // The bounds shape's rectangle, else the outer rectangle.
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    FrameRectangles rectangles() const { return frameRectangles(m_size, m_width, m_centered, m_outside); }
    bool isDragging() const { return m_dragging; }
    bool isDraggable() const { return m_draggable; }

private:
    math::Vector2D m_size{0.0f, 0.0f};
    Color m_colorLight{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_colorMedium{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_colorDark{1.0f, 1.0f, 1.0f, 1.0f};
    float m_width = 1.0f;
    bool m_centered = true;
    bool m_outside = true;
    bool m_bevel = true;
    bool m_draggable = false;
    bool m_dragging = false;
};

}  // namespace GUI
