/*
 * Draws one line of text through its TextStyle at a position, and measures it. Width, bounds and
 * the screen-clamped position all come from the style's measures of the current text. read fills
 * text and style from a dictionary and deserialize fills them from a binary record; only the
 * dictionary form carries a position. render wraps the draw in a pushed canvas matrix so the move
 * to the position does not leak to later drawing.
 */
#include "text/FormattedText.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "framework/VideoServices.h"
#include "math/Size.h"
#include "video/Canvas.h"

namespace text {

FormattedText::FormattedText() = default;

FormattedText::FormattedText(Font* font) : m_style(font) {}

// The style starts with no font, and setFont then picks the font of that name from the database's
// factory.
FormattedText::FormattedText(KorveldDatabase* database, Symbol fontName) : m_style(nullptr) {
    m_style.setFont(database, fontName);
}

FormattedText::FormattedText(const TextStyle& style) : m_style(style) {}

void FormattedText::update(float step) { m_style.updateAnimation(step); }

void FormattedText::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateVector2D(m_position);
    m_style.draw(canvas, m_text, 1.0f);
    canvas.popMatrix();
}

void FormattedText::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    static const Symbol TEXT(u"text");
    static const Symbol POSITION(u"position");
    const char16_t* const reader = u"text::FormattedText::read";
    m_style.read(database, dictionary);
    bang::lookup(dictionary, TEXT, bang::TYPE_STRING, m_text, reader);
    // Starts from the current position, so a dictionary without "position" leaves it unchanged.
    math::Vector2D position = m_position;
    if (bang::lookup(dictionary, POSITION, bang::TYPE_ARRAY, position, reader)) setPosition(position);
}

bool FormattedText::serialize(std::FILE* file) const { return m_text.serialize(file) && m_style.serialize(file); }

bool FormattedText::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    String text;
    // The text goes into a local and is copied in only after the style's record has also been
    // read, so a failed read leaves m_text as it was.
    if (!text.deserialize(buffer)) return false;
    if (!m_style.deserialize(database, buffer)) return false;
    m_text.copy(text);
    return true;
}

void FormattedText::copyFrom(const FormattedText& other) {
    if (&other == this) return;
    m_text.copy(other.m_text);
    setPosition(other.position());
    m_style = other.m_style;
}

// An empty text skips the style's measure and is 0 wide.
float FormattedText::width() const { return m_text.numChars() == 0 ? 0.0f : m_style.width(m_text); }

math::Rectangle FormattedText::bounds() const { return m_style.bounds(m_text, position()); }

void FormattedText::fillBounds(video::Canvas& canvas, const Color& color, float padX, float padY) const {
    const math::Rectangle box = bounds();
    canvas.fillRectangle(box.m_x - padX, box.m_y - padY, box.m_w + 2.0f * padX, box.m_h + 2.0f * padY, color);
}

math::Vector2D FormattedText::clampToScreen(float marginX, float marginY) const {
    const Size2D window = framework::videoServices().windowSize();
    const float windowWidth = static_cast<float>(window.w);
    const float windowHeight = static_cast<float>(window.h);
    const float w = width();
    const float h = height();
    const math::Vector2D& alignment = m_style.alignment();
    math::Vector2D place = position();
    // With alignment x 0.5, width 100, window 800 and margin 10, x is held between 10+50=60 and
    // 800-10-50=740. The max is applied after the min, so a text wider than the window keeps the
    // left margin. For y the min comes last, so its limit wins.
    place.x = std::min(place.x, windowWidth - marginX - (1.0f - alignment.x) * w);
    place.x = std::max(place.x, marginX + alignment.x * w);
    place.y = std::max(place.y, marginY + alignment.y * h);
    place.y = std::min(place.y, windowHeight - marginY - (1.0f - alignment.y) * h);
    return place;
}

void FormattedText::fitWidth(float maxWidth, bool uniform) {
    const float w = width();
    // Nothing changes when the text already fits or has no width, so the scale only ever shrinks.
    // For example, width 200 and maxWidth 150 give factor 0.75, and a uniform fit turns scale (2,
    // 1) into (1.5, 1.5).
    if (maxWidth >= w || w <= 0.0f) return;
    const float factor = maxWidth / w;
    math::Vector2D scale = m_style.scale();
    if (uniform)
        scale.set(scale.x * factor, scale.x * factor);
    else
        scale.x *= factor;
    m_style.setScale(scale);
}

}  // namespace text
