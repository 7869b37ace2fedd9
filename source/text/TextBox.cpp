#include "text/TextBox.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/KeyCodes.h"
#include "text/Font.h"
#include "video/Canvas.h"

namespace text {

namespace {

// Passed as the reader name to every lookup in read.
const char16_t* const TEXT_BOX_READER = u"text::TextBox::read";

// The most rules a ruled box draws, whatever its limits say.
constexpr std::int32_t MAX_RULES = 4096;

bool isSpaceCharacter(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

String textPiece(const String& text, unsigned start, unsigned count) {
    return String(text.substring(start), count);
}

}  // namespace

TextBox::TextBox() = default;

// Listeners are notified in the order added, and one added twice is told twice.
void TextBox::addListener(TextBoxListener* listener) { m_listeners.put(listener); }

void TextBox::read(const bang::Dictionary& dictionary) {
    static const Symbol FONT(u"font");
    static const Symbol SCALE(u"scale");
    static const Symbol COLOR(u"color");
    static const Symbol SHOW_CURSOR(u"showCursor");
    static const Symbol BOX_SIZE(u"boxSize");
    static const Symbol BOX_POSITION(u"boxPosition");
    static const Symbol TEXT(u"text");
    static const Symbol ALIGNMENT(u"alignment");
    static const Symbol MAX_CHARS(u"maxChars");
    static const Symbol MAX_WIDTH(u"maxWidth");
    static const Symbol MAX_LINES(u"maxLines");
    static const Symbol MAX_HEIGHT(u"maxHeight");
    static const Symbol FILTER(u"filter");
    static const Symbol CHANGED(u"changed");
    static const Symbol ENTERED(u"entered");
    static const Symbol STYLE(u"style");
    static const Symbol EDITABLE(u"editable");
    static const Symbol BOX(u"box");
    static const Symbol UNDERLINE(u"underline");
    static const Symbol NONE(u"none");

    Symbol name;
    if (bang::lookup(dictionary, FONT, bang::TYPE_SYMBOL, name, TEXT_BOX_READER)) m_textStyle.setFont(db(), name);
    math::Vector2D vector;
    if (bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, vector, TEXT_BOX_READER)) m_textStyle.setScale(vector);
    Color color;
    if (bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, color, TEXT_BOX_READER)) m_textStyle.setColor(color);
    bang::lookup(dictionary, SHOW_CURSOR, bang::TYPE_SYMBOL, m_showCursor, TEXT_BOX_READER);
    // A box size also centres the box on the origin: [200 40] puts its corner at (-100, -20). A
    // boxPosition read next overrides that.
    if (bang::lookup(dictionary, BOX_SIZE, bang::TYPE_ARRAY, m_boxSize, TEXT_BOX_READER))
        m_boxPosition.set(-m_boxSize.x / 2.0f, -m_boxSize.y / 2.0f);
    bang::lookup(dictionary, BOX_POSITION, bang::TYPE_ARRAY, m_boxPosition, TEXT_BOX_READER);
    String text;
    // The text is set before filter is read below, so it passes through the filter held before
    // this read. It is also laid out before the limits change; the layout at the end covers the
    // new limits.
    if (bang::lookup(dictionary, TEXT, bang::TYPE_STRING, text, TEXT_BOX_READER)) setText(text);
    if (bang::lookup(dictionary, ALIGNMENT, bang::TYPE_ARRAY, vector, TEXT_BOX_READER))
        m_textStyle.setAlignment(vector);
    float number = 0.0f;
    // Numbers are truncated, so maxChars 3.7 becomes 3.
    if (bang::lookup(dictionary, MAX_CHARS, bang::TYPE_NUM, number, TEXT_BOX_READER))
        m_maxChars = static_cast<std::int32_t>(number);
    bang::lookup(dictionary, MAX_WIDTH, bang::TYPE_NUM, m_maxWidth, TEXT_BOX_READER);
    if (bang::lookup(dictionary, MAX_LINES, bang::TYPE_NUM, number, TEXT_BOX_READER))
        m_maxLines = static_cast<std::int32_t>(number);
    if (bang::lookup(dictionary, MAX_HEIGHT, bang::TYPE_NUM, number, TEXT_BOX_READER))
        m_maxHeight = static_cast<std::int32_t>(number);
    bang::lookup(dictionary, FILTER, bang::TYPE_STRING, m_filter, TEXT_BOX_READER);
    bool flag = false;
    // A true changed or entered flag notifies the listeners at once, in the middle of the read.
    if (bang::lookup(dictionary, CHANGED, bang::TYPE_SYMBOL, flag, TEXT_BOX_READER) && flag) notifyChanged();
    if (bang::lookup(dictionary, ENTERED, bang::TYPE_SYMBOL, flag, TEXT_BOX_READER) && flag) notifyEntered();
    // An unknown style name leaves the box style as it was.
    if (bang::lookup(dictionary, STYLE, bang::TYPE_SYMBOL, name, TEXT_BOX_READER)) {
        if (name == BOX)
            m_boxStyle = BOX_STYLE_BOX;
        else if (name == UNDERLINE)
            m_boxStyle = BOX_STYLE_UNDERLINE;
        else if (name == NONE)
            m_boxStyle = BOX_STYLE_NONE;
    }
    bang::lookup(dictionary, EDITABLE, bang::TYPE_SYMBOL, m_editable, TEXT_BOX_READER);
    // The result of layout is ignored here, so text over the line or height limit is kept as read.
    layout();
    clampCursor();
}

