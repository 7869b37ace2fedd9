/*
 * A single-line text entry. It keeps its formatted text, a cursor and an anchor as character
 * indices, one level of undo text, and listeners. The selection is the range between cursor and
 * anchor, and is empty when the two are equal. keyDown tries edit keys first when the entry is
 * editable, then movement and copy. Printable characters arrive through characterTyped. Edits
 * report through notifyChanged, which runs the onChange script and tells each listener. Drawing
 * measures text prefixes to place the selection band and the cursor.
 */
#include "gui/TextEntry.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/Page.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "text/Font.h"
#include "video/Canvas.h"
#include "windows/Clipboard.h"

namespace GUI {

namespace {

constexpr const char16_t* TEXT_ENTRY_READER = u"GUI::TextEntry::read";
// The characters an entry takes.
constexpr std::int32_t FIRST_CHARACTER = 32;
constexpr std::int32_t LAST_CHARACTER = 256;

const Color BLACK(0.0f, 0.0f, 0.0f, 1.0f);
const Color READ_ONLY_GREY(0.7f, 0.7f, 0.7f, 1.0f);
const Color SELECTION_BAND(0.5f, 0.5f, 1.0f, 0.5f);

// The range is inclusive at both ends.
bool isCharacterCode(std::int32_t code) { return code >= FIRST_CHARACTER && code <= LAST_CHARACTER; }

bool isControlKey(const framework::Event& event, std::int32_t letter) {
    return event.key() == letter && event.hasModifiers(framework::MODIFIER_CTRL);
}

}  // namespace

// The text starts without a font; read's "font" key sets one.
TextEntry::TextEntry() : m_text(static_cast<Font*>(nullptr)) { setFocusable(true); }

// ---- the frame ---------------------------------------------------------------------------------

void TextEntry::update(float seconds) {
    Widget::update(seconds);
    // The timer restarts on each toggle, so the cursor flips once every BLINK_TIME.
    m_blinkTimer += seconds;
    if (m_blinkTimer > BLINK_TIME) {
        m_cursorShown = !m_cursorShown;
        m_blinkTimer = 0.0f;
    }
    // The hover time grows only while the pointer is inside and drops to zero on leaving;
    // renderOverlay compares it with TOOLTIP_DELAY.
    const bool hovered = framework::Input::exists() && contains(framework::Input::instance()->cursorPosition());
    m_hoverTime = hovered ? m_hoverTime + seconds : 0.0f;
    // The cursor's x is the text's x, plus the width of the text before the cursor, plus 1; its y
    // stays 0.
    m_cursorPosition = math::Vector2D(m_text.position().x + prefixWidth(m_cursor) + 1.0f, 0.0f);
}

Symbol TextEntry::typeName() const {
    static const Symbol NAME(u"textEntry");
    return NAME;
}

void TextEntry::keyboardFocusGained() {
    // Gaining the focus shows the cursor at once and restarts the blink.
    m_cursorShown = true;
    m_blinkTimer = 0.0f;
}

// Losing the focus collapses the selection onto the cursor.
void TextEntry::keyboardFocusLost() { m_anchor = m_cursor; }

math::Rectangle TextEntry::localBounds() const {
    if (bounds()) return Widget::localBounds();
    return boxRectangle();
}

math::Rectangle TextEntry::boxRectangle() const {
    return math::Rectangle(m_boxPosition.x, m_boxPosition.y, m_boxSize.x, m_boxSize.y);
}

bool TextEntry::hasFocus() const {
    const Page* owner = page();
    return owner && owner->keyboardFocus() == this;
}

// ---- the mouse -----------------------------------------------------------------------------------

bool TextEntry::mouseDown(const framework::Event& event) {
    Page* owner = page();
    // A press outside gives up the focus and is not consumed.
    if (!contains(event.position())) {
        if (owner) owner->releaseKeyboardFocus(this);
        return false;
    }
    if (owner) owner->setKeyboardFocus(this);
    // Other buttons take the focus and are consumed without moving the cursor.
    if (event.buttons() != framework::MOUSE_BUTTON_LEFT) return true;
    if (event.clickCount() < 2) {
        // A single click collapses the selection at the clicked character and starts a drag. A
        // double or later click selects everything, with the cursor at 0 and the anchor at the
        // end.
        m_cursor = m_anchor = characterIndexAt(event.position());
        m_dragging = true;
    } else {
        m_cursor = 0;
        m_anchor = m_text.text().numChars();
    }
    return true;
}

bool TextEntry::mouseMove(const framework::Event& event) {
    // Only the cursor follows a drag, so the selection stretches from the press point.
    if (hasFocus() && m_dragging) m_cursor = characterIndexAt(event.position());
    return false;
}

bool TextEntry::mouseUp(const framework::Event& event) {
    if (hasFocus() && event.button() == framework::MOUSE_BUTTON_LEFT) m_dragging = false;
    return false;
}

unsigned TextEntry::characterIndexAt(const math::Vector2D& screenPoint) const {
    const float x = fromScreen(screenPoint).x;
    const unsigned length = m_text.text().numChars();
    unsigned n = length;
    while (n > 0 && prefixWidth(n) > x) --n;
    if (n == length) return n;
    return std::fabs(x - prefixWidth(n + 1)) > std::fabs(x - prefixWidth(n)) ? n : n + 1;
}

float TextEntry::prefixWidth(unsigned count) const {
    const String& text = m_text.text();
    // The count is clamped to the length, so any count measures at most the whole text.
    count = std::min(count, text.numChars());
    if (count == 0) return 0.0f;
    return m_text.widthOf(String(text.text(), count));
}

// ---- keys and characters ------------------------------------------------------------------------

bool TextEntry::keyDown(const framework::Event& event) {
    if (!hasFocus()) return false;
    // Any key pressed with the focus shows the cursor and restarts the blink.
    m_cursorShown = true;
    m_blinkTimer = 0.0f;
    // Edit keys are tried only on an editable entry; keys it does not handle fall through to
    // movement and copy.
    if (m_editable && editKey(event)) return true;

    const std::int32_t key = event.key();
    const bool selecting = event.hasModifiers(framework::MODIFIER_SHIFT);
    const unsigned length = m_text.text().numChars();
    if (key == framework::KEY_LEFT || key == framework::KEY_RIGHT) {
        // With Ctrl, the arrows jump to either end; without it they move one character and stop at
        // the ends.
        if (event.hasModifiers(framework::MODIFIER_CTRL))
            m_cursor = key == framework::KEY_LEFT ? 0 : length;
        else if (key == framework::KEY_LEFT && m_cursor > 0)
            --m_cursor;
        else if (key == framework::KEY_RIGHT && m_cursor < length)
            ++m_cursor;
        // Without Shift the anchor follows the cursor and the selection collapses; with Shift it
        // stays, extending the selection.
        if (!selecting) m_anchor = m_cursor;
        return true;
    }
    if (key == framework::KEY_HOME || key == framework::KEY_END) {
        m_cursor = key == framework::KEY_HOME ? 0 : length;
        if (!selecting) m_anchor = m_cursor;
        return true;
    }
    if (isControlKey(event, 'c')) {
        const String selection = selectedText();
        // An empty selection leaves the clipboard as it was.
        if (selection.numChars() > 0) windows::writeClipboardText(selection);
        return true;
    }
    // Printable keys are taken here; the text changes on the character event.
    return isCharacterCode(key) && allows(static_cast<char16_t>(key));
}

bool TextEntry::editKey(const framework::Event& event) {
    const std::int32_t key = event.key();
    if (key == framework::KEY_BACKSPACE || key == framework::KEY_DELETE) {
        // The text is saved first so that Ctrl+Z restores the text as it was before this key.
        saveUndo();
        // With a selection, either key removes just the selection.
        if (deleteSelection(false)) {
            notifyChanged();
            return true;
        }
        if (key == framework::KEY_BACKSPACE) {
            // At the start for Backspace, or at the end for Delete, the key is consumed without a
            // change.
            if (m_cursor == 0) return true;
            --m_cursor;
        } else if (m_cursor >= m_text.text().numChars()) {
            return true;
        }
        // Backspace has already stepped left, so both keys remove the character at the cursor.
        removeRange(m_cursor, m_cursor + 1);
        m_anchor = m_cursor;
        notifyChanged();
        return true;
    }
    if (key == framework::KEY_RETURN || key == framework::KEY_KEYPAD_ENTER) {
        // Return reports an entry and then a change, even when the text is the same.
        notifyEntered();
        notifyChanged();
        return true;
    }
    if (isControlKey(event, 'v')) {
        String pasted;
        if (windows::readClipboardText(pasted)) {
            // Each pasted character goes through insertCharacter without notice, so the filter and
            // the limits apply per character. One change is reported afterwards, even when no
            // character was taken.
            for (unsigned i = 0; i < pasted.numChars(); ++i) insertCharacter(pasted.charAt(i), false);
            notifyChanged();
            m_anchor = m_cursor;
        }
        return true;
    }
    if (isControlKey(event, 'x')) {
        if (deleteSelection(true)) notifyChanged();
        return true;
    }
    if (isControlKey(event, 'z')) {
        // Undo swaps the texts: the current text becomes the new undo text, so a second Ctrl+Z
        // restores it. For example, undo "ab" and text "abc" become text "ab" and undo "abc". A
        // change is reported only when they differ.
        const String previous = m_undoText;
        saveUndo();
        m_text.setText(previous);
        m_cursor = m_anchor = previous.numChars();
        if (m_undoText != previous) notifyChanged();
        return true;
    }
    return false;
}

bool TextEntry::characterTyped(const framework::Event& event) {
    if (!m_editable || !hasFocus()) return false;
    return insertCharacter(event.key(), true);
}

bool TextEntry::insertCharacter(std::int32_t code, bool notify) {
    const char16_t c = static_cast<char16_t>(code);
    // The code is cast to char16_t before the range check.
    if (!isCharacterCode(c) || !allows(c)) return false;
    // Typing replaces the selection; the selection is removed even when a limit then refuses the
    // character.
    deleteSelection(false);
    String text = m_text.text();
    // A full entry consumes the character without inserting it; a negative maxChars means no
    // limit.
    if (m_maxChars >= 0 && text.numChars() >= static_cast<unsigned>(m_maxChars)) return true;
    // The character is refused when the current width plus its own would reach maxWidth; a
    // negative maxWidth means no limit.
    if (m_maxWidth >= 0 && static_cast<float>(m_maxWidth) <= m_text.width() + m_text.widthOf(String(&c, 1)))
        return true;
    text.insert(m_cursor, c);
    m_text.setText(text);
    // The cursor moves past the new character and the anchor joins it.
    m_anchor = ++m_cursor;
    if (notify) notifyChanged();
    return true;
}

// Without a filter every character passes; with one, only characters found in the filter string
// do.
bool TextEntry::allows(char16_t c) const { return !m_hasFilter || m_filter.indexOf(c) >= 0; }

bool TextEntry::deleteSelection(bool toClipboard) {
    // False when nothing is selected or the text is empty, so callers know whether anything was
    // removed.
    if (m_cursor == m_anchor || m_text.text().numChars() == 0) return false;
    saveUndo();
    const String removed = selectedText();
    const unsigned from = std::min(m_cursor, m_anchor);
    // Removes the characters from the lower index up to, but not including, the higher one; both
    // indices then sit at the lower.
    removeRange(from, std::max(m_cursor, m_anchor));
    m_cursor = m_anchor = from;
    if (toClipboard) windows::writeClipboardText(removed);
    return true;
}

void TextEntry::removeRange(unsigned from, unsigned to) {
    const String& text = m_text.text();
    to = std::min(to, text.numChars());
    if (from >= to) return;
    // Keeps the first `from` characters and everything from `to` on. For example, "hello" with
    // 1..3 gives "h" + "lo" = "hlo".
    String kept(text.text(), from);
    kept.concat(text.substring(to));
    m_text.setText(kept);
}

String TextEntry::selectedText() const {
    const String& text = m_text.text();
    // Both ends are clamped to the length, so stale indices give at most an empty string.
    const unsigned from = std::min({m_cursor, m_anchor, text.numChars()});
    const unsigned to = std::min(std::max(m_cursor, m_anchor), text.numChars());
    return String(text.text() + from, to - from);
}

// ---- operations ------------------------------------------------------------------------------------

void TextEntry::setText(const String& text) {
    m_text.setText(text);
    // The cursor goes to the end, the selection collapses and the undo text becomes the new text,
    // so an immediate Ctrl+Z changes nothing.
    m_cursor = m_anchor = text.numChars();
    m_undoText.copy(text);
}

void TextEntry::selectAll() {
    m_anchor = 0;
    m_cursor = m_text.text().numChars();
}

void TextEntry::setSelection(unsigned anchor, unsigned cursor) {
    const unsigned length = m_text.text().numChars();
    // Both indices are clamped to the text's length.
    m_anchor = std::min(anchor, length);
    m_cursor = std::min(cursor, length);
}

void TextEntry::notifyChanged() {
    static const Symbol PROCESS(u"onChange");
    runScript(PROCESS, m_onChange);
    // The listeners are copied first, so a listener that adds listeners during the call does not
    // change this loop; a listener added twice is told twice.
    const container::Vector<TextEntryListener*> listeners = m_listeners;
    for (TextEntryListener* listener : listeners) listener->changed(this);
    // Each change shows the cursor and restarts the blink.
    m_cursorShown = true;
    m_blinkTimer = 0.0f;
}

void TextEntry::notifyEntered() {
    static const Symbol PROCESS(u"onEnter");
    runScript(PROCESS, m_onEnter);
    const container::Vector<TextEntryListener*> listeners = m_listeners;
    for (TextEntryListener* listener : listeners) listener->entered(this);
}

void TextEntry::saveUndo() { m_undoText.copy(m_text.text()); }

void TextEntry::addListener(TextEntryListener* listener) {
    // Null listeners are ignored; duplicates are not checked.
    if (listener) m_listeners.put(listener);
}

// ---- reading and writing ------------------------------------------------------------------------

void TextEntry::read(const bang::Dictionary& dictionary) {
    static const Symbol FONT(u"font");
    static const Symbol SCALE(u"scale");
    static const Symbol COLOR(u"color");
    static const Symbol BOX_SIZE(u"boxSize");
    static const Symbol BOX_POSITION(u"boxPosition");
    static const Symbol TEXT(u"text");
    static const Symbol ALIGNMENT(u"alignment");
    static const Symbol MAX_CHARS(u"maxChars");
    static const Symbol MAX_WIDTH(u"maxWidth");
    static const Symbol FILTER(u"filter");
    static const Symbol ON_CHANGE(u"onChange");
    static const Symbol ON_ENTER(u"onEnter");
    static const Symbol CHANGED(u"changed");
    static const Symbol ENTERED(u"entered");
    static const Symbol STYLE(u"style");
    static const Symbol EDITABLE(u"editable");
    static const Symbol TOOLTIP(u"tooltip");
    static const Symbol SELECT_ALL(u"selectAll");

    Widget::read(dictionary);
    text::TextStyle& style = m_text.style();
    Symbol font;
    if (bang::lookup(dictionary, FONT, bang::TYPE_SYMBOL, font, TEXT_ENTRY_READER)) style.setFont(db(), font);
    math::Vector2D pair;
    if (bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, pair, TEXT_ENTRY_READER)) style.setScale(pair);
    Color color;
    if (bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, color, TEXT_ENTRY_READER)) style.setColor(color);
    // A new box size centres the box on the origin; "boxPosition" is read afterwards and overrides
    // that when present.
    if (bang::lookup(dictionary, BOX_SIZE, bang::TYPE_ARRAY, m_boxSize, TEXT_ENTRY_READER))
        m_boxPosition = math::Vector2D(-m_boxSize.x * 0.5f, -m_boxSize.y * 0.5f);
    bang::lookup(dictionary, BOX_POSITION, bang::TYPE_ARRAY, m_boxPosition, TEXT_ENTRY_READER);
    String text;
    // Through setText, so the cursor goes to the end and the undo text resets.
    if (bang::lookup(dictionary, TEXT, bang::TYPE_STRING, text, TEXT_ENTRY_READER)) setText(text);
    if (bang::lookup(dictionary, ALIGNMENT, bang::TYPE_ARRAY, pair, TEXT_ENTRY_READER)) style.setAlignment(pair);
    bang::lookup(dictionary, MAX_CHARS, bang::TYPE_NUM, m_maxChars, TEXT_ENTRY_READER);
    bang::lookup(dictionary, MAX_WIDTH, bang::TYPE_NUM, m_maxWidth, TEXT_ENTRY_READER);
    String filter;
    if (bang::lookup(dictionary, FILTER, bang::TYPE_STRING, filter, TEXT_ENTRY_READER)) {
        m_filter.copy(filter);
        // Once read, the filter stays in force.
        m_hasFilter = true;
    }
    bang::lookup(dictionary, ON_CHANGE, bang::TYPE_ARRAY, m_onChange, TEXT_ENTRY_READER);
    bang::lookup(dictionary, ON_ENTER, bang::TYPE_ARRAY, m_onEnter, TEXT_ENTRY_READER);
    bool flag = false;
    // The flags come after onChange and onEnter, so the notices run the newly read procedures.
    if (bang::lookup(dictionary, CHANGED, bang::TYPE_SYMBOL, flag, TEXT_ENTRY_READER) && flag) notifyChanged();
    if (bang::lookup(dictionary, ENTERED, bang::TYPE_SYMBOL, flag, TEXT_ENTRY_READER) && flag) notifyEntered();
    readNamedChoice(dictionary, STYLE, {u"box", u"underline", u"none"}, m_style, TEXT_ENTRY_READER);
    bang::lookup(dictionary, EDITABLE, bang::TYPE_SYMBOL, m_editable, TEXT_ENTRY_READER);
    bang::lookup(dictionary, TOOLTIP, bang::TYPE_STRING, m_tooltip, TEXT_ENTRY_READER);
    // Read last, so the selection covers the text read above.
    if (bang::lookup(dictionary, SELECT_ALL, bang::TYPE_SYMBOL, flag, TEXT_ENTRY_READER) && flag) selectAll();
}

