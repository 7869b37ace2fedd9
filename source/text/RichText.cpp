/*
 * Holds a tagged paragraph. setText parses the source into a node tree, relayout measures the tree
 * into lines through the Layout, and render walks the tree again through a RenderContext over
 * those lines. The tree and the reveal are owned here and deleted on replacement and in the
 * destructor. The Layout is pointed at m_style for each measuring pass and again at each render.
 * Reading the binary form rebuilds the tree and the lines through setText.
 */
#include "text/RichText.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "framework/VideoServices.h"
#include "math/BinaryRecord.h"
#include "math/Size.h"
#include "text/Reveal.h"
#include "text/RichTextNodes.h"
#include "text/RichTextParser.h"
#include "video/Canvas.h"

namespace text {

void Reveal::read(const bang::Dictionary& dictionary) {
    static const Symbol SPEED(u"speed");
    bang::lookup(dictionary, SPEED, bang::TYPE_NUM, speed, u"text::Reveal::read");
}

RichText::RichText() { m_style.setAlignment(math::Vector2D(0.0f, 0.0f)); }

RichText::~RichText() {
    delete m_root;
    delete m_reveal;
}

void RichText::update(float step) {
    if (m_root) m_root->update(step);
    // revealedWidth is time x speed, so at speed 100 after 0.5 seconds the first 50 pixels of text
    // width are shown.
    if (m_reveal) m_reveal->time += step;
}

void RichText::render(video::Canvas& canvas) {
    if (!m_root) return;
    m_layout.setStyle(&m_style);
    richText::RenderContext context(canvas, m_layout, m_alignment, m_reveal);
    // The canvas is moved up by the first line's height before drawing; with no lines the offset
    // is 0.
    const float firstHeight = m_layout.lineCount() > 0 ? m_layout.lines().getRef(0)->y : 0.0f;
    canvas.pushMatrix();
    canvas.translateVector2D(m_position);
    canvas.translateXY(0.0f, -firstHeight);
    // Only the first line's alignment offset is set here; later lines get theirs through nextLine
    // as the nodes advance past each line's width.
    context.beginLine();
    m_root->render(context);
    canvas.popMatrix();
}

void RichText::setText(const String& source) {
    m_source.copy(source);
    // The old tree is deleted before parsing. A null tree leaves no lines, and render then draws
    // nothing.
    delete m_root;
    m_root = richText::parse(m_source);
    relayout();
}

void RichText::relayout() {
    // reset runs even without a tree, so the old lines are cleared.
    m_layout.reset(m_style);
    if (!m_root) return;
    m_root->measure(m_layout);
    m_layout.finish();
}

void RichText::setWrapWidth(float width) {
    m_layout.setWrapWidth(width);
    // Without a tree the width is only stored, and the next setText lays out with it.
    if (m_root) relayout();
}

std::int32_t RichText::alignmentFromName(Symbol name) {
    static const Symbol LEFT(u"left");
    static const Symbol CENTER(u"center");
    static const Symbol RIGHT(u"right");
    if (name == CENTER) return ALIGN_CENTER;
    if (name == RIGHT) return ALIGN_RIGHT;
    (void)LEFT;
    return ALIGN_LEFT;
}

math::Rectangle RichText::bounds() const {
    const float width = m_layout.referenceWidth();
    float height = 0.0f;
    for (unsigned i = 0; i < m_layout.lineCount(); ++i) height += m_layout.lines().getRef(i)->y;
    return math::Rectangle(0.0f, -height, width, height);
}

math::Vector2D RichText::clampToScreen(float marginX, float marginY) const {
    const Size2D window = framework::videoServices().windowSize();
    const math::Rectangle r = bounds();
    math::Vector2D place = position();
    // With bounds (0, -44, 300, 44), window 800 x 600 and margin 10, x stays within 10 to 490 and
    // y within 54 to 590. The max is applied last on both axes, so its limit wins.
    place.x = std::min(place.x, static_cast<float>(window.w) - marginX - (r.m_x + r.m_w));
    place.x = std::max(place.x, marginX - r.m_x);
    place.y = std::min(place.y, static_cast<float>(window.h) - marginY - (r.m_y + r.m_h));
    place.y = std::max(place.y, marginY - r.m_y);
    return place;
}

void RichText::setReveal(Reveal* reveal) {
    if (reveal == m_reveal) return;
    delete m_reveal;
    m_reveal = reveal;
}

// Compared against the sum of all lines' widths, because the revealed width counts across lines.
bool RichText::isRevealing() const { return m_reveal && m_layout.totalWidth() > m_reveal->revealedWidth(); }

void RichText::finishReveal() {
    if (!m_reveal || m_reveal->speed <= 0.0f) return;
    // Goes one pixel past the whole width, so revealedWidth ends above totalWidth and isRevealing
    // turns false. For example, total 250 at speed 100 sets time to 2.51. The early return on
    // speed 0 or less also keeps the division away from zero.
    const float whole = m_layout.totalWidth() + 1.0f;
    if (m_reveal->revealedWidth() < whole) m_reveal->time = whole / m_reveal->speed;
}

bool RichText::serialize(std::FILE* file) const {
    std::uint8_t flags = 0;
    // -1 and 0 are the defaults deserialize uses when a field is absent, so unset values read back
    // unchanged.
    if (m_layout.wrapWidth() != -1.0f) flags |= FLAG_WRAP_WIDTH;
    if (m_layout.lineSpacing() != 0.0f) flags |= FLAG_LINE_SPACING;
    // Exactly one alignment bit is written, and any alignment other than centre or right is
    // written as left.
    if (m_alignment == ALIGN_CENTER)
        flags |= FLAG_ALIGN_CENTER;
    else if (m_alignment == ALIGN_RIGHT)
        flags |= FLAG_ALIGN_RIGHT;
    else
        flags |= FLAG_ALIGN_LEFT;
    if (!file::serializeUChar(flags, file)) return false;
    if ((flags & FLAG_WRAP_WIDTH) && !file::serializeFloat(m_layout.wrapWidth(), file)) return false;
    if ((flags & FLAG_LINE_SPACING) && !file::serializeFloat(m_layout.lineSpacing(), file)) return false;
    return m_style.serialize(file) && m_source.serialize(file);
}

bool RichText::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    const char16_t* const reader = u"text::RichText::deserialize";
    math::RecordReader record;
    // Each field is checked with take before it is read, and every value lands in a local (the
    // style in a copy of m_style). Members change only after the source is read, so a short record
    // leaves the rich text as it was.
    if (!record.take(buffer, 1, reader)) return false;
    const std::uint8_t flags = record.nextByte();
    float wrapWidth = -1.0f;
    float lineSpacing = 0.0f;
    if (flags & FLAG_WRAP_WIDTH) {
        if (!record.take(buffer, 4, reader)) return false;
        wrapWidth = record.nextFloat();
    }
    if (flags & FLAG_LINE_SPACING) {
        if (!record.take(buffer, 4, reader)) return false;
        lineSpacing = record.nextFloat();
    }
    TextStyle style(m_style);
    if (!style.deserialize(database, buffer)) return false;
    String source;
    if (!source.deserialize(buffer)) return false;

    // The bits are tested left, right, centre, so with several set the last one wins. With none
    // set, the alignment stays as it was.
    if (flags & FLAG_ALIGN_LEFT) m_alignment = ALIGN_LEFT;
    if (flags & FLAG_ALIGN_RIGHT) m_alignment = ALIGN_RIGHT;
    if (flags & FLAG_ALIGN_CENTER) m_alignment = ALIGN_CENTER;
    m_style = style;
    // Spacing and wrap width are set before setText, so its relayout uses them.
    m_layout.setLineSpacing(lineSpacing);
    m_layout.setWrapWidth(wrapWidth);
    setText(source);
    return true;
}

}  // namespace text
