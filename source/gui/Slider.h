#pragma once
// GUI::Slider: a scroll bar. A track centred on the slider's origin, running
// from -extent to +extent along its axis and 20 pixels across, with a
// draggable handle (GUI::SliderHandle) and an arrow button (GUI::SliderArrow)
// at each end. Its value, the percent, runs from 0 at the top (vertical) or
// left (horizontal) to 1 at the other end and follows from where the handle
// sits; the handle's length shows the visible share (percentVisible).
//
// Geometry, with a = 20 when the arrows are shown and 0 otherwise: the track
// between the arrows is T = 2 (extent - a) long; the handle is max(32,
// T x percentVisible) long and 20 wide; its centre travels between -r and +r
// with r = (extent - a) - handle length / 2.
//
// The slider is placed only by setPercent (and what calls it: setOrientation,
// setExtent, setPercentVisible, an arrow press, "percent", "percentVisible").
// A drag of the handle runs onMove with the percent pushed and tells the
// listener; an arrow press moves by 10 pixels' worth and tells the listener
// only; a press on the track beside the handle asks the listener to page.
//
// Dictionary form: the widget's keys, then "onMove" (procedure), "alignment"
// ('horizontal or 'vertical; moves nothing), "showArrows" (truth), "extent"
// (moves nothing), "percent", "percentVisible". write adds "percent".

#include "bang/Array.h"
#include "gui/Button.h"
#include "gui/ButtonListener.h"
#include "gui/Widget.h"
#include "math/Vector2D.h"

namespace GUI {

class SliderArrow;
class SliderHandle;
class SliderListener;

class Slider : public Widget, public ButtonListener {
public:
    enum Orientation : std::int32_t {
        HORIZONTAL = 0,
        VERTICAL = 1,
    };
    // The arrow buttons' size, and the track's and handle's width.
    static constexpr float ARROW_SIZE = 20.0f;
    static constexpr float MINIMUM_HANDLE_LENGTH = 32.0f;

    // The parts become children: the handle first, then the back arrow
    // (direction up) and the forward arrow (direction down). Nothing is placed
    // until the first setPercent.
    Slider(SliderHandle* handle, SliderArrow* backArrow, SliderArrow* forwardArrow);
    ~Slider() override;

    // The bounds shape's rectangle, or the track rectangle.
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void renderSelf(video::Canvas& canvas) override;
    // The track: a light grey fill in a sunken bevelled frame.
    virtual void renderTrack(video::Canvas& canvas);
    // The handle's rectangle around its centre.
    virtual math::Rectangle handleBounds() const;

    // Children first (the handle and arrows); then a button press on the track
    // is consumed, and with a listener asks it to page back (before the
    // handle) or forward.
    bool handleEvent(const framework::Event& event) override;
    // An arrow's press and each repeat.
    void buttonDown(Button* button) override;

    float percent() const;
    // Clamps to [0, 1] and places the handle and arrows; tells nobody.
    void setPercent(float percent);
    void setOrientation(std::int32_t orientation);
    void setExtent(float extent);
    void setPercentVisible(float percentVisible);
    // Not owned; null for none.
    void setListener(SliderListener* listener) { m_listener = listener; }
    // The listener's sliderMoved, then onMove with the percent.
    void notifyMoved();

    std::int32_t orientation() const { return m_orientation; }
    float extent() const { return m_extent; }
    float percentVisible() const { return m_percentVisible; }
    bool showArrows() const { return m_showArrows; }
    SliderHandle& handle() const { return *m_handle; }
    SliderArrow& backArrow() const { return *m_backArrow; }
    SliderArrow& forwardArrow() const { return *m_forwardArrow; }
    // The derived geometry above.
    float arrowSpace() const { return m_showArrows ? ARROW_SIZE : 0.0f; }
    float trackLength() const { return 2.0f * (m_extent - arrowSpace()); }
    float handleLength() const;
    float travel() const { return (m_extent - arrowSpace()) - handleLength() * 0.5f; }
    math::Rectangle trackBounds() const;

private:
    void setArrowDirections();

    std::int32_t m_orientation = VERTICAL;
    float m_extent = 0.0f;
    float m_percentVisible = 1.0f;
    SliderHandle* m_handle;
    SliderArrow* m_backArrow;
    SliderArrow* m_forwardArrow;
    SliderListener* m_listener = nullptr;
    bang::Array m_onMove;
    bool m_showArrows = true;
};

class SliderHandle : public Widget {
public:
    SliderHandle();

    // A grey fill in a raised bevelled frame over its rectangle.
    void renderSelf(video::Canvas& canvas) override;
    // A first-button press inside starts a drag (the slider holds the page's
    // mouse capture); motion moves the handle within the drag box and tells
    // the slider; the release ends it.
    bool handleEvent(const framework::Event& event) override;

    void setSlider(Slider* slider) { m_slider = slider; }
    Slider* slider() const { return m_slider; }
    bool isDragging() const { return m_dragging; }
    // The rectangle is the handle's bounds shape.
    void setRect(const math::Rectangle& rectangle);
    const math::Rectangle& rect() const { return *m_rect; }
    void setDragBox(float xMin, float xMax, float yMin, float yMax);

private:
    Slider* m_slider = nullptr;
    bool m_dragging = false;
    math::Rectangle* m_rect;
    math::Vector2D m_grabOffset{0.0f, 0.0f};
    float m_xMin = 0.0f;
    float m_xMax = 0.0f;
    float m_yMin = 0.0f;
    float m_yMax = 0.0f;
};

class SliderArrow : public Button {
public:
    enum Direction : std::int32_t {
        UP = 0,
        DOWN = 1,
        LEFT = 2,
        RIGHT = 3,
    };

    SliderArrow() = default;

    // (-10, -10, 20, 20).
    math::Rectangle localBounds() const override;
    // A bevelled box (lit when hovered, sunken when pressed) with a dark
    // triangle pointing its way.
    void renderSelf(video::Canvas& canvas) override;

    std::int32_t direction() const { return m_direction; }
    void setDirection(std::int32_t direction) { m_direction = direction; }

private:
    std::int32_t m_direction = UP;
};

}  // namespace GUI
