/*
 * Scrolls a contents widget inside a fixed-size window by moving the contents' position, and keeps
 * the scroll as fractions in m_percent. setScroll turns the fractions into a position from the
 * contents' extent and the viewport. updateBars decides which bars show and applies the alignment
 * of axes that fit, layoutBars places the bars for that decision, and syncBars copies the
 * fractions into the bars. The bars call back through the slider listener methods, and scroll
 * listeners hear of a scroll only when setScroll is asked to notify.
 */
#include "gui/ScrolledWindow.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/LookupTruth.h"
#include "framework/InputEvent.h"
#include "gui/Slider.h"
#include "gui/WidgetTable.h"
#include "math/Bounds2D.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace GUI {

namespace {

constexpr const char16_t* SCROLLED_WINDOW_READER = u"GUI::ScrolledWindow::read";

// The index in NAMES equals the Alignment value, so 'bottom gives 3, ALIGN_BOTTOM; any unlisted
// symbol falls back to center.
std::int32_t scrollAlignmentFromName(Symbol name) {
    static const Symbol NAMES[] = {Symbol(u"left"),   Symbol(u"right"),  Symbol(u"top"),
                                   Symbol(u"bottom"), Symbol(u"center"), Symbol(u"none")};
    for (std::int32_t i = 0; i < 6; ++i)
        if (NAMES[i] == name) return i;
    return ScrolledWindow::ALIGN_CENTER;
}

}  // namespace

ScrolledWindow::ScrolledWindow(Slider* horizontalBar, Slider* verticalBar)
    : m_horizontalBar(horizontalBar), m_verticalBar(verticalBar), m_contents(new Widget()) {
    addChild(m_contents);
    addChild(m_horizontalBar);
    addChild(m_verticalBar);
    // The bars report moves and page steps back to this window.
    m_horizontalBar->setListener(this);
    m_verticalBar->setListener(this);
    m_horizontalBar->setOrientation(Slider::HORIZONTAL);
    m_verticalBar->setOrientation(Slider::VERTICAL);
}

// Only the listener storage is released; the listeners themselves are not owned.
ScrolledWindow::~ScrolledWindow() { m_scrollListeners.deallocate(); }

// ---- geometry --------------------------------------------------------------------------------------

math::Rectangle ScrolledWindow::contentExtent() const {
    // Shifting the screen bounds by the contents' own screen origin gives the extent around that
    // origin, independent of the current scroll: an origin on screen at (100, 50) with bounds from
    // x 100 to 300 gives x 0 to 200.
    math::Rectangle extent = m_contents->screenBounds();
    const math::Vector2D origin = m_contents->toScreen(math::Vector2D(0.0f, 0.0f));
    extent.move(math::Vector2D(-origin.x, -origin.y));
    return extent;
}

float ScrolledWindow::viewWidth() const { return m_size.x - (m_verticalBar->isVisible() ? BAR_SIZE : 0.0f); }
float ScrolledWindow::viewHeight() const { return m_size.y - (m_horizontalBar->isVisible() ? BAR_SIZE : 0.0f); }

void ScrolledWindow::contentArea(math::Vector2D& min, math::Vector2D& max) const {
    // The origin is the window's centre and y grows upward, so the horizontal bar raises min.y.
    // For size 200 by 100 with both bars: min (-100, -30), max (80, 50).
    min = math::Vector2D(-m_size.x * 0.5f, -m_size.y * 0.5f);
    max = math::Vector2D(m_size.x * 0.5f, m_size.y * 0.5f);
    if (m_verticalBar->isVisible()) max.x -= BAR_SIZE;
    if (m_horizontalBar->isVisible()) min.y += BAR_SIZE;
}

math::Vector2D ScrolledWindow::scrollRange() const {
    const math::Rectangle b = contentExtent();
    return math::Vector2D(std::max(b.m_w - viewWidth(), 0.0f), std::max(b.m_h - viewHeight(), 0.0f));
}

float ScrolledWindow::visibleFractionX() const {
    const float width = contentExtent().m_w;
    const float view = viewWidth();
    // Empty contents or a view swallowed by a bar give 0 instead of dividing by zero or going
    // negative.
    if (width == 0.0f || view <= 0.0f) return 0.0f;
    return std::clamp(view / width, 0.0f, 1.0f);
}

