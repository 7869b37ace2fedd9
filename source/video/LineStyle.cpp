/*
 * Reads, writes and copies line styles in their script dictionary form, and computes the width and
 * fade at a position along a line. The dictionary keys are built as symbols once, in a
 * function-local static shared by all calls. read passes a "renderPass" dictionary to the base
 * render settings and then looks up its own keys, each absent key keeping its value. write puts
 * only values that differ from their defaults, through writeNumber. fade and width both clamp the
 * position to 0..1 before using it.
 */
#include "video/LineStyle.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace video {

namespace {

constexpr char16_t LINE_STYLE_READER[] = u"video::LineStyle::read";

struct LineStyleKeys {
    Symbol renderPass{u"renderPass"};
    Symbol tOffset{u"tOffset"};
    Symbol tScale{u"tScale"};
    Symbol sLeft{u"sLeft"};
    Symbol sRight{u"sRight"};
    Symbol lineWidthStart{u"lineWidthStart"};
    Symbol lineWidthEnd{u"lineWidthEnd"};
    Symbol steps{u"steps"};
    Symbol fadeInStart{u"fadeInStart"};
    Symbol fadeInEnd{u"fadeInEnd"};
    Symbol fadeOutStart{u"fadeOutStart"};
    Symbol fadeOutEnd{u"fadeOutEnd"};
    Symbol alignment{u"alignment"};
    Symbol lit{u"lit"};
    Symbol alignmentNames[3] = {Symbol(u"xy"), Symbol(u"xz"), Symbol(u"faceCamera")};
};

const LineStyleKeys& lineStyleKeys() {
    // Built on the first call and shared by every read and write after it.
    static const LineStyleKeys k;
    return k;
}

float clamp01(float s) { return std::clamp(s, 0.0f, 1.0f); }

void writeNumber(bang::Dictionary& dictionary, Symbol key, float value, float defaultValue) {
    // The comparison is exact, so any value that differs from the default, however slightly, is
    // written.
    if (value != defaultValue) dictionary.insert(key, bang::Token(value));
}

}  // namespace

void LineStyle::read(Database* database, const bang::Dictionary& dictionary) {
    const LineStyleKeys& k = lineStyleKeys();
    bang::Dictionary renderPass;
    // The render settings are read only when "renderPass" is present as a dictionary.
    if (bang::lookup(dictionary, k.renderPass, bang::TYPE_DICT, renderPass, LINE_STYLE_READER))
        RenderSettings::read(database, renderPass);
    bang::lookup(dictionary, k.tOffset, bang::TYPE_NUM, m_tOffset, LINE_STYLE_READER);
    bang::lookup(dictionary, k.tScale, bang::TYPE_NUM, m_tScale, LINE_STYLE_READER);
    bang::lookup(dictionary, k.sLeft, bang::TYPE_NUM, m_sLeft, LINE_STYLE_READER);
    bang::lookup(dictionary, k.sRight, bang::TYPE_NUM, m_sRight, LINE_STYLE_READER);
    bang::lookup(dictionary, k.lineWidthStart, bang::TYPE_NUM, m_lineWidthStart, LINE_STYLE_READER);
    bang::lookup(dictionary, k.lineWidthEnd, bang::TYPE_NUM, m_lineWidthEnd, LINE_STYLE_READER);
    bang::lookup(dictionary, k.steps, bang::TYPE_NUM, m_steps, LINE_STYLE_READER);
    bang::lookup(dictionary, k.fadeInStart, bang::TYPE_NUM, m_fadeInStart, LINE_STYLE_READER);
    bang::lookup(dictionary, k.fadeInEnd, bang::TYPE_NUM, m_fadeInEnd, LINE_STYLE_READER);
    bang::lookup(dictionary, k.fadeOutStart, bang::TYPE_NUM, m_fadeOutStart, LINE_STYLE_READER);
    bang::lookup(dictionary, k.fadeOutEnd, bang::TYPE_NUM, m_fadeOutEnd, LINE_STYLE_READER);
    Symbol name;
    if (bang::lookup(dictionary, k.alignment, bang::TYPE_SYMBOL, name, LINE_STYLE_READER)) {
        // The index runs over the enum values, so each name in alignmentNames must sit at its
        // enum's index; a name that matches none leaves m_alignment as it was.
        for (std::int32_t i = ALIGN_XY; i <= ALIGN_FACE_CAMERA; ++i)
            if (name == k.alignmentNames[i]) m_alignment = i;
    }
}

