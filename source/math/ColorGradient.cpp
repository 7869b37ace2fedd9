/*
 * Holds the keys as heap-allocated Key objects owned through pointers in m_keys. Copying
 * deep-copies each key, and deleteKeys frees them before a read, an assignment or destruction.
 * evaluate walks the keys in stored order and blends linearly between the key before the position
 * and the first key past it.
 */
#include "math/ColorGradient.h"

#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace math {

namespace {

const Symbol FRAMES(u"frames");
const Symbol POSITION(u"position");
const Symbol COLOR(u"color");

}  // namespace

// ---- Key -------------------------------------------------------------------

void ColorGradient::Key::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::ColorGradient::Key::read";
    bang::lookup(dictionary, POSITION, bang::TYPE_NUM, m_position, reader);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, reader);
}

void ColorGradient::Key::write(bang::Dictionary& dictionary) const {
    // Skipping the defaults loses nothing, because a fresh Key starts at position 0 and opaque
    // white, and read leaves absent entries at those values.
    if (m_position != 0.0f) dictionary.insert(POSITION, bang::Token(m_position));
    if (m_color != Color()) dictionary.insert(COLOR, m_color.toArray());
}

// ---- ColorGradient -----------------------------------------------------------

ColorGradient::ColorGradient(const ColorGradient& other) { *this = other; }

ColorGradient& ColorGradient::operator=(const ColorGradient& other) {
    // Without this guard deleteKeys would free the source's keys before they could be copied.
    if (this == &other) return *this;
    deleteKeys();
    for (unsigned i = 0; i < other.m_keys.size(); ++i) m_keys.put(new Key(*other.m_keys.get(i)));
    return *this;
}

ColorGradient::~ColorGradient() { deleteKeys(); }

void ColorGradient::deleteKeys() {
    for (unsigned i = 0; i < m_keys.size(); ++i) delete m_keys.get(i);
    m_keys.clear();
}

void ColorGradient::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::ColorGradient::read";
    // Keys are cleared first, so a missing or mistyped "frames" leaves the gradient empty rather
    // than keeping the old keys.
    deleteKeys();
    bang::Array array;
    if (!bang::lookup(dictionary, FRAMES, bang::TYPE_ARRAY, array, reader)) return;
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: frame %u is type '%s', should be type 'dictionary'", reader, i,
                       bang::typeName(element.type()).text());
            continue;
        }
        Key* key = new Key;
        key->read(element.dictionary());
        m_keys.put(key);
    }
}

void ColorGradient::write(bang::Dictionary& dictionary) const {
    if (m_keys.isEmpty()) return;
    bang::Array frames(m_keys.size());
    for (unsigned i = 0; i < m_keys.size(); ++i) {
        bang::Dictionary frame;
        m_keys.get(i)->write(frame);
        frames.put(bang::Token(frame), i);
    }
    dictionary.insert(FRAMES, bang::Token(frames, false));
}

Color ColorGradient::evaluate(float position) const {
    if (m_keys.isEmpty()) return Color();
    if (m_keys.size() == 1) return m_keys.get(0)->m_color;
    // Between two keys: keys at 0.5 (red) and 1.0 (blue) with position 0.75 give f = 0.25 / 0.5 =
    // 0.5, halfway. Before the first key, the previous and next colours are both the first key's,
    // so its colour comes back.
    float previousPosition = 0.0f;
    Color previousColor = m_keys.get(0)->m_color;
    for (unsigned i = 0; i < m_keys.size(); ++i) {
        const Key& key = *m_keys.get(i);
        if (key.m_position > position) {
            const float f =
                key.m_position > previousPosition ? (position - previousPosition) / (key.m_position - previousPosition) : 1.0f;
            Color result = key.m_color;
            result -= previousColor;
            result *= f;
            result += previousColor;
            return result;
        }
        previousPosition = key.m_position;
        previousColor = key.m_color;
    }
    // Reached only when no key lies past the position.
    return m_keys.back()->m_color;
}

}  // namespace math
