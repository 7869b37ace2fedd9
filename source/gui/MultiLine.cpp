/*
 * Keeps a list of text lines and a scroll fraction, and derives every position from three values:
 * the window size, the line step and that fraction. lineRectangle turns those into a line's
 * rectangle, and hit testing, drawing and scrolling all go through it. The child slider works both
 * ways: its SliderListener callbacks call setPercent, and setPercent pushes the value back to it
 * through syncSlider. Every selection change goes through select, which runs onSelect or
 * onDeselect; most callers then call scrollToSelection. read applies its keys in the order it
 * lists them.
 */
#include "gui/MultiLine.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/Page.h"
#include "gui/Slider.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "math/Numeric.h"
#include "platform/Text.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// The reader name handed to each bang::lookup in read.
constexpr const char16_t* MULTI_LINE_READER = u"GUI::MultiLine::read";
// More lines than a window could ever show: a bound for data that divides by
// a tiny step.
constexpr float MOST_LINES_THAT_FIT = 1.0e6f;

// renderSelf uses these for the window frame, the line separators, and the selected line's edge
// and inner fill.
const Color FRAME_GREY(0.7f, 0.7f, 0.7f, 1.0f);
const Color SEPARATOR_GREY(0.5f, 0.5f, 0.5f, 1.0f);
const Color SELECTION_EDGE(0.3f, 0.3f, 0.7f, 1.0f);
const Color SELECTION_FILL(0.7f, 0.7f, 1.0f, 1.0f);

// The number of characters at the start the two texts share, case ignored.
unsigned sharedStart(const String& a, const String& b) {
    const unsigned n = std::min(a.numChars(), b.numChars());
    unsigned i = 0;
    while (i < n && platform::toLower(a.charAt(i)) == platform::toLower(b.charAt(i))) ++i;
    return i;
}

}  // namespace

MultiLine::MultiLine()
    : m_slider(new Slider(new SliderHandle(), new SliderArrow(), new SliderArrow())) {
    setFocusable(true);
    // With the list as its listener, the slider's drags and page clicks come back through
    // sliderMoved, sliderPageBack and sliderPageForward.
    m_slider->setListener(this);
    addChild(m_slider);
}

// ---- measures ------------------------------------------------------------------------------------

std::int32_t MultiLine::linesThatFit() const {
    // A step of 0 would divide by zero below.
    if (m_lineStep == 0.0f) return 0;
    // The step is negative, so the absolute value is taken. For example, a height of 100 and a
    // step of -20 give 5.
    const float fit = std::fabs(m_windowSize.y / m_lineStep);
    // Also catches infinity and NaN, because a NaN fails both comparisons. Infinity becomes 1e6
    // and NaN becomes 0.
    if (!(fit < MOST_LINES_THAT_FIT)) return fit > 0.0f ? static_cast<std::int32_t>(MOST_LINES_THAT_FIT) : 0;
    // A partly shown line does not count: a height of 90 with a step of -20 gives 4.5, which
    // truncates to 4.
    return math::truncateToInt(fit);
}

std::int32_t MultiLine::visibleLineCount() const { return m_lines.isEmpty() ? 0 : linesThatFit(); }

std::int32_t MultiLine::hiddenLineCount() const {
    // -1 marks "no lines"; callers test for a count above 0.
    if (m_lines.isEmpty()) return -1;
    // 12 lines with 5 that fit leave 7 hidden; 3 lines leave 0.
    return std::max(static_cast<std::int32_t>(lineCount()) - linesThatFit(), 0);
}

float MultiLine::pageFraction() const {
    if (m_lines.isEmpty()) return 0.0f;
    // 5 fitting over 20 lines gives 0.25. The result can exceed 1 when more lines fit than exist,
    // and updateSlider then hides the slider.
    return static_cast<float>(visibleLineCount()) / static_cast<float>(lineCount());
}

float MultiLine::scrollOffset() const {
    // 7 hidden lines, a step of -20 and a fraction of 0.5 give 70, which moves every line up by 70
    // pixels. At a fraction of 1 the offset is 140, exactly seven lines.
    return static_cast<float>(math::round(static_cast<float>(hiddenLineCount()) * -m_lineStep * m_percent));
}

math::Rectangle MultiLine::lineRectangle(std::int32_t index) const {
    return math::Rectangle(-m_windowSize.x * 0.5f, scrollOffset() + static_cast<float>(index + 1) * m_lineStep,
                           m_windowSize.x, -m_lineStep);
}

math::Rectangle MultiLine::windowRectangle() const {
    return math::Rectangle(-m_windowSize.x * 0.5f, -m_windowSize.y, m_windowSize.x, m_windowSize.y);
}

math::Rectangle MultiLine::localBounds() const {
    if (bounds()) return Widget::localBounds();
    return windowRectangle();
}

