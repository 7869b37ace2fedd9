#pragma once
// GUI::TextEntry: the one-line editable text field. It shows a formatted text
// (text::FormattedText, drawn at the entry's origin) in a box, with a
// blinking cursor and a selection band. The cursor and the anchor are
// character indexes; the selection runs between them. It edits with the usual
// keys (Backspace, Delete, Left and Right with Ctrl for the ends and Shift to
// select, Home, End, Return), selects by dragging with the mouse (a double
// click selects everything), copies, cuts and pastes through the clipboard
// (windows/Clipboard.h), keeps one level of undo (Ctrl+Z, twice to redo),
// refuses characters outside an optional filter and stops at optional limits
// of characters and width. Only the entry that holds its page's keyboard
// focus takes keys and characters; a press inside takes the focus, a press
// outside gives it up, and losing it collapses the selection.
//
// Characters from 32 to 256 can be typed or pasted. Every change runs the
// "onChange" script to completion and tells the listeners; Return runs
// "onEnter" first. Measures start at the text's position, so they assume
// text whose x anchor is 0.
//
// Dictionary form: the widget's keys, then "font" (symbol), "scale" [x y],
// "color" [r g b a], "boxSize" [w h] (also centres the box on the origin),
// "boxPosition" [x y] (the box's lower-left corner), "text" (string),
// "alignment" [x y], "maxChars", "maxWidth" (whole numbers; -1 for none),
// "filter" (string: the characters allowed), "onChange", "onEnter"
// (procedures), "changed" and "entered" (truth: run the handlers now),
// "style" ('box, 'underline or 'none), "editable" (truth), "tooltip"
// (string) and "selectAll" (truth). write gives the widget's keys, "text" and,
// for an entry that is not editable, "editable" false.

#include <cstdint>

#include "bang/Array.h"
#include "container/Vector.h"
#include "gui/Widget.h"
#include "math/Vector2D.h"
#include "string/XString.h"
#include "text/FormattedText.h"

namespace GUI {

class TextEntry;

// Told of entries (Return, or "entered" read true) and of every change.
class TextEntryListener {
public:
    virtual ~TextEntryListener() = default;
    virtual void entered(TextEntry* entry) = 0;
    virtual void changed(TextEntry* entry) = 0;
};

class TextEntry : public Widget {
public:
    enum Style : std::int32_t { STYLE_BOX = 0, STYLE_UNDERLINE = 1, STYLE_NONE = 2 };
    // Seconds the cursor stays shown, then hidden.
    static constexpr float BLINK_TIME = 0.5f;

    TextEntry();

    // ---- virtual operations -------------------------------------------------------------------------
    // The widget update, the blink, the hover time and the cursor's place.
    void update(float seconds) override;
    // "textEntry".
    Symbol typeName() const override;
    // The cursor shows at once.
    void keyboardFocusGained() override;
    // The selection collapses onto the cursor.
    void keyboardFocusLost() override;
    // The bounds shape's rectangle, else the box.
    math::Rectangle localBounds() const override;
    bool mouseDown(const framework::Event& event) override;
    bool mouseUp(const framework::Event& event) override;
    bool mouseMove(const framework::Event& event) override;
    bool characterTyped(const framework::Event& event) override;
    bool keyDown(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The box or underline, the text clipped to the box, the selection band
    // over it, then (with the focus, in the blink's shown phase) the cursor.
    void renderSelf(video::Canvas& canvas) override;
    // The tooltip after half a second of hover.
    void renderOverlay(video::Canvas& canvas) override;

    // ---- operations ---------------------------------------------------------------------------------------
    // The text, the cursor and anchor at its end, and the undo text.
    void setText(const String& text);
    const String& text() const { return m_text.text(); }
    void selectAll();
    // onChange, the listeners' changed; the cursor shows at once.
    void notifyChanged();
    // onEnter, the listeners' entered.
    void notifyEntered();
    void saveUndo();
    String selectedText() const;
    // Removes the selection (into the clipboard when asked); false when there is none.
    bool deleteSelection(bool toClipboard);
    // A character at the cursor, through the filter and the limits; true when
    // it was taken (inserted, or swallowed by a limit).
    bool insertCharacter(std::int32_t code, bool notify);
    // The character boundary nearest the screen point's x; a point exactly
    // between two goes to the later one.
    unsigned characterIndexAt(const math::Vector2D& screenPoint) const;
    // Not owned; never removed.
    void addListener(TextEntryListener* listener);
    // True when the entry holds its page's keyboard focus.
    bool hasFocus() const;

    // ---- fields ---------------------------------------------------------------------------------------------
    text::FormattedText& formattedText() { return m_text; }
    const text::FormattedText& formattedText() const { return m_text; }
    unsigned cursor() const { return m_cursor; }
    unsigned anchor() const { return m_anchor; }
    // Both clamped to the text.
    void setSelection(unsigned anchor, unsigned cursor);
    const String& undoText() const { return m_undoText; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isCursorShown() const { return m_cursorShown; }
    const math::Vector2D& cursorPosition() const { return m_cursorPosition; }
    std::int32_t maxChars() const { return m_maxChars; }
    std::int32_t maxWidth() const { return m_maxWidth; }
    bool hasFilter() const { return m_hasFilter; }
    const String& filter() const { return m_filter; }
    std::int32_t style() const { return m_style; }
    const math::Vector2D& boxSize() const { return m_boxSize; }
    const math::Vector2D& boxPosition() const { return m_boxPosition; }
    math::Rectangle boxRectangle() const;
    float hoverTime() const { return m_hoverTime; }
    const String& tooltip() const { return m_tooltip; }

private:
    // The text's width of its first `count` characters.
    float prefixWidth(unsigned count) const;
    bool allows(char16_t c) const;
    // The editing keys of an editable entry; false for the other keys.
    bool editKey(const framework::Event& event);
    // Puts the text's characters of [from, to) away and closes the gap.
    void removeRange(unsigned from, unsigned to);

    text::FormattedText m_text;
    math::Vector2D m_boxSize{0.0f, 0.0f};
    math::Vector2D m_boxPosition{0.0f, 0.0f};
    std::int32_t m_maxChars = -1;
    std::int32_t m_maxWidth = -1;
    bool m_cursorShown = false;
    math::Vector2D m_cursorPosition{0.0f, 0.0f};
    unsigned m_cursor = 0;
    unsigned m_anchor = 0;
    bool m_dragging = false;
    bool m_hasFilter = false;
    String m_filter;
    bang::Array m_onChange;
    bang::Array m_onEnter;
    std::int32_t m_style = STYLE_BOX;
    float m_blinkTimer = 0.0f;
    float m_hoverTime = 0.0f;
    String m_undoText;
    String m_tooltip;
    bool m_editable = true;
    container::Vector<TextEntryListener*> m_listeners;
};

}  // namespace GUI