float ScrolledWindow::visibleFractionY() const {
    const float height = contentExtent().m_h;
    const float view = viewHeight();
    if (height == 0.0f || view <= 0.0f) return 0.0f;
    return std::clamp(view / height, 0.0f, 1.0f);
}

math::Rectangle ScrolledWindow::localBounds() const {
    if (const math::Bounds2D* shape = bounds()) return shape->boundingRectangle();
    return math::Rectangle(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y);
}

// ---- scrolling -----------------------------------------------------------------------------------------

void ScrolledWindow::setScroll(const math::Vector2D& percent, bool updateBars, bool notify) {
    m_percent = math::Vector2D(std::clamp(percent.x, 0.0f, 1.0f), std::clamp(percent.y, 0.0f, 1.0f));
    math::Vector2D min, max;
    contentArea(min, max);
    const math::Rectangle b = contentExtent();
    const float extraW = b.m_w - (max.x - min.x);
    const float extraH = b.m_h - (max.y - min.y);
    // Worked x case: an extent from x 0 to 400 and a viewport from x -100 to 80 give extraW 220.
    // px 0 puts the contents at -100, with their left edge on min.x; px 1 puts them at -320, with
    // their right edge on 80. Narrower contents make extraW negative, so 0, 0.5 and 1 left-align,
    // centre and right-align them. Along y the sign flips because py 0 puts the contents' top on
    // max.y.
    m_contents->setPosition(
        math::Vector2D(min.x - b.m_x - extraW * m_percent.x, max.y - (b.m_y + b.m_h) + extraH * m_percent.y));
    if (updateBars) syncBars();
    if (notify)
        for (ScrollListener* listener : m_scrollListeners) listener->scrolled(this);
}

void ScrolledWindow::updateBars() {
    const math::Rectangle b = contentExtent();
    // A first guess against the full size, before either bar takes room.
    bool needH = b.m_w > 0.0f && b.m_w > m_size.x && m_enableSliderH;
    bool needV = b.m_h > 0.0f && b.m_h > m_size.y && m_enableSliderV;
    // A shown bar narrows the other axis by BAR_SIZE, which can make the other bar needed: size
    // 200 by 200 with contents 190 by 300 needs the vertical bar, and 200 < 190 + 20 then adds the
    // horizontal one.
    if (needV && m_enableSliderH && m_size.x < b.m_w + BAR_SIZE) needH = true;
    if (needH && m_enableSliderV && m_size.y < b.m_h + BAR_SIZE) needV = true;
    const float viewW = m_size.x - (needV ? BAR_SIZE : 0.0f);
    const float viewH = m_size.y - (needH ? BAR_SIZE : 0.0f);

    if (needH) {
        // The setScroll calls inside this method neither touch the bars nor notify listeners, so
        // nothing reacts to a half-finished bar update.
        if (!m_horizontalBar->isVisible()) setScroll(math::Vector2D(0.0f, m_percent.y), false, false);
        m_horizontalBar->setVisible(true);
        m_horizontalBar->setPercentVisible(viewW / b.m_w);
    } else {
        m_horizontalBar->setVisible(false);
        // Indexed by Alignment; -1 marks a value that leaves the fraction alone, so vertical
        // alignments and none do nothing on this axis. The range check keeps an out-of-range
        // m_alignH from indexing past the table.
        const float aligned[] = {0.0f, 1.0f, -1.0f, -1.0f, 0.5f, -1.0f};
        if (m_alignH >= 0 && m_alignH <= ALIGN_NONE && aligned[m_alignH] >= 0.0f) {
            m_percent.x = aligned[m_alignH];
            setScroll(m_percent, false, false);
        }
    }
    if (needV) {
        if (!m_verticalBar->isVisible()) setScroll(math::Vector2D(m_percent.x, 0.0f), false, false);
        m_verticalBar->setVisible(true);
        m_verticalBar->setPercentVisible(viewH / b.m_h);
    } else {
        m_verticalBar->setVisible(false);
        const float aligned[] = {-1.0f, -1.0f, 0.0f, 1.0f, 0.5f, -1.0f};
        if (m_alignV >= 0 && m_alignV <= ALIGN_NONE && aligned[m_alignV] >= 0.0f) {
            m_percent.y = aligned[m_alignV];
            setScroll(m_percent, false, false);
        }
    }
}

