/*
 * Implements two widgets. DropWidget owns at most one Drop from the asset database's drop factory,
 * advancing it in update and drawing it in renderSelf. DragWidget takes its first child as the
 * handle when read. It turns a button press on that handle into a drag, follows it through motion
 * and release events, and clamps every move to the optional limits.
 */
#include "gui/DropAndDragWidgets.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropFactory.h"

namespace GUI {

// ---- drop -----------------------------------------------------------------------------------------------

DropWidget::DropWidget() = default;

// The widget owns the drop; deleting null is harmless when none was made.
DropWidget::~DropWidget() { delete m_drop; }

void DropWidget::update(float seconds) {
    if (m_drop) m_drop->update(seconds);
}

void DropWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol DROP(u"drop");
    Widget::read(dictionary);
    Symbol name;
    // Without a "drop" symbol the current drop stays as it is.
    if (!bang::lookup(dictionary, DROP, bang::TYPE_SYMBOL, name, u"GUI::DropWidget::read")) return;
    // The old drop goes before the new one is made, so a missing database leaves the widget with
    // no drop rather than the old one.
    delete m_drop;
    m_drop = nullptr;
    if (KorveldDatabase* assets = db()) m_drop = assets->dropFactory()->createDrop(name, math::Vector2D(0.0f, 0.0f), u"GUI::DropWidget");
}

void DropWidget::renderSelf(video::Canvas& canvas) {
    if (m_drop) m_drop->render(canvas);
}

// ---- drag -----------------------------------------------------------------------------------------------

DragWidget::DragWidget() = default;

void DragWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol MIN_X(u"minX");
    static const Symbol MAX_X(u"maxX");
    static const Symbol MIN_Y(u"minY");
    static const Symbol MAX_Y(u"maxY");
    constexpr const char16_t* reader = u"GUI::DragWidget::read";
    Widget::read(dictionary);
    // This runs after Widget::read so the children built from the dictionary already exist; the
    // handle is child 0, or null when there are none.
    m_handle = childCount() > 0 ? child(0) : nullptr;
    // Each flag records whether its key was found, so a read without the key lifts that limit.
    m_hasMinX = bang::lookup(dictionary, MIN_X, bang::TYPE_NUM, m_minX, reader);
    m_hasMaxX = bang::lookup(dictionary, MAX_X, bang::TYPE_NUM, m_maxX, reader);
    m_hasMinY = bang::lookup(dictionary, MIN_Y, bang::TYPE_NUM, m_minY, reader);
    m_hasMaxY = bang::lookup(dictionary, MAX_Y, bang::TYPE_NUM, m_maxY, reader);
}

void DragWidget::childRemoved(Widget* removed) {
    if (removed == m_handle) {
        m_handle = nullptr;
        m_dragging = false;
    }
    Widget::childRemoved(removed);
}

void DragWidget::moveTo(const math::Vector2D& point) {
    float x = point.x;
    float y = point.y;
    // The minimum is applied before the maximum. With minX 10 and maxX 5, x 20 becomes 20 and then
    // 5, so the maximum wins when the limits cross.
    if (m_hasMinX) x = std::max(x, m_minX);
    if (m_hasMaxX) x = std::min(x, m_maxX);
    if (m_hasMinY) y = std::max(y, m_minY);
    if (m_hasMaxY) y = std::min(y, m_maxY);
    setPosition(math::Vector2D(x, y));
}

bool DragWidget::handleEvent(const framework::Event& event) {
    if (!m_handle) return false;
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION:
            if (!m_dragging) break;
            moveTo(event.position() + m_grabOffset);
            return true;
        case framework::Event::MOUSE_BUTTON_DOWN:
            if (!m_handle->contains(event.position())) break;
            // The offset keeps the grabbed point under the cursor. A widget at (100, 50) pressed
            // at (110, 60) gets (-10, -10); a move to (130, 60) then places it at (120, 50).
            m_grabOffset = position() - event.position();
            m_dragging = true;
            return true;
        case framework::Event::MOUSE_BUTTON_UP:
            if (!m_dragging) break;
            moveTo(event.position() + m_grabOffset);
            m_dragging = false;
            return true;
        default:
            break;
    }
    // Events the drag did not take, including presses off the handle, go to the handle alone.
    return m_handle->handleEvent(event);
}

}  // namespace GUI
