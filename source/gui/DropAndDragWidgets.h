#pragma once
// Two small widgets.
//
// GUI::DropWidget shows one drop (particleSystem/Drop.h: the falling pick-up
// effect) of the game's asset database inside a page, at the widget's origin.
// The drop moves only while the widget is updated, that is while its page is
// open; the widget's own update does not run.
//   Keys: "drop" (symbol: a new drop of that name replaces the old; a name the
//   drop factory lacks leaves none).
//
// GUI::DragWidget lets the player drag several widgets as one: a press of any
// button on its first child (the handle) starts a drag that moves the drag
// widget itself with the mouse, keeping the distance between its origin and
// the point grabbed, within optional limits; the release ends it. Every other
// event goes to the handle alone, whatever the drag widget's visibility and
// page state; its other children get no events through it. A drag widget
// whose handle is gone takes no events.
//   Keys: the widget's (its "children" give the handle), then "minX", "maxX",
//   "minY", "maxY" (numbers; each read without its key removes that limit).
//
// Neither writes more than the widget's keys.

#include "gui/Widget.h"
#include "math/Vector2D.h"

class Drop;

namespace GUI {

class DropWidget : public Widget {
public:
    DropWidget();
    // Deletes the drop.
    ~DropWidget() override;

    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    // Null without a drop.
    Drop* drop() const { return m_drop; }

private:
    Drop* m_drop = nullptr;
};

class DragWidget : public Widget {
public:
    DragWidget();

    void read(const bang::Dictionary& dictionary) override;
    // A handle that leaves is forgotten.
    void childRemoved(Widget* child) override;
    bool handleEvent(const framework::Event& event) override;

    // The point, kept within the limits (the minimum first), becomes the position.
    void moveTo(const math::Vector2D& point);

    Widget* handle() const { return m_handle; }
    bool isDragging() const { return m_dragging; }
    const math::Vector2D& grabOffset() const { return m_grabOffset; }

private:
    Widget* m_handle = nullptr;
    bool m_dragging = false;
    math::Vector2D m_grabOffset{0.0f, 0.0f};
    bool m_hasMinX = false;
    bool m_hasMaxX = false;
    bool m_hasMinY = false;
    bool m_hasMaxY = false;
    float m_minX = 0.0f;
    float m_maxX = 0.0f;
    float m_minY = 0.0f;
    float m_maxY = 0.0f;
};

}  // namespace GUI