void LineStyle::write(bang::Dictionary& dictionary) const {
    const LineStyleKeys& k = lineStyleKeys();
    bang::Dictionary renderPass;
    RenderSettings::write(renderPass);
    // "lit" goes into the render-pass dictionary before the emptiness test, so a lit style always
    // writes "renderPass".
    if (m_lit) renderPass.insert(k.lit, bang::Token::fromBool(true));
    if (!renderPass.isEmpty()) dictionary.insert(k.renderPass, bang::Token(renderPass));
    writeNumber(dictionary, k.tOffset, m_tOffset, 0.0f);
    writeNumber(dictionary, k.tScale, m_tScale, 1.0f);
    writeNumber(dictionary, k.sLeft, m_sLeft, 0.0f);
    writeNumber(dictionary, k.sRight, m_sRight, 1.0f);
    writeNumber(dictionary, k.lineWidthStart, m_lineWidthStart, 1.0f);
    writeNumber(dictionary, k.lineWidthEnd, m_lineWidthEnd, 1.0f);
    // steps is an integer and is written as a number token.
    if (m_steps != 4) dictionary.insert(k.steps, bang::Token(static_cast<float>(m_steps)));
    writeNumber(dictionary, k.fadeInStart, m_fadeInStart, 0.0f);
    writeNumber(dictionary, k.fadeInEnd, m_fadeInEnd, 0.0f);
    writeNumber(dictionary, k.fadeOutStart, m_fadeOutStart, 1.0f);
    writeNumber(dictionary, k.fadeOutEnd, m_fadeOutEnd, 1.0f);
    // A value outside the enum is written as "xz", e.g. 7 gives "xz".
    const std::int32_t alignment = m_alignment >= ALIGN_XY && m_alignment <= ALIGN_FACE_CAMERA ? m_alignment : ALIGN_XZ;
    dictionary.insert(k.alignment, bang::Token(k.alignmentNames[alignment]));
}

void LineStyle::copyFrom(const LineStyle& other) {
    if (&other == this) return;
    // The base settings are copied first; every line-style field after it is copied as is.
    RenderSettings::copyFrom(other);
    m_tOffset = other.m_tOffset;
    m_tScale = other.m_tScale;
    m_sLeft = other.m_sLeft;
    m_sRight = other.m_sRight;
    m_lineWidthStart = other.m_lineWidthStart;
    m_lineWidthEnd = other.m_lineWidthEnd;
    m_steps = other.m_steps;
    m_fadeInStart = other.m_fadeInStart;
    m_fadeInEnd = other.m_fadeInEnd;
    m_fadeOutStart = other.m_fadeOutStart;
    m_fadeOutEnd = other.m_fadeOutEnd;
    m_alignment = other.m_alignment;
}

// Example: fadeIn 0..0.2 gives 0.5 at s = 0.1, and fadeOut 0.8..1 gives 0.5 at s = 0.9. Equal
// bounds never divide by zero: with fadeInStart equal to fadeInEnd, no s is both at least the
// start and below the end. With the defaults 0, 0, 1, 1 the result is 1 everywhere.
float LineStyle::fade(float s) const {
    s = clamp01(s);
    if (s < m_fadeInStart) return 0.0f;
    if (s < m_fadeInEnd) return (s - m_fadeInStart) / (m_fadeInEnd - m_fadeInStart);
    if (s > m_fadeOutEnd) return 0.0f;
    if (s <= m_fadeOutStart) return 1.0f;
    return 1.0f - (s - m_fadeOutStart) / (m_fadeOutEnd - m_fadeOutStart);
}

float LineStyle::width(float s) const {
    s = clamp01(s);
    // Linear in s; e.g. start 2 and end 0.5 give 2 + (0.5 - 2) * 0.5 = 1.25 at s = 0.5.
    return m_lineWidthStart + (m_lineWidthEnd - m_lineWidthStart) * s;
}

}  // namespace video
