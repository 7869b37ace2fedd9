/*
 * Clips children to m_area. renderSelf pushes a 2D viewport of the area moved to its screen
 * position, and renderAfterChildren pops it. m_pushed pairs the two, so a pop happens only after a
 * push this frame. Pointer events outside the area are refused before the widget's handling, and
 * contains also needs the widget's own answer.
 */
#include "gui/ClipArea.h"

#include "bang/Dictionary.h"
#include "framework/InputEvent.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "video/Window.h"

namespace GUI {

ClipArea::ClipArea() = default;

bool ClipArea::contains(const math::Vector2D& screenPoint) const {
    // The area is tested first, in local coordinates; inside it, the widget decides.
    if (!m_area.contains(fromScreen(screenPoint))) return false;
    return Widget::contains(screenPoint);
}

math::Rectangle ClipArea::localBounds() const {
    if (bounds()) return Widget::localBounds();
    return m_area;
}

math::Rectangle ClipArea::screenBounds() const {
    math::Rectangle result = localBounds();
    result.move(toScreen(math::Vector2D(0.0f, 0.0f)));
    return result;
}

void ClipArea::read(const bang::Dictionary& dictionary) {
    static const Symbol AREA(u"area");
    Widget::read(dictionary);
    readRectangle(dictionary, AREA, m_area, u"GUI::ClipArea::read");
}

void ClipArea::renderSelf(video::Canvas&) {
    // Reset on every render, so a frame with no window does not pop a viewport later.
    m_pushed = false;
    video::Window* window = video::Window::instance();
    if (!window) return;
    math::Rectangle onScreen = m_area;
    // Area (10,10,50,50) with the local origin at screen (100,200) becomes (110,210,50,50).
    onScreen.move(toScreen(math::Vector2D(0.0f, 0.0f)));
    window->pushViewport2D(onScreen);
    m_pushed = true;
}

void ClipArea::renderAfterChildren(video::Canvas&) {
    if (!m_pushed) return;
    m_pushed = false;
    if (video::Window* window = video::Window::instance()) window->popViewport2D();
}

bool ClipArea::handleEvent(const framework::Event& event) {
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION:
        case framework::Event::MOUSE_BUTTON_DOWN:
        case framework::Event::MOUSE_BUTTON_UP:
            if (!contains(event.position())) return false;
            break;
        default:
            break;
    }
    // Other kinds of event pass whatever the position.
    return Widget::handleEvent(event);
}

}  // namespace GUI