// ---- the text and its lines ------------------------------------------------------------------------

void TextBox::setText(const String& text) {
    // An empty filter keeps everything; otherwise only characters found in the filter stay, so
    // filter "0123456789" turns "a1b2" into "12".
    if (m_filter.numChars() == 0) {
        m_text.copy(text);
    } else {
        String kept;
        for (unsigned i = 0; i < text.numChars(); ++i)
            if (m_filter.indexOf(text.charAt(i)) >= 0) kept.concat(text.charAt(i));
        m_text.copy(kept);
    }
    // The verdict of layout is ignored, so setText stores the text even when it is past the
    // limits.
    layout();
    clampCursor();
}

void TextBox::setLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    layout();
    clampCursor();
}

String TextBox::line(unsigned index) const {
    // An index past the lines gives an empty string, which is also how an empty box's single line
    // reads.
    if (index >= m_lines.size()) return String(u"");
    return m_lines.getRef(index)->text;
}

// At least one, so an empty box still has a line for the cursor and for drawing.
unsigned TextBox::lineCount() const { return std::max(m_lines.size(), 1u); }

math::Rectangle TextBox::boxRect() const {
    return math::Rectangle(m_boxPosition.x, m_boxPosition.y, m_boxSize.x, m_boxSize.y);
}

float TextBox::lineY(unsigned index) const {
    return -static_cast<float>(index) * (m_textStyle.height() + m_lineSpacing);
}

float TextBox::prefixWidth(const String& text, unsigned count) const {
    return m_textStyle.width(textPiece(text, 0, std::min(count, text.numChars())));
}

