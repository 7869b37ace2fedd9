/*
 * Reads and writes a single wave's script form and gives its height at a point of the water plane
 * and a time. read looks up each key separately and normalises the direction only when one was
 * read. write leaves out numbers equal to 0, a false "positional" and a (0, 0) position, but
 * always writes the direction. heightAt picks distance from the position or distance along the
 * direction, then applies the same sine.
 */
#include "water/Wave.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace water {

namespace {

const char16_t* const WAVE_READER = u"water::Wave::read";

struct WaveKeys {
    Symbol wavelength{u"wavelength"};
    Symbol amplitude{u"amplitude"};
    Symbol speed{u"speed"};
    Symbol direction{u"direction"};
    Symbol positional{u"positional"};
    Symbol position{u"position"};
};

const WaveKeys& waveKeys() {
    static const WaveKeys k;
    return k;
}

}  // namespace

void Wave::read(const bang::Dictionary& dictionary) {
    const WaveKeys& keys = waveKeys();
    bang::lookup(dictionary, keys.wavelength, bang::TYPE_NUM, m_wavelength, WAVE_READER);
    bang::lookup(dictionary, keys.amplitude, bang::TYPE_NUM, m_amplitude, WAVE_READER);
    bang::lookup(dictionary, keys.speed, bang::TYPE_NUM, m_speed, WAVE_READER);
    // A direction set in code, rather than read, is used as it is; the plane-wave distance is a
    // true distance only for a unit direction.
    if (bang::lookup(dictionary, keys.direction, bang::TYPE_ARRAY, m_direction, WAVE_READER)) m_direction.normalize();
    bang::lookup(dictionary, keys.positional, bang::TYPE_SYMBOL, m_positional, WAVE_READER);
    bang::lookup(dictionary, keys.position, bang::TYPE_ARRAY, m_position, WAVE_READER);
}

void Wave::write(bang::Dictionary& dictionary) const {
    const WaveKeys& keys = waveKeys();
    if (m_wavelength != 0.0f) dictionary.insert(keys.wavelength, bang::Token(m_wavelength));
    if (m_amplitude != 0.0f) dictionary.insert(keys.amplitude, bang::Token(m_amplitude));
    if (m_speed != 0.0f) dictionary.insert(keys.speed, bang::Token(m_speed));
    // One token is reused for each value written after this point; each insert takes its current
    // content.
    bang::Token token;
    bang::vector2DToToken(m_direction, token);
    dictionary.insert(keys.direction, token);
    if (m_positional) {
        bang::boolToToken(true, token);
        dictionary.insert(keys.positional, token);
    }
    if (m_position != math::Vector2D(0.0f, 0.0f)) {
        bang::vector2DToToken(m_position, token);
        dictionary.insert(keys.position, token);
    }
}

float Wave::heightAt(float x, float z, float time) const {
    const math::Vector2D point(x, z);
    // Example of a plane wave: direction (1, 0) and point (3, 5) give d = 3; with wavelength 2,
    // speed 0.5 and time 1 the height is sin(6.5) times the amplitude.
    const float distance = m_positional ? (point - m_position).length() : m_direction.dot(point);
    return std::sin(distance * m_wavelength + time * m_speed) * m_amplitude;
}

}  // namespace water
