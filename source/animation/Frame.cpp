/*
 * Gives every frame kind its common duration and tween. The dictionary form is read and written
 * with defaults left out. blend turns a time into a fraction through the tween, and the static
 * lerp helpers are what kinds use to mix their fields.
 */
#include "animation/Frame.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace animation {

namespace {

const char16_t* const DURATION_FRAME_READER = u"animation::Frame::read";

// Keys are built on first use.
const Symbol& durationFrameDurationKey() {
    static const Symbol KEY(u"duration");
    return KEY;
}

const Symbol& durationFrameTweenKey() {
    static const Symbol KEY(u"tween");
    return KEY;
}

}  // namespace

void Frame::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, durationFrameDurationKey(), bang::TYPE_NUM, m_duration, DURATION_FRAME_READER);
    Symbol tween;
    // The tween changes only when "tween" is a symbol.
    if (bang::lookup(dictionary, durationFrameTweenKey(), bang::TYPE_SYMBOL, tween, DURATION_FRAME_READER))
        m_tween = math::parseTween(tween);
}

void Frame::write(bang::Dictionary& dictionary) const {
    // Defaults are omitted, matching what a fresh frame already holds.
    if (m_duration != 1.0f) dictionary.insert(durationFrameDurationKey(), bang::Token(m_duration));
    if (m_tween != math::TWEEN_LINEAR)
        dictionary.insert(durationFrameTweenKey(), bang::Token(math::tweenName(m_tween)));
}

// Only the duration returns to 1; the tween stays.
void Frame::reset() { setDefaultDuration(); }

float Frame::ease(float fraction) const {
    // Immediate holds this frame's state until the next frame starts.
    if (m_tween == math::TWEEN_IMMEDIATE) return 0.0f;
    if (math::isTweenCurve(m_tween)) return math::tweenInterpolate(m_tween, 0.0f, 1.0f, fraction);
    return fraction;
}

// With duration 2 and localTime 0.5, a linear tween gives 0.25; zero duration gives ease(1).
float Frame::blend(float localTime) const { return ease(m_duration == 0.0f ? 1.0f : localTime / m_duration); }

math::Vector2D Frame::lerp(float f, const math::Vector2D& from, const math::Vector2D& to) {
    return math::Vector2D(lerp(f, from.x, to.x), lerp(f, from.y, to.y));
}

Color Frame::lerp(float f, const Color& from, const Color& to) {
    return Color(lerp(f, from.m_r, to.m_r), lerp(f, from.m_g, to.m_g), lerp(f, from.m_b, to.m_b),
                 lerp(f, from.m_a, to.m_a));
}

math::Vector3D Frame::lerpVector3D(float f, const math::Vector3D& from, const math::Vector3D& to) {
    return math::Vector3D(lerp(f, from.x, to.x), lerp(f, from.y, to.y), lerp(f, from.z, to.z));
}

}  // namespace animation
