/*
 * Keeps the process-wide window pointer and implements the viewport stack and clip rectangle that
 * every platform window shares. Each push, pop and clip change first flushes the canvas's pending
 * batch, so drawing queued under the old viewport or clip is sent before the state changes. A push
 * clips the rectangle to m_size, sets up the 2D view if asked, stores the rectangle and then calls
 * the subclass's applyViewport, which reads the top of the stack. The 2D view helpers act through
 * the canvas singleton and do nothing when there is none.
 */
#include "video/Window.h"

#include <algorithm>
#include <cmath>

#include "video/Canvas.h"

namespace video {

namespace {

Window* s_window = nullptr;

// The span [start, start + length] cut to [0, limit].
void clipSpan(float& start, float& length, float limit) {
    // Example with limit 10: start -5, length 20 gives start 0 and length 15, then the end check
    // cuts length to 10; start 12, length 3 gives start 10 and length 0.
    if (start < 0.0f) {
        length += start;
        start = 0.0f;
    }
    if (start > limit) {
        start = limit;
        length = 0.0f;
    }
    if (start + length > limit) length = limit - start;
    if (length < 0.0f) length = 0.0f;
}

}  // namespace

Window* Window::instance() { return s_window; }

void Window::setInstance(Window* window) { s_window = window; }

void Window::destroyInstance() {
    Window* window = s_window;
    // The pointer is cleared before the delete, so the destructor's own check finds it already
    // null.
    s_window = nullptr;
    delete window;
}

Window::~Window() {
    m_viewports.deallocate();
    // Only the registered window clears the pointer; destroying any other window leaves it in
    // place.
    if (s_window == this) s_window = nullptr;
}

void Window::flushCanvas() {
    if (Canvas* canvas = Canvas::instance()) canvas->flushBatch();
}

math::Rectangle Window::viewport() const {
    if (m_viewports.isEmpty()) return math::Rectangle();
    return m_viewports.back();
}

void Window::push(const math::Rectangle& rectangle, bool view2D) {
    math::Rectangle clipped = rectangle;
    clipSpan(clipped.m_x, clipped.m_w, static_cast<float>(m_size.w));
    clipSpan(clipped.m_y, clipped.m_h, static_cast<float>(m_size.h));
    // The 2D view is built from the clipped rectangle, before it becomes the current viewport.
    if (view2D) setup2DView(clipped);
    m_viewports.put(clipped);
    // applyViewport runs after put because it gives the device the top of the stack.
    applyViewport();
}

void Window::pushViewport(const math::Rectangle& rectangle) {
    flushCanvas();
    push(rectangle, false);
}

void Window::pushViewport2D(const math::Rectangle& rectangle) {
    flushCanvas();
    push(rectangle, true);
}

void Window::popViewport() {
    flushCanvas();
    // Popping an empty stack does nothing beyond the flush.
    if (m_viewports.isEmpty()) return;
    m_viewports.pop();
    if (!m_viewports.isEmpty()) applyViewport();
}

void Window::popViewport2D() {
    flushCanvas();
    if (m_viewports.isEmpty()) return;
    m_viewports.pop();
    if (m_viewports.isEmpty()) return;
    // Both calls read the new top of the stack, so the pop must come first.
    applyViewport();
    restore2DView();
}

void Window::setClip(const math::Rectangle& rectangle) {
    flushCanvas();
    const float width = static_cast<float>(m_size.w);
    const float height = static_cast<float>(m_size.h);
    // Edges are rounded before clamping; each far edge is clamped to at least its near edge, so
    // the size is never negative. Example in an 800-wide window: x -3.4, w 10 gives left 0, right
    // round(6.6) = 7, width 7.
    const float left = std::clamp(std::round(rectangle.m_x), 0.0f, width);
    const float right = std::clamp(std::round(rectangle.m_x + rectangle.m_w), left, width);
    const float bottom = std::clamp(std::round(rectangle.m_y), 0.0f, height);
    const float top = std::clamp(std::round(rectangle.m_y + rectangle.m_h), bottom, height);
    m_clip = math::Rectangle(left, bottom, right - left, top - bottom);
    m_clipping = true;
    applyClip();
}

void Window::clearClip() {
    flushCanvas();
    m_clipping = false;
    applyClip();
}

void Window::setup2DView(const math::Rectangle& rectangle) {
    Canvas* canvas = Canvas::instance();
    if (!canvas) return;
    // An empty rectangle leaves the projection as it was, but the view is still translated.
    if (rectangle.m_w > 0.0f && rectangle.m_h > 0.0f)
        canvas->setupProjection2D(static_cast<std::int32_t>(rectangle.m_w), static_cast<std::int32_t>(rectangle.m_h));
    canvas->translateView(-rectangle.m_x, -rectangle.m_y, 0.0f);
}

void Window::restore2DView() {
    Canvas* canvas = Canvas::instance();
    if (!canvas || m_viewports.isEmpty()) return;
    const math::Rectangle& current = m_viewports.back();
    if (current.m_w > 0.0f && current.m_h > 0.0f)
        canvas->setupProjection2D(static_cast<std::int32_t>(current.m_w), static_cast<std::int32_t>(current.m_h));
}

}  // namespace video