// ---- operations ------------------------------------------------------------------------------------

void MultiLine::setContents(const bang::Array& contents) {
    // The old index is kept, and onDeselect runs, before the lines are replaced.
    const std::int32_t previous = m_selection;
    select(-1);
    m_lines.clear();
    for (unsigned i = 0; i < contents.size(); ++i) {
        const bang::Token& element = contents.get(i);
        if (element.type() == bang::TYPE_STRING)
            m_lines.put(element.string());
        else if (element.type() == bang::TYPE_SYMBOL)
            m_lines.put(element.symbol().toString());
        else
            m_lines.put(element.toString());
    }
    // A list that is not selectable is left with no selection.
    if (!m_selectable) return;
    const std::int32_t last = static_cast<std::int32_t>(lineCount()) - 1;
    // An old index of 7 with 5 new lines becomes 4. With no lines left, select(-1) runs onDeselect
    // a second time.
    select(last < 0 ? -1 : std::clamp(previous, 0, last));
    scrollToSelection();
}

void MultiLine::select(std::int32_t index) {
    static const Symbol ON_SELECT(u"onSelect");
    static const Symbol ON_DESELECT(u"onDeselect");
    // Clearing runs onDeselect even when nothing was selected. An index past the last line takes
    // the else branch unchanged.
    if (index < 0 || !m_selectable || m_lines.isEmpty()) {
        m_selection = -1;
        runScript(ON_DESELECT, m_onDeselect);
    } else {
        m_selection = index;
        runScript(ON_SELECT, m_onSelect);
    }
}

void MultiLine::setPercent(float fraction) {
    // The NaN test is needed because std::clamp passes a NaN through unchanged.
    m_percent = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    syncSlider();
}

void MultiLine::syncSlider() { m_slider->setPercent(m_percent); }

void MultiLine::scrollToSelection() {
    const std::int32_t hidden = hiddenLineCount();
    // With every line in the window there is nothing to scroll.
    if (m_selection < 0 || m_lines.isEmpty() || hidden <= 0) return;
    // The fraction that puts the selected line at the top. With 7 hidden lines, selection 3 gives
    // 3/7; if the list is scrolled further than that, it scrolls back to it.
    const float top = static_cast<float>(m_selection) / static_cast<float>(hidden);
    if (m_percent > top) {
        setPercent(top);
        return;
    }
    const std::int32_t visible = visibleLineCount();
    if (m_selection < visible) return;
    const float bottom = static_cast<float>(m_selection - visible + 1) / static_cast<float>(hidden);
    if (bottom > m_percent) setPercent(bottom);
}

bool MultiLine::selectByPrefix(const String& text) {
    unsigned best = 0;
    std::int32_t bestLine = -1;
    for (unsigned i = 0; i < lineCount(); ++i) {
        const unsigned shared = sharedStart(line(i), text);
        // Strict > keeps the first line among equals, and starting best at 0 means a line must
        // share at least one character. "ba" against "apple", "banana", "bat" picks "banana".
        if (shared > best) {
            best = shared;
            bestLine = static_cast<std::int32_t>(i);
        }
    }
    if (bestLine < 0) return false;
    select(bestLine);
    scrollToSelection();
    return true;
}

void MultiLine::pageUp() {
    select(m_lines.isEmpty() ? -1 : std::max(m_selection - visibleLineCount(), 0));
    scrollToSelection();
}

void MultiLine::pageDown() {
    // Widened to 64 bits so the sum cannot overflow. With no lines the minimum is -1, which clears
    // the selection.
    const std::int64_t below = static_cast<std::int64_t>(m_selection) + visibleLineCount();
    select(static_cast<std::int32_t>(std::min<std::int64_t>(below, static_cast<std::int64_t>(lineCount()) - 1)));
    scrollToSelection();
}

void MultiLine::updateSlider() {
    // With no lines the fraction counts as 1, so the slider is hidden.
    const float fraction = m_lines.isEmpty() ? 1.0f : pageFraction();
    if (fraction >= 1.0f) {
        m_slider->setVisible(false);
        return;
    }
    m_slider->setVisible(true);
    m_slider->setPercentVisible(fraction);
}

void MultiLine::sliderMoved(Slider* slider) { setPercent(slider->percent()); }

// A fraction of 0.5 with a page fraction of 0.25 pages back to 0.25, stopping at 0.
void MultiLine::sliderPageBack(Slider*) { setPercent(std::max(m_percent - pageFraction(), 0.0f)); }

void MultiLine::sliderPageForward(Slider*) { setPercent(std::min(m_percent + pageFraction(), 1.0f)); }

// ---- the frame and input -------------------------------------------------------------------------------

