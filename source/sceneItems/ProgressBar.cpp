/*
 * Builds a horizontal gauge from billboard pieces, laid out left to right in unscaled units, then
 * scaled and centred on the position. Background canvases and a tiled middle are drawn first, then
 * a gel fill with a left cap and a glow at its end, then the optional borders on top. The fill is
 * drawn from m_value, which update moves towards m_target at m_rate per unit of step, so setTarget
 * slides and setValue jumps.
 */
#include "sceneItems/ProgressBar.h"

#include <algorithm>

#include "bang/KorveldDatabase.h"
#include "video/Canvas.h"

namespace video {

namespace {

constexpr float BAR_SEGMENT = 64.0f;
constexpr float BAR_LEFT_END = 10.0f;
constexpr float BAR_RIGHT_END = 16.0f;

// Values at or below 0, and NaN, become 0; values above 1 become 1.
float clampUnit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

void placeBarPiece(Canvas& canvas, Billboard2D& piece, float x) {
    piece.setPosition(x, 0.0f);
    piece.render(canvas);
}

}  // namespace

ProgressBar::ProgressBar(unsigned length) : m_length(length) {
    // m_style starts at 3, so this call differs from it and loads the style 0 pictures.
    setStyle(0);
    KorveldDatabase* database = db();
    m_gelCap = Billboard2D(database, Symbol(u"progressBarGelCap"));
    m_gelMiddle = Billboard2D(database, Symbol(u"progressBarGelMiddle"));
    m_glow = Billboard2D(database, Symbol(u"progressBarGlow"));
    m_capU0 = m_gelCap.texCoord(0).x;
    m_capU3 = m_gelCap.texCoord(3).x;
}

void ProgressBar::setStyle(int style) {
    if (style == m_style) return;
    m_style = style;
    static const char16_t* const pictures[3][5] = {
        {u"progressBarLeftBorder", u"progressBarLeftCanvas", u"progressBarMiddle", u"progressBarRightBorder",
         u"progressBarRightCanvas"},
        {u"progressBarLeftBorderBlue", u"progressBarLeftCanvasBlue", u"progressBarMiddleBlue",
         u"progressBarRightBorderBlue", u"progressBarRightCanvasBlue"},
        {u"progressBarLeftBorderTeal", u"progressBarLeftCanvasTeal", u"progressBarMiddleTeal",
         u"progressBarRightBorderTeal", u"progressBarRightCanvasTeal"},
    };
    if (style >= 0 && style <= 2) {
        KorveldDatabase* database = db();
        const char16_t* const* names = pictures[style];
        m_leftBorder = Billboard2D(database, Symbol(names[0]));
        m_leftCanvas = Billboard2D(database, Symbol(names[1]));
        m_middle = Billboard2D(database, Symbol(names[2]));
        m_rightBorder = Billboard2D(database, Symbol(names[3]));
        m_rightCanvas = Billboard2D(database, Symbol(names[4]));
    }
    // The middle picture repeats once per 64 units.
    const float repeats = static_cast<float>(m_length);
    // For example, length 3 gives a middle 192 units wide, with the u of corners 2 and 3 set to 3.
    m_middle.setSize(math::Vector2D(repeats * BAR_SEGMENT, m_middle.size().y));
    m_middle.setTexCoord(2, math::Vector2D(repeats, m_middle.texCoord(2).y));
    m_middle.setTexCoord(3, math::Vector2D(repeats, m_middle.texCoord(3).y));
}

void ProgressBar::setTarget(float value) { m_target = clampUnit(value); }

void ProgressBar::setValue(float value) { m_target = m_value = clampUnit(value); }

void ProgressBar::reset() { m_target = m_value = 0.0f; }

void ProgressBar::update(float step) {
    if (m_value == m_target) return;
    const float most = m_rate * step;
    const float difference = m_target - m_value;
    // Snaps when the remaining gap is within one step's reach, so the value lands exactly on the
    // target. For example, rate 0.1 and step 1 from 0 to 0.25 give 0.1, 0.2, then 0.25.
    if (std::abs(difference) <= most)
        m_value = m_target;
    else
        m_value += difference > 0.0f ? most : -most;
}

float ProgressBar::width() const { return static_cast<float>(m_length) * BAR_SEGMENT + BAR_LEFT_END + BAR_RIGHT_END; }

float ProgressBar::rightEnd() const { return static_cast<float>(m_length) * BAR_SEGMENT + BAR_LEFT_END; }

void ProgressBar::render(Canvas& canvas) {
    const float w = width();
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scale(m_scale.x, m_scale.y, 1.0f);
    // Shifts left by half the width so the bar is centred on the position; pieces are then placed
    // from x = 0 at the left end.
    canvas.translateXY(-w / 2.0f, 0.0f);

    placeBarPiece(canvas, m_leftCanvas, BAR_LEFT_END);
    placeBarPiece(canvas, m_middle, BAR_LEFT_END);
    placeBarPiece(canvas, m_rightCanvas, rightEnd());

    // The fill spans the whole width including both ends. For example, length 2 gives w = 154, and
    // value 0.5 gives a fill of 77: a 10-unit cap, then a 67-unit gel middle from x = 10, with the
    // glow at 77.
    const float fill = w * m_value;
    const float cap = std::min(fill, BAR_LEFT_END);
    if (cap > 0.0f) {
        // A fill shorter than the cap shows only the cap's left part.
        m_gelCap.setSize(math::Vector2D(cap, m_gelCap.size().y));
        // A fill of 7.7 keeps 77 percent of the span from u0 to u3.
        const float u = m_capU0 + (m_capU3 - m_capU0) * cap / BAR_LEFT_END;
        m_gelCap.setTexCoord(2, math::Vector2D(u, m_gelCap.texCoord(2).y));
        m_gelCap.setTexCoord(3, math::Vector2D(u, m_gelCap.texCoord(3).y));
        placeBarPiece(canvas, m_gelCap, 0.0f);
    }
    if (fill > cap) {
        m_gelMiddle.setSize(math::Vector2D(fill - BAR_LEFT_END, m_gelMiddle.size().y));
        placeBarPiece(canvas, m_gelMiddle, BAR_LEFT_END);
    }
    placeBarPiece(canvas, m_glow, fill);

    if (m_showBorder) {
        placeBarPiece(canvas, m_leftBorder, BAR_LEFT_END);
        placeBarPiece(canvas, m_rightBorder, rightEnd());
    }
    canvas.popMatrix();
}

math::Rectangle ProgressBar::bounds() const {
    const float w = width() * m_scale.x;
    const float h = m_middle.size().y * m_middle.initialScale().y * m_scale.y;
    return math::Rectangle(m_position.x - w / 2.0f, m_position.y - h / 2.0f, w, h);
}

math::Vector2D ProgressBar::fillEnd() const {
    const float w = width();
    // Mirrors render's layout in the owner's frame: the left edge at x minus w/2 times scale.x,
    // plus the fill scaled the same way.
    return math::Vector2D(m_position.x - w / 2.0f * m_scale.x + w * m_value * m_scale.x, m_position.y);
}

}  // namespace video
