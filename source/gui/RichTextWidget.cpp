/*
 * Places a text::RichText around the widget's origin by two alignment values and renders it from
 * the resulting rectangle. The style, text, wrap width, line spacing, justification and reveal
 * effect are read from a dictionary. In binary form, the alignments become one flags byte with a
 * bit per choice, followed by the rich text's own record. deserialize reads both parts before
 * applying the alignments. update and preload call the widget's own work and the text's or font's.
 */
#include "gui/RichTextWidget.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "text/Font.h"
#include "text/Reveal.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* RICH_TEXT_READER = u"GUI::RichTextWidget::read";

// The flags byte: three bits of align, then three of valign, each in enumeration order.
constexpr unsigned VALIGN_SHIFT = 3;

// The first set bit of the three at the shift; the first one when none is set.
std::int32_t flagIndex(unsigned char flags, unsigned shift) {
    // Gives the index of the lowest set bit among the three. For example, flags 0x0A (bits 1 and
    // 3) give align 1 (right) at shift 0 and valign 0 (top) at shift 3.
    for (std::int32_t i = 0; i < 3; ++i)
        if (flags & (1u << (shift + static_cast<unsigned>(i)))) return i;
    // A byte with none of the three bits set gives 0, which is left or top.
    return 0;
}

}  // namespace

RichTextWidget::RichTextWidget() = default;

RichTextWidget::~RichTextWidget() = default;

void RichTextWidget::update(float seconds) {
    Widget::update(seconds);
    // The text advances only while the widget is visible, so a reveal pauses while the widget is
    // hidden.
    if (isVisible()) m_text.update(seconds);
}

void RichTextWidget::preload() {
    if (const Font* font = m_text.style().font()) font->preload();
    Widget::preload();
}

math::Rectangle RichTextWidget::localBounds() const {
    // A bounds shape wins, and the alignment offsets apply only to the text's own rectangle.
    if (bounds()) return Widget::localBounds();
    math::Rectangle r = m_text.bounds();
    // For example, with x 0 and w 120, right gives x -120 and center gives -60. With y 0 and h 40,
    // bottom gives y 40 and center gives y 20.
    if (m_align == ALIGN_RIGHT)
        r.m_x -= r.m_w;
    else if (m_align == ALIGN_CENTER)
        r.m_x -= r.m_w * 0.5f;
    if (m_verticalAlign == VALIGN_BOTTOM)
        r.m_y += r.m_h;
    else if (m_verticalAlign == VALIGN_CENTER)
        r.m_y += r.m_h * 0.5f;
    return r;
}

void RichTextWidget::renderSelf(video::Canvas& canvas) {
    const math::Rectangle r = localBounds();
    canvas.pushMatrix();
    // The text's origin is the point (x, y + h) of the aligned rectangle. For example, centered
    // text 120 by 40 is drawn from (-60, 60).
    canvas.translateXY(r.m_x, r.m_y + r.m_h);
    m_text.render(canvas);
    canvas.popMatrix();
}

bool RichTextWidget::serialize(std::FILE* file) const {
    if (!Widget::serialize(file)) return false;
    // Each alignment sets one bit. For example, align right (1) and valign center (2) set bits 1
    // and 5, which is 0x22.
    const auto flags = static_cast<unsigned char>((1u << m_align) | (1u << (VALIGN_SHIFT + m_verticalAlign)));
    return file::serializeUChar(flags, file) && m_text.serialize(file);
}

bool RichTextWidget::deserialize(file::BufferBinary& buffer) {
    if (!Widget::deserialize(buffer)) return false;
    unsigned char flags = 0;
    // The alignments are applied only after the text record is read, so a failed read of either
    // leaves them unchanged.
    if (!file::deserializeUChar(flags, buffer)) {
        logReportf(u"GUI::RichTextWidget::deserialize: the state of rich text '%s' is cut short", name().text());
        return false;
    }
    if (!m_text.deserialize(db(), buffer)) return false;
    m_align = flagIndex(flags, 0);
    m_verticalAlign = flagIndex(flags, VALIGN_SHIFT);
    return true;
}

void RichTextWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol FORMAT(u"format");
    static const Symbol TEXT(u"text");
    static const Symbol WIDTH(u"width");
    static const Symbol VERTICAL_PADDING(u"verticalPadding");
    static const Symbol ALIGN(u"align");
    static const Symbol VALIGN(u"valign");
    static const Symbol JUSTIFY(u"justify");
    static const Symbol REVEAL(u"reveal");

    Widget::read(dictionary);
    bang::Dictionary format;
    if (bang::lookup(dictionary, FORMAT, bang::TYPE_DICT, format, RICH_TEXT_READER)) m_text.style().read(db(), format);
    String markup;
    if (bang::lookup(dictionary, TEXT, bang::TYPE_STRING, markup, RICH_TEXT_READER)) m_text.setText(markup);
    // number is reused for width and verticalPadding; each setter runs only when its own lookup
    // succeeds.
    float number = 0.0f;
    if (bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, number, RICH_TEXT_READER)) m_text.setWrapWidth(number);
    if (bang::lookup(dictionary, VERTICAL_PADDING, bang::TYPE_NUM, number, RICH_TEXT_READER))
        m_text.setLineSpacing(number);
    // The names are listed in enumeration order, so the chosen index matches Align and
    // VerticalAlign.
    readNamedChoice(dictionary, ALIGN, {u"left", u"right", u"center"}, m_align, RICH_TEXT_READER);
    readNamedChoice(dictionary, VALIGN, {u"top", u"bottom", u"center"}, m_verticalAlign, RICH_TEXT_READER);
    Symbol name;
    if (bang::lookup(dictionary, JUSTIFY, bang::TYPE_SYMBOL, name, RICH_TEXT_READER))
        m_text.setAlignment(text::RichText::alignmentFromName(name));
    bang::Dictionary reveal;
    if (bang::lookup(dictionary, REVEAL, bang::TYPE_DICT, reveal, RICH_TEXT_READER)) {
        // Every read that has a reveal key builds a new Reveal and hands it to the text.
        auto* effect = new text::Reveal();
        effect->read(reveal);
        m_text.setReveal(effect);
    }
}

void RichTextWidget::write(bang::Dictionary& dictionary) const {
    static const Symbol TEXT(u"text");
    Widget::write(dictionary);
    // Beyond the widget's keys, only the text is written; style, width, alignment and reveal are
    // not.
    dictionary.insert(TEXT, bang::Token(m_text.text()));
}

}  // namespace GUI
