/*
 * A scroll bar built from three child widgets: a handle that is dragged within a box, and two
 * arrow buttons whose presses come back through buttonDown. The percent is never stored. percent()
 * reads it back from the handle's position and the track geometry, while setPercent places the
 * handle, its drag box and the arrows from a percent; a drag moves the handle directly. The
 * geometry setters therefore read the percent first, change their field, then call setPercent to
 * re-place everything. Moves reach the outside through the SliderListener and, for drags, through
 * the onMove script.
 */
#include "gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "framework/InputEvent.h"
#include "gui/FrameDrawing.h"
#include "gui/Page.h"
#include "gui/SliderListener.h"
#include "math/Bounds2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Tags every lookup in read with this reader's name.
constexpr const char16_t* SLIDER_READER = u"GUI::Slider::read";

// Shared palette for the track, handle and arrows. Which of light and dark is passed first decides
// whether a frame looks raised or sunken.
const Color SLIDER_LIGHT(1.0f, 1.0f, 1.0f, 1.0f);
const Color SLIDER_GREY(0.8f, 0.8f, 0.8f, 1.0f);
const Color SLIDER_PALE(0.9f, 0.9f, 0.9f, 1.0f);
const Color SLIDER_DARK(0.2f, 0.2f, 0.2f, 1.0f);
// Bevel width in pixels, handed to drawFrame.
constexpr float SLIDER_EDGE = 2.0f;

// A bevelled frame of the rectangle's size with its lower-left corner at the
// rectangle's.
void sliderFrame(video::Canvas& canvas, const math::Rectangle& r, const Color& light, const Color& medium,
                 const Color& dark) {
    canvas.pushMatrix();
    canvas.translateXY(r.m_x, r.m_y);
    drawFrame(canvas, math::Vector2D(r.m_w, r.m_h), light, medium, dark, SLIDER_EDGE, false, false, true);
    canvas.popMatrix();
}

}  // namespace

// ---- the slider ------------------------------------------------------------------------------------

Slider::Slider(SliderHandle* handle, SliderArrow* backArrow, SliderArrow* forwardArrow)
    : m_handle(handle), m_backArrow(backArrow), m_forwardArrow(forwardArrow) {
    // The handle must know its slider before any drag, because its events call notifyMoved and set
    // the page's mouse capture through it.
    m_handle->setSlider(this);
    addChild(m_handle);
    // The slider listens to both arrows; that is how their presses arrive in buttonDown.
    m_backArrow->addListener(this);
    // UP and DOWN match the default VERTICAL orientation; setArrowDirections changes them when the
    // orientation changes.
    m_backArrow->setDirection(SliderArrow::UP);
    addChild(m_backArrow);
    m_forwardArrow->addListener(this);
    m_forwardArrow->setDirection(SliderArrow::DOWN);
    addChild(m_forwardArrow);
}

Slider::~Slider() = default;

// Never shorter than 32 pixels, so a tiny percentVisible still leaves something to grab. Example:
// a track of 160 with percentVisible 0.5 gives 80; percentVisible 0.1 gives 16, which is raised to
// 32.
float Slider::handleLength() const { return std::max(MINIMUM_HANDLE_LENGTH, trackLength() * m_percentVisible); }

math::Rectangle Slider::handleBounds() const {
    const float length = handleLength();
    const float w = m_orientation == VERTICAL ? ARROW_SIZE : length;
    const float h = m_orientation == VERTICAL ? length : ARROW_SIZE;
    // Centred on the handle's own origin, which is where setPosition puts it. A vertical handle of
    // length 80 gives (-10, -40, 20, 80).
    return math::Rectangle(-w * 0.5f, -h * 0.5f, w, h);
}

math::Rectangle Slider::trackBounds() const {
    const float half = ARROW_SIZE * 0.5f;
    // The full track from -extent to +extent, arrows included. A vertical slider with extent 100
    // gives (-10, -100, 20, 200).
    if (m_orientation == VERTICAL) return math::Rectangle(-half, -m_extent, ARROW_SIZE, 2.0f * m_extent);
    return math::Rectangle(-m_extent, -half, 2.0f * m_extent, ARROW_SIZE);
}

