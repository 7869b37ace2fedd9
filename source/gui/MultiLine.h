#pragma once
// GUI::MultiLine: a scrollable list of text lines with at most one selected
// line: a white window with a grey frame showing the lines that fit, its own
// vertical slider beside it, selection by mouse, by the arrow and page keys
// and by typing the first letters of a line (letters typed less than a second
// apart add up), and scripts run on selection ("onSelect", every time a line
// is selected, also the same one again), deselection ("onDeselect") and a
// double click on the selected line ("onDoubleClick").
//
// The list's origin is the middle of its window's top edge: the window covers
// x from -width/2 to width/2 and y from -height to 0. Line i lies `step`
// pixels below line i - 1 (the step is negative: -20 by default), and the
// scroll fraction runs from 0 (the first line at the top) to 1 (the last line
// at the bottom). Lines that fit: the whole part of |height / step|; hidden
// lines: the line count less those, at least 0; the page fraction: the lines
// that fit over the line count.
//
// A selection index at or past the line count (the "selectionIndex" key passes
// any number) is kept as it is: no line is marked and no "selection" text is
// written.
//
// Dictionary form: the widget's keys, then "itemOffset" (the step),
// "onSelect", "onDeselect", "onDoubleClick" (procedures), "contents" (an
// array: strings, symbols by name, other values printed), "percent" (the
// scroll fraction), "windowSize" [w h], "selection" (text: the best prefix
// match), "selectionIndex" (number), "selectable" (truth) and "align" ('left,
// 'right, 'center). write gives the widget's keys, "percent",
// "selectionIndex" and, with a line selected, "selection" (its text).

#include <cstdint>

#include "bang/Array.h"
#include "container/Vector.h"
#include "gui/SliderListener.h"
#include "gui/Widget.h"
#include "math/Vector2D.h"
#include "string/XString.h"

namespace GUI {

class Slider;

class MultiLine : public Widget, public SliderListener {
public:
    enum Alignment : std::int32_t { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };
    // The mouse wheel's buttons.
    static constexpr std::int32_t WHEEL_FORWARD = 8;
    static constexpr std::int32_t WHEEL_BACK = 16;
    // Seconds after the last letter until type-ahead starts afresh.
    static constexpr float TYPE_AHEAD_TIME = 1.0f;

    // Keyboard-focusable, with its slider as its child.
    MultiLine();

    // The widget update, the type-ahead timer, the slider's visibility.
    void update(float seconds) override;
    // The bounds shape's rectangle, else the window.
    math::Rectangle localBounds() const override;
    bool mouseDown(const framework::Event& event) override;
    bool keyDown(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The window, then the lines in it (clipped to it); the slider draws over them.
    void renderSelf(video::Canvas& canvas) override;

    // The slider's moves: its value, or a page back or forward.
    void sliderMoved(Slider* slider) override;
    void sliderPageBack(Slider* slider) override;
    void sliderPageForward(Slider* slider) override;

    // ---- operations ---------------------------------------------------------------------------------
    // Replaces the lines; a selectable list keeps the old selection's index
    // within the new lines (the first line when there was none).
    void setContents(const bang::Array& contents);
    // -1 (or a list that is not selectable or empty): no selection and
    // onDeselect; otherwise that index and onSelect.
    void select(std::int32_t index);
    // Clamped to 0..1 (not a number: 0); the slider follows.
    void setPercent(float fraction);
    // Scrolls the least that shows the selected line.
    void scrollToSelection();
    // Selects the first line sharing the longest start with the text (case
    // ignored); false, changing nothing, when no line shares a character.
    bool selectByPrefix(const String& text);
    void pageUp();
    void pageDown();
    // The slider shows only while the lines do not all fit.
    void updateSlider();
    void syncSlider();

    // ---- measures ---------------------------------------------------------------------------------------
    unsigned lineCount() const { return m_lines.size(); }
    const String& line(unsigned index) const { return *m_lines.getRef(index); }
    std::int32_t visibleLineCount() const;
    // -1 without lines.
    std::int32_t hiddenLineCount() const;
    float pageFraction() const;
    float scrollOffset() const;
    // Line i's rectangle in local coordinates.
    math::Rectangle lineRectangle(std::int32_t index) const;
    math::Rectangle windowRectangle() const;

    // ---- fields --------------------------------------------------------------------------------------------
    float percent() const { return m_percent; }
    float lineStep() const { return m_lineStep; }
    const math::Vector2D& windowSize() const { return m_windowSize; }
    std::int32_t selection() const { return m_selection; }
    bool isSelectable() const { return m_selectable; }
    std::int32_t alignment() const { return m_alignment; }
    const String& typeAhead() const { return m_typeAhead; }
    Slider& slider() const { return *m_slider; }

private:
    // The whole part of |height / step|; 0 for a step of 0.
    std::int32_t linesThatFit() const;
    bool hasLine(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(lineCount()); }

    float m_percent = 0.0f;
    float m_lineStep = -20.0f;
    math::Vector2D m_windowSize{0.0f, 0.0f};
    std::int32_t m_selection = -1;
    bool m_selectable = true;
    bang::Array m_onSelect;
    bang::Array m_onDeselect;
    bang::Array m_onDoubleClick;
    String m_typeAhead;
    float m_typeAheadTimer = 0.0f;
    container::Vector<String> m_lines;
    Slider* m_slider;
    std::int32_t m_alignment = ALIGN_CENTER;
};

}  // namespace GUI
