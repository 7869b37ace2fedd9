#pragma once
// text::TextBox: a multi-line text field. It holds a text, breaks it into lines
// at word boundaries within a width, a character count, a line count and a
// height, draws a box or ruled lines behind it, shows a blinking cursor, and
// edits the text from key presses, typed characters and mouse clicks. It is no
// widget: the text-box widget owns one and feeds it.
//
// Line 0 lies just below y = 0 and further lines go downward; every line's text
// starts at x = 0. With h the style's height, line i's slot reaches from
// lineY(i) = -i x (h + lineSpacing) down to lineY(i) - h, and its text is drawn
// at the slot's middle.
//
// Layout: the text is cut into tokens (a run of characters that are not white
// space, or one white-space character). Tokens join the current line until the
// running width passes maxWidth or the running count passes maxChars; a token
// that does not fit starts a new line and, when it is too long by itself, is
// split over lines of the longest pieces that fit (always at least one
// character each, so a character wider than the line or a limit of 0 still
// ends). Line feeds end lines. The layout reports whether the lines stay within
// maxLines and maxHeight. A limit of -1 is no limit.
//
// Dictionary keys: "font", "scale", "color", "showCursor", "boxSize",
// "boxPosition", "text", "alignment", "maxChars", "maxWidth", "maxLines",
// "maxHeight", "filter", "changed", "entered", "style" ("box", "underline",
// "none"), "editable".

#include <cstdint>

#include "container/Vector.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "string/XString.h"
#include "text/FormattedText.h"
#include "text/TextStyle.h"

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace text {

class TextBox;

// Told of every change of a text box's text (and of each key it handles), and
// of entries.
class TextBoxListener {
public:
    virtual ~TextBoxListener() = default;
    virtual void textChanged(TextBox* box) {}
    virtual void textEntered(TextBox* box) {}
};

class TextBox {
public:
    enum BoxStyle : std::int32_t { BOX_STYLE_BOX = 0, BOX_STYLE_UNDERLINE = 1, BOX_STYLE_NONE = 2 };

    struct Line {
        String text;
        bool endsWithNewline = false;
    };

    TextBox();
    ~TextBox() = default;
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    // Not owned; there is no removal.
    void addListener(TextBoxListener* listener);
    // The keys above, then a layout and a cursor clamp.
    void read(const bang::Dictionary& dictionary);

    // ---- the text -----------------------------------------------------------------------------
    // The string (only its characters in the filter, when there is one), laid
    // out and kept even when it breaks the limits; no notification.
    void setText(const String& text);
    const String& text() const { return m_text; }
    void setLineSpacing(float spacing);
    float lineSpacing() const { return m_lineSpacing; }
    // The text of the line; empty for a line that is not there.
    String line(unsigned index) const;
    // The laid-out lines, but at least 1.
    unsigned lineCount() const;
    const container::Vector<Line>& lines() const { return m_lines; }
    math::Rectangle boxRect() const;

    // ---- editing ----------------------------------------------------------------------------------
    // The blink, and the cursor's place.
    void update(float step);
    // Always consumed; every key notifies a change.
    bool handleKey(std::int32_t key, std::int32_t modifiers);
    // A typed character; see the algorithm in TextBox.cpp.
    bool insertCharacter(unsigned character);
    // Puts the cursor at the character nearest the point (local coordinates).
    bool placeCursor(const math::Vector2D& point);
    void notifyChanged();
    void notifyEntered();

    // ---- drawing ------------------------------------------------------------------------------------
    void render(video::Canvas& canvas);
    void renderCursor(video::Canvas& canvas);

    // ---- settings -----------------------------------------------------------------------------------
    TextStyle& textStyle() { return m_textStyle; }
    const TextStyle& textStyle() const { return m_textStyle; }
    std::int32_t maxChars() const { return m_maxChars; }
    void setMaxChars(std::int32_t count) { m_maxChars = count; }
    float maxWidth() const { return m_maxWidth; }
    void setMaxWidth(float width) { m_maxWidth = width; }
    std::int32_t maxLines() const { return m_maxLines; }
    void setMaxLines(std::int32_t count) { m_maxLines = count; }
    std::int32_t maxHeight() const { return m_maxHeight; }
    void setMaxHeight(std::int32_t height) { m_maxHeight = height; }
    const String& filter() const { return m_filter; }
    void setFilter(const String& filter) { m_filter.copy(filter); }
    std::int32_t boxStyle() const { return m_boxStyle; }
    void setBoxStyle(std::int32_t style) { m_boxStyle = style; }
    const math::Vector2D& boxSize() const { return m_boxSize; }
    void setBoxSize(const math::Vector2D& size) { m_boxSize = size; }
    const math::Vector2D& boxPosition() const { return m_boxPosition; }
    void setBoxPosition(const math::Vector2D& position) { m_boxPosition = position; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool showsCursor() const { return m_showCursor; }
    void setShowCursor(bool show) { m_showCursor = show; }
    bool isCursorOn() const { return m_cursorOn; }
    unsigned cursorLine() const { return m_cursorLine; }
    unsigned cursorColumn() const { return m_cursorColumn; }
    // Moves the cursor (clamped to the lines).
    void setCursor(unsigned line, unsigned column);
    const math::Vector2D& cursorPosition() const { return m_cursorPosition; }
    // The number of characters before the cursor in the whole text.
    unsigned cursorIndex() const;

    // The top edge of line i's slot.
    float lineY(unsigned index) const;

private:
    // Rebuilds the lines; true when they stay within maxLines and maxHeight.
    bool layout();
    void clampCursor();
    void setCursorIndex(unsigned index);
    // The style's width of the first `count` characters of a line.
    float prefixWidth(const String& text, unsigned count) const;

    TextStyle m_textStyle;
    FormattedText m_lineDrawer;
    float m_lineSpacing = 2.0f;
    String m_text;
    container::Vector<Line> m_lines;
    math::Vector2D m_boxSize{0.0f, 0.0f};
    math::Vector2D m_boxPosition{0.0f, 0.0f};
    std::int32_t m_maxChars = -1;
    float m_maxWidth = -1.0f;
    std::int32_t m_maxLines = -1;
    std::int32_t m_maxHeight = -1;
    bool m_showCursor = true;
    bool m_cursorOn = true;
    unsigned m_cursorLine = 0;
    unsigned m_cursorColumn = 0;
    math::Vector2D m_cursorPosition{0.0f, 0.0f};
    String m_filter;
    std::int32_t m_boxStyle = BOX_STYLE_BOX;
    float m_blinkTimer = 0.0f;
    bool m_editable = true;
    container::Vector<TextBoxListener*> m_listeners;
};

}  // namespace text