void ScrolledWindow::layoutBars() {
    const float w = m_size.x;
    const float h = m_size.y;
    const float half = BAR_SIZE * 0.5f;
    // With both bars shown, each is moved half a bar away from the corner and given half a bar
    // less extent, leaving the corner square free: for size 200 by 100 the vertical bar sits at
    // (90, 10) with extent 40.
    if (m_horizontalBar->isVisible()) {
        m_verticalBar->setPosition(math::Vector2D(w * 0.5f - half, half));
        m_verticalBar->setExtent(h * 0.5f - half);
    } else {
        m_verticalBar->setPosition(math::Vector2D(w * 0.5f - half, 0.0f));
        m_verticalBar->setExtent(h * 0.5f);
    }
    if (m_verticalBar->isVisible()) {
        m_horizontalBar->setPosition(math::Vector2D(-half, -h * 0.5f + half));
        m_horizontalBar->setExtent(w * 0.5f - half);
    } else {
        m_horizontalBar->setPosition(math::Vector2D(0.0f, -h * 0.5f + half));
        m_horizontalBar->setExtent(w * 0.5f);
    }
}

void ScrolledWindow::syncBars() {
    m_horizontalBar->setPercent(m_percent.x);
    m_verticalBar->setPercent(m_percent.y);
}

void ScrolledWindow::update(float seconds) {
    Widget::update(seconds);
    // Runs every frame, so the bars follow contents that change size between layouts.
    updateBars();
    layoutBars();
}

Widget* ScrolledWindow::layoutChanged() {
    updateBars();
    layoutBars();
    // Unlike update, this re-places the contents for the current fractions and notifies listeners.
    setScroll(m_percent, true, true);
    return Widget::layoutChanged();
}