math::Rectangle Slider::localBounds() const {
    if (const math::Bounds2D* shape = bounds()) return shape->boundingRectangle();
    return trackBounds();
}

float Slider::percent() const {
    const float r = travel();
    // With no extent or no travel there is nothing to measure, so the percent is 0.
    if (m_extent == 0.0f || r == 0.0f) return 0.0f;
    const math::Vector2D& at = m_handle->position();
    // q is the distance from the start end: from the top when vertical (y is larger at the top),
    // from the left when horizontal. Example, vertical with r = 40: a handle at y = 20 gives q =
    // 20 and a percent of 20 / 80 = 0.25.
    float q = m_orientation == VERTICAL ? r - at.y : r + at.x;
    const float range = 2.0f * r;
    // A negative range, which occurs when the handle is longer than the space left for it, reads
    // as 0; otherwise q is kept on the track.
    q = range < 0.0f ? 0.0f : std::clamp(q, 0.0f, range);
    return std::fabs(q / range);
}

void Slider::setPercent(float percent) {
    const float p = std::clamp(percent, 0.0f, 1.0f);
    const float r = travel();
    const float a = arrowSpace();
    // This is the inverse of percent(). Vertical y = r - 2rp, so p = 0.25 with r = 40 puts the
    // centre at y = 20. The drag box pins x to 0 while y runs from -r to r.
    if (m_orientation == VERTICAL) {
        m_handle->setPosition(math::Vector2D(0.0f, r - 2.0f * r * p));
        m_handle->setDragBox(0.0f, 0.0f, -r, r);
        // Each arrow's centre sits half an arrow in from its end, so extent 100 puts the arrows at
        // ±90. With the arrows hidden, a = 0 and they sit on the ends.
        m_backArrow->setPosition(math::Vector2D(0.0f, m_extent - a * 0.5f));
        m_forwardArrow->setPosition(math::Vector2D(0.0f, -m_extent + a * 0.5f));
    } else {
        m_handle->setPosition(math::Vector2D(2.0f * r * p - r, 0.0f));
        m_handle->setDragBox(-r, r, 0.0f, 0.0f);
        m_backArrow->setPosition(math::Vector2D(-m_extent + a * 0.5f, 0.0f));
        m_forwardArrow->setPosition(math::Vector2D(m_extent - a * 0.5f, 0.0f));
    }
    // The rectangle is refreshed last, so a changed percentVisible, extent or orientation also
    // resizes the handle.
    m_handle->setRect(handleBounds());
}

void Slider::setArrowDirections() {
    const bool vertical = m_orientation == VERTICAL;
    m_backArrow->setDirection(vertical ? SliderArrow::UP : SliderArrow::LEFT);
    m_forwardArrow->setDirection(vertical ? SliderArrow::DOWN : SliderArrow::RIGHT);
}

void Slider::setOrientation(std::int32_t orientation) {
    // The percent is read before the field changes, because percent() derives it from the current
    // handle position and geometry. Reading it afterwards would mix the old position with the new
    // travel.
    const float p = percent();
    m_orientation = orientation;
    setPercent(p);
    setArrowDirections();
}

void Slider::setExtent(float extent) {
    // Same pattern: the handle keeps its percent while the track grows or shrinks around it.
    const float p = percent();
    m_extent = extent;
    setPercent(p);
}

void Slider::setPercentVisible(float percentVisible) {
    // Changing the visible share alters the handle's length and travel; the percent is kept and
    // the handle re-placed.
    const float p = percent();
    m_percentVisible = percentVisible;
    setPercent(p);
}

void Slider::notifyMoved() {
    static const Symbol ON_MOVE(u"onMove");
    // The listener hears first, then the script; with an empty onMove, no script is spawned.
    if (m_listener) m_listener->sliderMoved(this);
    if (m_onMove.size() == 0) return;
    if (bang::Interpreter* process = spawnScript(ON_MOVE, m_onMove)) {
        // The script gets the current percent as its one pushed argument and runs to completion
        // before this returns.
        process->push(bang::Token(percent()));
        process->scriptManager()->runToCompletion(process);
    }
}