bool TextBox::layout() {
    m_lines.clear();
    const unsigned length = m_text.numChars();
    // A negative maxWidth and a maxChars of -1 mean no limit.
    const bool widthLimited = m_maxWidth >= 0.0f;
    const bool countLimited = m_maxChars != -1;
    const Font* font = m_textStyle.font();
    // The gap between characters is the font's spacing scaled horizontally, used only when a token
    // is cut; it is 0 without a font.
    const float spacing = font ? font->spacing() * m_textStyle.scale().x : 0.0f;

    Line current;
    float width = 0.0f;
    std::int64_t count = 0;
    unsigned at = 0;
    while (at < length) {
        // A token is either a run of non-space characters or a single white-space character.
        unsigned end = at + 1;
        if (!isSpaceCharacter(m_text.charAt(at)))
            while (end < length && !isSpaceCharacter(m_text.charAt(end))) ++end;
        const unsigned tokenLength = end - at;
        const String token = textPiece(m_text, at, tokenLength);
        at = end;

        // A newline closes the current line, even an empty one, and marks it so cursor indexes
        // count the newline character.
        if (tokenLength == 1 && token.charAt(0) == u'\n') {
            current.endsWithNewline = true;
            m_lines.put(current);
            current = Line();
            width = 0.0f;
            count = 0;
            continue;
        }
        const float tokenWidth = m_textStyle.width(token);
        width += tokenWidth;
        count += tokenLength;
        // width and count sum over the whole current line, spaces included, so this tests the line
        // with the token added.
        if ((widthLimited && width > m_maxWidth) || (countLimited && count > m_maxChars)) {
            // An overflowing token closes the line so far and starts the next one, cut into pieces
            // when it alone is too long. With maxChars 3, "ab cdefg" gives "ab ", "cde" and "fg".
            if (current.text.numChars() > 0) m_lines.put(current);
            // The token in pieces, each the longest run that fits, at least one
            // character long.
            unsigned start = 0;
            // Each run starts at one character, so a character wider than the limit still forms a
            // piece and the loop always advances.
            for (;;) {
                unsigned run = 1;
                float runWidth = m_textStyle.width(textPiece(token, start, 1));
                while (start + run < tokenLength) {
                    const float next = runWidth + spacing + m_textStyle.width(textPiece(token, start + run, 1));
                    if ((widthLimited && next > m_maxWidth) ||
                        (countLimited && static_cast<std::int64_t>(run) + 1 > m_maxChars))
                        break;
                    runWidth = next;
                    ++run;
                }
                // The run that reaches the token's end is not pushed. It stays open as the current
                // line, so the next token may join it.
                if (start + run >= tokenLength) break;
                Line piece;
                piece.text = textPiece(token, start, run);
                m_lines.put(piece);
                start += run;
            }
            current = Line();
            current.text = textPiece(token, start, tokenLength - start);
            width = tokenWidth;
            count = tokenLength;
        } else {
            current.text.concat(token);
        }
    }
    // The last line is kept when it holds text, or kept empty after a final newline so the cursor
    // can sit there. Empty text yields no lines.
    if (current.text.numChars() > 0 || (m_lines.size() > 0 && m_lines.getRef(m_lines.size() - 1)->endsWithNewline))
        m_lines.put(current);

    const float h = m_textStyle.height();
    // Three lines of height 20 with spacing 4 take 68.
    const float totalHeight =
        m_lines.size() == 0 ? 0.0f : h * m_lines.size() + m_lineSpacing * (m_lines.size() - 1);
    // The lines stay laid out even when a limit fails; false only informs the caller.
    if (m_maxLines != -1 && static_cast<std::int64_t>(m_lines.size()) > m_maxLines) return false;
    if (m_maxHeight != -1 && totalHeight > static_cast<float>(m_maxHeight)) return false;
    return true;
}

// ---- the cursor ------------------------------------------------------------------------------------------

void TextBox::clampCursor() {
    // Moves the cursor onto the last line when it is past it, then onto the end of its line when
    // past that.
    if (m_cursorLine + 1 > lineCount()) m_cursorLine = lineCount() - 1;
    m_cursorColumn = std::min(m_cursorColumn, line(m_cursorLine).numChars());
}

void TextBox::setCursor(unsigned line, unsigned column) {
    m_cursorLine = line;
    m_cursorColumn = column;
    clampCursor();
}

unsigned TextBox::cursorIndex() const {
    unsigned index = 0;
    for (unsigned i = 0; i < m_cursorLine && i < m_lines.size(); ++i) {
        const Line& l = *m_lines.getRef(i);
        index += l.text.numChars() + (l.endsWithNewline ? 1 : 0);
    }
    return index + m_cursorColumn;
}

void TextBox::setCursorIndex(unsigned index) {
    m_cursorLine = 0;
    m_cursorColumn = 0;
    if (index == 0 || m_lines.size() == 0) return;
    unsigned start = 0;
    for (unsigned i = 0; i < m_lines.size(); ++i) {
        const Line& l = *m_lines.getRef(i);
        if (start + l.text.numChars() >= index) {
            m_cursorLine = i;
            m_cursorColumn = index - start;
            return;
        }
        start += l.text.numChars() + (l.endsWithNewline ? 1 : 0);
    }
    // An index past the text lands at the end of the last line.
    m_cursorLine = m_lines.size() - 1;
    m_cursorColumn = m_lines.getRef(m_cursorLine)->text.numChars();
}

// ---- editing ---------------------------------------------------------------------------------------------

