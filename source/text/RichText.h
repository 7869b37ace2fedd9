#pragma once
// text::RichText: a paragraph of tagged text (text/RichTextParser.h) at a 2D
// position, its upper-left corner: it keeps the source, has it parsed into a
// node tree, lays the tree out in lines against a wrap width and draws the
// lines left-aligned, centred or right-aligned, optionally revealed word by
// word at a fixed speed (a typewriter effect).
//
// Binary form: a flags byte (1 a wrap width follows, 2 a line spacing follows,
// 4 alignment left, 16 centred, 8 right), the wrap width and the line spacing
// as the flags say (-1 and 0 when absent), the style's record and the source
// (String form). The position, the tree, the lines and the reveal are not
// stored: the reader parses and lays out the source again.

#include <cstdint>
#include <cstdio>

#include "math/Rectangle.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "text/RichTextLayout.h"
#include "text/TextStyle.h"
#include "video/Renderable.h"

namespace text {

class Reveal;

namespace richText {
class Node;
}

class RichText : public video::Renderable, public math::Spatial2D {
public:
    enum Alignment : std::int32_t { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
    // Flag bits of the binary form.
    static constexpr std::uint8_t FLAG_WRAP_WIDTH = 1;
    static constexpr std::uint8_t FLAG_LINE_SPACING = 2;
    static constexpr std::uint8_t FLAG_ALIGN_LEFT = 4;
    static constexpr std::uint8_t FLAG_ALIGN_RIGHT = 8;
    static constexpr std::uint8_t FLAG_ALIGN_CENTER = 16;

    // The default font, with the alignment (0, 0).
    RichText();
    // Deletes the tree and the reveal.
    ~RichText() override;
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    // ---- video::Renderable ------------------------------------------------------------------
    // Pictures animate; the reveal's time grows.
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- the text ------------------------------------------------------------------------------
    // Parses the source into a new tree and lays it out.
    void setText(const String& source);
    const String& text() const { return m_source; }
    // Measures the tree into lines in the paragraph's style.
    void relayout();
    // Lays out again when there is a tree.
    void setWrapWidth(float width);
    float wrapWidth() const { return m_layout.wrapWidth(); }
    // Only changes the gaps drawn between lines.
    void setLineSpacing(float spacing) { m_layout.setLineSpacing(spacing); }
    float lineSpacing() const { return m_layout.lineSpacing(); }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    std::int32_t alignment() const { return m_alignment; }
    // "left" 0, "center" 1, "right" 2; any other name 0.
    static std::int32_t alignmentFromName(Symbol name);
    // The paragraph's style; changes reach the lines at the next layout.
    TextStyle& style() { return m_style; }
    const richText::Node* root() const { return m_root; }
    const richText::Layout& layout() const { return m_layout; }

    // ---- measures ------------------------------------------------------------------------------
    // (0, -H, W, H) relative to the position: W the wrap width when it is 0 or
    // more, else the widest line; H the sum of the line heights.
    math::Rectangle bounds() const;
    // A position that keeps the bounds mx and my pixels inside the window; when
    // they do not fit, the left and the bottom margins win.
    math::Vector2D clampToScreen(float marginX, float marginY) const;

    // ---- the reveal ------------------------------------------------------------------------------
    // Takes ownership; the previous reveal is deleted.
    void setReveal(Reveal* reveal);
    Reveal* reveal() const { return m_reveal; }
    // A reveal has not yet shown the whole text.
    bool isRevealing() const;
    // Shows the whole text at once (nothing for a reveal that does not move).
    void finishReveal();

    // ---- binary form -----------------------------------------------------------------------------
    bool serialize(std::FILE* file) const;
    // False, with one log line, when the record is cut short; the rich text is
    // then left as it was.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);

private:
    TextStyle m_style;
    std::int32_t m_alignment = ALIGN_LEFT;
    String m_source;
    richText::Node* m_root = nullptr;
    richText::Layout m_layout;
    Reveal* m_reveal = nullptr;
};

}  // namespace text