void TextEntry::write(bang::Dictionary& dictionary) const {
    static const Symbol TEXT(u"text");
    static const Symbol EDITABLE(u"editable");
    Widget::write(dictionary);
    dictionary.insert(TEXT, bang::Token(m_text.text()));
    // Only a read-only entry writes "editable".
    if (!m_editable) dictionary.insert(EDITABLE, bang::Token::fromBool(false));
}

// ---- drawing ----------------------------------------------------------------------------------------

void TextEntry::renderSelf(video::Canvas& canvas) {
    const math::Rectangle box = boxRectangle();
    if (m_style == STYLE_BOX) {
        // A black frame 1 wider on each side, then a white fill for an editable entry or a grey
        // one for a read-only entry.
        canvas.fillRectangle(box.m_x - 1.0f, box.m_y - 1.0f, box.m_w + 2.0f, box.m_h + 2.0f, BLACK,
                             video::RenderState::BLEND_NORMAL);
        canvas.fillRectangle(box, m_editable ? OPAQUE_WHITE : READ_ONLY_GREY, video::RenderState::BLEND_NORMAL);
    } else if (m_style == STYLE_UNDERLINE) {
        const Font* font = m_text.style().font();
        const float baseline = font ? font->baseline() : 0.0f;
        // The underline is 2 wide, at the box's top plus the font's baseline, or at the box's top
        // without a font.
        canvas.drawLine(math::Vector2D(box.m_x, box.m_y + baseline),
                        math::Vector2D(box.m_x + box.m_w, box.m_y + baseline), BLACK, 2.0f);
    }

    // The text and the band are clipped to the box; popClip runs only when a clip was pushed.
    const bool clipped = pushClip(*this, box);
    m_text.setPosition(math::Vector2D(0.0f, 0.0f));
    m_text.render(canvas);
    if (m_cursor != m_anchor) {
        const float x1 = m_text.position().x + prefixWidth(m_cursor);
        const float x2 = m_text.position().x + prefixWidth(m_anchor);
        // The band runs from 0.4 box heights on one side of the text's y to 0.4 on the other. For
        // example, a box 20 high gives a band 16 high.
        if (x1 != x2)
            canvas.fillRectangle(std::min(x1, x2), m_text.position().y - 0.4f * m_boxSize.y, std::fabs(x2 - x1),
                                 0.8f * m_boxSize.y, SELECTION_BAND, video::RenderState::BLEND_NORMAL);
    }
    if (clipped) popClip();

    // The cursor is drawn after the clip is removed, 2 wide and one style height tall, only in the
    // blink's on phase and with the focus.
    if (m_cursorShown && hasFocus()) {
        const float h = m_text.style().height();
        canvas.fillRectangle(m_cursorPosition.x - 1.0f, m_cursorPosition.y - h * 0.5f, 2.0f, h, BLACK,
                             video::RenderState::BLEND_NORMAL);
    }
}

void TextEntry::renderOverlay(video::Canvas& canvas) {
    // The tooltip needs both a hover longer than TOOLTIP_DELAY and a non-empty text.
    if (m_hoverTime > TOOLTIP_DELAY && m_tooltip.numChars() > 0) drawTooltip(canvas, m_tooltip);
}

}  // namespace GUI