void ScrolledWindow::ensureVisible(const math::Rectangle& screenRectangle, bool horizontally, bool vertically) {
    if (!horizontally && !vertically) return;
    math::Rectangle view(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y);
    if (m_horizontalBar->isVisible()) {
        view.m_y += BAR_SIZE;
        view.m_h -= BAR_SIZE;
    }
    if (m_verticalBar->isVisible()) view.m_w -= BAR_SIZE;
    // A window no larger than its bars has no view to scroll into.
    if (view.m_w <= 0.0f || view.m_h <= 0.0f) return;
    view.move(toScreen(math::Vector2D(0.0f, 0.0f)));

    math::Rectangle r = screenRectangle;
    // An oversized rectangle keeps its left part. For height, y is raised by the excess so the top
    // part is kept: y 0 with height 300 in a 100-high view becomes y 200, height 100.
    if (r.m_w > view.m_w) r.m_w = view.m_w;
    if (r.m_h > view.m_h) {
        r.m_y += r.m_h - view.m_h;
        r.m_h = view.m_h;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    if (view.m_x > r.m_x) dx = r.m_x - view.m_x;
    if (view.m_x + view.m_w < r.m_x + r.m_w) dx = (r.m_x + r.m_w) - (view.m_x + view.m_w);
    // The y shifts have the opposite sign to x because py grows downward while screen y grows
    // upward.
    if (view.m_y > r.m_y) dy = view.m_y - r.m_y;
    if (view.m_y + view.m_h < r.m_y + r.m_h) dy = (view.m_y + view.m_h) - (r.m_y + r.m_h);

    const math::Vector2D range = scrollRange();
    // Pixels become fractions of the scroll range: a 44-pixel shift with a range of 220 adds 0.2;
    // an axis without range stays put.
    dx = range.x > 0.0f ? dx / range.x : 0.0f;
    dy = range.y > 0.0f ? dy / range.y : 0.0f;
    if (horizontally) m_percent.x = std::clamp(m_percent.x + dx, 0.0f, 1.0f);
    if (vertically) m_percent.y = std::clamp(m_percent.y + dy, 0.0f, 1.0f);
    setScroll(m_percent, true, true);
}

void ScrolledWindow::scrollBy(const math::Vector2D& offset) {
    math::Vector2D min, max;
    contentArea(min, max);
    const math::Rectangle b = contentExtent();
    const float extraW = b.m_w - (max.x - min.x);
    const float extraH = b.m_h - (max.y - min.y);
    math::Vector2D p = m_percent;
    // An axis that fits is left alone; y is subtracted because a positive offset moves up while py
    // grows downward.
    if (extraW > 0.0f) p.x += offset.x / extraW;
    if (extraH > 0.0f) p.y -= offset.y / extraH;
    setScroll(p, true, true);
}

// ---- the bars' notices ---------------------------------------------------------------------------------

void ScrolledWindow::sliderMoved(Slider*) {
    // The bars already show these values, so they are not updated again.
    setScroll(math::Vector2D(m_horizontalBar->percent(), m_verticalBar->percent()), false, true);
}

void ScrolledWindow::page(Slider* slider, float direction) {
    // The untouched axis comes from its bar, while the paged axis starts from m_percent. With a
    // visible share of 0.25 and px 0.9, a forward page clamps to 1.
    math::Vector2D p(m_horizontalBar->percent(), m_verticalBar->percent());
    if (slider == m_horizontalBar)
        p.x = std::clamp(m_percent.x + direction * visibleFractionX(), 0.0f, 1.0f);
    else if (slider == m_verticalBar)
        p.y = std::clamp(m_percent.y + direction * visibleFractionY(), 0.0f, 1.0f);
    else
        return;
    setScroll(p, true, true);
}

void ScrolledWindow::sliderPageBack(Slider* slider) { page(slider, -1.0f); }
void ScrolledWindow::sliderPageForward(Slider* slider) { page(slider, 1.0f); }

// ---- contents --------------------------------------------------------------------------------------------

void ScrolledWindow::setContents(const bang::Array& ids) {
    m_contents->clearChildren();
    adoptFromTable(*m_contents, ids, u"GUI::ScrolledWindow::setContents");
    setScroll(math::Vector2D(0.0f, 0.0f), true, true);
}

void ScrolledWindow::addContent(Widget* widget) { m_contents->addChild(widget); }
void ScrolledWindow::removeContent(Widget* widget) { m_contents->removeChild(widget); }

void ScrolledWindow::addScrollListener(ScrollListener* listener) {
    // Null listeners are ignored.
    if (listener) m_scrollListeners.put(listener);
}

void ScrolledWindow::setSize(const math::Vector2D& size) {
    m_size = size;
    updateBars();
    // The contents' position is not recomputed here; only setScroll moves them.
    layoutBars();
    syncBars();
}

// ---- events -------------------------------------------------------------------------------------------------

bool ScrolledWindow::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    const math::Vector2D local = fromScreen(event.position());
    const math::Bounds2D* shape = bounds();
    // Outside the window's own shape or rectangle, the hover is cancelled and the event is left
    // for others.
    if ((shape && !shape->contains(local)) || !localBounds().contains(local)) {
        cancelHover(event);
        return false;
    }
    // The bars get the event first, so a press on a bar never reaches the contents.
    if (m_horizontalBar->isVisible() && m_horizontalBar->handleEvent(event)) return true;
    if (m_verticalBar->isVisible() && m_verticalBar->handleEvent(event)) return true;
    math::Vector2D min, max;
    contentArea(min, max);
    // A point on the bar strip that the bars did not take is kept from the contents, which lose
    // their hover.
    if (!math::Rectangle(min.x, min.y, max.x - min.x, max.y - min.y).contains(local)) {
        m_contents->cancelHover(event);
        return false;
    }
    return m_contents->handleEvent(event);
}

// ---- reading and writing -------------------------------------------------------------------------------------

