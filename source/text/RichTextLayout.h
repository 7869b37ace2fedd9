#pragma once
// The two passes over a rich-text tree (text/RichTextNodes.h).
//
// text::richText::Layout measures: leaves are added one after another to the
// current line, and a leaf that would pass the wrap width (when it is above 0)
// starts a new line first; a space never starts a line. Each line keeps its
// width and height; every line after the first is at least as tall as the
// current font (unscaled).
//
// text::richText::RenderContext draws along the measured lines: each line is
// moved right by its alignment (0 left, 1 centred, 2 right) within the wrap
// width (or, without one, the widest line), words advance the pen by their
// widths, and a word that passes its line's width moves to the next line. With
// a reveal, only the words that start within the revealed width are drawn, the
// one that straddles it partly.

#include <cstdint>

#include "container/Vector.h"
#include "math/Vector2D.h"

namespace video {
class Canvas;
}

namespace text {

class Reveal;
class TextStyle;

namespace richText {

class Layout {
public:
    Layout() = default;

    // A new measuring pass in the style: no lines; wrap width and spacing stay.
    void reset(TextStyle& style);
    // A leaf of the width and height (see above).
    void add(float width, float height, bool isSpace);
    // Ends the current line.
    void newLine();
    // Ends the last line when it has any width.
    void finish();
    // The sum of the lines' widths.
    float totalWidth() const;

    // The style current during a pass.
    TextStyle* style() const { return m_style; }
    void setStyle(TextStyle* style) { m_style = style; }

    float wrapWidth() const { return m_wrapWidth; }
    void setWrapWidth(float width) { m_wrapWidth = width; }
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing) { m_lineSpacing = spacing; }
    // Per line: (width, height).
    const container::Vector<math::Vector2D>& lines() const { return m_lines; }
    unsigned lineCount() const { return m_lines.size(); }
    float maxLineWidth() const { return m_maxLineWidth; }
    // The wrap width when it is 0 or more, else the widest line.
    float referenceWidth() const { return m_wrapWidth >= 0.0f ? m_wrapWidth : m_maxLineWidth; }

private:
    TextStyle* m_style = nullptr;
    float m_wrapWidth = -1.0f;
    float m_lineSpacing = 0.0f;
    container::Vector<math::Vector2D> m_lines;
    float m_lineWidth = 0.0f;
    float m_lineHeight = 0.0f;
    float m_maxLineWidth = 0.0f;
};

class RenderContext {
public:
    // `reveal` may be null.
    RenderContext(video::Canvas& canvas, Layout& layout, std::int32_t alignment, const Reveal* reveal);

    // Moves the canvas to the start of the current line.
    void beginLine();
    // A leaf of the width: the next line first when it would pass the current
    // line's width; then the pen advances.
    void advance(float width);
    // To the start of the next line; nothing on the last line.
    void nextLine();
    // One space of the current style, except at the start of a line.
    void space();

    video::Canvas& canvas() { return m_canvas; }
    Layout& layout() { return m_layout; }
    const Reveal* reveal() const { return m_reveal; }
    // The current style (the layout's).
    TextStyle& style() { return *m_layout.style(); }
    unsigned line() const { return m_line; }
    float x() const { return m_x; }
    float total() const { return m_total; }

private:
    video::Canvas& m_canvas;
    Layout& m_layout;
    std::int32_t m_alignment;
    const Reveal* m_reveal;
    unsigned m_line = 0;
    float m_lineStart = 0.0f;
    float m_x = 0.0f;
    float m_total = 0.0f;
};

}  // namespace richText
}  // namespace text