void TextBox::notifyChanged() {
    // Restarting the blink keeps the cursor visible right after a change.
    m_cursorOn = true;
    m_blinkTimer = 0.0f;
    for (unsigned i = 0; i < m_listeners.size(); ++i) m_listeners.get(i)->textChanged(this);
}

void TextBox::notifyEntered() {
    for (unsigned i = 0; i < m_listeners.size(); ++i) m_listeners.get(i)->textEntered(this);
}

bool TextBox::insertCharacter(unsigned character) {
    if (!m_editable) return false;
    // Return and keypad enter become a newline; otherwise only codes 32 to 256 are accepted.
    if (character == framework::KEY_RETURN || character == framework::KEY_KEYPAD_ENTER) character = u'\n';
    else if (character < 32 || character > 256) return false;
    // A count limit of 0 or below (other than none) admits nothing.
    if (m_maxChars != -1 && (m_maxChars <= 0 || m_text.numChars() >= static_cast<unsigned>(m_maxChars))) return true;
    // The filter applies after the newline conversion, so a filtered box takes Return only if its
    // filter holds '\n'.
    if (m_filter.numChars() > 0 && m_filter.indexOf(static_cast<char16_t>(character)) < 0) return false;

    const unsigned index = cursorIndex();
    // A copy of the text, restored if the insertion breaks a limit.
    const String before = m_text;
    m_text.insert(std::min(index, m_text.numChars()), static_cast<char16_t>(character));
    // On failure setText puts the old text back, lays it out and clamps the cursor. No listener
    // hears of it, yet the character still counts as handled.
    if (layout()) {
        setCursorIndex(index + 1);
        notifyChanged();
    } else {
        setText(before);
    }
    return true;
}

bool TextBox::handleKey(std::int32_t key, std::int32_t modifiers) {
    // The index and the line length are taken before any change.
    const unsigned index = cursorIndex();
    const unsigned length = m_text.numChars();
    const bool ctrl = (modifiers & framework::MODIFIER_CTRL) != 0;
    const unsigned lineLength = line(m_cursorLine).numChars();
    switch (key) {
        case framework::KEY_BACKSPACE:
            // The cursor goes to the removed character's index, and the verdict of layout is
            // ignored.
            if (m_editable && index > 0 && index <= length) {
                m_text.remove(index - 1);
                layout();
                setCursorIndex(index - 1);
            }
            break;
        case framework::KEY_DELETE:
            if (m_editable && index < length) {
                m_text.remove(index);
                layout();
                clampCursor();
            }
            break;
        case framework::KEY_UP:
            // Up and down keep the column, clamped to the new line's length.
            if (m_cursorLine > 0) {
                --m_cursorLine;
                m_cursorColumn = std::min(m_cursorColumn, line(m_cursorLine).numChars());
            }
            break;
        case framework::KEY_DOWN:
            if (m_cursorLine + 1 < lineCount()) {
                ++m_cursorLine;
                m_cursorColumn = std::min(m_cursorColumn, line(m_cursorLine).numChars());
            }
            break;
        case framework::KEY_HOME: m_cursorColumn = 0; break;
        case framework::KEY_END: m_cursorColumn = lineLength; break;
        case framework::KEY_LEFT:
            if (ctrl) {
                m_cursorColumn = 0;
            } else if (index > 0) {
                // At column 0 the cursor goes to the end of the previous line. After a wrap both
                // places share one index, so this crosses the break without passing a character.
                if (m_cursorColumn > 0) {
                    --m_cursorColumn;
                } else if (m_cursorLine > 0) {
                    --m_cursorLine;
                    m_cursorColumn = line(m_cursorLine).numChars();
                }
            }
            break;
        case framework::KEY_RIGHT:
            if (ctrl) {
                m_cursorColumn = lineLength;
            } else if (index < length) {
                if (m_cursorColumn < lineLength) {
                    ++m_cursorColumn;
                } else if (m_cursorLine + 1 < lineCount()) {
                    ++m_cursorLine;
                    m_cursorColumn = 0;
                }
            }
            break;
        default: break;
    }
    // Every key, handled or not, notifies the listeners and returns true.
    notifyChanged();
    return true;
}

