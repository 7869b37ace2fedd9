#pragma once
// GUI::ViewportWidget: lets a page draw part of its content into a rectangle
// of the window that moves from a start rectangle to an end rectangle while
// the page opens, the content fading in. The widgets come in pairs inside one
// page: one with "push" true opens the rectangle (a viewport of the window,
// keeping the 2D projection, and a colour on the canvas's colour stack) and
// fills it with the current game engine's clear colour; the widgets drawn
// after it are drawn into the rectangle; a later one with "push" false closes
// it. While the page exits neither does anything, so the pair stays balanced.
//
// Once the page is active the rectangle moves linearly to the end rectangle
// over "duration" seconds and the content's alpha rises to 1 over the first
// half of that time; while entering (and with no duration) the alpha is 0.
// An opening widget whose page has no closing one: its rectangle and colour
// are taken back at the end of the page's drawing, with one warning.
//
// Dictionary form: the widget's keys, then "viewportStart" and "viewportEnd"
// (arrays x, y, width, height in window pixels), "duration" (seconds) and
// "push" (symbol; true unless `false`).

#include "gui/Widget.h"
#include "math/Rectangle.h"

namespace GUI {

class ViewportWidget : public Widget {
public:
    ViewportWidget();
    ~ViewportWidget() override;

    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    void renderOverlay(video::Canvas& canvas) override;

    const math::Rectangle& viewportStart() const { return m_viewportStart; }
    const math::Rectangle& viewportEnd() const { return m_viewportEnd; }
    float duration() const { return m_duration; }
    bool pushes() const { return m_push; }

private:
    math::Rectangle m_viewportStart;
    math::Rectangle m_viewportEnd;
    float m_duration = 0.0f;
    bool m_push = true;
    // Where the stacks stood before this frame's opening; -1 when not open.
    int m_viewportDepth = -1;
    int m_colorDepth = -1;
    bool m_warnedUnclosed = false;
};

}  // namespace GUI