void ScrolledWindow::read(const bang::Dictionary& dictionary) {
    static const Symbol SIZE(u"size");
    static const Symbol CONTENTS(u"contents");
    static const Symbol PERCENT(u"percent");
    static const Symbol COLOR(u"color");
    static const Symbol BORDER_COLOR(u"borderColor");
    static const Symbol ENABLE_SLIDER_H(u"enableSliderH");
    static const Symbol ENABLE_SLIDER_V(u"enableSliderV");
    static const Symbol ALIGN_H(u"alignH");
    static const Symbol ALIGN_V(u"alignV");
    static const Symbol USE_SCISSOR(u"useScissor");

    Widget::read(dictionary);
    // Order matters: size comes before contents, and percent after contents, because setContents
    // resets the scroll to (0, 0); the stored percent is applied without notifying listeners.
    bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, SCROLLED_WINDOW_READER);
    bang::Array ids;
    if (bang::lookup(dictionary, CONTENTS, bang::TYPE_ARRAY, ids, SCROLLED_WINDOW_READER)) setContents(ids);
    math::Vector2D percent;
    if (bang::lookup(dictionary, PERCENT, bang::TYPE_ARRAY, percent, SCROLLED_WINDOW_READER))
        setScroll(percent, true, false);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, SCROLLED_WINDOW_READER);
    bang::lookup(dictionary, BORDER_COLOR, bang::TYPE_ARRAY, m_borderColor, SCROLLED_WINDOW_READER);
    bang::lookupTruth(dictionary, ENABLE_SLIDER_H, m_enableSliderH);
    bang::lookupTruth(dictionary, ENABLE_SLIDER_V, m_enableSliderV);
    Symbol alignment;
    if (bang::lookup(dictionary, ALIGN_H, bang::TYPE_SYMBOL, alignment, SCROLLED_WINDOW_READER))
        m_alignH = scrollAlignmentFromName(alignment);
    if (bang::lookup(dictionary, ALIGN_V, bang::TYPE_SYMBOL, alignment, SCROLLED_WINDOW_READER))
        m_alignV = scrollAlignmentFromName(alignment);
    bang::lookupTruth(dictionary, USE_SCISSOR, m_useScissor);
    // The bars are settled only once the enable flags and alignments are known.
    updateBars();
    layoutBars();
    syncBars();
}

void ScrolledWindow::write(bang::Dictionary& dictionary) const {
    static const Symbol PERCENT(u"percent");
    Widget::write(dictionary);
    bang::Token percent;
    bang::vector2DToToken(m_percent, percent);
    dictionary.insert(PERCENT, percent);
}

// ---- drawing ------------------------------------------------------------------------------------------------------

void ScrolledWindow::renderSelf(video::Canvas& canvas) {
    // Reset first, so renderAfterChildren clears only a clip that this render set.
    m_clipping = false;
    math::Rectangle r(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y);
    r.move(toScreen(math::Vector2D(0.0f, 0.0f)));
    r.m_x = std::round(r.m_x);
    r.m_y = std::round(r.m_y);
    renderBackground(canvas);
    video::Window* window = video::Window::instance();
    if (m_useScissor && window) {
        window->setClip(r);
        m_clipping = true;
    }
}

void ScrolledWindow::renderAfterChildren(video::Canvas& canvas) {
    if (m_clipping) {
        if (video::Window* window = video::Window::instance()) window->clearClip();
        m_clipping = false;
    }
    renderBorder(canvas);
    if (m_horizontalBar->isVisible() && m_verticalBar->isVisible())
        renderBorderColored(canvas,
                            math::Rectangle(m_size.x * 0.5f - BAR_SIZE, -m_size.y * 0.5f, BAR_SIZE, BAR_SIZE));
}

void ScrolledWindow::renderBackground(video::Canvas& canvas) {
    // A transparent color skips the fill entirely.
    if (m_color.m_a > 0.0f)
        canvas.fillRectangle(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y, m_color);
}

void ScrolledWindow::renderBorder(video::Canvas& canvas) {
    if (m_borderColor.m_a > 0.0f)
        canvas.drawRectangleOutline(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y, 2.0f, m_borderColor);
}

void ScrolledWindow::renderBorderColored(video::Canvas& canvas, const math::Rectangle& rectangle) {
    if (m_borderColor.m_a > 0.0f) canvas.fillRectangle(rectangle, m_borderColor);
}

}  // namespace GUI
