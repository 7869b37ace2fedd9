#include "gui/ClipArea.h"

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "video/Window.h"

namespace GUI {

ClipArea::ClipArea() = default;

bool ClipArea::contains(const math::Vector2D& screenPoint) const {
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
    constexpr const char16_t* reader = u"GUI::ClipArea::read";
    bang::Array numbers;
    if (!bang::lookup(dictionary, AREA, bang::TYPE_ARRAY, numbers, reader)) return;
    float values[4] = {};
    bool whole = numbers.size() >= 4;
    for (unsigned i = 0; whole && i < 4; ++i) whole = bang::tokenToFloat(numbers.get(i), values[i], reader);
    if (!whole) {
        logReport(u"GUI::ClipArea::read: 'area' needs four numbers; kept the old area");
        return;
    }
    m_area = math::Rectangle(values[0], values[1], values[2], values[3]);
}

void ClipArea::renderSelf(video::Canvas&) {
    m_pushed = false;
    video::Window* window = video::Window::instance();
    if (!window) return;
    math::Rectangle onScreen = m_area;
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
    return Widget::handleEvent(event);
}

}  // namespace GUI
