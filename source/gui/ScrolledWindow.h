#pragma once
// GUI::ScrolledWindow: shows a contents widget through a window of fixed size
// centred on its origin, with a horizontal and a vertical scroll bar
// (GUI::Slider, 20 pixels thick) that show only while the contents do not fit.
// The vertical bar takes the rightmost 20 pixels, the horizontal bar the
// bottom 20; the rest is the viewport.
//
// The scroll position is two fractions: px 0 shows the contents' left edge,
// 1 the right; py 0 the top, 1 the bottom. Contents that fit along an axis are
// placed by that axis's alignment (left, right or center; top, bottom or
// center; any other leaves the fraction alone). A bar that appears starts its
// axis at 0. A page step moves by the visible share of the contents.
//
// Drawing: the background, then (with useScissor) the window clips everything
// to its rectangle, x and y taken to whole pixels, while the contents and bars
// draw; then the border, and the corner square between two shown bars. Input
// reaches the bars, then the contents, only inside the viewport.
//
// Dictionary form: the widget's keys, then "size" [w h], "contents" (widget
// ids, adopted into the contents; a missing id is reported and skipped),
// "percent" [px py], "color", "borderColor" [r g b a], "enableSliderH",
// "enableSliderV" (truth), "alignH", "alignV" ('left 'right 'top 'bottom
// 'center 'none; other symbols count as center), "useScissor" (truth).
// write adds "percent".

#include "container/Vector.h"
#include "gui/SliderListener.h"
#include "gui/Widget.h"
#include "math/Color.h"
#include "math/Vector2D.h"

namespace GUI {

class ScrolledWindow;
class Slider;

// What hears that a scrolled window scrolled.
class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void scrolled(ScrolledWindow* window) = 0;
};

class ScrolledWindow : public Widget, public SliderListener {
public:
    enum Alignment : std::int32_t {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_TOP = 2,
        ALIGN_BOTTOM = 3,
        ALIGN_CENTER = 4,
        ALIGN_NONE = 5,
    };
    static constexpr float BAR_SIZE = 20.0f;

    // Makes the contents widget; the children are the contents, then the
    // horizontal and the vertical bar, which the window listens to and turns
    // the right way.
    ScrolledWindow(Slider* horizontalBar, Slider* verticalBar);
    ~ScrolledWindow() override;

    // The widget update, then updateBars and layoutBars.
    void update(float seconds) override;
    // The bounds shape's rectangle, or (-w/2, -h/2, w, h).
    math::Rectangle localBounds() const override;
    // updateBars, layoutBars and setScroll(percent, true, true); then the parent's answer.
    Widget* layoutChanged() override;
    // Scrolls the least that brings the screen rectangle into the viewport
    // (its left and top part when it is larger).
    void ensureVisible(const math::Rectangle& screenRectangle, bool horizontally, bool vertically) override;
    // Moves the visible area by the offset in pixels (positive: right and up).
    void scrollBy(const math::Vector2D& offset) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void renderSelf(video::Canvas& canvas) override;
    void renderAfterChildren(video::Canvas& canvas) override;
    virtual void renderBackground(video::Canvas& canvas);
    virtual void renderBorder(video::Canvas& canvas);
    virtual void renderBorderColored(video::Canvas& canvas, const math::Rectangle& rectangle);

    bool handleEvent(const framework::Event& event) override;

    void sliderMoved(Slider* slider) override;
    void sliderPageBack(Slider* slider) override;
    void sliderPageForward(Slider* slider) override;

    // Places the contents for the fractions (clamped to [0, 1]); then, when
    // asked, the bars follow and the scroll listeners hear of it.
    void setScroll(const math::Vector2D& percent, bool updateBars, bool notify);
    const math::Vector2D& percent() const { return m_percent; }
    // The contents' children become the widgets of the ids; then the scroll goes to (0, 0).
    void setContents(const bang::Array& ids);
    void addContent(Widget* widget);
    void removeContent(Widget* widget);
    // Not owned.
    void addScrollListener(ScrollListener* listener);
    void setSize(const math::Vector2D& size);
    const math::Vector2D& size() const { return m_size; }

    // The viewport's corners (min, max) in the window's coordinates.
    void contentArea(math::Vector2D& min, math::Vector2D& max) const;
    // How far the contents reach beyond the viewport, each at least 0.
    math::Vector2D scrollRange() const;
    // The viewport's share of the contents' width (height), in [0, 1].
    float visibleFractionX() const;
    float visibleFractionY() const;
    // The contents' extent around their own origin.
    math::Rectangle contentExtent() const;
    void updateBars();
    void layoutBars();
    void syncBars();

    Widget& contents() const { return *m_contents; }
    Slider& horizontalBar() const { return *m_horizontalBar; }
    Slider& verticalBar() const { return *m_verticalBar; }
    std::int32_t alignH() const { return m_alignH; }
    std::int32_t alignV() const { return m_alignV; }
    bool useScissor() const { return m_useScissor; }
    const Color& color() const { return m_color; }
    const Color& borderColor() const { return m_borderColor; }

private:
    float viewWidth() const;
    float viewHeight() const;
    void page(Slider* slider, float direction);

    container::Vector<ScrollListener*> m_scrollListeners;
    math::Vector2D m_percent{0.0f, 0.0f};
    math::Vector2D m_size{0.0f, 0.0f};
    Slider* m_horizontalBar;
    Slider* m_verticalBar;
    bool m_enableSliderH = true;
    bool m_enableSliderV = true;
    Widget* m_contents;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_borderColor{0.7f, 0.7f, 0.7f, 1.0f};
    std::int32_t m_alignH = ALIGN_LEFT;
    std::int32_t m_alignV = ALIGN_TOP;
    bool m_useScissor = true;
    bool m_clipping = false;
};

}  // namespace GUI
