#pragma once
// FPSMeter: the frame-rate meter, a renderable that shows the rate of its own
// drawings as a whole number in a dark box. It measures the milliseconds since
// its previous drawing (one reading remembered for the whole process; the very
// first drawing, and two drawings within one millisecond, show 0). The box is
// the text's size plus 5 pixels on each side; it sits in the window's top-right
// corner unless a position (the box's left edge and vertical middle) is set.
// The script builtin "showFramerate" switches it on and off; the loader puts
// it into the layer "cursor". The text is set in a font of the asset database
// through the framework's text services (framework/TextServices.h).

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

class FPSMeter : public video::Renderable {
public:
    FPSMeter() = default;

    void render(video::Canvas& canvas) override;

    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Stores the position and stops placing the box in the corner.
    void setPosition(const math::Vector2D& position) {
        m_position = position;
        m_autoPosition = false;
    }
    // The empty name is the asset database's default font.
    void setFont(Symbol font) { m_font = font; }
    void setTextColor(const Color& colour) { m_textColor = colour; }
    void setBackgroundColor(const Color& colour) { m_backgroundColor = colour; }

    Symbol font() const { return m_font; }
    const Color& textColor() const { return m_textColor; }
    const Color& backgroundColor() const { return m_backgroundColor; }
    const math::Vector2D& position() const { return m_position; }
    bool isAutoPositioned() const { return m_autoPosition; }

private:
    bool m_visible = false;
    Symbol m_font;
    Color m_textColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_backgroundColor{0.0f, 0.0f, 0.0f, 0.7f};
    math::Vector2D m_position{0.0f, 0.0f};
    bool m_autoPosition = true;
};
