#pragma once
// GUI::RichTextWidget: a block of rich text (text::RichText: markup with
// styles, colours, underlining, line breaks and inline pictures) wrapped to a
// width and placed around the widget's origin by its alignment: align left
// (the block starts at the origin), right (ends there) or center; valign top
// (the block hangs below the origin), bottom (stands on it) or center. The
// lines themselves are justified inside the block left, centered or right.
// An optional reveal uncovers the text progressively while the widget is
// visible.
//
// Dictionary form: the widget's keys, then "format" (the text style's
// dictionary, read before the text so that it applies to it), "text" (the
// markup), "width" (the wrap width), "verticalPadding" (the gap between
// lines), "align" ('left 'right 'center), "valign" ('top 'bottom 'center),
// "justify" ('left 'center 'right; others left) and "reveal" (a dictionary
// with "speed", 100 when absent: a new reveal from the start). write gives the
// widget's keys and "text".
//
// Binary state: the widget's, a flags byte (bit 0 align left, 1 right,
// 2 center, 3 valign top, 4 bottom, 5 center), then the rich text's record.

#include <cstdint>

#include "gui/Widget.h"
#include "text/RichText.h"

namespace GUI {

class RichTextWidget : public Widget {
public:
    enum Align : std::int32_t { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };
    enum VerticalAlign : std::int32_t { VALIGN_TOP = 0, VALIGN_BOTTOM = 1, VALIGN_CENTER = 2 };

    RichTextWidget();
    ~RichTextWidget() override;

    // The widget update; then, while visible, the rich text's (its reveal).
    void update(float seconds) override;
    // The glyph textures of the style's font, then the children.
    void preload() override;
    // The bounds shape's rectangle, else the text's rectangle moved by the alignment.
    math::Rectangle localBounds() const override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The text with its upper-left corner at the bounds' upper-left corner.
    void renderSelf(video::Canvas& canvas) override;

    text::RichText& richText() { return m_text; }
    std::int32_t align() const { return m_align; }
    std::int32_t verticalAlign() const { return m_verticalAlign; }

private:
    text::RichText m_text;
    std::int32_t m_align = ALIGN_LEFT;
    std::int32_t m_verticalAlign = VALIGN_TOP;
};

}  // namespace GUI
