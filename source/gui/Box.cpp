/*
 * Fills a rectangle and can swallow pointer events. boxRectangle gives both the fill area and the
 * default bounds. read sets size, placement, blend style, and either a flat colour or four
 * gradient corners. Because "color" is read before "gradient", a dictionary with both ends with
 * the gradient on when all four of its colours parse. handleEvent always runs the widget's
 * handling first, then tracks a press in m_pressed: a taken button-down sets it and the next
 * button-up clears it.
 */
#include "gui/Box.h"

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

namespace GUI {

namespace {

constexpr const char16_t* BOX_READER = u"GUI::Box::read";

}  // namespace

Box::Box() {
    // Every corner starts as opaque white, the same as m_color.
    for (Color& corner : m_gradient) corner = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

math::Rectangle Box::boxRectangle() const {
    // Size (40, 20) centred gives (-20, -10, 40, 20); not centred it gives (0, 0, 40, 20).
    if (m_centered) return math::Rectangle(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y);
    return math::Rectangle(0.0f, 0.0f, m_size.x, m_size.y);
}

math::Rectangle Box::localBounds() const {
    if (bounds()) return Widget::localBounds();
    return boxRectangle();
}

void Box::setGradient(const Color& first, const Color& second, const Color& third, const Color& fourth) {
    m_gradient[0] = first;
    m_gradient[1] = second;
    m_gradient[2] = third;
    m_gradient[3] = fourth;
    // Any call turns the gradient on. It stays on until read meets a "color" key.
    m_gradientOn = true;
}

void Box::read(const bang::Dictionary& dictionary) {
    static const Symbol SIZE(u"size");
    static const Symbol CENTERED(u"centered");
    static const Symbol CONSUME_EVENTS(u"consumeEvents");
    static const Symbol BLEND(u"blend");
    static const Symbol COLOR(u"color");
    static const Symbol GRADIENT(u"gradient");

    Widget::read(dictionary);
    bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, BOX_READER);
    bang::lookup(dictionary, CENTERED, bang::TYPE_SYMBOL, m_centered, BOX_READER);
    bang::lookup(dictionary, CONSUME_EVENTS, bang::TYPE_SYMBOL, m_consumeEvents, BOX_READER);
    // The blend name goes into a temporary, so m_blendStyle keeps its value when the key is
    // absent.
    Symbol blend;
    if (bang::lookup(dictionary, BLEND, bang::TYPE_SYMBOL, blend, BOX_READER))
        m_blendStyle = video::RenderState::blendStyleFromName(blend);
    if (bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, BOX_READER)) m_gradientOn = false;
    bang::Array corners;
    if (bang::lookup(dictionary, GRADIENT, bang::TYPE_ARRAY, corners, BOX_READER)) {
        Color read[4];
        // whole stays true only if there are at least four entries and each of the first four
        // converts; the loop stops at the first failure. Entries past four are ignored, and three
        // entries fail before the loop even starts.
        bool whole = corners.size() >= 4;
        for (unsigned i = 0; whole && i < 4; ++i) whole = bang::tokenToColor(corners.get(i), read[i], BOX_READER);
        if (whole)
            setGradient(read[0], read[1], read[2], read[3]);
        else
            logReport(u"GUI::Box::read: 'gradient' needs four colours; kept the old ones");
    }
}

// Blended normally, a fill of alpha 0 leaves every pixel as it was: such a
// box (an invisible area that swallows events) draws nothing.
bool Box::fillsNothing() const {
    // Only the normal blend style is judged; a box with any other style is always drawn.
    if (m_blendStyle != video::RenderState::BLEND_NORMAL) return false;
    if (!m_gradientOn) return m_color.m_a == 0.0f;
    // With the gradient on, one corner with nonzero alpha is enough to draw.
    for (const Color& corner : m_gradient)
        if (corner.m_a != 0.0f) return false;
    return true;
}

void Box::renderSelf(video::Canvas& canvas) {
    if (fillsNothing()) return;
    const math::Rectangle r = boxRectangle();
    if (m_gradientOn)
        canvas.fillRectangleGradient(r, m_gradient[0], m_gradient[1], m_gradient[2], m_gradient[3], m_blendStyle);
    else
        canvas.fillRectangle(r, m_color, m_blendStyle);
}

bool Box::handleEvent(const framework::Event& event) {
    // A box that takes no events (hidden, or its page leaving) swallows nothing.
    if (!acceptsEvents()) return false;
    // The widget's handling runs on every event, even ones the box then swallows. Its answer is
    // kept for the cases the box does not decide.
    const bool answer = Widget::handleEvent(event);
    const std::int32_t kind = event.kind();
    if (kind == framework::Event::MOUSE_BUTTON_UP) {
        // This runs whether or not the box consumes events. The press flag is cleared on every
        // release. The release is taken if the press started here or the release falls on the box.
        const bool taken = m_pressed || contains(event.position());
        m_pressed = false;
        if (taken) return true;
    }
    // A non-consuming box reports the widget's answer for every other event.
    if (!m_consumeEvents) return answer;
    switch (kind) {
        case framework::Event::MOUSE_BUTTON_DOWN:
            // A press outside leaves m_pressed false.
            if (!contains(event.position())) return answer;
            m_pressed = true;
            return true;
        case framework::Event::KEY_DOWN:
        case framework::Event::KEY_UP:
            // Key events return false from a consuming box, even when the widget's handling took
            // them.
            return false;
        default:
            // Other events are swallowed while a press is held or when they fall on the box. So
            // motion keeps being swallowed after a press here drags off the box.
            return m_pressed || contains(event.position());
    }
}

}  // namespace GUI
