#pragma once
// A stand-in for text set in a font, which the frame-rate meter
// (video/FPSMeter.h) draws: fonts and their formatted text come with the GUI
// toolkit. The issue that builds them replaces this file and the meter's
// calls (the meter then takes the font factory's default font, or the font of
// its name from the default database).
//
// Without fonts the text measures every character as a cell of CELL_WIDTH by
// CELL_HEIGHT pixels and draws nothing, but remembers the last text it was
// asked to draw (lastDrawn).

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace video {
class Canvas;
}

namespace video::standin {

class FormattedText {
public:
    static constexpr float CELL_WIDTH = 10.0f;
    static constexpr float CELL_HEIGHT = 20.0f;

    // The font by name; the empty name is the default font.
    explicit FormattedText(Symbol font) : m_font(font) {}

    void setText(const String& text) { m_text.copy(text); }
    float width() const { return CELL_WIDTH * static_cast<float>(m_text.numChars()); }
    float height() const { return CELL_HEIGHT; }
    void setPosition(const math::Vector2D& position) { m_position = position; }
    // (0, 0.5): the position is the text's left edge and vertical middle.
    void setAlignment(const math::Vector2D& alignment) { m_alignment = alignment; }
    void setColor(const Color& colour) { m_color = colour; }
    void render(Canvas& canvas);

    struct Drawn {
        String text;
        Symbol font;
        math::Vector2D position;
        math::Vector2D alignment;
        Color color;
    };
    // What the last render was asked to draw.
    static const Drawn& lastDrawn();

private:
    Symbol m_font;
    String m_text;
    math::Vector2D m_position{0.0f, 0.0f};
    math::Vector2D m_alignment{0.0f, 0.0f};
    Color m_color;
};

}  // namespace video::standin
