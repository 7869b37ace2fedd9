/*
 * Opens and closes a moving, fading window viewport for part of a page's content. A widget with
 * push set records how deep the viewport and colour stacks stand, pushes a rectangle interpolated
 * between start and end plus a faded colour, and clears that rectangle; a partner without push
 * pops both. renderOverlay runs after the page has drawn, pops anything still above the recorded
 * depths and then forgets them, so every frame starts with nothing open.
 */
#include "gui/game/ViewportWidget.h"

#include <algorithm>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/GameEngine.h"
#include "misc/Log.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace GUI {

namespace {

constexpr const char16_t* VIEWPORT_READER = u"GUI::ViewportWidget::read";

// x, y, width, height from an array of four numbers; false (one log line) for
// anything else.
bool readViewportRectangle(const bang::Dictionary& dictionary, Symbol key, math::Rectangle& out) {
    bang::Array values;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, values, VIEWPORT_READER)) return false;
    // Elements after the fourth are ignored; on any failure `out` is left as it was, so a bad key
    // keeps the earlier rectangle.
    if (values.size() < 4) {
        logReportf(u"%s: key '%s' needs four numbers", VIEWPORT_READER, key.text());
        return false;
    }
    float v[4];
    for (unsigned i = 0; i < 4; ++i) {
        if (values.get(i).type() != bang::TYPE_NUM) {
            logReportf(u"%s: key '%s' needs four numbers", VIEWPORT_READER, key.text());
            return false;
        }
        v[i] = values.get(i).number();
    }
    out = math::Rectangle(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace

ViewportWidget::ViewportWidget() = default;
ViewportWidget::~ViewportWidget() = default;

void ViewportWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol VIEWPORT_START(u"viewportStart");
    static const Symbol VIEWPORT_END(u"viewportEnd");
    static const Symbol DURATION(u"duration");
    static const Symbol PUSH(u"push");
    Widget::read(dictionary);
    readViewportRectangle(dictionary, VIEWPORT_START, m_viewportStart);
    readViewportRectangle(dictionary, VIEWPORT_END, m_viewportEnd);
    bang::lookup(dictionary, DURATION, bang::TYPE_NUM, m_duration, VIEWPORT_READER);
    bang::lookup(dictionary, PUSH, bang::TYPE_SYMBOL, m_push, VIEWPORT_READER);
}

void ViewportWidget::renderSelf(video::Canvas& canvas) {
    const int state = pageState();
    // Doing nothing on both halves of the pair while the page exits keeps the pushes and pops
    // matched.
    if (state == PAGE_EXIT) return;
    video::Window* window = video::Window::instance();
    if (!m_push) {
        if (window) window->popViewport();
        canvas.popColor();
        return;
    }
    const bool active = state == PAGE_ACTIVE;
    const float time = pageTime();
    // t places the rectangle between start and end: with no duration an active page goes straight
    // to the end rectangle, and an entering page stays at the start one. Example: duration 2 and
    // time 0.5 give t 0.25, so an x going from 0 to 100 is drawn at 25.
    float t = 1.0f;
    if (m_duration > 0.0f) t = std::clamp(time / m_duration, 0.0f, 1.0f);
    if (!active) t = 0.0f;
    const math::Rectangle rectangle(m_viewportStart.m_x + (m_viewportEnd.m_x - m_viewportStart.m_x) * t,
                                    m_viewportStart.m_y + (m_viewportEnd.m_y - m_viewportStart.m_y) * t,
                                    m_viewportStart.m_w + (m_viewportEnd.m_w - m_viewportStart.m_w) * t,
                                    m_viewportStart.m_h + (m_viewportEnd.m_h - m_viewportStart.m_h) * t);
    // The depths are taken before pushing so that renderOverlay can pop back to exactly this
    // point; without a window the viewport depth is -1 and only the colour is tracked.
    m_viewportDepth = window ? static_cast<int>(window->viewportCount()) : -1;
    m_colorDepth = static_cast<int>(canvas.colorStackSize());
    if (window) window->pushViewport(rectangle);
    // Alpha reaches 1 at half the duration: duration 2 and time 0.5 give 0.5, and time 1 or later
    // gives 1.
    const float alpha = active && m_duration > 0.0f ? std::min(time / (m_duration * 0.5f), 1.0f) : 0.0f;
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    framework::GameEngine* engine = framework::currentGameEngine();
    const Color clear = engine ? engine->clearColor() : Color(0.0f, 0.0f, 0.0f, 1.0f);
    const math::Vector2D size = window ? window->size() : math::Vector2D(0.0f, 0.0f);
    canvas.fillRectangle(0.0f, 0.0f, size.x, size.y, clear);
}

void ViewportWidget::renderOverlay(video::Canvas& canvas) {
    Widget::renderOverlay(canvas);
    // The page's drawing is over: whatever this widget opened and no partner
    // closed is taken back here.
    if (m_colorDepth < 0) return;
    video::Window* window = video::Window::instance();
    const bool viewportLeft = window && m_viewportDepth >= 0 && static_cast<int>(window->viewportCount()) > m_viewportDepth;
    const bool colorLeft = static_cast<int>(canvas.colorStackSize()) > m_colorDepth;
    // The warning is logged once for the widget's lifetime, although the cleanup runs every frame.
    if ((viewportLeft || colorLeft) && !m_warnedUnclosed) {
        logReportf(u"GUI::ViewportWidget: '%s' opens a viewport that nothing in its page closes",
                   name().text() ? name().text() : u"");
        m_warnedUnclosed = true;
    }
    while (window && m_viewportDepth >= 0 && static_cast<int>(window->viewportCount()) > m_viewportDepth)
        window->popViewport();
    while (static_cast<int>(canvas.colorStackSize()) > m_colorDepth) canvas.popColor();
    // Resetting to -1 makes frames in which the page exits, or nothing opens, skip the cleanup.
    m_viewportDepth = -1;
    m_colorDepth = -1;
}

}  // namespace GUI