void Slider::buttonDown(Button* button) {
    // The step is 10 pixels expressed as a share of the track minus the minimum handle. Extent 100
    // with arrows gives 160 - 32 = 128 and a step of about 0.078. A track no longer than 32 leaves
    // no room, so the press does nothing.
    const float movable = trackLength() - MINIMUM_HANDLE_LENGTH;
    if (movable <= 0.0f) return;
    const float step = 10.0f / movable;
    float p = percent();
    if (button == m_backArrow)
        p -= step;
    else if (button == m_forwardArrow)
        p += step;
    else
        return;
    // Arrow moves tell only the listener; onMove runs for drags alone.
    setPercent(std::clamp(p, 0.0f, 1.0f));
    if (m_listener) m_listener->sliderMoved(this);
}

bool Slider::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    // Children go first, so a press on the handle or an arrow never reaches the paging code below.
    if (Widget::handleEvent(event)) return true;
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN || !contains(event.position())) return false;
    // A press on the track is consumed even when there is nobody to page.
    if (!m_listener) return true;
    const math::Vector2D local = fromScreen(event.position());
    const math::Vector2D& at = m_handle->position();
    // Back means before the handle: above it when vertical, left of it when horizontal.
    const bool back = m_orientation == VERTICAL ? at.y < local.y : at.x > local.x;
    if (back)
        m_listener->sliderPageBack(this);
    else
        m_listener->sliderPageForward(this);
    return true;
}

void Slider::read(const bang::Dictionary& dictionary) {
    static const Symbol ON_MOVE(u"onMove");
    static const Symbol ALIGNMENT(u"alignment");
    static const Symbol HORIZONTAL_NAME(u"horizontal");
    static const Symbol VERTICAL_NAME(u"vertical");
    static const Symbol SHOW_ARROWS(u"showArrows");
    static const Symbol EXTENT(u"extent");
    static const Symbol PERCENT(u"percent");
    static const Symbol PERCENT_VISIBLE(u"percentVisible");

    Widget::read(dictionary);
    bang::lookup(dictionary, ON_MOVE, bang::TYPE_ARRAY, m_onMove, SLIDER_READER);
    Symbol alignment;
    if (bang::lookup(dictionary, ALIGNMENT, bang::TYPE_SYMBOL, alignment, SLIDER_READER)) {
        if (alignment == HORIZONTAL_NAME || alignment == VERTICAL_NAME) {
            // An unrecognised alignment name is ignored and keeps the current orientation.
            m_orientation = alignment == HORIZONTAL_NAME ? HORIZONTAL : VERTICAL;
            setArrowDirections();
        }
    }
    // The flag sets the arrows' visibility and also arrowSpace, which changes the geometry the
    // next setPercent uses.
    if (bang::lookup(dictionary, SHOW_ARROWS, bang::TYPE_SYMBOL, m_showArrows, SLIDER_READER)) {
        m_backArrow->setVisible(m_showArrows);
        m_forwardArrow->setVisible(m_showArrows);
    }
    // Read before percent, so a percent in the same dictionary is placed on the new extent.
    bang::lookup(dictionary, EXTENT, bang::TYPE_NUM, m_extent, SLIDER_READER);
    float value = 0.0f;
    if (bang::lookup(dictionary, PERCENT, bang::TYPE_NUM, value, SLIDER_READER)) setPercent(value);
    // Read after percent, so setPercentVisible keeps whatever percent was just set.
    if (bang::lookup(dictionary, PERCENT_VISIBLE, bang::TYPE_NUM, value, SLIDER_READER)) setPercentVisible(value);
}

void Slider::write(bang::Dictionary& dictionary) const {
    static const Symbol PERCENT(u"percent");
    Widget::write(dictionary);
    // Written from the handle's current position, so it reflects drags and arrow presses.
    dictionary.insert(PERCENT, bang::Token(percent()));
}

void Slider::renderSelf(video::Canvas& canvas) { renderTrack(canvas); }

void Slider::renderTrack(video::Canvas& canvas) {
    const math::Rectangle track = trackBounds();
    canvas.fillRectangle(track, SLIDER_PALE);
    // The dark edge is passed first, so the track looks sunken, the reverse of the handle's frame.
    sliderFrame(canvas, track, SLIDER_DARK, SLIDER_PALE, SLIDER_LIGHT);
}

// ---- the handle ------------------------------------------------------------------------------------

