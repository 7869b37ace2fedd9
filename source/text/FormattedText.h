#pragma once
// text::FormattedText: one line of text at a 2D position, drawn in a text
// style: labels, tab captions, tooltips, the frame-rate meter, the lines of a
// text box and many game displays. Besides drawing it measures itself, shrinks
// to a width, finds a position that keeps it on the screen and fills a box
// behind itself.
//
// Dictionary form: the text-style keys, then "text" (string) and "position"
// (two numbers). Binary form: the text (String form), then the style's record;
// the position is not stored.

#include <cstdio>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "string/XString.h"
#include "text/TextStyle.h"
#include "video/Renderable.h"

namespace text {

class FormattedText : public video::Renderable, public math::Spatial2D {
public:
    // The default font.
    FormattedText();
    // The font given (null: none).
    explicit FormattedText(Font* font);
    // The font of that name in the database's font factory.
    FormattedText(KorveldDatabase* database, Symbol fontName);
    // A copy of the style.
    explicit FormattedText(const TextStyle& style);
    ~FormattedText() override = default;

    // ---- video::Renderable ------------------------------------------------------------------
    // The style's animation advances.
    void update(float step) override;
    // The text at the position, fully shown.
    void render(video::Canvas& canvas) override;

    // ---- reading and writing ----------------------------------------------------------------
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    bool serialize(std::FILE* file) const;
    // False, with one log line, when the record is cut short; the text and the
    // style are then left as they were.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // Text, position and style.
    void copyFrom(const FormattedText& other);

    const String& text() const { return m_text; }
    void setText(const String& text) { m_text.copy(text); }
    TextStyle& style() { return m_style; }
    const TextStyle& style() const { return m_style; }
    void setColor(const Color& color) { m_style.setColor(color); }

    // ---- measures -----------------------------------------------------------------------------
    // 0 for an empty text.
    float width() const;
    float widthOf(const String& text) const { return m_style.width(text); }
    float height() const { return m_style.height(); }
    // The style's bounds of the text at the position.
    math::Rectangle bounds() const;
    // Fills the bounds grown by padX and padY on each side with the colour.
    void fillBounds(video::Canvas& canvas, const Color& color, float padX, float padY) const;
    // A position that keeps the text's box mx and my pixels inside the window;
    // when it does not fit, the left and the top margins win. The text stays
    // where it is.
    math::Vector2D clampToScreen(float marginX, float marginY) const;
    // Shrinks the style's scale so that the text is at most maxWidth wide:
    // uniformly (both from the x scale) or in x only.
    void fitWidth(float maxWidth, bool uniform);

private:
    String m_text;
    TextStyle m_style;
};

}  // namespace text
