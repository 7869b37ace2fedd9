#pragma once
// video::ProgressBar: a horizontal gauge of picture pieces: a frame in one of
// three colour styles (0 plain, 1 blue, 2 teal) and a glossy fill growing from
// the left with a glow at its end. The shown value follows the target at a
// limited rate, so the fill slides instead of jumping. Its owner updates and
// draws it. The bar is length x 64 units long between its ends (10 units on
// the left, 16 on the right) and centred on its position.

#include "math/Rectangle.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Billboard2D.h"

namespace video {

class Canvas;

class ProgressBar : public math::Spatial2D {
public:
    explicit ProgressBar(unsigned length);

    // The frame pictures of the style (0, 1 or 2; another keeps the current
    // pictures), then the middle piece sized to the length.
    void setStyle(int style);
    int style() const { return m_style; }
    // The value to slide to, clamped to 0..1.
    void setTarget(float value);
    // Shows the value at once, clamped to 0..1.
    void setValue(float value);
    void reset();
    // Slides the value towards the target by at most rate x step.
    void update(float step);
    void render(Canvas& canvas);
    // The frame's rectangle, centred on the position.
    math::Rectangle bounds() const;
    // Where the fill ends, in the owner's coordinates.
    math::Vector2D fillEnd() const;

    float target() const { return m_target; }
    float value() const { return m_value; }
    float rate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }
    const math::Vector2D& scale() const { return m_scale; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    void setShowBorder(bool show) { m_showBorder = show; }
    unsigned length() const { return m_length; }
    // The whole width in units: length x 64 + 26.
    float width() const;

private:
    float rightEnd() const;

    int m_style = 3;
    float m_target = 0.0f;
    float m_value = 0.0f;
    unsigned m_length;
    bool m_showBorder = true;
    float m_rate = 0.1f;
    math::Vector2D m_scale{1.0f, 1.0f};
    Billboard2D m_leftBorder;
    Billboard2D m_leftCanvas;
    Billboard2D m_rightBorder;
    Billboard2D m_rightCanvas;
    Billboard2D m_middle;
    Billboard2D m_gelCap;
    Billboard2D m_gelMiddle;
    Billboard2D m_glow;
    // The u of corners 0 and 3 of the cap picture as the database defines it.
    float m_capU0 = 0.0f;
    float m_capU3 = 1.0f;
};

}  // namespace video