SliderHandle::SliderHandle() : m_rect(new math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f)) { setBounds(m_rect); }

// Writes through the pointer handed to setBounds, so the bounds shape changes with it and hit
// tests use the new rectangle.
void SliderHandle::setRect(const math::Rectangle& rectangle) { *m_rect = rectangle; }

void SliderHandle::setDragBox(float xMin, float xMax, float yMin, float yMax) {
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
}

void SliderHandle::renderSelf(video::Canvas& canvas) {
    canvas.fillRectangle(*m_rect, SLIDER_GREY);
    sliderFrame(canvas, *m_rect, SLIDER_LIGHT, SLIDER_GREY, SLIDER_DARK);
}

bool SliderHandle::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    Page* owner = page();
    switch (event.kind()) {
        case framework::Event::MOUSE_BUTTON_DOWN:
            if (event.button() != framework::MOUSE_BUTTON_LEFT || !contains(event.position())) return false;
            // The capture is taken and released for the slider, not for the handle itself, and
            // only when the handle is on a page.
            if (owner) owner->setMouseCapture(m_slider);
            // The press point is kept through fromScreen. Each motion adds the pointer's offset
            // from that point to the position, so the grabbed spot follows the pointer.
            m_grabOffset = fromScreen(event.position());
            m_dragging = true;
            return true;
        case framework::Event::MOUSE_BUTTON_UP:
            // A release with no drag under way does not belong to this handle.
            if (!m_dragging) return false;
            if (owner) owner->releaseMouseCapture(m_slider);
            m_dragging = false;
            return true;
        case framework::Event::MOUSE_MOTION: {
            if (!m_dragging) return false;
            math::Vector2D moved = position() + (fromScreen(event.position()) - m_grabOffset);
            // Clamping to the drag box that setPercent sets keeps the centre between -r and r
            // along the axis and at 0 across it.
            moved.x = std::clamp(moved.x, m_xMin, m_xMax);
            moved.y = std::clamp(moved.y, m_yMin, m_yMax);
            setPosition(moved);
            // Drags are the path that runs notifyMoved, so both the listener and onMove hear of
            // them.
            if (m_slider) m_slider->notifyMoved();
            return true;
        }
        default:
            return false;
    }
}

// ---- the arrows --------------------------------------------------------------------------------------

math::Rectangle SliderArrow::localBounds() const { return math::Rectangle(-10.0f, -10.0f, 20.0f, 20.0f); }

void SliderArrow::renderSelf(video::Canvas& canvas) {
    const math::Rectangle box = localBounds();
    // The fill is brighter while hovered.
    canvas.fillRectangle(box, visualState() == STATE_HOVER ? SLIDER_LIGHT : SLIDER_GREY);
    // A press swaps the light and dark edges so the box looks sunken.
    if (visualState() == STATE_PRESSED)
        sliderFrame(canvas, box, SLIDER_DARK, SLIDER_GREY, SLIDER_LIGHT);
    else
        sliderFrame(canvas, box, SLIDER_LIGHT, SLIDER_GREY, SLIDER_DARK);

    canvas.pushMatrix();
    // The triangle is built pointing up. The other directions turn it about the axis into the
    // screen: 90 for RIGHT, 180 for DOWN and 270 for LEFT.
    switch (m_direction) {
        case DOWN:
            canvas.translateXY(1.0f, -1.0f);
            canvas.rotate(180.0f, 0.0f, 0.0f, -1.0f);
            break;
        case LEFT:
            canvas.rotate(270.0f, 0.0f, 0.0f, -1.0f);
            break;
        case RIGHT:
            canvas.rotate(90.0f, 0.0f, 0.0f, -1.0f);
            break;
        default:
            break;
    }
    const float s = Slider::ARROW_SIZE;
    // With s = 20 the corners are (-6, -4), (6, -4) and (0, 4): a triangle 12 wide and 8 tall,
    // centred in the 20-pixel box and drawn at three-quarter opacity.
    canvas.fillTriangle(math::Vector2D(-0.3f * s, -0.2f * s), math::Vector2D(0.3f * s, -0.2f * s),
                        math::Vector2D(0.0f, 0.2f * s), Color(0.0f, 0.0f, 0.0f, 0.75f));
    canvas.popMatrix();
}

}  // namespace GUI
