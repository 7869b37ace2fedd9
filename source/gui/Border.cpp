/*
 * Implements the frame widget. Hit testing and bounds use the widget's bounds shape when one is
 * set; otherwise they come from frameRectangles of the current size, width and placement flags, so
 * the hit band follows the drawn frame. read fills the fields after the widget's own keys, and
 * renderSelf passes all of them to drawFrame. handleEvent gives events to dragPageBy only when the
 * border is draggable and accepting events, and keeps the drag state in m_dragging between calls.
 */
#include "gui/Border.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/PageDrag.h"
#include "math/Bounds2D.h"

namespace GUI {

namespace {

// Context name passed to every lookup in read.
constexpr const char16_t* BORDER_READER = u"GUI::Border::read";

}  // namespace

Border::Border() = default;

bool Border::contains(const math::Vector2D& screenPoint) const {
    if (bounds()) return Widget::contains(screenPoint);
    // The frame rectangles are in local coordinates, so the screen point is converted first.
    const math::Vector2D local = fromScreen(screenPoint);
    const FrameRectangles frame = rectangles();
    // The inner rectangle is the frame's hole. With outer (0,0,10,10) and inner (1,1,8,8), the
    // point (0.5,5) hits and (5,5) misses.
    return frame.outer.contains(local) && !frame.inner.contains(local);
}

math::Rectangle Border::localBounds() const {
    if (bounds()) return Widget::localBounds();
    return rectangles().outer;
}

void Border::read(const bang::Dictionary& dictionary) {
    static const Symbol SIZE(u"size");
    static const Symbol COLOR_LIGHT(u"colorLight");
    static const Symbol COLOR_MEDIUM(u"colorMedium");
    static const Symbol COLOR_DARK(u"colorDark");
    static const Symbol WIDTH(u"width");
    static const Symbol CENTERED(u"centered");
    static const Symbol OUTSIDE(u"outside");
    static const Symbol BEVEL(u"bevel");
    static const Symbol DRAGGABLE(u"draggable");

    // The widget's keys are read first, then the border's own keys.
    Widget::read(dictionary);
    bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, BORDER_READER);
    bang::lookup(dictionary, COLOR_LIGHT, bang::TYPE_ARRAY, m_colorLight, BORDER_READER);
    bang::lookup(dictionary, COLOR_MEDIUM, bang::TYPE_ARRAY, m_colorMedium, BORDER_READER);
    bang::lookup(dictionary, COLOR_DARK, bang::TYPE_ARRAY, m_colorDark, BORDER_READER);
    bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, m_width, BORDER_READER);
    bang::lookup(dictionary, CENTERED, bang::TYPE_SYMBOL, m_centered, BORDER_READER);
    bang::lookup(dictionary, OUTSIDE, bang::TYPE_SYMBOL, m_outside, BORDER_READER);
    bang::lookup(dictionary, BEVEL, bang::TYPE_SYMBOL, m_bevel, BORDER_READER);
    bang::lookup(dictionary, DRAGGABLE, bang::TYPE_SYMBOL, m_draggable, BORDER_READER);
}

void Border::renderSelf(video::Canvas& canvas) {
    drawFrame(canvas, m_size, m_colorLight, m_colorMedium, m_colorDark, m_width, m_centered, m_outside, m_bevel);
}

bool Border::handleEvent(const framework::Event& event) {
    // Returns false without consuming the event. Widget::handleEvent is never called here, so
    // children get no events through this border.
    if (!m_draggable || !acceptsEvents()) return false;
    // dragPageBy gets the border, its drag flag and the event; its result is returned as whether
    // the event was used.
    return dragPageBy(*this, m_dragging, event);
}

}  // namespace GUI