void MultiLine::update(float seconds) {
    Widget::update(seconds);
    // The timer is reset to TYPE_AHEAD_TIME on each typed letter. Once it runs out, the typed text
    // is emptied, so the next letter starts a new search.
    m_typeAheadTimer -= seconds;
    if (m_typeAheadTimer <= 0.0f) {
        m_typeAheadTimer = 0.0f;
        m_typeAhead.copy(u"");
    }
    // Checked every frame, so the slider follows changes to the lines or the window without a
    // separate call.
    updateSlider();
}

bool MultiLine::mouseDown(const framework::Event& event) {
    static const Symbol ON_DOUBLE_CLICK(u"onDoubleClick");
    const math::Vector2D point = fromScreen(event.position());
    // A press outside the local bounds is left for other widgets.
    if (!localBounds().contains(point)) return false;
    // Focus is taken for any button, before the button is examined.
    if (isFocusable())
        if (Page* owner = page()) owner->setKeyboardFocus(this);
    switch (event.button()) {
        case framework::MOUSE_BUTTON_LEFT: {
            if (!m_selectable) return true;
            // A double click counts only on the line that is already selected. On another line it
            // falls through and selects that line.
            if (event.clickCount() >= 2 && hasLine(m_selection) && lineRectangle(m_selection).contains(point)) {
                runScript(ON_DOUBLE_CLICK, m_onDoubleClick);
                return true;
            }
            // A press below the last line matches no rectangle, keeps the old selection and is
            // still consumed.
            for (unsigned i = 0; i < lineCount(); ++i) {
                if (lineRectangle(static_cast<std::int32_t>(i)).contains(point)) {
                    select(static_cast<std::int32_t>(i));
                    break;
                }
            }
            return true;
        }
        case WHEEL_FORWARD:
        case WHEEL_BACK: {
            const std::int32_t hidden = hiddenLineCount();
            if (hidden > 0) {
                // Each wheel notch moves one line. With 7 hidden lines that is 1/7, and forward
                // moves toward the last line.
                const float step = 1.0f / static_cast<float>(hidden);
                setPercent(m_percent + (event.button() == WHEEL_FORWARD ? step : -step));
            }
            return true;
        }
        default:
            return false;
    }
}

bool MultiLine::keyDown(const framework::Event& event) {
    if (!isFocusable() || !m_selectable) return Widget::keyDown(event);
    const std::int32_t count = static_cast<std::int32_t>(lineCount());
    switch (event.key()) {
        case framework::KEY_UP:
            if (m_selection < 1) return true;
            select(m_selection - 1);
            scrollToSelection();
            return true;
        case framework::KEY_DOWN:
            if (static_cast<std::int64_t>(m_selection) + 1 >= count) return true;
            select(m_selection + 1);
            scrollToSelection();
            return true;
        case framework::KEY_PAGE_UP:
            pageUp();
            return true;
        case framework::KEY_PAGE_DOWN:
            pageDown();
            return true;
        default:
            break;
    }
    std::int32_t code = event.key();
    // Shift turns a lowercase code into its ASCII capital, 32 places lower. Matching ignores case,
    // so this changes only the stored text.
    if (code >= 'a' && code <= 'z' && event.hasModifiers(framework::MODIFIER_SHIFT)) code -= 32;
    // Only printable ASCII joins the typed text; every other key goes to the base widget.
    if (code < 32 || code > 126) return Widget::keyDown(event);
    m_typeAhead.concat(static_cast<char16_t>(code));
    m_typeAheadTimer = TYPE_AHEAD_TIME;
    // With no match the key is reported unconsumed, and the typed text still grows until the timer
    // runs out.
    return selectByPrefix(m_typeAhead);
}

// ---- reading and writing ---------------------------------------------------------------------------------

