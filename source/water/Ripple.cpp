/*
 * Reads a ripple's settings from a script dictionary, ages and widens it, and gives its height at
 * a point of the water plane. read sets only wavelength, amplitude, speed and position; age,
 * radius and lifespan are not touched by it.
 */
#include "water/Ripple.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace water {

namespace {

const char16_t* const RIPPLE_READER = u"water::Ripple::read";

struct RippleKeys {
    Symbol wavelength{u"wavelength"};
    Symbol amplitude{u"amplitude"};
    Symbol speed{u"speed"};
    Symbol position{u"position"};
};

const RippleKeys& rippleKeys() {
    // Built once on the first call, so the symbols are made once and shared by every read.
    static const RippleKeys k;
    return k;
}

}  // namespace

void Ripple::read(const bang::Dictionary& dictionary) {
    const RippleKeys& keys = rippleKeys();
    bang::lookup(dictionary, keys.wavelength, bang::TYPE_NUM, m_wavelength, RIPPLE_READER);
    bang::lookup(dictionary, keys.amplitude, bang::TYPE_NUM, m_amplitude, RIPPLE_READER);
    bang::lookup(dictionary, keys.speed, bang::TYPE_NUM, m_speed, RIPPLE_READER);
    bang::lookup(dictionary, keys.position, bang::TYPE_ARRAY, m_position, RIPPLE_READER);
}

void Ripple::advance(float step) {
    m_age += step;
    m_radius += step * m_speed;
}

float Ripple::heightAt(float x, float z) const {
    const math::Vector2D offset = math::Vector2D(x, z) - m_position;
    // Squared lengths are compared to skip a square root; a point exactly on the radius counts as
    // inside.
    if (offset.lengthSquared() > m_radius * m_radius) return 0.0f;
    // Without a lifespan the ripple has no strength left to fade.
    const float strength = m_lifespan > 0.0f ? 1.0f - m_age / m_lifespan : 0.0f;
    // Example: age 1 and lifespan 4 give strength 0.75, so the sine is scaled by 0.75 times the
    // amplitude.
    return std::sin(offset.length() * m_wavelength + m_age * m_speed) * m_amplitude * strength;
}

}  // namespace water
