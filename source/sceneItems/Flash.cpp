/*
 * Implements the full-window tint: start resets the clock and both colours, update only adds frame
 * time, and render asks currentColor for the blend each frame and fills the window with it.
 */
#include "sceneItems/Flash.h"

#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

void Flash::start(float duration, const Color& startColor, const Color& endColor) {
    m_elapsed = 0.0f;
    m_duration = duration;
    m_startColor = startColor;
    m_endColor = endColor;
}

void Flash::update(float step) { m_elapsed += step; }

Color Flash::currentColor() const {
    // Guards the division below; a flash that was never started keeps duration 0 and so stays at
    // its start colour.
    if (m_duration == 0.0f) return m_startColor;
    const float f = m_elapsed / m_duration;
    Color change = m_endColor;
    change -= m_startColor;
    change *= f;
    Color color = m_startColor;
    color += change;
    return color;
}

void Flash::render(Canvas& canvas) {
    if (m_duration == 0.0f) return;
    const Color color = currentColor();
    // Zero and negative alphas both draw nothing, so a fade past alpha 0 costs no fill.
    if (!(color.m_a > 0.0f)) return;
    const Window* window = Window::instance();
    if (!window) return;
    const math::Vector2D size = window->size();
    canvas.fillRectangle(0.0f, 0.0f, size.x, size.y, color);
}

}  // namespace video
