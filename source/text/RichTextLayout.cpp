/*
 * Layout collects line sizes while a tree is measured: add grows the current line, newLine files
 * it as (width, height), and finish files the last one. RenderContext later walks those lines with
 * the canvas. It shifts the canvas by each line's alignment offset and steps to the next line
 * whenever the pen would pass the width that line was measured with. Both use the layout's style
 * pointer.
 */
#include "text/RichTextLayout.h"

#include <algorithm>

#include "text/Font.h"
#include "text/Reveal.h"
#include "text/TextStyle.h"
#include "video/Canvas.h"

namespace text::richText {

// ---- measuring ------------------------------------------------------------------------------------------

void Layout::reset(TextStyle& style) {
    m_style = &style;
    m_lines.clear();
    m_lineWidth = 0.0f;
    m_lineHeight = 0.0f;
    m_maxLineWidth = 0.0f;
}

void Layout::add(float width, float height, bool isSpace) {
    // The wrap test comes before the leaf is added: with wrap 100, a line at 80 and a word of 30,
    // the word starts a new line. A space at the start of a line is dropped.
    if (m_wrapWidth > 0.0f && !isSpace && m_wrapWidth < m_lineWidth + width) newLine();
    if (isSpace && m_lineWidth == 0.0f) return;
    m_lineWidth += width;
    m_lineHeight = std::max(m_lineHeight, height);
}

void Layout::newLine() {
    m_lines.put(math::Vector2D(m_lineWidth, m_lineHeight));
    m_maxLineWidth = std::max(m_maxLineWidth, m_lineWidth);
    m_lineWidth = 0.0f;
    const Font* font = m_style ? m_style->font() : nullptr;
    // The next line starts at the font's height, so a line of shorter leaves is still that tall.
    m_lineHeight = font ? font->height() : 0.0f;
}

void Layout::finish() {
    if (m_lineWidth > 0.0f) newLine();
}

float Layout::totalWidth() const {
    float total = 0.0f;
    for (unsigned i = 0; i < m_lines.size(); ++i) total += m_lines.getRef(i)->x;
    return total;
}

// ---- rendering ------------------------------------------------------------------------------------------

RenderContext::RenderContext(video::Canvas& canvas, Layout& layout, std::int32_t alignment, const Reveal* reveal)
    : m_canvas(canvas), m_layout(layout), m_alignment(alignment), m_reveal(reveal) {}

void RenderContext::beginLine() {
    if (m_line >= m_layout.lineCount()) return;
    const float width = m_layout.lines().getRef(m_line)->x;
    const float reference = m_layout.referenceWidth();
    if (m_alignment == 1)
        m_lineStart = reference / 2.0f - width / 2.0f;
    else if (m_alignment == 2)
        m_lineStart = reference - width;
    else
        m_lineStart = 0.0f;
    m_canvas.translateXY(m_lineStart, 0.0f);
}

void RenderContext::advance(float width) {
    // The same test that measuring used, so the pen breaks lines where the layout did.
    if (m_line < m_layout.lineCount() && m_layout.lines().getRef(m_line)->x < m_x + width) nextLine();
    m_x += width;
    m_total += width;
}

void RenderContext::nextLine() {
    if (m_line + 1 >= m_layout.lineCount()) return;
    const float current = m_layout.lines().getRef(m_line)->y;
    const float next = m_layout.lines().getRef(m_line + 1)->y;
    m_canvas.translateXY(-(m_x + m_lineStart), -(m_layout.lineSpacing() + next / 2.0f + current / 2.0f));
    m_x = 0.0f;
    ++m_line;
    beginLine();
}

void RenderContext::space() {
    // Matches Layout::add dropping a space at the start of a line, so the pen and the measured
    // widths stay in step.
    if (m_x <= 0.0f) return;
    const float width = style().width(String(u" "));
    m_x += width;
    m_total += width;
    m_canvas.translateXY(width, 0.0f);
}

}  // namespace text::richText