void MultiLine::read(const bang::Dictionary& dictionary) {
    static const Symbol ITEM_OFFSET(u"itemOffset");
    static const Symbol ON_SELECT(u"onSelect");
    static const Symbol ON_DESELECT(u"onDeselect");
    static const Symbol ON_DOUBLE_CLICK(u"onDoubleClick");
    static const Symbol CONTENTS(u"contents");
    static const Symbol PERCENT(u"percent");
    static const Symbol WINDOW_SIZE(u"windowSize");
    static const Symbol SELECTION(u"selection");
    static const Symbol SELECTION_INDEX(u"selectionIndex");
    static const Symbol SELECTABLE(u"selectable");
    static const Symbol ALIGN(u"align");

    Widget::read(dictionary);
    bang::lookup(dictionary, ITEM_OFFSET, bang::TYPE_NUM, m_lineStep, MULTI_LINE_READER);
    bang::lookup(dictionary, ON_SELECT, bang::TYPE_ARRAY, m_onSelect, MULTI_LINE_READER);
    bang::lookup(dictionary, ON_DESELECT, bang::TYPE_ARRAY, m_onDeselect, MULTI_LINE_READER);
    bang::lookup(dictionary, ON_DOUBLE_CLICK, bang::TYPE_ARRAY, m_onDoubleClick, MULTI_LINE_READER);
    bang::Array contents;
    if (bang::lookup(dictionary, CONTENTS, bang::TYPE_ARRAY, contents, MULTI_LINE_READER)) setContents(contents);
    float number = 0.0f;
    if (bang::lookup(dictionary, PERCENT, bang::TYPE_NUM, number, MULTI_LINE_READER)) setPercent(number);
    bang::lookup(dictionary, WINDOW_SIZE, bang::TYPE_ARRAY, m_windowSize, MULTI_LINE_READER);
    String text;
    // "selectionIndex" is applied after this, so it wins when both keys are given.
    if (bang::lookup(dictionary, SELECTION, bang::TYPE_STRING, text, MULTI_LINE_READER)) selectByPrefix(text);
    std::int32_t index = 0;
    if (bang::lookup(dictionary, SELECTION_INDEX, bang::TYPE_NUM, index, MULTI_LINE_READER)) {
        select(index);
        scrollToSelection();
    }
    bang::lookup(dictionary, SELECTABLE, bang::TYPE_SYMBOL, m_selectable, MULTI_LINE_READER);
    // The names are listed in the same order as the Alignment values 0, 1, 2.
    readNamedChoice(dictionary, ALIGN, {u"left", u"right", u"center"}, m_alignment, MULTI_LINE_READER);

    // The slider sits 20 pixels right of the window, level with its middle, and reaches half the
    // height each way. A 200 by 100 window puts it at (120, -50) with an extent of 50.
    m_slider->setPosition(math::Vector2D(m_windowSize.x * 0.5f + 20.0f, -m_windowSize.y * 0.5f));
    m_slider->setExtent(m_windowSize.y * 0.5f);
    syncSlider();
    updateSlider();
}

void MultiLine::write(bang::Dictionary& dictionary) const {
    static const Symbol PERCENT(u"percent");
    static const Symbol SELECTION(u"selection");
    static const Symbol SELECTION_INDEX(u"selectionIndex");
    Widget::write(dictionary);
    dictionary.insert(PERCENT, bang::Token(m_percent));
    // Written as a number, -1 when nothing is selected.
    dictionary.insert(SELECTION_INDEX, bang::Token(static_cast<float>(m_selection)));
    if (hasLine(m_selection)) dictionary.insert(SELECTION, bang::Token(line(static_cast<unsigned>(m_selection))));
}

// ---- drawing -----------------------------------------------------------------------------------------------

void MultiLine::renderSelf(video::Canvas& canvas) {
    static const Symbol FONT(u"fontSystem");
    const math::Rectangle window = windowRectangle();
    canvas.drawRectangleOutline(window, 2.0f, FRAME_GREY);
    canvas.fillRectangle(window, OPAQUE_WHITE, video::RenderState::BLEND_NORMAL);
    // popClip is called at the end only when this clip was pushed.
    const bool clipped = pushClip(*this, window);

    text::FormattedText text(db(), FONT);
    // A centred list keeps x at 0 and the style's own alignment.
    float textX = 0.0f;
    if (m_alignment == ALIGN_LEFT) {
        textX = -m_windowSize.x * 0.5f + 5.0f;
        text.style().setAlignment(math::Vector2D(0.0f, 0.5f));
    } else if (m_alignment == ALIGN_RIGHT) {
        textX = m_windowSize.x * 0.5f - 5.0f;
        text.style().setAlignment(math::Vector2D(1.0f, 0.5f));
    }
    for (unsigned i = 0; i < lineCount(); ++i) {
        const math::Rectangle r = lineRectangle(static_cast<std::int32_t>(i));
        // Skips lines wholly above the top edge or wholly below the bottom edge. Partly shown
        // lines are drawn and clipped.
        if (r.m_y > 0.0f || r.m_y + r.m_h < -m_windowSize.y) continue;
        canvas.drawLine(math::Vector2D(r.m_x, r.m_y), math::Vector2D(r.m_x + r.m_w, r.m_y), SEPARATOR_GREY, 1.0f);
        if (static_cast<std::int32_t>(i) == m_selection) {
            // The edge colour fills the whole line, then the inner fill is drawn 1 pixel in,
            // leaving a 1-pixel border.
            canvas.fillRectangle(r, SELECTION_EDGE, video::RenderState::BLEND_NORMAL);
            canvas.fillRectangle(r.m_x + 1.0f, r.m_y + 1.0f, r.m_w - 2.0f, r.m_h - 2.0f, SELECTION_FILL,
                                 video::RenderState::BLEND_NORMAL);
        }
        text.setText(line(i));
        text.setPosition(math::Vector2D(textX, r.m_y + r.m_h * 0.5f));
        text.render(canvas);
    }

    if (clipped) popClip();
}

}  // namespace GUI
