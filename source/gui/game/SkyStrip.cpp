/*
 * Scrolls a row of pictures sideways as an endless band. update advances m_offset by speed times
 * step and wraps it into the band's length, the sum of the segment widths. renderSelf lays the
 * segments end to end from that offset and wraps each left edge into the band. A picture that
 * straddles the end is drawn once more, one band length to the left.
 */
#include "gui/game/SkyStrip.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "cutScene/Dictionaries.h"
#include "video/Billboard2D.h"

namespace GUI {

namespace {

constexpr const char16_t* SKY_STRIP_READER = u"GUI::SkyStrip::read";

// Brings a position on the band into 0..length (nothing for an empty band).
float wrapOntoSkyStrip(float position, float length) {
    // A band of length 0 or less has nowhere to wrap to, so the position comes back unchanged;
    // with no segments, m_offset simply keeps growing.
    if (length <= 0.0f) return position;
    // Far from the band a float step no longer moves the position: start from
    // the remainder so that the loops below run a few times at most.
    if (position >= length * 4.0f || position < -length * 4.0f) position = std::fmod(position, length);
    while (position >= length) position -= length;
    while (position < 0.0f) position += length;
    return position;
}

}  // namespace

float SkyStrip::Segment::width() const {
    return billboard ? billboard->size().x * billboard->initialScale().x : 0.0f;
}

SkyStrip::SkyStrip() = default;
SkyStrip::~SkyStrip() = default;

float SkyStrip::length() const {
    float total = 0.0f;
    for (const std::unique_ptr<Segment>& segment : m_segments) total += segment->width();
    return total;
}

void SkyStrip::update(float step) {
    Widget::update(step);
    m_offset = wrapOntoSkyStrip(m_offset + step * m_scrollSpeed, length());
}

void SkyStrip::read(const bang::Dictionary& dictionary) {
    static const Symbol SEGMENTS(u"segments");
    static const Symbol BILLBOARD(u"billboard");
    static const Symbol Y(u"y");
    static const Symbol SCROLL_SPEED(u"scrollSpeed");
    Widget::read(dictionary);
    bang::Array segments;
    if (bang::lookup(dictionary, SEGMENTS, bang::TYPE_ARRAY, segments, SKY_STRIP_READER)) {
        m_segments.clear();
        cutScene::forEachDictionary(segments, SKY_STRIP_READER, u"segment", [&](const bang::Dictionary& definition) {
            auto segment = std::make_unique<Segment>();
            bang::Dictionary picture;
            if (bang::lookup(definition, BILLBOARD, bang::TYPE_DICT, picture, SKY_STRIP_READER)) {
                segment->billboard = std::make_unique<Billboard2D>();
                segment->billboard->read(db(), picture);
                // Uncentred with centre (0, 0), so setPosition places the picture's corner at (p,
                // y) rather than its middle.
                segment->billboard->setCentered(false);
                segment->billboard->setCenter(math::Vector2D(0.0f, 0.0f));
            }
            bang::lookup(definition, Y, bang::TYPE_NUM, segment->y, SKY_STRIP_READER);
            m_segments.push_back(std::move(segment));
        });
    }
    bang::lookup(dictionary, SCROLL_SPEED, bang::TYPE_NUM, m_scrollSpeed, SKY_STRIP_READER);
}

void SkyStrip::renderSelf(video::Canvas& canvas) {
    const float band = length();
    float x = m_offset;
    for (const std::unique_ptr<Segment>& segment : m_segments) {
        const float w = segment->width();
        // Each left edge is the offset plus the widths before it, wrapped. A segment without a
        // picture adds width 0 and draws nothing.
        const float p = wrapOntoSkyStrip(x, band);
        if (segment->billboard) {
            segment->billboard->setPosition(p, segment->y);
            segment->billboard->render(canvas);
            // After wrapping, p is below band, so this catches a segment that runs past the end.
            // With band 300, width 100 and p 250, it is drawn at 250 and again at -50, which fills
            // 0..50.
            if (p < band && band <= p + w) {
                segment->billboard->setPosition(p - band, segment->y);
                segment->billboard->render(canvas);
            }
        }
        x += w;
    }
}

}  // namespace GUI