bool TextBox::placeCursor(const math::Vector2D& point) {
    // When the box is neither editable nor showing a cursor, the click is not taken.
    if (!m_editable && !m_showCursor) return false;
    const float h = m_textStyle.height();
    unsigned nearest = 0;
    float best = 0.0f;
    for (unsigned i = 0; i < lineCount(); ++i) {
        // Measures the distance from each line's centre, half a height below its lineY; on a tie
        // the earlier line is kept.
        const float distance = std::fabs(lineY(i) - h / 2.0f - point.y);
        if (i == 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    m_cursorLine = nearest;

    const String text = line(nearest);
    unsigned prefix = text.numChars();
    while (prefix > 0 && prefixWidth(text, prefix) > point.x) --prefix;
    if (prefix < text.numChars()) {
        const float before = point.x - prefixWidth(text, prefix);
        const float after = point.x - prefixWidth(text, prefix + 1);
        m_cursorColumn = std::fabs(after) > std::fabs(before) ? prefix : prefix + 1;
    } else {
        // A point past the end of the line puts the cursor at its end.
        m_cursorColumn = prefix;
    }
    m_cursorOn = true;
    m_blinkTimer = 0.0f;
    return true;
}

void TextBox::update(float step) {
    if (!m_showCursor) return;
    m_blinkTimer += step;
    // The cursor toggles each time more than 0.5 of step has built up.
    if (m_blinkTimer > 0.5f) {
        m_cursorOn = !m_cursorOn;
        m_blinkTimer = 0.0f;
    }
    const float h = m_textStyle.height();
    // renderCursor uses only this position, so it lags a cursor move until the next update.
    m_cursorPosition.set(prefixWidth(line(m_cursorLine), m_cursorColumn) + 1.0f, lineY(m_cursorLine) - h / 2.0f);
}

// ---- drawing ---------------------------------------------------------------------------------------------

void TextBox::render(video::Canvas& canvas) {
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const float h = m_textStyle.height();
    if (m_boxStyle == BOX_STYLE_BOX) {
        canvas.drawRectangleOutline(m_boxPosition.x, m_boxPosition.y, m_boxSize.x, m_boxSize.y, 1.0f, black);
        // The fill is white when the box is editable and grey otherwise.
        canvas.fillRectangle(m_boxPosition.x, m_boxPosition.y, m_boxSize.x, m_boxSize.y,
                             m_editable ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.7f, 0.7f, 0.7f, 1.0f));
    } else if (m_boxStyle == BOX_STYLE_UNDERLINE) {
        // Draws one rule per allowed line, raised to as many line slots as fit maxHeight and
        // capped at MAX_RULES. With no line limit, maxHeight 100, height 20 and spacing 5, that
        // gives 4 rules.
        std::int32_t rules = std::max(m_maxLines, 0);
        const float slot = h + m_lineSpacing;
        if (m_maxHeight >= 0 && slot > 0.0f) {
            const float fitting = std::floor(static_cast<float>(m_maxHeight) / slot);
            // Capping before the cast keeps a huge maxHeight from overflowing the integer.
            rules = std::max(rules, static_cast<std::int32_t>(std::min(fitting, static_cast<float>(MAX_RULES))));
        }
        rules = std::min(rules, MAX_RULES);
        for (std::int32_t i = 0; i < rules; ++i) {
            // Each rule sits a full height below lineY, at the bottom of its line slot.
            const float y = lineY(static_cast<unsigned>(i)) - h;
            canvas.drawLine(math::Vector2D(m_boxPosition.x, y), math::Vector2D(m_boxPosition.x + m_boxSize.x, y),
                            black, 2.0f, false);
        }
    }
    for (unsigned j = 0; j < lineCount(); ++j) {
        // The single line drawer is reset for each line with the current style, x 0 and the line's
        // centre height.
        m_lineDrawer.style() = m_textStyle;
        m_lineDrawer.setPosition(0.0f, lineY(j) - h / 2.0f);
        m_lineDrawer.setText(line(j));
        m_lineDrawer.render(canvas);
    }
}

void TextBox::renderCursor(video::Canvas& canvas) {
    // Draws a bar 2 units wide and one line high, centred on the position computed by the last
    // update.
    if (!m_showCursor || !m_cursorOn) return;
    const float h = m_textStyle.height();
    canvas.fillRectangle(m_cursorPosition.x - 1.0f, m_cursorPosition.y - h / 2.0f, 2.0f, h,
                         Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace text
