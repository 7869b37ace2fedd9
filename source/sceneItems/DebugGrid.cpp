/*
 * Draws the editor grid as lines on the screen or on the plane y = 0, reads and writes its style
 * and spacing, and snaps points to its lattice. Both render paths walk lines outward from 0
 * through eachGridLine. snap3D maps the ground to snap's plane by taking -z as y, the side toward
 * which render3D draws its triangle lines.
 */
#include "sceneItems/DebugGrid.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace editor {

namespace {

const Color GRID_LINE_COLOR(0.0f, 0.0f, 0.0f, 0.5f);
constexpr float GRID_LINE_WIDTH = 0.5f;
// The height of an equilateral triangle of side 1, so triangle rows lie 0.866 s apart.
constexpr float GRID_ROW_HEIGHT = 0.866f;

// Calls draw(v) for v = 0, -s, -2s, ... while v > -limit and for v = 0, s,
// 2s, ... while v < limit (0 twice), at most MAX_LINES of each.
template <typename Draw>
void eachGridLine(float spacing, float limit, Draw draw) {
    int n = 0;
    // With spacing 10 and limit 1000, this draws 0, -10, ..., -990: 100 values, well under
    // MAX_LINES.
    for (float v = 0.0f; v > -limit && n < Grid::MAX_LINES; v -= spacing, ++n) draw(v);
    n = 0;
    for (float v = 0.0f; v < limit && n < Grid::MAX_LINES; v += spacing, ++n) draw(v);
}

}  // namespace

Symbol Grid::styleName(std::int32_t style) {
    if (style == SQUARE) return Symbol(u"square");
    if (style == TRIANGLE) return Symbol(u"triangle");
    // Unknown style numbers map to Symbol::empty(), which styleOf reads back as the square style.
    return Symbol::empty();
}

std::int32_t Grid::styleOf(Symbol name) { return name == Symbol(u"triangle") ? TRIANGLE : SQUARE; }

void Grid::read(const bang::Dictionary& dictionary) {
    static const Symbol styleKey(u"style");
    static const Symbol sizeKey(u"size");
    static const char16_t* const reader = u"editor::Grid::read";
    Symbol name;
    if (bang::lookup(dictionary, styleKey, bang::TYPE_SYMBOL, name, reader)) m_style = styleOf(name);
    float size = 0.0f;
    if (bang::lookup(dictionary, sizeKey, bang::TYPE_NUM, size, reader)) {
        // Rejecting 0 keeps snap from dividing by zero and keeps the loops from drawing one line
        // MAX_LINES times; isfinite also turns away infinity.
        if (size > 0.0f && std::isfinite(size))
            m_size = size;
        else
            logReportf(u"%s: a spacing of %g is not above 0; %g kept", reader, static_cast<double>(size),
                       static_cast<double>(m_size));
    }
}

void Grid::write(bang::Dictionary& dictionary) const {
    dictionary.insert(Symbol(u"style"), bang::Token(styleName(m_style)));
    dictionary.insert(Symbol(u"size"), bang::Token(m_size));
}

void Grid::render(video::Canvas& canvas) {
    const float s = m_size;
    const float w = m_extent.x;
    const float h = m_extent.y;
    auto line = [&canvas](float x0, float y0, float x1, float y1) {
        canvas.drawLine(math::Vector2D(x0, y0), math::Vector2D(x1, y1), GRID_LINE_COLOR, GRID_LINE_WIDTH, false,
                        video::RenderState::BLEND_NORMAL);
    };
    if (m_style == SQUARE) {
        eachGridLine(s, w, [&](float x) { line(x, h, x, -h); });
        eachGridLine(s, h, [&](float y) { line(w, y, -w, y); });
        return;
    }
    const float reach = std::fmax(w, h);
    // Each start point on x gives two lines at plus and minus 60 degrees, since 0.5 and 0.866 are
    // the cosine and sine of 60 degrees.
    eachGridLine(s, w, [&](float x) {
        line(x, 0.0f, x + 0.5f * s * reach, GRID_ROW_HEIGHT * s * reach);
        line(x, 0.0f, x - 0.5f * s * reach, GRID_ROW_HEIGHT * s * reach);
    });
}

void Grid::render3D(video::Canvas& canvas, Symbol) {
    const float s = m_size;
    const float w = m_extent.x;
    const float h = m_extent.y;
    auto line = [&canvas](const math::Vector3D& from, const math::Vector3D& to) {
        canvas.drawStyledLine(from, to, GRID_LINE_COLOR, GRID_LINE_WIDTH, false, video::RenderState::BLEND_NORMAL);
    };
    if (m_style == SQUARE) {
        eachGridLine(s, w, [&](float x) { line(math::Vector3D(x, 0.0f, h), math::Vector3D(x, 0.0f, -h)); });
        eachGridLine(s, h, [&](float z) { line(math::Vector3D(w, 0.0f, z), math::Vector3D(-w, 0.0f, z)); });
        return;
    }
    const float reach = 1000.0f;
    eachGridLine(s, w, [&](float x) {
        line(math::Vector3D(x, 0.0f, 0.0f), math::Vector3D(x + 0.5f * s * reach, 0.0f, -GRID_ROW_HEIGHT * s * reach));
        line(math::Vector3D(x, 0.0f, 0.0f), math::Vector3D(x - 0.5f * s * reach, 0.0f, -GRID_ROW_HEIGHT * s * reach));
    });
}

math::Vector2D Grid::snap(const math::Vector2D& point) const {
    const float s = m_size;
    // With s = 10, the point (14, -6) snaps to (10, -10).
    if (m_style == SQUARE)
        return math::Vector2D(s * static_cast<float>(math::round(point.x / s)),
                              s * static_cast<float>(math::round(point.y / s)));
    // Rounds to the nearest row first. Odd rows sit half a spacing over, so that offset is removed
    // before the column is rounded. With s = 10, the point (7, 9) gives row 1, which is shifted,
    // so x becomes 2, the column 0, and the result (5, 8.66).
    const std::int32_t row = math::round(point.y / (GRID_ROW_HEIGHT * s));
    const bool shifted = row % 2 == 1;
    const float x = shifted ? point.x - s / 2.0f : point.x;
    const std::int32_t column = math::round(x / s);
    return math::Vector2D(static_cast<float>(column) * s + (shifted ? s / 2.0f : 0.0f),
                          static_cast<float>(row) * GRID_ROW_HEIGHT * s);
}

math::Vector3D Grid::snap3D(const math::Vector3D& point) const {
    const math::Vector2D snapped = snap(math::Vector2D(point.x, -point.z));
    return math::Vector3D(snapped.x, point.y, -snapped.y);
}

}  // namespace editor
