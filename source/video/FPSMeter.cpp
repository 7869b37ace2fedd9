/*
 * Draws the frame-rate box. The rate comes from the milliseconds between two drawings. A text line
 * is built afresh on each call and measured to size the box, then the box is filled and the text
 * is drawn over it.
 */
#include "video/FPSMeter.h"

#include <cstdint>
#include <memory>

#include "math/Size.h"
#include "framework/TextServices.h"
#include "misc/Timer.h"
#include "string/XString.h"
#include "video/Canvas.h"
#include "video/RenderState.h"
#include "video/Window.h"

namespace {

// The timer reading of the previous drawing of any meter.
bool g_drawnBefore = false;
std::uint32_t g_previousReading = 0;

}  // namespace

void FPSMeter::render(video::Canvas& canvas) {
    if (!m_visible) return;

    const std::uint32_t now = misc::milliseconds();
    if (!g_drawnBefore) {
        g_previousReading = now;
        g_drawnBefore = true;
    }
    // Unsigned subtraction keeps the difference right across a wrap of the 32-bit reading. For
    // example, 16 ms gives 1000/16 = 62.5, truncated to 62.
    const std::uint32_t elapsed = now - g_previousReading;
    g_previousReading = now;
    const unsigned rate = elapsed != 0 ? static_cast<unsigned>(1000.0f / static_cast<float>(elapsed)) : 0;

    const std::unique_ptr<framework::TextLine> text = framework::textServices().newLine(m_font);
    text->setText(string::fromUInt(rate));
    const float width = text->width() + 10.0f;
    const float height = text->height() + 10.0f;

    math::Vector2D place = m_position;
    if (m_autoPosition) {
        const video::Window* window = video::Window::instance();
        const Size2D size = window ? window->pixelSize() : Size2D();
        // The box spans half its height above and below place.y, so its lower edge lands on the
        // window height: with h = 600 and a 30-pixel box, place.y is 585 and the box covers 570 to
        // 600. With no window the size is zero.
        place.set(static_cast<float>(size.w) - width, static_cast<float>(size.h) - height / 2.0f);
    }
    canvas.fillRectangle(place.x, place.y - height / 2.0f, width, height, m_backgroundColor,
                         video::RenderState::BLEND_NORMAL);
    text->setPosition(math::Vector2D(place.x + 5.0f, place.y));
    text->setAlignment(math::Vector2D(0.0f, 0.5f));
    text->setColor(m_textColor);
    text->render(canvas);
}
